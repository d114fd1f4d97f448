/*
 * Tests the configurator window against a logging test plug-in: which calls the plug-in gets and
 * in what order, what reaches the disk, and what the user is asked or told. A test starts a
 * harness on its own copy of the example, triggers menu actions or calls the window, and compares
 * the plug-in's log, the recorded messages and the files. The log grows from the start of the
 * window, so tests clear it before the step they want to look at. Answers to message boxes must be
 * queued before the step that opens the box. Language and folder chooser are shared by the
 * process, and cleanup resets them after each test.
 */
#include <QtTest>

#include <QAction>
#include <QDomDocument>
#include <QLabel>
#include <QListWidget>
#include <QStatusBar>

#include "configuratorfixture.h"

#include <configlib/cfgnodecontainer.h>
#include <configlib/cfgroot.h>
#include <configlib/configrepository.h>
#include <configlib/error.h>
#include <configurator/configurationfolder.h>
#include <configurator/configurator.h>
#include <configurator/configuratorwindow.h>
#include <tasklib/taskhandler.h>
#include <tasklib/tasksxmlparser.h>

using namespace ConfiguratorFixture;

namespace {
// The original in the source tree, which the copies are compared with; the tests themselves write
// to the copies.
const QString ExampleSubscriptions = QStringLiteral(ZAV_SOURCE_DIR "/examples/Tasks/Subscriptions.txt");
const QString SubscriptionFile = QStringLiteral("Tasks/Subscriptions.txt");

// Goes through the meta-object by name, so the test needs no header of the plug-in. The text stays
// empty if the call fails, and the comparison with a real folder then fails too.
QString loadedFolder(const ConfiguratorHarness &harness)
{
    QString folder;
    QMetaObject::invokeMethod(harness.plugin(), "loadedFolder", Q_RETURN_ARG(QString, folder));
    return folder;
}

// Parses the file on disk, not the document the window holds, so it sees what a save really wrote.
// A file that can not be read gives false, just like one without the entry.
bool hasEngineLibrary(const QString &tasksXml)
{
    QDomDocument document;
    Error error;
    return StatusCode_IsGood(TasksXmlParser::ReadDocument(tasksXml, document, error))
        && TasksXmlParser(nullptr, &document).findLibrary(QStringLiteral("CalculationEngine"));
}

// Gives null for a name the window does not have; the callers use the result unchecked, so a
// renamed action stops the test at once.
QAction *action(const ConfiguratorHarness &harness, const char *name)
{
    return harness.window()->findChild<QAction *>(QLatin1String(name));
}
}

