#pragma once

// What the benchmarks on subscription files share: the common part in front of the actions,
// and the bare read that their figures are set against.
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTextStream>

namespace SubscriptionFiles {

// Defaults, the subscriptions "Default" (1000 ms) and "Fast" (250 ms), the condition "Always",
// the interval timers Timer_0 ... and the preprocessing section's header.
inline QString commonPart(int timerCount)
{
    QString text = QStringLiteral("DEFAULTS\tDefault\tAlways\t1033\nSUBSCRIPTION\tDefault\t1000\nSUBSCRIPTION\tFast\t250\n"
                                  "CONDITION\tAlways\tAlways\n");
    for (int t = 0; t < timerCount; ++t)
        text += QStringLiteral("TIMER\tTimer_%1\tinterval\t%2\n").arg(t).arg(100 * (t + 1));
    return text + QStringLiteral("#\tPreprocessing Engine Add-on - configuration\n#\nPROCESSING_TIMEOUT\t1000\n#\n");
}

// Reads the file as UTF-8 text and splits every line into its fields; nanoseconds, -1 when the
// file cannot be read.
inline qint64 bareRead(const QString &path, qint64 &fields)
{
    QElapsedTimer timer;
    timer.start();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    QTextStream in(&file);
    in.setCodec("UTF-8");
    fields = 0;
    while (!in.atEnd())
        fields += in.readLine().split(QLatin1Char('\t')).size();
    return timer.nsecsElapsed();
}

} // namespace SubscriptionFiles
