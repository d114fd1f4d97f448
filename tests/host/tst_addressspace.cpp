/*
 * Checks that AddressSpaceLoader turns JSON text into a tree of data sources and items, and that
 * it answers unusable input with a status, a line and a message. initTestCase loads the example
 * file once, and the example, lookup and reference tests then read that shared tree without
 * changing it. The remaining tests build their own input from inline JSON or temporary files.
 * Slots ending in _data fill a table, and Qt Test runs the slot of the same name once per row. A
 * failing initTestCase stops the run, which is why later slots use the shared tree without a null
 * check.
 */
#include <QtTest>

#include <memory>

#include <configlib/addressspaceloader.h>
#include <configlib/cfgdatasource.h>
#include <configlib/cfgitem.h>
#include <configlib/cfgroot.h>
#include <configlib/error.h>

// Lets the enum travel in a QVariant, which addColumn and QFETCH need for the objectType column of
// exampleItems. It has to stand at global scope, ahead of that use.
Q_DECLARE_METATYPE(tagNodeObjectType)

class TestAddressSpace : public QObject
{
    Q_OBJECT

private:
    // Owns the example tree from initTestCase until the test object goes; nodes found through it
    // are borrowed and must not be deleted.
    std::unique_ptr<CfgRoot> m_example;

    // The caller owns the returned tree. The pointer starts as null, so a load that hands nothing
    // over returns null, with the reason in error and status.
    static CfgRoot *load(const QByteArray &json, Error &error, tagEnumStatusCode &status)
    {
        CfgRoot *root = nullptr;
        status = AddressSpaceLoader::loadData(json, QStringLiteral("test.json"), root, error);
        return root;
    }

private slots:
    void initTestCase()
    {
        CfgRoot *root = nullptr;
        Error error;
        // The macro is joined to the path by literal concatenation, so the build has to define it
        // as a quoted string.
        const QString path = QStringLiteral(ZAV_SOURCE_DIR "/examples/AddressSpace.json");
        QCOMPARE(AddressSpaceLoader::loadFile(path, root, error), EnumStatusCode_Good);
        QVERIFY2(root, qPrintable(error.getText()));
        m_example.reset(root);
    }

    void exampleDataSources()
    {
        QStringList names;
        for (CfgNode *child : m_example->getChildren()) {
            // Only data sources may stand directly below the root; the cast gives null for another
            // kind of node.
            QVERIFY(qobject_cast<CfgDataSource *>(child));
            names.append(child->getDisplayText());
        }
        // Comparing whole lists fixes the order as well as the names, so reordering the example's
        // sources fails here.
        QCOMPARE(names, QStringList({"PLC1", "Server1", "Local"}));
        QCOMPARE(m_example->findNode("PLC1")->getItemId(true), QString("PLC1"));
        // The root adds nothing to an id, so ids start with the data source name and no leading
        // dot.
        QCOMPARE(m_example->getItemId(true), QString());
    }

    void exampleItems_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("isArray");
        // The rows show access as 1 for writing, 2 for reading and 3 for both, while 255 marks a
        // node without a value.
        QTest::addColumn<int>("access");
        QTest::addColumn<tagNodeObjectType>("objectType");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<bool>("anyType");
        QTest::addColumn<bool>("typeRestricted");

