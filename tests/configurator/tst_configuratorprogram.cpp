/*
 * Runs the built configurator as a child process and judges it from outside, by exit code, output
 * streams, the call log and a file of its configuration. environment() prepares every child so
 * that it needs no display. commandLine() takes its rows from commandLine_data() and covers runs
 * that end by themselves, while startsAndClosesOnTerminate() drives one that stays open until it
 * is told to stop. Only defaultFolders() starts no process and reads the options inside the test.
 */
#include <QtTest>

#include "configuratorfixture.h"

#include <configurator/configuratoroptions.h>

using namespace ConfiguratorFixture;

// The program itself, started as a user starts it.
class TestConfiguratorProgram : public QObject
{
    Q_OBJECT

private:
    static QProcessEnvironment environment(const QString &callLog = QString())
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Without a path the variable stays as inherited, since the command line runs compare no
        // call log.
        if (!callLog.isEmpty())
            environment.insert(QStringLiteral("ZAV_TEST_PLUGIN_LOG"), callLog);
        return environment;
    }

private slots:
    // The tests run from the program's folder: the defaults are the program's.
    void defaultFolders()
    {
        const ConfiguratorOptions options;
        QCOMPARE(options.pluginsFolder, QDir::cleanPath(ZAV_PLUGINS_OUTPUT_DIR));
        QCOMPARE(options.configurationFolder, QString(ZAV_SOURCE_DIR "/examples"));
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("output");

        QTest::newRow("help") << QStringList{"--help"} << 0 << "--plugins <folder>";
        QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << "Unknown option 'bogus'";
        QTest::newRow("no plug-ins folder") << QStringList{"--plugins"} << 2 << "Missing value after '--plugins'";
        QTest::newRow("two folders") << QStringList{"one", "two"} << 2 << "Only one configuration folder";
    }

    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, output);

        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(QStringLiteral(ZAV_CONFIGURATOR_PROGRAM), arguments);
        QVERIFY(process.waitForFinished(60000));
        // Checked before the exit code, which means nothing after a crash.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), exitCode);
        // Only the stream that fits the expected code is read: "--bogus" expects 2, so its message
        // must be on standard error.
        const QString text = QString::fromLocal8Bit(exitCode == 0 ? process.readAllStandardOutput()
                                                                  : process.readAllStandardError());
        QVERIFY2(text.contains(output), qPrintable(text));
    }

    // Terminating the program closes its window as Quit does: the plug-ins unload and exit.
    void startsAndClosesOnTerminate()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("configuration"));
        QVERIFY(copyExample(folder));
        const QString callLog = dir.filePath(QStringLiteral("calls.log"));
        // Read before the start, so the last comparison shows that opening and closing left the
        // file unchanged.
        const QByteArray subscriptions = readBytes(folder + QStringLiteral("/Tasks/Subscriptions.txt"));

        QProcess process;
        process.setProcessEnvironment(environment(callLog));
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(ZAV_CONFIGURATOR_PROGRAM),
                      {folder, QStringLiteral("--plugins"), QStringLiteral(ZAV_TEST_PLUGINS_DIR)});
        QVERIFY(process.waitForStarted());
        // A started process may not have loaded its plug-ins yet, so terminating waits for this
        // call. The newline makes sure the entry is written in full.
        QTRY_VERIFY_WITH_TIMEOUT(readBytes(callLog).contains("show\n"), 60000);
        process.terminate();
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        // The whole list is compared, so an extra, repeated or reordered call fails too. The empty
        // piece after the last newline is dropped.
        QCOMPARE(QString::fromUtf8(readBytes(callLog)).split('\n', Qt::SkipEmptyParts),
                 (QStringList{"init", "setLanguage en en", "getWidget", "load", "show", "hide", "unload", "exit"}));
        QCOMPARE(readBytes(folder + QStringLiteral("/Tasks/Subscriptions.txt")), subscriptions);
    }
};

// The window belongs to the child process, so the test itself needs no GUI application.
QTEST_GUILESS_MAIN(TestConfiguratorProgram)
#include "tst_configuratorprogram.moc"
