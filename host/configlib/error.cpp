/*
 * Holds an error text and a critical flag that are set independently, while clear() resets both.
 * isEmpty() looks at the text alone, so a critical error without text counts as empty.
 */
#include "error.h"

Error::Error(const QString &text, bool critical)
    : m_text(text)
    , m_critical(critical)
{
}

void Error::setText(const QString &text)
{
    m_text = text;
}

QString Error::getText() const
{
    return m_text;
}

void Error::insertBeforeCurrentText(const QString &text)
{
    m_text.prepend(text);
}

void Error::setCritical(bool critical)
{
    m_critical = critical;
}

bool Error::isCritical() const
{
    return m_critical;
}

bool Error::isEmpty() const
{
    return m_text.isEmpty();
}

void Error::clear()
{
    m_text.clear();
    m_critical = false;
}
