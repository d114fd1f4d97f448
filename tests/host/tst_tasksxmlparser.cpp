/*
 * Checks the parser that looks up, adds and removes library entries in a task configuration, and
 * the static calls that read and write it as a file. A parser works on a QDomDocument passed by
 * pointer, so the tests make an edit through the parser and then inspect their own document. Edits
 * answer twice: the status tells whether the request could be handled, the changed flag whether
 * the document was altered. Failing calls must leave the document as it was.
 */
#include <QtTest>

#include <QDomDocument>

#include <configlib/error.h>
#include <tasklib/tasksxmlparser.h>

#include "tasklibfixture.h"

// The library the tests look for stands second, so a search that examined the first entry alone
// would miss it.
static const char *const Document =
    "<TaskConfiguration>"
    "<Files taskFile=\".\\Tasks\\Tasks.txt\" subscriptionFile=\".\\Tasks\\Subscriptions.txt\"/>"
    "<Libraries>"
    "<Library id=\"LibraryID_Other\" name=\"Other\" file=\".\\Other.dll\" text=\"\"><Certificates/></Library>"
    "<Library id=\"LibraryID_CalculationEngine\" name=\"CalculationEngine\" file=\".\\ZAV_AO_CalculationEngine.dll\" text=\"\"><Certificates/></Library>"
    "</Libraries>"
    "</TaskConfiguration>";

class TestTasksXmlParser : public QObject
{
    Q_OBJECT

private:
    // QDomDocument copies share one tree, so returning by value passes on the parsed content. The
    // result of setContent is not checked, so callers have to pass well-formed text.
    static QDomDocument document(const QString &text = Document)
    {
        QDomDocument result;
        result.setContent(text);
        return result;
    }

    // Gives the names in document order, which lets a test compare both the content and the order
    // with one list.
    static QStringList libraryNames(const QDomDocument &doc)
    {
        QStringList names;
        const QDomNodeList libraries = doc.elementsByTagName("Library");
        for (int i = 0; i < libraries.size(); ++i)
            names << libraries.at(i).toElement().attribute("name");
        return names;
    }

private slots:
    void exampleDocument()
    {
        QDomDocument doc;
        Error error;
        // ZAV_SOURCE_DIR has to be a string literal, because it is joined with the path at compile
        // time.
        QCOMPARE(TasksXmlParser::ReadDocument(ZAV_SOURCE_DIR "/examples/Tasks.xml", doc, error), EnumStatusCode_Good);
        TasksXmlParser parser(nullptr, &doc);
        QVERIFY(parser.findLibrary("CalculationEngine"));
        QString path;
        QVERIFY(parser.getDefaultTaskFilePath(path));
        QCOMPARE(path, QString(".\\Tasks\\Tasks.txt"));
        QVERIFY(parser.getDefaultSubscriptionFilePath(path));
        QCOMPARE(path, QString(".\\Tasks\\Subscriptions.txt"));
    }

    // A library can be named by its name, its id or its file. The remaining names also encode the
    // expected match: one left means the key hit, two mean it did not.
    void keys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("remaining"); // after removeLibrary(key)

