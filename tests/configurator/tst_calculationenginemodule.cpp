/*
 * Drives the configurator window with the built CalculationEngine module by clicks, keys and
 * wizard pages, and checks the outcome in the files on disk. The window tests start a harness on a
 * fresh copy of the example, act on the module's page, and close the harness. Message boxes and
 * the wizard are answered by handlers, which must be in place before the click that opens them.
 * The last test runs the configurator as a separate process instead and judges it by its output,
 * its exit code and the folder it leaves.
 */
#include <QtTest>

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>

#include "configuratorfixture.h"
#include "wizarddriver.h"

#include <configlib/cfgnodecontainer.h>
#include <configlib/cfgroot.h>
#include <configlib/configrepository.h>
#include <configlib/errorreportdialog.h>
#include <configurator/configurationfolder.h>
#include <configurator/configurator.h>
#include <configurator/configuratorwindow.h>
#include <interfaces/zav_cfg_plugininterface.h>
#include <tasklib/taskwizard.h>
#include <widgetlib/zav_tableview.h>
#include <widgetlib/zav_treeviewwidget.h>

using namespace ConfiguratorFixture;

namespace {

const QString SubscriptionFile = QStringLiteral("Tasks/Subscriptions.txt");

// Keeps the lines in file order and takes those with the "#!" prefix too, so a comparison of two
// results also notices a line that moved or changed its prefix.
QStringList processingLines(const QByteArray &file)
{
    QStringList lines;
    for (const QString &line : QString::fromUtf8(file).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("PROCESSING\t")) || line.startsWith(QLatin1String("#!PROCESSING\t")))
            lines << line;
    }
    return lines;
}

// Index 0 is enough, as the plug-ins folder used here yields a single module; opensTheExample
// checks that count.
QWidget *page(const ConfiguratorHarness &harness)
{
    return harness.window()->configurator()->page(0);
}

// Searches anew on each call, so no test holds a table pointer across the opening of a folder.
ZAV_TableView *table(const ConfiguratorHarness &harness)
{
    return page(harness)->findChild<ZAV_TableView *>(QStringLiteral("m_pZAV_CalculationEngineActionsTable"));
}

} // namespace

