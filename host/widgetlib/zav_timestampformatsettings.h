#pragma once

#include <QString>

// Checks the timestamp formats of the configuration (notation in host/README.md).
class ZAV_TimestampFormatSettings
{
public:
    // False rejects the format and says why in message. On success dateFormat and timeFormat
    // hold the date and the time part of the format, hasDate and hasTime whether there is one.
    static bool validateConfiguredDateTimeFormat(const QString &format, QString &dateFormat,
                                                 QString &timeFormat, bool &hasDate,
                                                 bool &hasTime, QString &message);
};
