#pragma once

#include <QPushButton>
#include <QString>

// A palette button: shows a short text and carries the operation text a click inserts.
class OperationLabel : public QPushButton
{
    Q_OBJECT

public:
    OperationLabel(const QString& text, const QString& operation);

    QString getOperation() const;

private:
    QString m_text;
    QString m_operation;
};
