/*
 * Loads prepared configurations into the plug-in and compares the status returned, the report
 * shown, the table and the files left on disk with what is expected. Each test builds its own
 * PluginFixture, so files, core and recorded reports start fresh and no test depends on another.
 * Files, answers and refusals are set first and the load follows, because the load is what reads
 * them. The helpers build faulty action lines and the expected sentences, and read files back as
 * raw bytes. Slots ending in _data supply the rows for the test of the same name.
 */
#include "pluginfixture.h"

#include <interfaces/zav_cfg_plugininterface.h>
#include <widgetlib/zav_tableview.h>

#include <QDomDocument>
#include <QGroupBox>
#include <QLabel>
#include <QtTest>

namespace {

// Compared whole with the report's message, so line breaks count too. If the plug-in's wording
// changes, these texts have to follow.
const QString TaskQuestion = QStringLiteral("Unable to load the Preprocessing Engine configuration - invalid task "
                                            "configuration file.\nDo you want to continue?\n");
const QString SubscriptionQuestion = QStringLiteral("Unable to load the Preprocessing Engine configuration - invalid "
                                                    "subscription configuration file.\nDo you want to continue?\n");
// Stands in the details right after the header naming the file, and tells which half of the
// subscription file was refused.
const QString SpecificPart =
    QStringLiteral("Preprocessing Engine specific part of the subscription file is not valid.\n\n");
const QString CommonPart = QStringLiteral("Common part of the subscription file is not valid.\n\n");

// One complete action line with tab-separated fields. The field before Timer_1s and the one after
// the last tab are empty, so the two neighbouring tabs and the closing tab are part of the format
// and must stay.
const QString ValidLine = QStringLiteral(
    "PROCESSING\tAction_1\tActive\tAlways\tMathematicalFunctions\t@PLC1.Line1.Temperature@ * 2\tMediumResolution\t"
    "Server1.Result_Default\tR8\tDestinationSupportBad_On\t1033\tutc\t\tTimer_1s\t");

// Gives ValidLine with another state. The tabs are part of the search text, so only the whole
// field matches: "Bogus" turns "Action_1, Active, Always" into "Action_1, Bogus, Always". The
// replacement works in place, hence the copy.
QString withState(const QString &state)
{
    QString line = ValidLine;
    return line.replace(QLatin1String("\tActive\t"), QStringLiteral("\t%1\t").arg(state));
}

// The sentence expected at the end of the details when a backup succeeded. The path is shown with
// the platform's own separators, so paths built with forward slashes are converted first.
QString kept(const QString &path)
{
    return QStringLiteral("A copy of the file was kept as %1.").arg(QDir::toNativeSeparators(path));
}

// The parts must stand in this order, the first at the start.
void verifyInOrder(const QString &text, const QStringList &parts)
{
    // Search position, moved behind each part found. For the parts "ab" and "cd" in "abXcd" it
    // goes from 0 to 2 to 5; text between two parts is allowed.
    int from = 0;
    for (const QString &part : parts) {
        const int at = text.indexOf(part, from);
        // A part not found gives -1, which fails both conditions. A failure returns from this
        // helper only: the test is marked as failed, but its remaining lines still run.
        QVERIFY2(from == 0 ? at == 0 : at >= from, qPrintable(QStringLiteral("%1\nnot in order in\n%2").arg(part, text)));
        from = at + part.size();
    }
}

// Reads without text conversion, so line endings take part in the comparisons. A file that cannot
// be opened gives the same empty result as an empty file.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Counts from zero, as the expected report does: "b" in "a\nb\nc" gives 1. The line must match
// completely, and -1 means that it is not there.
int lineNumber(const QByteArray &file, const QString &line)
{
    return QString::fromUtf8(file).split(QLatin1Char('\n')).indexOf(line);
}

bool isWritable(const QString &path)
{
    // The user's bit says what this user may do, and root may; the file's own bits count.
    return QFile::permissions(path) & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther);
}

} // namespace

// Every road of the configuration into the plug-in: the engine switch, bad documents, invalid
// task and subscription files with the questions and the backups, and unloading.
class TestPluginLoad : public QObject
{
    Q_OBJECT

private slots:
    // The actions read take the switch's state: with the engine off every row is grey and
    // every line is written as not running.
    void engineSwitch_data()
    {
        QTest::addColumn<bool>("engineOn");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }

    void engineSwitch()
    {
        QFETCH(bool, engineOn);
        PluginFixture fixture;
        fixture.files.setEngineEntry(engineOn);
        QVERIFY(fixture.loadAndShow());
        QVERIFY(fixture.reports.reports.isEmpty());
        QVERIFY(fixture.engineSwitch()->isEnabled());
        QCOMPARE(fixture.engineSwitch()->isChecked(), engineOn);
        const QStringList rows = fixture.rows();
        QCOMPARE(rows.size(), 10);
        // Action_5 is inactive even with the engine on. With the engine off, all ten rows have to
        // be in the list, in table order.
        QCOMPARE(fixture.inactiveRows(), engineOn ? QStringList{"Action_5"} : rows);

        const QStringList lines = fixture.savedActionLines();
        QCOMPARE(lines.size(), 10);
        for (const QString &line : lines) {
            // The prefix marks a line as not running. With the engine on only the line of Action_5
            // may carry it; with the engine off all ten must.
            const bool marked = line.startsWith(QLatin1String("#!"));
            QCOMPARE(marked, !engineOn || line.contains(QLatin1String("\tAction_5\t")));
        }
        // Reading and saving a valid configuration changes nothing, so the host must not be told
        // of a change.
        QCOMPARE(fixture.core()->changeNotices, 0);
    }

