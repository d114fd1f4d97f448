/*
 * Extends QTableView with row-based selection queries and turns mouse input into signals for the
 * page. The selection ranges are merged into row spans, from which the row count and the column 0
 * indexes are derived. A context menu request stores its position, emits contextMenuSignal, and
 * expects displayContextMenuSlot to be called during that emission. One menu handler, shared by
 * all views, can take the place of the real menu.
 */
#include "zav_tableview.h"

#include <algorithm>
#include <utility>

#include <QAction>
#include <QContextMenuEvent>
#include <QCursor>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMouseEvent>

namespace {

// Created at first use and shared by every view in the process; an empty function means that the
// real menu opens.
ZAV_TableView::MenuHandler &menuHandler()
{
    static ZAV_TableView::MenuHandler handler;
    return handler;
}

} // namespace

ZAV_TableView::MenuHandler ZAV_TableView::SetMenuHandler(MenuHandler handler)
{
    return std::exchange(menuHandler(), std::move(handler));
}

ZAV_TableView::ZAV_TableView(QWidget *parent)
    : QTableView(parent)
{
}

// Disjoint, sorted spans of rows [first, last] that hold a selected cell.
QList<QPair<int, int>> ZAV_TableView::selectedRowSpans() const
{
    QList<QPair<int, int>> spans;
    if (!selectionModel())
        return spans;
    const QItemSelection selection = selectionModel()->selection();
    const QModelIndex root = rootIndex();
    for (const QItemSelectionRange &range : selection) {
        // Ranges under another parent are left out, since their row numbers would not refer to the
        // rows shown.
        if (range.isValid() && range.parent() == root)
            spans.append({range.top(), range.bottom()});
    }
    std::sort(spans.begin(), spans.end());
    QList<QPair<int, int>> merged;
    for (const auto &span : qAsConst(spans)) {
        // Selected cells in different columns can yield several ranges for one row. Sorting puts
        // them in order of their first row, so comparing with the last span is enough: [2,4],
        // [3,6], [7,7], [9,9] becomes [2,7], [9,9]. The + 1 joins spans that merely touch.
        if (!merged.isEmpty() && span.first <= merged.last().second + 1)
            merged.last().second = std::max(merged.last().second, span.second);
        else
            merged.append(span);
    }
    return merged;
}

int ZAV_TableView::selectedRowCount() const
{
    int count = 0;
    for (const auto &span : selectedRowSpans())
        count += span.second - span.first + 1;
    return count;
}

QModelIndexList ZAV_TableView::selectedRowIndexes() const
{
    QModelIndexList rows;
    if (!model())
        return rows;
    const QModelIndex root = rootIndex();
    for (const auto &span : selectedRowSpans()) {
        for (int row = span.first; row <= span.second; ++row)
            rows.append(model()->index(row, 0, root));
    }
    return rows;
}

void ZAV_TableView::displayContextMenuSlot(QList<QAction *> actions)
{
    QMenu menu(this);
    for (QAction *action : qAsConst(actions)) {
        if (action)
            menu.addAction(action);
        else
            menu.addSeparator();
    }
    const QPoint position = m_hasMenuPosition ? m_menuPosition : QCursor::pos();
    if (const MenuHandler &handler = menuHandler()) {
        QAction *chosen = handler(menu);
        // An answer that is not in this menu, is disabled or is a separator triggers nothing.
        if (chosen && !chosen->isSeparator() && chosen->isEnabled()
            && menu.actions().contains(chosen))
            chosen->trigger();
        return;
    }
    if (!menu.isEmpty())
        menu.exec(position);
}

void ZAV_TableView::selectionChanged(const QItemSelection &selected,
                                     const QItemSelection &deselected)
{
    // The base class updates the view first, so listeners are told after it.
    QTableView::selectionChanged(selected, deselected);
    emit selectionChangedSignal(selectedRowIndexes());
}

void ZAV_TableView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPersistentModelIndex index = indexAt(event->pos());
    if (event->button() != Qt::LeftButton || !index.isValid()) {
        // Any other double click, with another button or beside the cells, is handled as a plain
        // press.
        QMouseEvent press(QEvent::MouseButtonPress, event->localPos(), event->windowPos(),
                          event->screenPos(), event->button(), event->buttons(),
                          event->modifiers(), event->source());
        mousePressEvent(&press);
        return;
    }
    // The page turns a double click into a wizard run. Passing it through edit() with the
    // double-click trigger masked stops the in-cell editor that the first click on a selected
    // cell has scheduled, and opens none.
    const EditTriggers triggers = editTriggers();
    setEditTriggers(triggers & ~DoubleClicked);
    edit(index, DoubleClicked, event);
    setEditTriggers(triggers);
    emit propertiesActionSignal(index);
}

void ZAV_TableView::contextMenuEvent(QContextMenuEvent *event)
{
    m_menuPosition = event->globalPos();
    // Set only during the emission, so a slot called directly opens the menu at the event
    // position, while a later call falls back to the cursor.
    m_hasMenuPosition = true;
    emit contextMenuSignal(selectedRowIndexes());
    m_hasMenuPosition = false;
    event->accept();
}
