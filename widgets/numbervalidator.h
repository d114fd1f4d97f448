#pragma once

#include <QMap>
#include <QSharedPointer>
#include <QString>
#include <QValidator>

#include <limits>
#include <type_traits>

// Accepts the decimal integers that fit into T. Empty text and a lone minus
// stay typeable, except for the unsigned 64-bit variant (see validate).
template <typename T>
class NumberValidator : public QValidator
{
    static_assert(std::is_integral<T>::value, "NumberValidator needs an integer type");

public:
    explicit NumberValidator(QObject *parent = nullptr)
        : QValidator(parent)
        , m_minimum(std::numeric_limits<T>::min())
        , m_maximum(std::numeric_limits<T>::max())
    {
    }

    ~NumberValidator() override = default;

    State validate(QString &input, int &pos) const override
    {
        Q_UNUSED(pos)
        if constexpr (std::is_same<T, quint64>::value) {
            // toULongLong alone decides here, so "" and anything signed fail.
            if (input.contains(QLatin1Char('-')))
                return Invalid;
            bool ok = false;
            const qulonglong value = input.toULongLong(&ok, 10);
            if (!ok)
                return Invalid;
            if (value < m_minimum)
                return Intermediate;
            return value <= m_maximum ? Acceptable : Invalid;
        } else {
            const QString trimmed = input.trimmed();
            if (static_cast<qlonglong>(m_minimum) < 0 && trimmed == QLatin1String("-"))
                return Intermediate;
            if (trimmed.isEmpty())
                return Intermediate;
            bool ok = false;
            const qlonglong value = input.toLongLong(&ok, 10);
            if (!ok)
                return Invalid;
            if (value < static_cast<qlonglong>(m_minimum))
                return Invalid;
            if (value > static_cast<qlonglong>(m_maximum))
                return Invalid;
            return Acceptable;
        }
    }

private:
    T m_minimum;
    T m_maximum;
};

// Validator per data-type code for the value edits of the conversion form;
// String maps to a null pointer. Filled once when the library is loaded.
extern const QMap<int, QSharedPointer<QValidator>> dataTypeValidators;
