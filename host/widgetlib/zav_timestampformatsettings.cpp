/*
 * Checks a timestamp format in one pass from left to right and cuts out its date part and its time
 * part. The scan skips quoted text and punctuation, splits the rest into runs of one repeated
 * letter, and looks each run up in the token table. It extends a span for the date and one for the
 * time, and collects the mistakes it meets. Only after the scan are these reported, one kind at a
 * time, followed by the rules that involve several tokens. The output parts are filled only when
 * every check has passed.
 */
#include "zav_timestampformatsettings.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ZAV_TimestampFormatSettings", text);
}

// A delimiter is accepted in a format but extends neither the date nor the time part.
enum class TokenKind { Date, Time, Delimiter };

struct Token {
    const char *text;
    TokenKind kind;
};

// Case matters: "mm" belongs to the date and "MM" to the time. The first letters also decide, in
// isTokenLetter, which letters count as known.
const Token tokens[] = {
    {"YYYY", TokenKind::Date}, {"mm", TokenKind::Date},  {"dd", TokenKind::Date},
    {"HH", TokenKind::Time},   {"MM", TokenKind::Time},  {"SS", TokenKind::Time},
    {"FFF", TokenKind::Time},  {"pp", TokenKind::Time},  {"Z", TokenKind::Time},
    {"T", TokenKind::Delimiter},
};

const Token *findToken(const QString &text)
{
    for (const Token &token : tokens) {
        if (text == QLatin1String(token.text))
            return &token;
    }
    return nullptr;
}

// Tells a letter that no token starts with from a token of wrong length: "X" is reported as an
// unknown letter, "YYY" as a bad token.
bool isTokenLetter(QChar c)
{
    for (const Token &token : tokens) {
        if (c == QLatin1Char(token.text[0]))
            return true;
    }
    return false;
}

// Where the date or the time part of the format starts and ends.
struct Span {
    // -1 marks an empty span; end is the position after the last character.
    int start = -1;
    int end = -1;

    // Relies on calls in order of position: the first one fixes the start, each one moves the end.
    // Whatever lies between two added pieces therefore belongs to the span.
    void add(int from, int to)
    {
        if (start < 0)
            start = from;
        end = to;
    }
    bool isEmpty() const { return start < 0; }
    QString of(const QString &text) const { return isEmpty() ? QString() : text.mid(start, end - start); }
};

} // namespace

bool ZAV_TimestampFormatSettings::validateConfiguredDateTimeFormat(const QString &format,
                                                                   QString &dateFormat,
                                                                   QString &timeFormat,
                                                                   bool &hasDate, bool &hasTime,
                                                                   QString &message)
{
    // Clears the results of an earlier call, so a rejected format leaves no parts behind.
    dateFormat.clear();
    timeFormat.clear();
    hasDate = false;
    hasTime = false;
    message.clear();

    if (format.trimmed().isEmpty()) {
        message = tr("The timestamp format is empty.");
        return false;
    }

    Span date;
    Span time;
    QStringList seen;
    QString unknownLetters;
    QStringList badTokens;
    QStringList repeated;
    bool hasDesignator = false;

    const int length = format.size();
    int pos = 0;
    while (pos < length) {
        const QChar c = format.at(pos);
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
            // The format is one field of a tab-separated line.
            message = tr("The timestamp format must not contain a tab, a line break or another "
                         "control character.");
            return false;
        }
        if (c == QLatin1Char('\'')) {
            ++pos;
            for (;;) {
                if (pos >= length) {
                    message = tr("The quoted text that starts in the timestamp format is not "
                                 "closed with a single quote.");
                    return false;
                }
                if (format.at(pos) == QLatin1Char('\'')) {
                    // Two quotes in a row inside quoted text stand for one literal quote and do
                    // not end it. In 'o''clock' the pair at positions 2 and 3 is skipped, and the
                    // quote at position 9 closes the text.
                    if (pos + 1 < length && format.at(pos + 1) == QLatin1Char('\'')) {
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                ++pos;
            }
            continue;
        }
        // Has to come before the letter check: "h" starts no token, so the offset would otherwise
        // be reported as an unknown letter. Without "hh:mm" behind it, a sign is ordinary
        // punctuation.
        if ((c == QLatin1Char('+') || c == QLatin1Char('-'))
            && format.midRef(pos + 1, 5) == QLatin1String("hh:mm")) {
            // The offset and "Z" share this flag, so "Z+hh:mm" is refused as a repetition although
            // the two texts differ.
            if (hasDesignator)
                repeated.append(format.mid(pos, 6));
            hasDesignator = true;
            time.add(pos, pos + 6);
            pos += 6;
            continue;
        }
        if (!c.isLetter()) {
            ++pos;
            continue;
        }
        // A run ends where the letter changes, so "HHMMSS" needs no separators and yields HH, MM
        // and SS.
        int end = pos + 1;
        while (end < length && format.at(end) == c)
            ++end;
        const QString run = format.mid(pos, end - pos);
        if (!isTokenLetter(c)) {
            if (!unknownLetters.contains(c))
                unknownLetters.append(c);
        } else if (const Token *token = findToken(run)) {
            if (token->text == QLatin1String("Z")) {
                if (hasDesignator)
                    repeated.append(run);
                hasDesignator = true;
            } else if (seen.contains(run)) {
                // A token that occurs three times is still listed once. The delimiter "T" may not
                // be repeated either.
                if (!repeated.contains(run))
                    repeated.append(run);
            }
            seen.append(run);
            if (token->kind == TokenKind::Date)
                date.add(pos, end);
            else if (token->kind == TokenKind::Time)
                time.add(pos, end);
        } else if (!badTokens.contains(run)) {
            badTokens.append(run);
        }
        pos = end;
    }

    // Unknown letters come first and are all named; for bad tokens and repetitions the message
    // names just the first.
    if (!unknownLetters.isEmpty()) {
        QStringList letters;
        for (const QChar letter : qAsConst(unknownLetters))
            letters.append(QStringLiteral("\"%1\"").arg(letter));
        message = tr("The timestamp format contains unknown letters: %1. Put literal text in "
                     "single quotes.").arg(letters.join(QStringLiteral(", ")));
        return false;
    }
    if (!badTokens.isEmpty()) {
        message = tr("The timestamp format contains \"%1\", which is no date or time token "
                     "(YYYY, mm, dd, HH, MM, SS, FFF, pp, T, Z, +hh:mm).")
                      .arg(badTokens.first());
        return false;
    }
    if (!repeated.isEmpty()) {
        message = tr("The timestamp format contains \"%1\" more than once.").arg(repeated.first());
        return false;
    }
    // Reached by formats made only of quoted text, punctuation or "T".
    if (date.isEmpty() && time.isEmpty()) {
        message = tr("The timestamp format contains no date or time token.");
        return false;
    }
    if (seen.contains(QStringLiteral("pp")) && !seen.contains(QStringLiteral("HH"))) {
        message = tr("The timestamp format contains \"pp\" without the hour \"HH\".");
        return false;
    }
    if (hasDesignator && !seen.contains(QStringLiteral("HH"))) {
        message = tr("The timestamp format contains a time zone designator without the hour "
                     "\"HH\".");
        return false;
    }

    hasDate = !date.isEmpty();
    hasTime = !time.isEmpty();
    // For "YYYY-mm-dd HH:MM" the date span is 0 to 10 and the time span 11 to 16, giving
    // "YYYY-mm-dd" and "HH:MM". The hyphens stay in the date; the space between the parts is in
    // neither.
    dateFormat = date.of(format);
    timeFormat = time.of(format);
    return true;
}
