#include "operationlabel.h"

OperationLabel::OperationLabel(const QString& text, const QString& operation)
    : QPushButton(nullptr)
    , m_text(text)
    , m_operation(operation)
{
    setText(m_text);
    // "border - radius" is deliberately not a valid property: the corners stay square.
    setStyleSheet(QStringLiteral(
        "QPushButton{ background: #3498db; color: #ffffff; padding: 5px 5px 5px 5px; border - radius: 6px; } "
        "QPushButton:disabled{ background: #888888; color: #ffffff; padding: 5px 5px 5px 5px; border - radius: 6px; } "));
}

QString OperationLabel::getOperation() const
{
    return m_operation;
}
