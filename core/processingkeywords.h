#pragma once

#include <QMap>
#include <QString>

// Keywords of the "PROCESSING" lines of the subscription file. Reader and
// writer share these maps, so a value written is always one the reader knows.
namespace ProcessingKeywords {

// Record kind of an action line and the marker of a line that is not fully active.
QString recordKind();
QString inactiveMarker();

const QMap<QString, int> &stateMap();
const QMap<QString, int> &operationTypeMap();
const QMap<QString, int> &resolutionMap();
const QMap<QString, bool> &supportBadMap();
// Accepted in the bad-quality field beside the support-bad keywords; both mean "off".
const QMap<QString, bool> &conversionMap();
const QMap<QString, int> &localeMap();
const QMap<QString, int> &timeFormatMap();

// The first key (in key order) whose value equals value; empty when none has it.
template<typename T>
QString keyOf(const QMap<QString, T> &map, const T &value)
{
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (it.value() == value)
            return it.key();
    }
    return QString();
}

} // namespace ProcessingKeywords