        const QStringList both{"Other", "CalculationEngine"};
        const QStringList other{"Other"};
        QTest::newRow("name") << "CalculationEngine" << other;
        QTest::newRow("id") << "LibraryID_CalculationEngine" << other;
        QTest::newRow("bare file name") << "ZAV_AO_CalculationEngine.dll" << other;
        QTest::newRow("file as written") << ".\\ZAV_AO_CalculationEngine.dll" << other;
        // File names are compared without regard to case, whereas the next row shows that names
        // are not.
        QTest::newRow("file, other case") << "zav_ao_calculationengine.DLL" << other;
        QTest::newRow("name, other case") << "calculationengine" << both;
        // A folder given in the key has to agree with the entry. The bare file name above matches
        // because it states no folder.
        QTest::newRow("file in another folder") << ".\\lib\\ZAV_AO_CalculationEngine.dll" << both;
        QTest::newRow("unknown") << "Nothing" << both;
        QTest::newRow("empty") << "" << both;
    }

    void keys()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, remaining);

        QDomDocument doc = document();
        TasksXmlParser parser(nullptr, &doc);
        // Derived from the row: {"Other"} has size 1 and gives true, both names give 2 and false.
        const bool matches = remaining.size() == 1;
        QCOMPARE(parser.findLibrary(key), matches);
        // Starts as the opposite of the expected value, so a call that left the flag untouched
        // would fail. The status is Good even without a match; the flag alone tells the
        // difference.
        bool changed = !matches;
        QCOMPARE(parser.removeLibrary(key, changed), EnumStatusCode_Good);
        QCOMPARE(changed, matches);
        QCOMPARE(libraryNames(doc), remaining);
        // For a key that matched, the library must be gone. For the other rows the second operand
        // makes the check pass.
        QVERIFY(!parser.findLibrary("CalculationEngine") || !matches);
    }

    // The steps build on one document: a new entry, the same entry again, an update, then two
    // removals. Their order matters.
    void addLibrary()
    {
        // There is no Libraries element yet, so addLibrary has to create it; the parent check
        // below confirms this.
        QDomDocument doc = document("<TaskConfiguration><Files taskFile=\"a\"/></TaskConfiguration>");
        TasksXmlParser parser(nullptr, &doc);
        bool changed = false;
        QCOMPARE(parser.addLibrary("LibraryID_CalculationEngine", "CalculationEngine", ".\\ZAV_AO_CalculationEngine.dll",
                                   changed, "", {}),
                 EnumStatusCode_Good);
        QVERIFY(changed);
        QVERIFY(parser.findLibrary("CalculationEngine"));
        const QDomElement library = doc.elementsByTagName("Library").at(0).toElement();
        QCOMPARE(library.attribute("file"), QString(".\\ZAV_AO_CalculationEngine.dll"));
        // Passes for an empty attribute as well as for an absent one, since QString treats null
        // and empty as equal.
        QCOMPARE(library.attribute("text"), QString());
        QVERIFY(!library.firstChildElement("Certificates").isNull());
        QCOMPARE(library.parentNode().nodeName(), QString("Libraries"));

        // Repeating the same values must not count as a change. The flag is still true from the
        // first call, so the method has to clear it itself.
        QCOMPARE(parser.addLibrary("LibraryID_CalculationEngine", "CalculationEngine", ".\\ZAV_AO_CalculationEngine.dll",
                                   changed, "", {}),
                 EnumStatusCode_Good);
        QVERIFY(!changed);

        // A known id updates the existing entry instead of adding a second one: still one library,
        // now with the new file and two certificates.
        QCOMPARE(parser.addLibrary("LibraryID_CalculationEngine", "CalculationEngine", ".\\New.dll", changed, "t",
                                   {"cert-1", "cert-2"}),
                 EnumStatusCode_Good);
        QVERIFY(changed);
        QCOMPARE(libraryNames(doc), QStringList{"CalculationEngine"});
        QCOMPARE(doc.elementsByTagName("Certificate").size(), 2);
        QCOMPARE(doc.elementsByTagName("Certificate").at(1).toElement().text(), QString("cert-2"));
        QVERIFY(parser.findLibrary("New.dll"));

        bool removed = false;
        QCOMPARE(parser.removeLibrary("LibraryID_CalculationEngine", removed), EnumStatusCode_Good);
        QVERIFY(removed);
        // Removing what is no longer there is not an error; it returns Good and clears the flag.
        QCOMPARE(parser.removeLibrary("LibraryID_CalculationEngine", removed), EnumStatusCode_Good);
        QVERIFY(!removed);
    }

    void addLibraryToEmptyDocument()
    {
        // A default-constructed document is null and is refused, and the flag preset to true has
        // to be cleared.
        QDomDocument null;
        TasksXmlParser nullParser(nullptr, &null);
        bool changed = true;
        QCOMPARE(nullParser.addLibrary("id", "name", "file.dll", changed, "", {}), EnumStatusCode_BadInvalidArgument);
        QVERIFY(!changed);

        QDomDocument doc;
        // With the XML declaration the document is no longer null but still lacks a root element,
        // so addLibrary creates TaskConfiguration.
        doc.appendChild(doc.createProcessingInstruction("xml", "version=\"1.0\" encoding=\"UTF-8\""));
        TasksXmlParser parser(nullptr, &doc);
        QCOMPARE(parser.addLibrary("id", "name", "file.dll", changed, "", {}), EnumStatusCode_Good);
        QVERIFY(changed);
        QCOMPARE(doc.documentElement().tagName(), QString("TaskConfiguration"));
        QString path;
        QVERIFY(!parser.getDefaultTaskFilePath(path));
        QVERIFY(!parser.getDefaultSubscriptionFilePath(path));
    }

    void malformedDocuments()
    {
        // The Libraries element sits under a wrong root, so a parser that searched for it without
        // checking the root would accept the document.
        QDomDocument wrong = document("<Something><Libraries/></Something>");
        TasksXmlParser parser(nullptr, &wrong);
        parser.setFileName("/cfg/Tasks.xml");
        Error error;
        QCOMPARE(parser.validate(error), EnumStatusCode_Bad);
        QVERIFY(error.getText().contains("/cfg/Tasks.xml"));
        bool changed = true;
        QCOMPARE(parser.addLibrary("id", "name", "file.dll", changed, "", {}, error), EnumStatusCode_Bad);
        QVERIFY(!changed);
        QCOMPARE(parser.removeLibrary("name", changed, error), EnumStatusCode_Bad);
        // "Libraries" does not contain the letters "Library", so the original element does not
        // disturb this check. A hit would mean that the refused call had still added an entry.
        QVERIFY(!wrong.toString().contains("Library"));
        QVERIFY(!parser.findLibrary("name"));

        // A parser without a document may be created; its calls answer BadInvalidArgument, apart
        // from the Bad given for a wrong root.
        TasksXmlParser none(nullptr, nullptr);
        QCOMPARE(none.validate(error), EnumStatusCode_BadInvalidArgument);
        QVERIFY(!none.findLibrary("CalculationEngine"));
        QCOMPARE(none.addLibrary("id", "name", "file.dll", changed, "", {}), EnumStatusCode_BadInvalidArgument);
        QCOMPARE(none.addLibrary("", "name", "file.dll", changed, "", {}), EnumStatusCode_BadInvalidArgument);
    }

    void readAndWriteFiles()
    {
        QTemporaryDir dir;
        const QString broken = dir.filePath("Broken.xml");
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<TaskConfiguration>\n<Files>\n</TaskConfiguration>\n");
        // Closing flushes the text to disk before ReadDocument opens the same path.
        file.close();

        QDomDocument doc = document();
        Error error;
        QCOMPARE(TasksXmlParser::ReadDocument(broken, doc, error), EnumStatusCode_Bad);
        // The message shows the path with native separators, so the expected path is converted the
        // same way.
        QVERIFY2(error.getText().contains(QDir::toNativeSeparators(broken)), qPrintable(error.getText()));
        QVERIFY2(error.getText().contains("line 3"), qPrintable(error.getText()));
        QCOMPARE(libraryNames(doc).size(), 2); // the old document stays
        QCOMPARE(TasksXmlParser::ReadDocument(dir.filePath("missing.xml"), doc, error), EnumStatusCode_BadCannotOpenFile);

        const QString written = dir.filePath("Tasks.xml");
        QCOMPARE(TasksXmlParser::WriteDocument(written, doc, error), EnumStatusCode_Good);
        QDomDocument again;
        QCOMPARE(TasksXmlParser::ReadDocument(written, again, error), EnumStatusCode_Good);
        QCOMPARE(libraryNames(again), libraryNames(doc));
        QCOMPARE(TasksXmlParser::WriteDocument(dir.filePath("no/folder/Tasks.xml"), doc, error),
                 EnumStatusCode_BadCannotOpenFile);

        // A write that fails is reported, and a staged file that is not committed keeps the old one.
        QBuffer readOnly;
        // A buffer opened for reading rejects the write and so plays the failing device. The path
        // passed beside it is what the error text names.
        QVERIFY(readOnly.open(QIODevice::ReadOnly));
        error.clear();
        // Besides silencing the warning, this makes the test fail if the warning does not appear.
        QTest::ignoreMessage(QtWarningMsg, "QIODevice::write (QBuffer): ReadOnly device");
        QCOMPARE(TasksXmlParser::WriteDocument(readOnly, written, doc, error), EnumStatusCode_Bad);
        QVERIFY2(error.getText().contains(QDir::toNativeSeparators(written)), qPrintable(error.getText()));
        const QString before = TaskLibFixture::readFile(written);
        {
            // QSaveFile replaces its target on commit and discards the staged data when destroyed
            // without one. Writing to a device must therefore leave the commit to the caller.
            QSaveFile staged(written);
            QVERIFY(staged.open(QIODevice::WriteOnly));
            QCOMPARE(TasksXmlParser::WriteDocument(staged, written, document("<TaskConfiguration/>"), error),
                     EnumStatusCode_Good);
        }
        QCOMPARE(TaskLibFixture::readFile(written), before);
    }
};

QTEST_GUILESS_MAIN(TestTasksXmlParser)
#include "tst_tasksxmlparser.moc"
