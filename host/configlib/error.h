#pragma once

#include <QString>

// An error report that climbs through the layers: each caller may put its context in front.
class Error
{
public:
    Error() = default;
    explicit Error(const QString &text, bool critical = false);

    void setText(const QString &text);
    QString getText() const;
    void insertBeforeCurrentText(const QString &text);

    void setCritical(bool critical);
    bool isCritical() const;

    bool isEmpty() const;
    void clear();

private:
    QString m_text;
    bool m_critical = false;
};
