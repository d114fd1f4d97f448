#include "zav_timestampformatsettings.h"

bool ZAV_TimestampFormatSettings::validateConfiguredDateTimeFormat(const QString &format,
                                                                   QString &dateFormat,
                                                                   QString &timeFormat,
                                                                   bool &hasDate, bool &hasTime,
                                                                   QString &message)
{
    dateFormat.clear();
    timeFormat.clear();
    hasDate = false;
    hasTime = false;
    message.clear();
    return !format.isEmpty();
}