// The configurator with the real plug-in module, as a user runs it.
class TestCalculationEngineModule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        WizardDriver::quietOffscreenWarnings();
    }

    // The language and both handlers are shared by the whole process and would reach into the next
    // test. The last check fails a test that leaves a window behind.
    void cleanup()
    {
        ConfigRepository::Instance()->setLanguage(QStringLiteral("en"));
        ErrorReportDialog::SetAnswerHandler({});
        TaskWizard::SetExecHandler({});
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    void opensTheExample()
    {
        ConfiguratorHarness harness;
        // The second argument replaces the harness's default folder of test plug-ins with the one
        // holding the built module.
        harness.start(QString(), QStringLiteral(ZAV_PLUGINS_OUTPUT_DIR));
        Configurator *configurator = harness.window()->configurator();
        QCOMPARE(configurator->pluginCount(), 1);
        QCOMPARE(configurator->plugin(0)->getModuleId(), QStringLiteral("ZAV_DP_CalculationEngine"));
        auto *modules = harness.window()->findChild<QListWidget *>(QStringLiteral("moduleList"));
        QCOMPARE(modules->item(0)->text(), QStringLiteral("Preprocessing Engine"));
        QVERIFY(QTest::qWaitForWindowExposed(harness.window()));
        QVERIFY(page(harness)->isVisible());
        QCOMPARE(table(harness)->model()->rowCount(), 10);
        // Loading alone must not count as a change, or closing the window would ask about saving.
        QVERIFY(!harness.window()->isWindowModified());
        QVERIFY(harness.messages.requests.isEmpty());
        QVERIFY(harness.close());
    }

    // A user adds an action through the wizard and saves; the folder opened again writes the
    // same lines: the new one as it was saved, every other one as it stood in the file.
    void addedActionSurvivesReopening()
    {
        ConfiguratorHarness harness;
        harness.start(QString(), QStringLiteral(ZAV_PLUGINS_OUTPUT_DIR));
        QVERIFY(QTest::qWaitForWindowExposed(harness.window()));
        const QString subscriptions = harness.path(SubscriptionFile);
        // Taken before any change, as the base for finding the added line later.
        const QStringList original = processingLines(readBytes(subscriptions));
        QCOMPARE(original.size(), 10);
        CfgRoot *root = harness.window()->configurator()->folder()->nodeContainer()->getCfgRoot();

        int runs = 0;
        // Runs in place of the wizard's own event loop and returns the dialog code. It is called
        // within the click on the add button below, so the locals it captures by reference are
        // still alive; cleanup removes it.
        TaskWizard::SetExecHandler([&](TaskWizard *wizard) {
            ++runs;
            using namespace WizardDriver;
            next(wizard); // the proposed name, active, Mathematical Functions
            QWizardPage *expression = wizard->currentPage();
            chooseInTree(expression->findChild<ZAV_TreeViewWidget *>(QStringLiteral("m_pSourceItemTreeView")),
                         root->findNode(QStringLiteral("PLC1.Line1.Temperature")));
            click(expression->findChild<QPushButton *>(QStringLiteral("m_pAddSelectedButton")));
            auto *editor = expression->findChild<QTextEdit *>(QStringLiteral("m_pExpressionEditor"));
            // The keys go to the editor behind the item just inserted, which gives the expression
            // "@PLC1.Line1.Temperature@ * 3" that the saved line is checked for.
            editor->setFocus();
            QTest::keyClicks(editor, QStringLiteral(" * 3"));
            next(wizard);
            chooseInTree(wizard->currentPage()->findChild<ZAV_TreeViewWidget *>(),
                         root->findNode(QStringLiteral("Server1.Result")));
            next(wizard);
            check(wizard, "m_pTimerRadioButton");
            next(wizard);
            choose(widget<QListWidget>(wizard, "m_pTriggerListWidget"), QStringLiteral("Timer_Shift"));
            next(wizard);
            // If an earlier page refused to go on, the wizard stands on another page; rejecting it
            // adds no row, and the count of 11 below then fails the test instead of finish acting
            // on the wrong page.
            if (wizard->currentId() != TaskWizard::ConditionPage)
                return int(QDialog::Rejected);
            finish(wizard);
            return int(QDialog::Accepted);
        });
        WizardDriver::click(page(harness)->findChild<QPushButton *>(QStringLiteral("m_pAddPushButton")));
        // Shows that the click really opened the wizard, and just once.
        QCOMPARE(runs, 1);
        QCOMPARE(table(harness)->model()->rowCount(), 11);
        QVERIFY(harness.window()->isWindowModified());

        QVERIFY(harness.window()->save());
        const QStringList saved = processingLines(readBytes(subscriptions));
        QCOMPARE(saved.size(), 11);
        // Takes each original line out of the saved ones. removeOne drops one occurrence at a
        // time, so equal lines need equally many partners, and 11 lines less 10 must leave the new
        // one.
        QStringList added = saved;
        for (const QString &line : original)
            QVERIFY2(added.removeOne(line), qPrintable(line));
        QCOMPARE(added.size(), 1);
        // The name Action_11 is the wizard's proposal, which the test accepted unchanged,
        // following the 10 actions of the example.
        QVERIFY2(added.first().startsWith(QLatin1String("PROCESSING\tAction_11\tActive\tAlways\tMathematicalFunctions\t"
                                                        "@PLC1.Line1.Temperature@ * 3\t")),
                 qPrintable(added.first()));
        QVERIFY2(added.first().contains(QLatin1String("\tServer1.Result_")) && added.first().contains(QLatin1String("\tTimer_Shift\t")),
                 qPrintable(added.first()));

        // The save left nothing modified, so opening the folder again raises no question; the
        // check for an empty message list at the end relies on that.
        QVERIFY(harness.window()->openFolder(harness.folder()));
        QCOMPARE(table(harness)->model()->rowCount(), 11);
        QVERIFY(harness.window()->save());
        // Compares the whole list, so the order of the lines has to survive the second save as
        // well.
        QCOMPARE(processingLines(readBytes(subscriptions)), saved);
        QVERIFY2(harness.messages.requests.isEmpty(), qPrintable(harness.messages.texts().join('\n')));
        QVERIFY(harness.close());
    }

    // A folder stands where a file must go: the save fails with a message naming it, and the
    // other file keeps its old content.
    void failedSaveKeepsOldFiles_data()
    {
        // Each row blocks one of the two files and names the other as the one that must stay
        // untouched.
        QTest::addColumn<QString>("blocked");
        QTest::addColumn<QString>("other");
        QTest::newRow("subscription file") << SubscriptionFile << "Tasks.xml";
        QTest::newRow("Tasks.xml") << "Tasks.xml" << SubscriptionFile;
    }

    void failedSaveKeepsOldFiles()
    {
        QFETCH(QString, blocked);
        QFETCH(QString, other);
        ConfiguratorHarness harness;
        harness.start(QString(), QStringLiteral(ZAV_PLUGINS_OUTPUT_DIR));
        QVERIFY(QTest::qWaitForWindowExposed(harness.window()));

        // Switching the engine off (the question answered Yes) changes both files.
        harness.messages.queue(QMessageBox::Yes);
        auto *engineSwitch = page(harness)->findChild<QGroupBox *>(QStringLiteral("m_pActivateCalculationEngineGroupBox"));
        // The point lies near the top left corner, where the group box has its check box; a click
        // in the middle of the box would not toggle it.
        QTest::mouseClick(engineSwitch, Qt::LeftButton, Qt::NoModifier, QPoint(12, 8));
        QVERIFY(!engineSwitch->isChecked());
        QVERIFY(harness.window()->isWindowModified());
        // verifyFailedSave expects its error to be the only message so far, so the question just
        // answered has to go.
        harness.messages.requests.clear();
        verifyFailedSave(harness, blocked, other);
        // A failed check inside the helper leaves the helper alone, so the caller has to stop by
        // itself.
        if (QTest::currentTestFailed())
            return;

        // The failed save leaves the configuration modified, so closing asks once more and needs
        // an answer.
        harness.messages.queue(QMessageBox::Discard);
        QVERIFY(harness.close());
    }

    // The program itself with the module: it starts on a copy of the example, and terminating
    // it closes it as Quit does, leaving the files as they were.
    void programStartsAndCloses()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("configuration"));
        QVERIFY(copyExample(folder));
        // The list of names and the subscription bytes are kept from before the start, to be
        // compared once the process has ended.
        const QStringList files = listFiles(folder);
        const QByteArray subscriptions = readBytes(folder + QLatin1Char('/') + SubscriptionFile);

        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the program open its window without a display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        // Joins the error output to the standard output, so that one read sees the messages of
        // both.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral(ZAV_CONFIGURATOR_PROGRAM),
                      {folder, QStringLiteral("--plugins"), QStringLiteral(ZAV_PLUGINS_OUTPUT_DIR)});
        QVERIFY(process.waitForStarted());
        // The module says so when it finds no English translation, which it never has.
        QByteArray output;
        // The condition is evaluated repeatedly and adds what has arrived since, so a text that
        // comes in two pieces is still found. Its appearance also shows that the module is loaded
        // before the program is told to end.
        QTRY_VERIFY_WITH_TIMEOUT((output += process.readAll()).contains("ZAV_DP_CalculationEngine - "), 60000);
        process.terminate();
        QVERIFY(process.waitForFinished(60000));
        output += process.readAll();
        // A process killed by the signal itself would report CrashExit here, so this proves that
        // the program handled the request and returned from main.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        QVERIFY2(!output.contains("did not load") && !output.contains("can not be loaded"), output.constData());
        QCOMPARE(listFiles(folder), files);
        QCOMPARE(readBytes(folder + QLatin1Char('/') + SubscriptionFile), subscriptions);
    }
};

QTEST_MAIN(TestCalculationEngineModule)
#include "tst_calculationenginemodule.moc"