class TestConfigurator : public QObject
{
    Q_OBJECT

private slots:
    // Runs after failed tests too, so a language or chooser left by one does not disturb the next,
    // and a window that was not deleted is reported where it arose.
    void cleanup()
    {
        ConfigRepository::Instance()->setLanguage(QStringLiteral("en"));
        ConfiguratorWindow::SetFolderChooser({});
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    void startsAndClosesInOrder()
    {
        ConfiguratorHarness harness;
        QVERIFY(harness.isValid());
        harness.start();
        // The language is set before the page is made, and the page is made before the folder is
        // loaded.
        QCOMPARE(harness.calls(), (QStringList{"init", "setLanguage en en", "getWidget", "load", "show"}));
        QVERIFY2(harness.messages.requests.isEmpty(), qPrintable(harness.messages.texts().join('\n')));

        // The plug-in found the folder, the address space and the task handler it needs.
        Configurator *configurator = harness.window()->configurator();
        // The init path is the folder that holds the copy, not the copy itself; the plug-in joins
        // it with the folder name to reach the copy.
        QCOMPARE(configurator->initPath(), harness.dir.path());
        QCOMPARE(loadedFolder(harness), harness.folder());
        // Stays at -1 if the call fails, and the plug-in also answers -1 without a root, so the
        // check for more than 0 covers both cases.
        int dataSources = -1;
        QMetaObject::invokeMethod(harness.plugin(), "dataSourceCount", Q_RETURN_ARG(int, dataSources));
        QVERIFY(dataSources > 0);
        // Equal counts show that the plug-in, asking through the core interface, sees the address
        // space of the opened folder.
        QCOMPARE(dataSources, configurator->folder()->nodeContainer()->getCfgRoot()->getChildren().size());
        QCOMPARE(configurator->folder()->subscriptionFilePath(), harness.path(SubscriptionFile));
        // A trigger can be found only once the subscription file has been parsed, which the
        // plug-in does in its load.
        QVERIFY(configurator->folder()->taskHandler()->getTrigger("Timer_1s"));

        auto *page = harness.window()->findChild<QWidget *>("testPluginPage");
        QVERIFY(page);
        QVERIFY(page->isVisible());
        QVERIFY(!harness.window()->findChild<QLabel *>("placeholder")->isVisible());
        QCOMPARE(harness.window()->findChild<QListWidget *>("moduleList")->item(0)->text(), QString("Test module"));
        QVERIFY(harness.window()->windowTitle().contains(QDir::toNativeSeparators(harness.folder())));
        QVERIFY(!harness.window()->isWindowModified());

        // Cleared so that the comparison below holds the calls of closing alone.
        harness.clearCalls();
        QVERIFY(harness.close());
        // The log is a file, so it can still be read after the window and the plug-in are gone.
        QCOMPARE(harness.calls(), (QStringList{"hide", "unload", "exit"}));
        QVERIFY(harness.messages.requests.isEmpty());
        // Opening and closing without a save must leave the file byte for byte as shipped.
        QCOMPARE(readBytes(harness.path(SubscriptionFile)), readBytes(ExampleSubscriptions));
    }

    void opensAnotherFolder()
    {
        ConfiguratorHarness harness;
        harness.start();
        Configurator *configurator = harness.window()->configurator();
        // Outside the init path: the folder name the plug-in gets is relative to it.
        QTemporaryDir other;
        // The parent folders do not exist yet; copyExample makes them.
        const QString second = other.filePath("elsewhere/configuration");
        QVERIFY(copyExample(second));
        QString offered;
        // Stands in for the folder dialog. It notes the folder offered as the starting point and
        // returns the new one; it refers to locals, so it must be replaced before they go out of
        // scope, as happens further down.
        ConfiguratorWindow::SetFolderChooser([&](QWidget *, const QString &current) {
            offered = current;
            return second;
        });

        harness.clearCalls();
        action(harness, "openAction")->trigger();
        QCOMPARE(offered, harness.folder());
        // Neither init nor exit appears: the plug-in stays initialised, and just its folder is
        // changed.
        QCOMPARE(harness.calls(), (QStringList{"hide", "unload", "load", "show"}));
        QCOMPARE(configurator->folder()->path(), second);
        QCOMPARE(loadedFolder(harness), second);
        QVERIFY(configurator->folder()->taskHandler()->getTrigger("Timer_1s"));
        QVERIFY(harness.window()->windowTitle().contains(QDir::toNativeSeparators(second)));

        // A folder that can not be opened leaves the open one loaded.
        harness.clearCalls();
        const QString missing = other.filePath("missing");
        // The log stays empty afterwards, so the new folder has to prove readable before the open
        // one is hidden and unloaded.
        QVERIFY(!harness.window()->openFolder(missing));
        QCOMPARE(harness.messages.requests.size(), 1);
        QVERIFY2(harness.messages.requests.first().text.contains(QDir::toNativeSeparators(missing)),
                 qPrintable(harness.messages.requests.first().text));
        QCOMPARE(harness.calls(), QStringList());
        QCOMPARE(configurator->folder()->path(), second);

        // A cancelled choice does nothing.
        ConfiguratorWindow::SetFolderChooser([](QWidget *, const QString &) { return QString(); });
        // An empty path from the chooser means cancelled; the log, cleared before the failed
        // opening, must still be empty.
        action(harness, "openAction")->trigger();
        QCOMPARE(harness.calls(), QStringList());
        QVERIFY(harness.close());
    }

    void saveWritesBothFiles()
    {
        ConfiguratorHarness harness;
        harness.start();
        const QString tasksXml = harness.path("Tasks.xml");
        const QString subscriptions = harness.path(SubscriptionFile);
        // Noted before the save, to show later that it leaves no temporary or backup file behind.
        const QStringList files = listFiles(harness.folder());
        // The copies were written moments ago, so without an older date a rewrite could hardly be
        // told from the copy by its time.
        QVERIFY(backdate(tasksXml));
        QVERIFY(backdate(subscriptions));

        harness.clearCalls();
        action(harness, "saveAction")->trigger();
        QVERIFY2(harness.messages.requests.isEmpty(), qPrintable(harness.messages.texts().join('\n')));
        QCOMPARE(harness.calls(), QStringList{"save"});
        // Both files are written although nothing was changed: an explicit save does not skip
        // unmodified files.
        QVERIFY(!isBackdated(tasksXml));
        QVERIFY(!isBackdated(subscriptions));
        // Nothing changed: the subscription file reads back byte for byte.
        QCOMPARE(readBytes(subscriptions), readBytes(ExampleSubscriptions));
        // The plug-in took its flag from the document when loading, so its save put the same entry
        // back.
        QVERIFY(hasEngineLibrary(tasksXml));
        QCOMPARE(listFiles(harness.folder()), files);

        // What the plug-in's save puts into the task document reaches Tasks.xml.
        harness.invoke("setEngineActive", false);
        QVERIFY(harness.window()->isWindowModified());
        // The plug-in removes the entry from the document in its own save, so that call has to
        // come before Tasks.xml is written.
        QVERIFY(harness.window()->save());
        QVERIFY(!harness.window()->isWindowModified());
        QVERIFY(!hasEngineLibrary(tasksXml));
        // Switching the engine entry off in this plug-in touches the task document alone; the
        // subscription file has to read as before.
        QCOMPARE(readBytes(subscriptions), readBytes(ExampleSubscriptions));
        QVERIFY(harness.close());
        QVERIFY(harness.messages.requests.isEmpty());
    }

    void failedSaveKeepsOldFiles_data()
    {
        QTest::addColumn<QString>("blocked");
        QTest::addColumn<QString>("other");

        // The second value of a row is the file that must keep its content and time while the
        // first can not be written.
        QTest::newRow("subscription file") << SubscriptionFile << "Tasks.xml";
        QTest::newRow("Tasks.xml") << "Tasks.xml" << SubscriptionFile;
    }

    // A folder stands where a file must go.
    void failedSaveKeepsOldFiles()
    {
        QFETCH(QString, blocked);
        QFETCH(QString, other);

        ConfiguratorHarness harness;
        harness.start();
        // Gives the save a real change to lose, and later makes closing ask its question.
        harness.invoke("setEngineActive", false);
        verifyFailedSave(harness, blocked, other);
        // A failure within the helper returns from the helper only, so it has to be looked up here
        // before going on.
        if (QTest::currentTestFailed())
            return;

        // The change is still unsaved after the failed save, and Discard lets the window close
        // without another try.
        harness.messages.queue(QMessageBox::Discard);
        QVERIFY(harness.close());
    }

    void questionOnUnsavedChanges_data()
    {
        // True closes the window, false opens another folder; both have to ask the same question
        // first.
        QTest::addColumn<bool>("close");
        QTest::addColumn<int>("answer");
        // Whether the step is carried out after the answer, which is also the value that close or
        // openFolder has to return.
        QTest::addColumn<bool>("goesOn");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QStringList>("calls");

        // With Save the plug-in's save comes first, while its document is still loaded; after
        // unload it would have nothing to write into.
        QTest::newRow("close, save") << true << int(QMessageBox::Save) << true << true
                                     << QStringList{"save", "hide", "unload", "exit"};
        QTest::newRow("close, discard") << true << int(QMessageBox::Discard) << true << false
                                        << QStringList{"hide", "unload", "exit"};
        // Cancel must not reach the plug-in at all, so the expected list is empty.
        QTest::newRow("close, cancel") << true << int(QMessageBox::Cancel) << false << false << QStringList();
        QTest::newRow("open, save") << false << int(QMessageBox::Save) << true << true
                                    << QStringList{"save", "hide", "unload", "load", "show"};
        QTest::newRow("open, discard") << false << int(QMessageBox::Discard) << true << false
                                       << QStringList{"hide", "unload", "load", "show"};
        QTest::newRow("open, cancel") << false << int(QMessageBox::Cancel) << false << false << QStringList();
    }

    void questionOnUnsavedChanges()
    {
        QFETCH(bool, close);
        QFETCH(int, answer);
        QFETCH(bool, goesOn);
        QFETCH(bool, saved);
        QFETCH(QStringList, calls);

        ConfiguratorHarness harness;
        harness.start();
        harness.invoke("setEngineActive", false);
        QVERIFY(harness.window()->isWindowModified());
        // Qt shows the "[*]" of a title as a mark while the window is modified, and windowTitle
        // returns the text with the placeholder still in it.
        QVERIFY(harness.window()->windowTitle().contains("[*]"));
        const QString tasksXml = harness.path("Tasks.xml");
        // Taken after the change but before the question, so it also shows that the change alone
        // wrote nothing.
        const QByteArray before = readBytes(tasksXml);
        QTemporaryDir other;
        const QString second = other.filePath("configuration");
        QVERIFY(copyExample(second));

        harness.clearCalls();
        harness.messages.queue(QMessageBox::StandardButton(answer));
        // A close that goes on deletes the window, while a cancelled one leaves it in place for
        // the checks further down.
        if (close)
            QCOMPARE(harness.close(), goesOn);
        else
            QCOMPARE(harness.window()->openFolder(second), goesOn);

        QCOMPARE(harness.messages.requests.size(), 1);
        const CfgMessageBox::Request question = harness.messages.requests.first();
        QCOMPARE(question.kind, CfgMessageBox::Kind::Question);
        QCOMPARE(question.buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        QVERIFY(question.text.contains("modified"));
        QCOMPARE(harness.calls(), calls);
        // The pending change is the removal of the entry, so the entry is gone exactly when the
        // answer led to a save.
        QCOMPARE(hasEngineLibrary(tasksXml), !saved);
        if (!saved)
            QCOMPARE(readBytes(tasksXml), before);
        // Null after a completed close. Four of the six rows still have a window: the three that
        // open a folder and the cancelled close.
        if (harness.window()) {
            Configurator *configurator = harness.window()->configurator();
            QCOMPARE(configurator->folder()->path(), goesOn ? second : harness.folder());
            // A newly opened folder starts unmodified, while after Cancel the old one still holds
            // its change.
            QCOMPARE(harness.window()->isWindowModified(), !goesOn);
            // Needed for the cancelled rows, where the window is still modified and closing asks
            // again.
            harness.messages.queue(QMessageBox::Discard);
            QVERIFY(harness.close());
        }
    }

    void badInput_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("message");
        QTest::addColumn<bool>("loads");

        // An empty file name stands for a folder that does not exist, and the content is then not
        // used.
        QTest::newRow("missing folder") << QString() << QByteArray() << QStringList{"does not exist"} << false;
        // A null content means that the file is deleted rather than written.
        QTest::newRow("Tasks.xml missing") << "Tasks.xml" << QByteArray() << QStringList{"can not be opened"}
                                           << false;
        QTest::newRow("Tasks.xml malformed")
            << "Tasks.xml" << QByteArray("<TaskConfiguration>\n<Files>\n</TaskConfiguration>\n")
            << QStringList{"line 3", "column"} << false;
        // This is well-formed XML, so the reader has to check the root element as well; the
        // message names the one it wants.
        QTest::newRow("Tasks.xml of another kind") << "Tasks.xml" << QByteArray("<Other/>\n")
                                                   << QStringList{"TaskConfiguration"} << false;
        QTest::newRow("AddressSpace.json malformed")
            << "AddressSpace.json" << QByteArray("{ \"dataSources\": [\n  { \"name\": \"PLC1\",\n    \"children\": [ } ] }\n")
            << QStringList{"line 3"} << false;
        // The one row that loads: the plug-in reads this file in its own load, after the folder
        // has been opened, so the error comes from there and the folder stays open.
        QTest::newRow("subscription file malformed")
            << SubscriptionFile << QByteArray("DEFAULTS\tDefault\tAlways\t1033\nSUBSCRIPTION\tDefault\tfast\n")
            << QStringList{"line 2", "fast"} << true;
    }

    // The message names the file and the line; nothing crashes, and Save writes nothing.
    void badInput()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QStringList, message);
        QFETCH(bool, loads);