    void invalidDocument_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("null pointer") << 0;
        QTest::newRow("null node") << 1;
        QTest::newRow("element") << 2;
    }

    void invalidDocument()
    {
        QFETCH(int, kind);
        PluginFixture fixture;
        QVERIFY(fixture.open());
        QDomNode null;
        QDomElement element = fixture.document().documentElement();
        // Three ways of not being a document: no pointer at all, a default-constructed node that
        // is null, and a real node that is only the root element. They are made here because two
        // of them point to local objects.
        QDomNode *document = kind == 0 ? nullptr : kind == 1 ? &null : &element;
        const QString before = fixture.document().toString();

        // The argument is refused with a status alone; no question is put to the user.
        QCOMPARE(fixture.plugin()->load(document), EnumStatusCode_BadInvalidArgument);
        QVERIFY(fixture.reports.reports.isEmpty());
        // The page was not even initialised: it keeps the form's title.
        QCOMPARE(fixture.page()->findChild<QLabel *>(QStringLiteral("m_pTitleLabel"))->text(),
                 QStringLiteral("Data Processing - Processing Engine"));
        QVERIFY(!fixture.table()->model());
        // Not loaded: neither save nor the switch touch any document.
        QCOMPARE(fixture.plugin()->save(&fixture.document()), EnumStatusCode_Good);
        QCOMPARE(fixture.document().toString(), before);
    }

    // Without a task handler the task file counts as invalid; going on skips the subscription
    // file. Both are backed up before the question: the next save writes both anew.
    void taskFileFailure_data()
    {
        QTest::addColumn<bool>("goOn");
        QTest::newRow("continue") << true;
        QTest::newRow("decline") << false;
    }

    void taskFileFailure()
    {
        QFETCH(bool, goOn);
        PluginFixture fixture;
        // The answer given to the question: 1 goes on and load returns Good, 0 declines and load
        // returns Bad.
        fixture.reports.defaultAnswer = goOn ? 1 : 0;
        fixture.core()->refuseTaskHandler = true;
        // Both contents are taken before the load, as the measure for the backups.
        const QByteArray taskFile = readBytes(fixture.path("Tasks/Tasks.txt"));
        const QByteArray subscriptionFile = readBytes(fixture.files.subscriptionFile());

        QCOMPARE(fixture.load(), goOn ? EnumStatusCode_Good : EnumStatusCode_Bad);
        // Two files are backed up, yet the user is asked only once.
        QCOMPARE(fixture.reports.reports.size(), 1);
        const ErrorReports::Report report = fixture.reports.reports.first();
        QCOMPARE(report.message, TaskQuestion);
        QCOMPARE(report.type, 0);
        const QString backup = fixture.path("Tasks/Tasks_backup_CalculationEngine.txt");
        const QString subscriptionBackup = fixture.path("Tasks/Subscriptions_backup_CalculationEngine.txt");
        verifyInOrder(report.details, {QStringLiteral("Invalid task file: \n%1.\n\n").arg(fixture.path("Tasks/Tasks.txt")),
                                       kept(backup), kept(subscriptionBackup)});
        QCOMPARE(readBytes(backup), taskFile);
        QVERIFY(!isWritable(backup));
        QCOMPARE(readBytes(subscriptionBackup), subscriptionFile);

        // Holds for both answers: going on leaves a table with a model but no rows, declining
        // leaves it without a model.
        QVERIFY(fixture.rows().isEmpty());
        // Declined, the page is not filled.
        QCOMPARE(fixture.table()->model() != nullptr, goOn);
    }

    void subscriptionFailure_data()
    {
        // 0 is a faulty action line, 1 a faulty line in the common part, 2 a core that gives no
        // task handler. Each is run with both answers, which makes six rows.
        QTest::addColumn<int>("cause");
        QTest::addColumn<bool>("goOn");
        for (const bool goOn : {true, false}) {
            const char *answer = goOn ? "continue" : "decline";
            QTest::addRow("action line, %s", answer) << 0 << goOn;
            QTest::addRow("common part, %s", answer) << 1 << goOn;
            QTest::addRow("no task handler, %s", answer) << 2 << goOn;
        }
    }

    void subscriptionFailure()
    {
        QFETCH(int, cause);
        QFETCH(bool, goOn);
        PluginFixture fixture;
        fixture.reports.defaultAnswer = goOn ? 1 : 0;
        const QString path = fixture.files.subscriptionFile();
        const QString header = QStringLiteral("Invalid subscription file: \n%1.\n\n").arg(path);
        // Apart from its state the line is well formed and has its own name, so the state is the
        // error the report is expected to give.
        const QString badLine = withState(QStringLiteral("Bogus")).replace(QLatin1String("Action_1"), QLatin1String("Action_2"));
        QStringList parts;
        if (cause == 0) {
            // The valid line before the failing one must not stay behind in the task settings.
            fixture.files.setActionLines({ValidLine, badLine});
            // The line number is looked up in the file as just written, so setActionLines has to
            // come first.
            parts = QStringList{header, SpecificPart,
                                QStringLiteral("Line: %1 is an invalid action PROCESSING line: \n%2\n\n")
                                    .arg(lineNumber(readBytes(path), badLine))
                                    .arg(badLine),
                                QStringLiteral("The action state: Bogus is not correctly defined.")};
        } else if (cause == 1) {
            QByteArray text = readBytes(path);
            // Puts a word where the number 250 stood. The action lines stay untouched, so the
            // report has to blame the common part.
            text.replace("SUBSCRIPTION\tFast\t250", "SUBSCRIPTION\tFast\tfast");
            fixture.files.writeFile(QStringLiteral("Tasks/Subscriptions.txt"), text);
            parts = QStringList{header, CommonPart, QStringLiteral("File: %1, line ").arg(path)};
        } else {
            // With a task file configured, a missing handler already fails there and brings the
            // task question, as in taskFileFailure. Without one, the failure first shows at the
            // subscription file.
            fixture.setFiles(QString(), QStringLiteral(".\\Tasks\\Subscriptions.txt"));
            fixture.core()->refuseTaskHandler = true;
            parts = QStringList{header};
        }
        // Read after the file was spoiled and before the load: the backup must hold the invalid
        // content.
        const QByteArray content = readBytes(path);

        QCOMPARE(fixture.load(), goOn ? EnumStatusCode_Good : EnumStatusCode_Bad);
        QCOMPARE(fixture.reports.reports.size(), 1);
        const ErrorReports::Report report = fixture.reports.reports.first();
        QCOMPARE(report.message, SubscriptionQuestion);
        const QString backup = fixture.path("Tasks/Subscriptions_backup_CalculationEngine.txt");
        verifyInOrder(report.details, parts << kept(backup));
        QCOMPARE(readBytes(backup), content);

        // The table shows no action, and the task settings hold none that could be saved.
        QVERIFY(fixture.rows().isEmpty());
        QCOMPARE(fixture.table()->model() != nullptr, goOn);
        QList<QPair<int, int>> entries;
        fixture.plugin()->appendEngineEntry(entries);
        QVERIFY(entries.isEmpty());
        if (cause != 2) {
            // What is loaded no longer matches the file, so the host has to hear of a change,
            // unlike after a valid load.
            QVERIFY(fixture.core()->changeNotices > 0);
            QVERIFY(fixture.savedActionLines().isEmpty());
        }
    }

    // Loaded again without an unload, a failing file leaves none of the earlier actions.
    void failedReloadShowsNoAction()
    {
        PluginFixture fixture;
        QCOMPARE(fixture.load(), EnumStatusCode_Good);
        // The rows must be there first, or the empty table after the second load would prove
        // nothing.
        QCOMPARE(fixture.rows().size(), 10);
        fixture.files.setActionLines({ValidLine, withState(QStringLiteral("Bogus"))});
        QCOMPARE(fixture.load(), EnumStatusCode_Good);
        QCOMPARE(fixture.reports.reports.size(), 1);
        QVERIFY(fixture.rows().isEmpty());
        QVERIFY(fixture.savedActionLines().isEmpty());
    }

    // Every invalid file is backed up, whatever its name; the backup goes beside it.
    void backups_data()
    {
        QTest::addColumn<QString>("configured");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("backup");
        QTest::newRow("default name") << ".\\Tasks\\Subscriptions.txt" << "Tasks/Subscriptions.txt"
                                      << "Tasks/Subscriptions_backup_CalculationEngine.txt";
        QTest::newRow("other name") << ".\\Tasks\\Other\\Actions.cfg" << "Tasks/Other/Actions.cfg"
                                    << "Tasks/Other/Actions_backup_CalculationEngine.cfg";
        QTest::newRow("no suffix") << ".\\Tasks\\Actions" << "Tasks/Actions" << "Tasks/Actions_backup_CalculationEngine";
        QTest::newRow("dot in a folder name") << ".\\Tasks.d\\Actions" << "Tasks.d/Actions"
                                              << "Tasks.d/Actions_backup_CalculationEngine";
    }

    void backups()
    {
        QFETCH(QString, configured);
        QFETCH(QString, file);
        QFETCH(QString, backup);
        PluginFixture fixture;
        fixture.files.setActionLines({ValidLine, withState(QStringLiteral("Bogus"))});
        const QByteArray content = readBytes(fixture.files.subscriptionFile());
        // The folder may not exist yet, and the file is written into it next.
        QVERIFY(QDir(fixture.folder()).mkpath(QFileInfo(file).path()));
        fixture.files.writeFile(file, content);
        fixture.setFiles(QStringLiteral(".\\Tasks\\Tasks.txt"), configured);

        QCOMPARE(fixture.load(), EnumStatusCode_Good);
        QCOMPARE(fixture.reports.reports.size(), 1);
        QVERIFY2(fixture.reports.reports.first().details.endsWith(kept(fixture.path(backup))),
                 qPrintable(fixture.reports.reports.first().details));
        QCOMPARE(readBytes(fixture.path(backup)), content);
        QVERIFY(!isWritable(fixture.path(backup)));
    }

    // An older backup is never overwritten: each later failure gets the next number.
    void laterFailuresGetNumberedBackups()
    {
        PluginFixture fixture;
        const QString path = fixture.files.subscriptionFile();
        QList<QByteArray> contents;
        // Three different states give three different contents, so an overwritten or mixed-up
        // backup shows in the comparison.
        for (const QString &state : {QStringLiteral("Bogus"), QStringLiteral("Broken"), QStringLiteral("Wrong")}) {
            fixture.files.setActionLines({withState(state)});
            contents << readBytes(path);
            QCOMPARE(fixture.load(), EnumStatusCode_Good);
            QCOMPARE(fixture.plugin()->unload(), EnumStatusCode_Good);
        }
        // The first backup has no number; counting starts with 2.
        const QStringList backups{fixture.path("Tasks/Subscriptions_backup_CalculationEngine.txt"),
                                  fixture.path("Tasks/Subscriptions_backup_CalculationEngine_2.txt"),
                                  fixture.path("Tasks/Subscriptions_backup_CalculationEngine_3.txt")};
        QCOMPARE(fixture.reports.reports.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(readBytes(backups.at(i)), contents.at(i));
            QVERIFY(fixture.reports.reports.at(i).details.endsWith(kept(backups.at(i))));
        }
    }

    // A backup name longer than the file system allows: the user is told that nothing was kept.
    void failedBackupIsReported()
    {
        PluginFixture fixture;
        // The name has 236 + 4 = 240 characters and fits the usual limit of 255. The backup's
        // addition has 25 more, which makes 265, so the file itself can be written but its backup
        // cannot.
        const QString name = QString(236, QLatin1Char('S')) + QStringLiteral(".txt");
        fixture.files.setActionLines({withState(QStringLiteral("Bogus"))});
        fixture.files.writeFile(QStringLiteral("Tasks/") + name, readBytes(fixture.files.subscriptionFile()));
        fixture.setFiles(QStringLiteral(".\\Tasks\\Tasks.txt"), QStringLiteral(".\\Tasks\\") + name);

        // A failed backup does not stop the load; it only changes the last sentence of the
        // details.
        QCOMPARE(fixture.load(), EnumStatusCode_Good);
        QCOMPARE(fixture.reports.reports.size(), 1);
        const QString backup = fixture.path(QStringLiteral("Tasks/") + QString(236, QLatin1Char('S'))
                                            + QStringLiteral("_backup_CalculationEngine.txt"));
        QVERIFY2(fixture.reports.reports.first().details.endsWith(
                     QStringLiteral("No backup of the file could be made (%1). Saving the configuration overwrites the file.")
                         .arg(QDir::toNativeSeparators(backup))),
                 qPrintable(fixture.reports.reports.first().details));
    }

    void unloadTwice()
    {
        PluginFixture fixture;
        QVERIFY(fixture.loadAndShow());
        QCOMPARE(fixture.plugin()->unload(), EnumStatusCode_Good);
        QVERIFY(fixture.rows().isEmpty());
        // With nothing loaded there is nothing to switch, so the switch is both off and disabled.
        QVERIFY(!fixture.engineSwitch()->isChecked());
        QVERIFY(!fixture.engineSwitch()->isEnabled());
        // The second call finds nothing loaded and must still succeed.
        QCOMPARE(fixture.plugin()->unload(), EnumStatusCode_Good);

        QCOMPARE(fixture.load(), EnumStatusCode_Good);
        QCOMPARE(fixture.rows().size(), 10);
        QVERIFY(fixture.engineSwitch()->isChecked());
    }

    // Each load works on its own document; once the host closed the folder and deleted the
    // document, nothing reaches it any more.
    void eachLoadUsesItsDocument()
    {
        PluginFixture fixture;
        QVERIFY(fixture.open());
        // A deep copy is needed: copies of a QDomDocument share their content, so a plain
        // assignment would give the same document twice.
        QDomDocument other = fixture.document().cloneNode(true).toDocument();
        QObject *object = fixture.core()->pluginObject(0);
        // The copy is loaded first and the fixture's document second, without an unload, so the
        // second is the one in use from then on.
        QCOMPARE(fixture.plugin()->load(&other), EnumStatusCode_Good);
        QCOMPARE(fixture.load(), EnumStatusCode_Good);

        // Switching off removes the engine's entry from the document loaded last; the copy must
        // keep its own.
        QVERIFY(QMetaObject::invokeMethod(object, "activateCalculationEngineSlot", Q_ARG(bool, false)));
        QVERIFY(!fixture.hasEngineEntry());
        QVERIFY(other.toString().contains(QLatin1String("LibraryID_CalculationEngine")));

        fixture.core()->closeFolder();
        // The return value only says that the slot was found and called. The point is that the
        // call gets through without using the deleted document.
        QVERIFY(QMetaObject::invokeMethod(object, "activateCalculationEngineSlot", Q_ARG(bool, true)));
        QCOMPARE(fixture.plugin()->save(nullptr), EnumStatusCode_Good);
    }
};

// The test needs an application object because it shows widgets. The moc file is included below
// because the class with Q_OBJECT is defined in this source file, not in a header.
QTEST_MAIN(TestPluginLoad)
#include "tst_pluginload.moc"
