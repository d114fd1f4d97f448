/*
 * Checks how ZAV_TimestampFormatSettings::validateConfiguredDateTimeFormat() judges a timestamp
 * format and splits it into a date and a time part. Accepted formats must give both parts,
 * matching flags and no message; rejected ones must clear the parts and flags and give a message
 * that names the problem. Each case is a data row, and the two test functions preset the outputs
 * with wrong values so that an output left untouched shows up.
 */
#include <QtTest>

#include <widgetlib/zav_timestampformatsettings.h>

class TestTimestampFormat : public QObject
{
    Q_OBJECT

private slots:
    void accepted_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("dateFormat");
        QTest::addColumn<QString>("timeFormat");

        // Every combination the conversion form offers, with and without "T" and designators.
        const QStringList dates = {"mm/dd/YYYY", "dd-mm-YYYY", "dd.mm.YYYY",
                                   "dd/mm/YYYY", "YYYY-mm-dd", "mm-dd-YYYY"};
        const QStringList times = {"HH:MM:SS pp", "HH:MM:SS.FFF pp", "HH:MM:SS.FFF", "HH:MM:SS"};
        // Six dates by four times, each in two spellings, give 48 rows. The blank or "T" between
        // the parts belongs to neither, while a "Z" stays with the time.
        for (const QString &date : dates) {
            for (const QString &time : times) {
                QTest::newRow(qPrintable(date + " " + time)) << date + " " + time << date << time;
                QTest::newRow(qPrintable(date + "T" + time + "Z"))
                    << date + "T" + time + "Z" << date << time + "Z";
            }
        }
        // "mm" stands here twice without counting as repeated, because the second one is part of
        // the offset.
        QTest::newRow("positive offset") << "YYYY-mm-ddTHH:MM:SS+hh:mm" << "YYYY-mm-dd"
                                         << "HH:MM:SS+hh:mm";
        QTest::newRow("negative offset") << "YYYY-mm-ddTHH:MM:SS-hh:mm" << "YYYY-mm-dd"
                                         << "HH:MM:SS-hh:mm";
        QTest::newRow("date only") << "dd.mm.YYYY" << "dd.mm.YYYY" << "";
        QTest::newRow("time only") << "HH:MM" << "" << "HH:MM";
        // Quoted text before, between and after the parts is left out of both of them.
        QTest::newRow("quoted text") << "'Date: 'dd.mm.YYYY' at 'HH:MM" << "dd.mm.YYYY"
                                     << "HH:MM";
        QTest::newRow("quote in quotes") << "HH' o''clock'" << "" << "HH";
        // Here the doubled quote stands between two time tokens, so it stays in the time part.
        QTest::newRow("doubled quote outside") << "HH''MM" << "" << "HH''MM";
        // Blanks around a part are trimmed, but the digits and blanks between its tokens are kept.
        QTest::newRow("digits and blanks") << " YYYY 1 mm " << "YYYY 1 mm" << "";
    }

    void accepted()
    {
        QFETCH(QString, format);
        QFETCH(QString, dateFormat);
        QFETCH(QString, timeFormat);
        QString date = "x", time = "x", message = "x";
        bool hasDate = false, hasTime = false;
        QVERIFY2(ZAV_TimestampFormatSettings::validateConfiguredDateTimeFormat(
                     format, date, time, hasDate, hasTime, message),
                 qPrintable(message));
        QCOMPARE(message, QString());
        QCOMPARE(date, dateFormat);
        QCOMPARE(time, timeFormat);
        // A flag must be set exactly when its part is not empty, so "HH:MM" sets the time flag
        // alone.
        QCOMPARE(hasDate, !dateFormat.isEmpty());
        QCOMPARE(hasTime, !timeFormat.isEmpty());
    }

    void rejected_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("message");

        QTest::newRow("empty") << "" << "empty";
        QTest::newRow("blank") << "   " << "empty";
        // A letter is named once however often it occurs: "qxq" gives "q" and "x".
        QTest::newRow("unknown letters") << "YYYY-mm-dd qxq" << "unknown letters: \"q\", \"x\"";
        QTest::newRow("Qt notation") << "yyyy-MM-dd" << "\"y\"";
        QTest::newRow("lower-case hour") << "hh:MM" << "\"h\"";
        QTest::newRow("unquoted word") << "HH:MM Uhr" << "\"U\", \"h\", \"r\"";
        // The letter is known but the run has the wrong length, so the message names the whole run
        // and not the letter.
        QTest::newRow("short year") << "dd.mm.YY" << "\"YY\", which is no date or time token";
        QTest::newRow("long minutes") << "HH:MMM" << "\"MMM\"";
        QTest::newRow("double designator letter") << "HH:MMZZ" << "\"ZZ\"";
        QTest::newRow("unterminated quote") << "HH:MM 'open" << "not closed";
        QTest::newRow("tab") << "HH\tMM" << "tab";
        QTest::newRow("line break") << "dd.mm.YYYY\nHH" << "line break";
        QTest::newRow("repeated token") << "HH:MM HH" << "\"HH\" more than once";
        // "Z" and an offset are different spellings of one thing, so together they count as a
        // repetition.
        QTest::newRow("two designators") << "HH:MM Z+hh:mm" << "more than once";
        QTest::newRow("no token") << "-/: ''" << "no date or time token";
        QTest::newRow("quoted only") << "'YYYY'" << "no date or time token";
        QTest::newRow("pp without hour") << "MM:SS pp" << "\"pp\" without the hour";
        QTest::newRow("designator without hour") << "dd.mm.YYYY Z" << "designator without the hour";
    }

    void rejected()
    {
        QFETCH(QString, format);
        QFETCH(QString, message);
        QString date = "x", time = "x", text;
        bool hasDate = true, hasTime = true;
        QVERIFY(!ZAV_TimestampFormatSettings::validateConfiguredDateTimeFormat(
            format, date, time, hasDate, hasTime, text));
        // The rows hold only the telling part of the message, so its other wording can change
        // without breaking them.
        QVERIFY2(text.contains(message), qPrintable(text));
        QCOMPARE(date, QString());
        QCOMPARE(time, QString());
        QVERIFY(!hasDate);
        QVERIFY(!hasTime);
    }
};

QTEST_GUILESS_MAIN(TestTimestampFormat)
#include "tst_timestampformat.moc"