        ConfiguratorHarness harness;
        // The missing folder lies beside the copy in the harness's directory, so the comparison of
        // files at the end would also show it if it had been created.
        const QString folder = file.isEmpty() ? harness.dir.filePath("missing") : harness.folder();
        const QString path = file.isEmpty() ? folder : harness.path(file);
        if (!file.isEmpty())
            QVERIFY(content.isNull() ? QFile::remove(path) : writeBytes(path, content));
        // The log will be created during the test, so its name is added in advance, and sorting
        // puts it where the final list has it.
        QStringList files = listFiles(harness.dir.path()) << "calls.log";
        files.sort();
        harness.start(folder);

        QCOMPARE(harness.messages.requests.size(), 1);
        const QString text = harness.messages.requests.first().text;
        // The message shows paths with the platform's separators, so the expected path is
        // converted before the search.
        QVERIFY2(text.contains(QDir::toNativeSeparators(path)), qPrintable(text));
        for (const QString &part : message)
            QVERIFY2(text.contains(part), qPrintable(text));
        // A folder that fails to open must not reach the plug-in's load; the placeholder and the
        // save action follow the same condition.
        QCOMPARE(harness.calls().contains("load"), loads);
        QCOMPARE(harness.window()->findChild<QLabel *>("placeholder")->isVisible(), !loads);
        QCOMPARE(action(harness, "saveAction")->isEnabled(), loads);
        // Calls save directly, past the disabled action, and it has to refuse by itself.
        if (!loads)
            QVERIFY(!harness.window()->save());
        QVERIFY(harness.close());
        QCOMPARE(listFiles(harness.dir.path()), files);
    }

    void languageMenu()
    {
        ConfiguratorHarness harness;
        harness.start();
        auto *list = harness.window()->findChild<QListWidget *>("moduleList");
        harness.clearCalls();

        action(harness, "languageAction_de")->trigger();
        // The repository is shared by the whole process, which is why cleanup sets the language
        // back even if this test stops halfway.
        QCOMPARE(ConfigRepository::Instance()->getLanguage(), QString("de"));
        // The repository answers the new language when the plug-in is told.
        QCOMPARE(harness.calls(), QStringList{"setLanguage de de"});
        // The list asks the plug-in for its name again, and the plug-in answers this text for "de"
        // and the English one for other languages.
        QCOMPARE(list->item(0)->text(), QString("Testmodul"));
        QVERIFY(action(harness, "languageAction_de")->isChecked());
        QVERIFY(!action(harness, "languageAction_en")->isChecked());

        action(harness, "languageAction_en")->trigger();
        QCOMPARE(ConfigRepository::Instance()->getLanguage(), QString("en"));
        // The log was not cleared in between, so it holds both switches in order.
        QCOMPARE(harness.calls(), (QStringList{"setLanguage de de", "setLanguage en en"}));
        QCOMPARE(list->item(0)->text(), QString("Test module"));
        QVERIFY(harness.close());
    }

    void helpAndStatusText()
    {
        ConfiguratorHarness harness;
        harness.start();
        auto *status = harness.window()->findChild<QLabel *>("statusText");
        // The text travels from the plug-in through the core interface to the label in the window.
        harness.invoke("reportStatus", QStringLiteral("Action_1: Timer_1s"));
        QCOMPARE(status->text(), QString("Action_1: Timer_1s"));
        QVERIFY(status->isVisible());

        // The topic shows for a while in front of the plug-in's text.
        action(harness, "helpAction")->trigger();
        // 4711 is the number that the test plug-in returns as its help topic.
        QVERIFY2(harness.window()->statusBar()->currentMessage().contains("4711"),
                 qPrintable(harness.window()->statusBar()->currentMessage()));
        // Ends the temporary message at once instead of waiting for it to run out; the label must
        // then show the same text as before.
        harness.window()->statusBar()->clearMessage();
        QCOMPARE(status->text(), QString("Action_1: Timer_1s"));
        QVERIFY(status->isVisible());

        // An action change is no configuration change.
        QSignalSpy actionChanged(harness.window()->configurator(), &Configurator::actionChanged);
        harness.invoke("reportActionChanged");
        QCOMPARE(actionChanged.size(), 1);
        QVERIFY(!harness.window()->isWindowModified());

        // Hiding the page clears the text.
        QVERIFY(harness.window()->openFolder(harness.folder()));
        QCOMPARE(status->text(), QString());
        QVERIFY(harness.close());
    }

    void pluginsFolder()
    {
        // Only modules of the known interface load; a broken file is logged and passed by.
        QTemporaryDir plugins;
        // Works on a copy of the plug-ins, so that the broken file can be added without changing
        // the build's own folder.
        for (const QString &name : QDir(ZAV_TEST_PLUGINS_DIR).entryList(QDir::Files))
            QVERIFY(QFile::copy(QDir(ZAV_TEST_PLUGINS_DIR).filePath(name), plugins.filePath(name)));
        // The name looks like a library but the content is plain text, so it fails when it is
        // loaded, not when the folder is listed.
        QVERIFY(writeBytes(plugins.filePath("libbroken.so"), "no plug-in"));
        {
            ConfiguratorHarness harness;
            // Has to be announced before the start that causes it. The test also fails if the
            // warning does not come, so this checks the logging as well.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Not a plug-in:.*libbroken\\.so"));
            harness.start(QString(), plugins.path());
            // One of the files is a proper Qt plug-in with another interface and must not be
            // counted.
            QCOMPARE(harness.window()->configurator()->pluginCount(), 1);
            QCOMPARE(harness.calls(), (QStringList{"init", "setLanguage en en", "getWidget", "load", "show"}));
            QVERIFY(harness.messages.requests.isEmpty());
            // The inner block ends here, so the first harness is gone before the second one is
            // built.
            QVERIFY(harness.close());
        }

        // Without a module the folder still opens, and Save leaves the subscription file alone:
        // its task sections are the modules' to write.
        ConfiguratorHarness harness;
        const QString missing = plugins.filePath("missing");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("The plug-ins folder .* does not exist"));
        harness.start(QString(), missing);
        QCOMPARE(harness.messages.requests.size(), 1);
        // A warning, not an error: the configurator goes on without modules, and the checks below
        // find the folder open.
        QCOMPARE(harness.messages.requests.first().kind, CfgMessageBox::Kind::Warning);
        QVERIFY(harness.messages.requests.first().text.contains(QDir::toNativeSeparators(missing)));
        QCOMPARE(harness.window()->configurator()->pluginCount(), 0);
        QVERIFY(harness.window()->configurator()->folder());
        auto *placeholder = harness.window()->findChild<QLabel *>("placeholder");
        QVERIFY(placeholder->isVisible());
        QCOMPARE(placeholder->text(), QString("No module is loaded."));
        QVERIFY(!action(harness, "helpAction")->isEnabled());
        const QString subscriptions = harness.path(SubscriptionFile);
        // Dated back so that the check after the save can tell an untouched file from one
        // rewritten with equal content.
        QVERIFY(backdate(subscriptions));
        QVERIFY(harness.window()->save());
        QVERIFY(isBackdated(subscriptions));
        // Tasks.xml keeps its library entry, since no module was there to remove it.
        QVERIFY(hasEngineLibrary(harness.path("Tasks.xml")));
        QVERIFY(harness.close());
    }
};

QTEST_MAIN(TestConfigurator)
#include "tst_configurator.moc"
