/*
 * Builds the text in one pass: titles are escaped, the first match with the current one is put in
 * bold, and the lines are joined with breaks.
 */
#include "createwatermarklabeltext.h"

QString CreateWatermarkLabelText(const QStringList &titles, const QString &current)
{
    if (titles.isEmpty())
        return QString();
    QStringList lines;
    bool currentMarked = false;
    for (const QString &title : titles) {
        // A title such as R&D would otherwise be read as markup.
        const QString escaped = title.toHtmlEscaped();
        // Only the first entry of the current title is marked: "..." may occur twice.
        if (!currentMarked && !current.isEmpty() && title == current) {
            lines.append(QStringLiteral("<b>%1</b>").arg(escaped));
            currentMarked = true;
        } else {
            lines.append(escaped);
        }
    }
    return QStringLiteral("<html><body>%1</body></html>").arg(lines.join(QStringLiteral("<br/>")));
}