        QTest::newRow("read-write tag") << "PLC1.Line1.Temperature" << 11 << false << 3
                                        << NodeObjectType_Tag << true << true << false << true;
        QTest::newRow("read-only array") << "PLC1.Line1.Counts" << 5 << true << 2
                                         << NodeObjectType_Tag << true << false << false << true;
        QTest::newRow("write-only") << "PLC1.Line1.Command" << 12 << false << 1
                                    << NodeObjectType_Tag << false << true << false << true;
        // Shares type code 255 with the plain nodes below. The code alone therefore does not mean
        // "any type"; access 3 against 255 and acceptsAnyType tell the two apart.
        QTest::newRow("any type") << "PLC1.Line1.Free" << 255 << false << 3 << NodeObjectType_Tag
                                  << true << true << true << false;
        QTest::newRow("property") << "PLC1.Line1.Unit" << 13 << false << 2
                                  << NodeObjectType_Property << true << false << false << true;
        // 255 has the bits of both 1 and 2 set, so a bare bit test on the access value would call
        // this node readable and writable. Both must be false.
        QTest::newRow("plain node") << "PLC1.Line1" << 255 << false << 255 << NodeObjectType_Node
                                    << false << false << false << false;
        QTest::newRow("node without access key") << "PLC1.Line2" << 255 << false << 255
                                                 << NodeObjectType_Node << false << false << false
                                                 << false;
        // Still a Node by object type, but access 3 gives it a value of its own, so it reads and
        // writes like a tag.
        QTest::newRow("node with value") << "PLC1.Line1.Motor" << 6 << false << 3
                                         << NodeObjectType_Node << true << true << false << true;
        // A value on Motor must not end the path: its children stay reachable by a longer id.
        QTest::newRow("below a node with value") << "PLC1.Line1.Motor.Speed" << 4 << false << 3
                                                 << NodeObjectType_Tag << true << true << false
                                                 << true;
        QTest::newRow("decimal") << "Server1.Price" << 14 << false << 3 << NodeObjectType_Tag
                                 << true << true << false << true;
        QTest::newRow("date time") << "Server1.Timestamp" << 16 << false << 3
                                   << NodeObjectType_Tag << true << true << false << true;
    }

    void exampleItems()
    {
        QFETCH(QString, id);
        QFETCH(int, type);
        QFETCH(bool, isArray);
        QFETCH(int, access);
        QFETCH(tagNodeObjectType, objectType);
        QFETCH(bool, readable);
        QFETCH(bool, writable);
        QFETCH(bool, anyType);
        QFETCH(bool, typeRestricted);

        CfgItem *item = m_example->findItem(id);
        // Stops the row here when the id is not found, before the pointer is used below.
        QVERIFY(item);
        QCOMPARE(item->getItemId(true), id);
        // Without the source, the id loses its first part: "PLC1.Line1.Temperature" becomes
        // "Line1.Temperature", and "Server1.Price" becomes "Price".
        QCOMPARE(item->getItemId(false), id.section('.', 1));
        QString name;
        QCOMPARE(item->getDisplayHierarchicalName(name, true), EnumStatusCode_Good);
        QCOMPARE(name, id);
        QCOMPARE(item->getDataType().dataType, type);
        QCOMPARE(item->getDataType().isArray, isArray);
        QCOMPARE(int(item->getAccessRights()), access);
        QCOMPARE(item->getObjectType(), objectType);
        QCOMPARE(item->isReadable(), readable);
        QCOMPARE(item->isWritable(), writable);
        QCOMPARE(item->acceptsAnyType(), anyType);
        QCOMPARE(item->isTypeRestricted(), typeRestricted);
        // Worked out from two columns instead of having its own. Among the rows only
        // PLC1.Line1.Motor gives true: it is a Node with access 3, while Line1 and Line2 have 255.
        QCOMPARE(item->isNodeWithValue(), objectType == NodeObjectType_Node && access != 255);
    }

    // The example is what the configurator shows first; it has to offer every data type.
    void exampleCoversEveryDataType()
    {
        QSet<int> types;
        bool anyType = false;
        // A std::function because the lambda calls itself, which it could not do by name if
        // declared with auto. Nodes that are not items add nothing but are still descended into.
        std::function<void(CfgNode *)> collect = [&](CfgNode *node) {
            if (auto *item = qobject_cast<CfgItem *>(node)) {
                types.insert(item->getDataType().dataType);
                // Tracked apart from the set, since plain nodes also put 255 there and would hide
                // a missing any-type item.
                anyType = anyType || item->acceptsAnyType();
            }
            for (CfgNode *child : node->getChildren())
                collect(child);
        };
        collect(m_example.get());
        // Codes 7 and 15 are not asked for. On failure the message prints the first code the
        // example lacks.
        for (int code : {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 16})
            QVERIFY2(types.contains(code), qPrintable(QString::number(code)));
        QVERIFY(anyType);
    }

    // Each id must give null, not the nearest match. An empty id does not mean the root, empty
    // parts are not skipped, so "PLC1.Line1." is not PLC1.Line1, and names are compared with
    // regard to case.
    void lookupMisses_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("empty") << "";
        QTest::newRow("unknown leaf") << "PLC1.Line1.Nothing";
        QTest::newRow("unknown source") << "PLC9.Line1";
        QTest::newRow("empty part") << "PLC1..Line1";
        QTest::newRow("trailing dot") << "PLC1.Line1.";
        QTest::newRow("case differs") << "plc1.Line1";
    }

    void lookupMisses()
    {
        QFETCH(QString, id);
        QVERIFY(!m_example->findNode(id));
    }

    // Item triggers and expression placeholders follow the right to read, preprocessing
    // destinations the right to write. Read-only Counts thus gives true, true, false, and
    // write-only Command the reverse.
    void referenceAcceptance_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("trigger");
        QTest::addColumn<bool>("placeholder");
        QTest::addColumn<bool>("destination");
        QTest::newRow("read-write") << "PLC1.Line1.Temperature" << true << true << true;
        QTest::newRow("read-only") << "PLC1.Line1.Counts" << true << true << false;
        QTest::newRow("write-only") << "PLC1.Line1.Command" << false << false << true;
        QTest::newRow("plain node") << "PLC1.Line1" << false << false << false;
        QTest::newRow("data source") << "PLC1" << false << false << false;
        QTest::newRow("node with value") << "PLC1.Line1.Motor" << true << true << true;
    }

    void referenceAcceptance()
    {
        QFETCH(QString, id);
        QFETCH(bool, trigger);
        QFETCH(bool, placeholder);
        QFETCH(bool, destination);
        // Looks up a node, not an item, because one row names the data source PLC1.
        CfgNode *node = m_example->findNode(id);
        QVERIFY(node);
        QCOMPARE(node->acceptsReferenceType(NodeReferenceType_ItemTrigger), trigger);
        QCOMPARE(node->acceptsReferenceType(NodeReferenceType_ExpressionPlaceholder), placeholder);
        QCOMPARE(node->acceptsReferenceType(NodeReferenceType_PreprocessingDestination),
                 destination);
    }

    void optionalKeys()
    {
        const QByteArray json = R"({"dataSources": [{"name": "S", "children": [
            {"name": "Refusing", "kind": "tag", "type": "R8", "refusedReferences": [30]},
            {"name": "Loose", "kind": "tag", "type": "R8", "typeRestricted": false},
            {"name": "Defaults", "kind": "property", "type": "Any"},
            {"name": "Stra\u00dfe \ud83d\ude00", "kind": "tag", "type": "Bool"},
            {"na\u006de": "Escaped key", "kind": "tag", "access": 2}]}]})";
        Error error;
        tagEnumStatusCode status;
        std::unique_ptr<CfgRoot> root(load(json, error, status));
        QCOMPARE(status, EnumStatusCode_Good);
        QVERIFY2(root, qPrintable(error.getText()));

        CfgItem *refusing = root->findItem("S.Refusing");
        QVERIFY(refusing->isWritable());
        // The tag is writable and would otherwise accept this reference, as the read-write row of
        // referenceAcceptance does. The refused list takes away just this type, and placeholders
        // are still accepted.
        QVERIFY(!refusing->acceptsReferenceType(NodeReferenceType_PreprocessingDestination));
        QVERIFY(refusing->acceptsReferenceType(NodeReferenceType_ExpressionPlaceholder));
        QVERIFY(!root->findItem("S.Loose")->isTypeRestricted());
        CfgItem *defaults = root->findItem("S.Defaults");
        QCOMPARE(defaults->getDataType().dataType, int(EnumNodeSimpleDataType_Any));
        // With no access key a property is read-only, while a tag such as S.Refusing is
        // read-write.
        QCOMPARE(defaults->getAccessRights(), NodeAccessRights_ReadOnly);
        QCOMPARE(root->findItem("S.Refusing")->getAccessRights(), NodeAccessRights_ReadWrite);
        // The literal is split after \x9f because a hex escape swallows every hex digit that
        // follows, and the "e" is one. The last four bytes are the single character that the JSON
        // writes as a surrogate pair.
        QVERIFY(root->findItem(QString::fromUtf8("S.Stra\xc3\x9f" "e \xf0\x9f\x98\x80")));
        QCOMPARE(root->findItem("S.Escaped key")->getAccessRights(), NodeAccessRights_ReadOnly);
    }

    // line is the expected position, counted from 1, and message a part of the expected text, so
    // the rest of the wording may change freely.
    void badInput_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("message");

        const QByteArray head = "{\"dataSources\": [{\"name\": \"S\", \"children\": [\n";
        const QByteArray tail = "\n]}]}";
        auto entry = [&](const char *text) { return head + text + tail; };

        QTest::newRow("empty file") << QByteArray() << 1 << "unexpected end";
        QTest::newRow("missing comma") << QByteArray("{\"dataSources\": [\n{\"name\": \"S\"}\n"
                                                     "{\"name\": \"T\"}]}")
                                       << 3 << "unexpected character '{'";
        QTest::newRow("unterminated string") << QByteArray("{\n\"dataSources\": [{\"name\": \"S}]}")
                                             << 2 << "unterminated string";
        QTest::newRow("trailing text") << QByteArray("{\"dataSources\": []}\nx") << 2
                                       << "after the end";
        QTest::newRow("trailing comma") << QByteArray("{\"dataSources\": [],\n}") << 2
                                        << "unexpected character '}'";
        // A leading 0 is already a complete number, so the 1 after it is the unexpected character.
        QTest::newRow("bad number") << QByteArray("{\"dataSources\": [01]}") << 1
                                    << "unexpected character '1'";
        QTest::newRow("bad escape") << QByteArray("{\"dataSources\": [\"\\q\"]}") << 1
                                    << "invalid escape";
        // A low surrogate with no high one before it stands for no character.
        QTest::newRow("lone surrogate") << QByteArray("{\"dataSources\": [\"\\udc00\"]}") << 1
                                        << "invalid \\u escape";
        QTest::newRow("invalid utf-8") << QByteArray("{\"dataSources\": [\n\"\xff\"]}") << 2
                                       << "not valid UTF-8";
        QTest::newRow("line break in string") << QByteArray("{\"dataSources\": [\"a\nb\"]}") << 1
                                              << "unterminated string";
        QTest::newRow("tab in string") << QByteArray("{\"dataSources\": [\"a\tb\"]}") << 1
                                       << "control character";
        QTest::newRow("duplicate key") << QByteArray("{\"dataSources\": [],\n\"dataSources\": []}")
                                       << 2 << "occurs twice";
        // The repeated key comes after eight others, so comparing neighbours would miss it. k1 is
        // no known key either, yet the duplicate is what gets reported.
        QTest::newRow("duplicate key, many keys") << QByteArray("{\"k1\": 1, \"k2\": 2, \"k3\": 3, \"k4\": 4, \"k5\": 5, "
                                                             "\"k6\": 6, \"k7\": 7, \"k8\": 8, \"k9\": 9,\n\"k2\": 0}")
                                                  << 2 << "the key \"k2\" occurs twice";
        QTest::newRow("duplicate key, escaped") << QByteArray("{\"dataSources\": [],\n\"data\\u0053ources\": []}")
                                                << 2 << "the key \"dataSources\" occurs twice";
        // The brackets are balanced, so depth is the only thing wrong with the text.
        QTest::newRow("too deep") << QByteArray(300, '[') + QByteArray(300, ']') << 1
                                  << "nested too deeply";

        // The rows from here on are well-formed JSON whose content does not fit an address space.
        QTest::newRow("not an object") << QByteArray("\n[]") << 2 << "must be an object";
        QTest::newRow("no data sources") << QByteArray("{}") << 1 << "\"dataSources\" is missing";
        QTest::newRow("unknown top key") << QByteArray("{\"dataSources\": [], \"extra\": 1}") << 1
                                         << "unknown key \"extra\"";
        QTest::newRow("source without name") << QByteArray("{\"dataSources\": [\n{}]}") << 2
                                             << "\"name\" is missing";
        QTest::newRow("duplicate source") << QByteArray("{\"dataSources\": [{\"name\": \"S\"},\n"
                                                        "{\"name\": \"S\"}]}")
                                          << 2 << "occurs twice at this level";
        QTest::newRow("unknown data type") << entry("{\"name\": \"A\", \"kind\": \"tag\", \"type\": \"R9\"}")
                                           << 2 << "unknown data type \"R9\"";
        // Arrays are asked for with the "array" key, not with a suffix on the type name.
        QTest::newRow("array type name") << entry("{\"name\": \"A\", \"kind\": \"tag\", \"type\": \"UI4[]\"}")
                                         << 2 << "unknown data type \"UI4[]\"";
        QTest::newRow("lower-case type") << entry("{\"name\": \"A\", \"kind\": \"tag\", \"type\": \"r8\"}")
                                         << 2 << "unknown data type \"r8\"";
        QTest::newRow("missing kind") << entry("{\"name\": \"A\"}") << 2 << "\"kind\" is missing";
        QTest::newRow("bad kind") << entry("{\"name\": \"A\", \"kind\": \"folder\"}") << 2
                                  << "\"kind\" must be";
        QTest::newRow("bad access") << entry("{\"name\": \"A\", \"kind\": \"tag\", \"access\": 7}")
                                    << 2 << "\"access\" must be";
        // 2.5 must be refused, not cut down to the valid 2.
        QTest::newRow("fractional access") << entry("{\"name\": \"A\", \"kind\": \"tag\", \"access\": 2.5}")
                                           << 2 << "\"access\" must be";
        // Fits a double but no int, so the range has to be checked before any conversion.
        QTest::newRow("huge access") << entry("{\"name\": \"A\", \"kind\": \"tag\", \"access\": 1e300}")
                                     << 2 << "\"access\" must be";
        // Exceeds even a double, whose limit is about 1.8e308, and so gets a different message
        // from 1e300.
        QTest::newRow("number out of range") << entry("{\"name\": \"A\", \"kind\": \"tag\", \"access\": 1e999}")
                                             << 2 << "out of range";
        QTest::newRow("text access") << entry("{\"name\": \"A\", \"kind\": \"tag\", \"access\": \"3\"}")
                                     << 2 << "\"access\" must be";
        QTest::newRow("misspelt key") << entry("{\"name\": \"A\", \"kind\": \"tag\", \"acess\": 3}")
                                      << 2 << "unknown key \"acess\"";
        QTest::newRow("dot in name") << entry("{\"name\": \"A.B\", \"kind\": \"tag\"}") << 2
                                     << "contains a \".\"";
        QTest::newRow("blank name") << entry("{\"name\": \" \", \"kind\": \"tag\"}") << 2
                                    << "must be a text";
        QTest::newRow("duplicate item") << entry("{\"name\": \"A\", \"kind\": \"tag\"},\n"
                                                 "{\"name\": \"A\", \"kind\": \"tag\"}")
                                        << 3 << "occurs twice at this level";
        // A type may be left out otherwise, as "Escaped key" in optionalKeys shows, but not once
        // "array" is true.
        QTest::newRow("array without type") << entry("{\"name\": \"A\", \"kind\": \"tag\", \"array\": true}")
                                            << 2 << "needs a \"type\"";
        QTest::newRow("text flag") << entry("{\"name\": \"A\", \"kind\": \"tag\", \"array\": \"yes\"}")
                                   << 2 << "must be true or false";
        QTest::newRow("bad refused list") << entry("{\"name\": \"A\", \"kind\": \"tag\", \"refusedReferences\": [\"x\"]}")
                                          << 2 << "refusedReferences";
        QTest::newRow("children not array") << entry("{\"name\": \"A\", \"kind\": \"node\", \"children\": {}}")
                                            << 2 << "\"children\" must be an array";
        QTest::newRow("bad entry deep down") << entry("{\"name\": \"A\", \"kind\": \"node\", \"children\": [\n"
                                                      "{\"name\": \"B\", \"kind\": \"tag\"},\n"
                                                      "{\"name\": \"C\", \"kind\": \"tag\", \"type\": \"Int\"}]}")
                                             << 4 << "unknown data type \"Int\"";
    }

    // A bad file hands over no tree at all: the caller's pointer stays as it was.
    void badInput()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, line);
        QFETCH(QString, message);

        CfgRoot sentinel;
        // Starting from a valid pointer instead of null tells "left alone" from "set to null". The
        // object lives on the stack, so the loader must not delete it either.
        CfgRoot *root = &sentinel;
        Error error;
        QCOMPARE(AddressSpaceLoader::loadData(json, "bad.json", root, error), EnumStatusCode_Bad);
        QCOMPARE(root, &sentinel);
        QVERIFY(error.isCritical());
        const QString prefix = QStringLiteral("bad.json, line %1: ").arg(line);
        QVERIFY2(error.getText().startsWith(prefix), qPrintable(error.getText()));
        QVERIFY2(error.getText().contains(message), qPrintable(error.getText()));
    }

    void missingFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("AddressSpace.json");
        CfgRoot *root = nullptr;
        Error error;
        // A file that cannot be opened has its own status, distinct from the plain Bad given for
        // unusable content.
        QCOMPARE(AddressSpaceLoader::loadFile(path, root, error), EnumStatusCode_BadCannotOpenFile);
        QVERIFY(!root);
        QVERIFY(error.getText().contains(path));
        // An empty path is refused as an argument, not reported as a file that failed to open.
        QCOMPARE(AddressSpaceLoader::loadFile(QString(), root, error),
                 EnumStatusCode_BadInvalidArgument);
    }

    void fileErrorNamesPath()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("AddressSpace.json");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{\"dataSources\": [\n\n{\"name\": 5}]}");
        // Closing writes out the buffered text; without it the loader could read an empty file.
        file.close();
        CfgRoot *root = nullptr;
        Error error;
        QCOMPARE(AddressSpaceLoader::loadFile(path, root, error), EnumStatusCode_Bad);
        QVERIFY(!root);
        // loadFile puts the path where loadData puts the name passed to it, so the message leads
        // to the file and line.
        QVERIFY2(error.getText().startsWith(path + ", line 3: "), qPrintable(error.getText()));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestAddressSpace)
#include "tst_addressspace.moc"
