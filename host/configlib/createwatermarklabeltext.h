#pragma once

#include <QString>
#include <QStringList>

// The rich text of a wizard's navigator column: one line per title, the current one in bold.
// An empty list gives an empty text.
QString CreateWatermarkLabelText(const QStringList &titles, const QString &current);
