#pragma once

#include <QList>
#include <QVector>

#include <algorithm>

// Pointers in the order they were added, with constant-time insert, remove and lookup: a
// node may hold a hundred thousand references or children, a timer as many actions, and
// releasing them one by one has to stay linear. Each item notes its place in the member Place,
// so an item belongs to one such set at a time. A removal leaves a gap; gaps are closed once
// they outnumber the entries, and at the end at once.
template <class T, int T::*Place>
class OrderedPointerSet
{
public:
    class const_iterator
    {
    public:
        const_iterator(T *const *at, T *const *end)
            : m_at(at)
            , m_end(end)
        {
            skipGaps();
        }
        T *operator*() const { return *m_at; }
        const_iterator &operator++()
        {
            ++m_at;
            skipGaps();
            return *this;
        }
        bool operator!=(const const_iterator &other) const { return m_at != other.m_at; }

    private:
        void skipGaps()
        {
            while (m_at != m_end && !*m_at)
                ++m_at;
        }
        T *const *m_at;
        T *const *m_end;
    };

    const_iterator begin() const { return const_iterator(m_items.cbegin(), m_items.cend()); }
    const_iterator end() const { return const_iterator(m_items.cend(), m_items.cend()); }

    int size() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }
    T *last() const { return m_items.isEmpty() ? nullptr : m_items.last(); }
    bool contains(const T *item) const
    {
        // The place alone is not enough: it may be one in another set.
        const int place = item ? item->*Place : 0;
        return place > 0 && place <= m_items.size() && m_items.at(place - 1) == item;
    }

    // False for null and for an item already held.
    bool insert(T *item)
    {
        if (!item || contains(item))
            return false;
        m_items.append(item);
        item->*Place = m_items.size();
        ++m_count;
        return true;
    }

    bool remove(T *item)
    {
        if (!contains(item))
            return false;
        m_items[item->*Place - 1] = nullptr;
        item->*Place = 0;
        if (--m_count == 0) {
            m_items.clear();
            return true;
        }
        while (!m_items.last())
            m_items.removeLast();
        if (m_items.size() > 2 * m_count + 16)
            compact();
        return true;
    }

    // Both constant time while no gap is open, linear otherwise; -1 and null when out of range.
    int indexOf(const T *item) const
    {
        if (!contains(item))
            return -1;
        const int place = item->*Place;
        if (m_count == m_items.size())
            return place - 1;
        return int(std::count_if(m_items.cbegin(), m_items.cbegin() + place - 1,
                                 [](const T *at) { return at != nullptr; }));
    }
    T *at(int index) const
    {
        if (index < 0 || index >= m_count)
            return nullptr;
        if (m_count == m_items.size())
            return m_items.at(index);
        for (T *item : *this) {
            if (index-- == 0)
                return item;
        }
        return nullptr;
    }

    QList<T *> toList() const
    {
        QList<T *> list;
        list.reserve(m_count);
        for (T *item : *this)
            list.append(item);
        return list;
    }

    // Empties the set; the items in their order.
    QList<T *> takeAll()
    {
        const QList<T *> list = toList();
        for (T *item : list)
            item->*Place = 0;
        m_items.clear();
        m_count = 0;
        return list;
    }

private:
    void compact()
    {
        int to = 0;
        for (int from = 0; from < m_items.size(); ++from) {
            T *item = m_items.at(from);
            if (!item)
                continue;
            m_items[to++] = item;
            item->*Place = to;
        }
        m_items.resize(to);
    }

    // Places count from 1; 0 is none.
    QVector<T *> m_items;
    int m_count = 0;
};
