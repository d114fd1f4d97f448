/*
 * Checks how text statements turn into block maps and back: serializeTextStatement() writes the
 * blocks as one line of escaped text, parseTextStatement() reads such a line into blocks again,
 * and Action::getActionDisplayText() joins them for reading. The round trip tests build blocks by
 * hand, serialize, parse and serialize again, and both texts must agree. Other tests cover
 * malformed text, references that are not registered with their node, and a node that goes away
 * before its placeholder. The handler works on the address space it was given, so both are rebuilt
 * around each test, the address space first.
 */
#include <QtTest>

#include <memory>

#include "tasklibfixture.h"

#include <configlib/cfgitem.h>
#include <configlib/cfgroot.h>
#include <configlib/error.h>
#include <tasklib/actiontextblock.h>
#include <tasklib/placeholderreference.h>
#include <tasklib/taskhandler.h>

// Segments of an expression: "item:<id>" is a placeholder, anything else text.
static QMap<int, ActionTextBlock *> makeBlocks(const QStringList &segments, CfgRoot *root, QObject *parent)
{
    QMap<int, ActionTextBlock *> blocks;
    int key = 0;
    for (const QString &segment : segments) {
        auto *block = new ActionTextBlock(parent);
        if (segment.startsWith(QLatin1String("item:"))) {
            auto *reference = new PlaceholderReference(nullptr, NodeReferenceType_ExpressionPlaceholder, block);
            // The five characters of "item:" are cut off before the lookup, so
            // "item:PLC1.Line1.Counts" finds PLC1.Line1.Counts. Only the owner copy is set, which
            // does not register the reference with the node: roundTrip() expects a count of zero
            // while these blocks still exist.
            reference->setOwnerNodeCopy(root->findNode(segment.mid(5)));
            block->setPlaceHolderReference(reference);
        } else {
            block->setText(segment);
        }
        // The key grows before it is used, so three blocks get 10, 20 and 30. QMap iterates by
        // key, which keeps the segments in order, and serializing may not rely on keys that start
        // at 0 as the parser's do.
        blocks.insert(key += 10, block);
    }
    return blocks;
}

// Clears a block before deleting it, so that its placeholder reference is let go while the block
// still exists. The blocks must come from new, and the map is emptied because its pointers dangle
// afterwards.
static void releaseBlocks(QMap<int, ActionTextBlock *> &blocks)
{
    for (ActionTextBlock *block : qAsConst(blocks)) {
        block->clear();
        delete block;
    }
    blocks.clear();
}

class TestTextStatement : public QObject
{
    Q_OBJECT

private:
    // Declared before the handler, which gets its raw pointer: members are destroyed in reverse
    // order, so the handler would go first even without cleanup().
    std::unique_ptr<CfgRoot> m_root;
    std::unique_ptr<TaskHandler> m_handler;

    int placeholderCount(const QString &itemId) const
    {
        // The lookup result is used unchecked, so itemId must name a node that still exists.
        return m_root->findNode(itemId)->getReferences(NodeReferenceType_ExpressionPlaceholder).size();
    }

private slots:
    // Qt Test calls this before each test function and data row, so items and references added by
    // one row cannot reach the next. A null address space ends init() before a handler is built on
    // it.
    void init()
    {
        m_root.reset(TaskLibFixture::createAddressSpace());
        QVERIFY(m_root);
        m_handler.reset(new TaskHandler(m_root.get()));
    }

    void cleanup()
    {
        // The handler goes first because it was built on the root's raw pointer. After
        // placeholderOutlivesItsNode() both are already empty, and resetting them again does
        // nothing.
        m_handler.reset();
        m_root.reset();
    }

    void roundTrip_data()
    {
        QTest::addColumn<QStringList>("segments");
        QTest::addColumn<QString>("encoded");   // null: not compared
        QTest::addColumn<QString>("plainText"); // null: the segments joined

        const QString temperature = QStringLiteral("item:PLC1.Line1.Temperature");
        // QString("") is empty but not null, so this row does compare the encoded text, while the
        // null plainText still asks for the joined segments.
        QTest::newRow("empty") << QStringList() << QString("") << QString();
        QTest::newRow("plain text") << QStringList{"1 + 2"} << QString("1 + 2") << QString();
        QTest::newRow("placeholder and text") << QStringList{temperature, " * 2"}
                                              << QString("@PLC1.Line1.Temperature@ * 2") << QString();
        // The "@@" in the middle is a closing sign followed by an opening one. It means a literal
        // "@" only where no placeholder is open.
        QTest::newRow("adjacent placeholders") << QStringList{temperature, "item:PLC1.Line1.Counts"}
                                               << QString("@PLC1.Line1.Temperature@@PLC1.Line1.Counts@")
                                               << QString();
        QTest::newRow("tab and line feed") << QStringList{"a\tb\nc"} << QString("a\\tb\\nc") << QString();
        QTest::newRow("carriage return") << QStringList{"x\r\ny"} << QString("x\\r\\ny") << QString();
        // In plain text both Unicode separators are written as the line feed escape, so they come
        // back as "\n". The result differs from the segment, which is why these two rows give
        // their own plainText.
        QTest::newRow("paragraph separator") << QStringList{QString("a") + QChar(0x2029) + "b"}
                                             << QString("a\\nb") << QString("a\nb");
        QTest::newRow("line separator") << QStringList{QString("a") + QChar(0x2028) + "b"}
                                        << QString("a\\nb") << QString("a\nb");
        // Each backslash is doubled, four becoming eight here, so that the "\t" of "\temp" and the
        // "\n" after it are not read back as a tab and a line feed.
        QTest::newRow("backslashes") << QStringList{"C:\\temp\\n \\\\"} << QString("C:\\\\temp\\\\n \\\\\\\\")
                                     << QString();
        QTest::newRow("quotes") << QStringList{"print(\"he said 'hi'\")"} << QString("print(\"he said 'hi'\")")
                                << QString();
        QTest::newRow("at signs") << QStringList{"a@b @@ @"} << QString("a@@b @@@@ @@") << QString();
        // Of the first three signs two are a literal "@" and the third opens the placeholder. Of
        // the four in the middle the first closes, two are literal and the last opens the next
        // one.
        QTest::newRow("at signs around placeholders")
            << QStringList{"@", temperature, "@", temperature, "@"}
            << QString("@@@PLC1.Line1.Temperature@@@@PLC1.Line1.Temperature@@@") << QString();
        QTest::newRow("non-ASCII") << QStringList{"größer ≥ 10 ✓ ", "item:PLC1.Odd.Température"}
                                   << QString("größer ≥ 10 ✓ @PLC1.Odd.Température@") << QString();
        // Inside a key "@" is written as "\@", since a doubled sign there would read as the end of
        // one placeholder and the start of another. So "a@b\c" becomes "a\@b\\c".
        QTest::newRow("item name with @ and backslash")
            << QStringList{"item:PLC1.Odd.a@b\\c", " + 1"} << QString("@PLC1.Odd.a\\@b\\\\c@ + 1") << QString();
        QTest::newRow("Lua script") << QStringList{"local x = ", temperature, "\n\tif x > 1 then\n\t\treturn \"@\\\\\"\n\tend"}
                                    << QString() << QString();
    }

    void roundTrip()
    {
        QFETCH(QStringList, segments);
        QFETCH(QString, encoded);
        QFETCH(QString, plainText);

        QObject owner;
        QMap<int, ActionTextBlock *> blocks = makeBlocks(segments, m_root.get(), &owner);
        QString text;
        QCOMPARE(TaskHandler::serializeTextStatement(blocks, text), EnumStatusCode_Good);
        // Holds for rows without an expected text too: whatever the segments contain, the
        // statement has to stay on one line.
        QVERIFY2(!text.contains('\t') && !text.contains('\n') && !text.contains('\r')
                     && !text.contains(QChar(0x2029)) && !text.contains(QChar(0x2028)),
                 qPrintable(text));
        if (!encoded.isNull())
            QCOMPARE(text, encoded);

        FakeAction action;
        QMap<int, ActionTextBlock *> parsed;
        Error error;
        QCOMPARE(action.parseTextStatement(m_handler.get(), NodeReferenceType_ExpressionPlaceholder, text, parsed,
                                           error, true),
                 EnumStatusCode_Good);
        QString display;
        QCOMPARE(Action::getActionDisplayText(parsed, display), EnumStatusCode_Good);
        QString expected = plainText;
        // Joins what a reader should see: keys without "item:" and text without escapes. For the
        // "at signs" row that is "a@b @@ @" again, not the doubled form.
        if (expected.isNull()) {
            for (const QString &segment : segments)
                expected += segment.startsWith("item:") ? segment.mid(5) : segment;
        }
        QCOMPARE(display, expected);

        int placeholders = 0;
        for (ActionTextBlock *block : qAsConst(parsed)) {
            QCOMPARE(block->parent(), &action);
            if (!block->isPlaceholder())
                continue;
            ++placeholders;
            PlaceholderReference *reference = block->getPlaceHolderReference();
            QVERIFY(reference);
            QCOMPARE(reference->getType(), NodeReferenceType_ExpressionPlaceholder);
            // Set because the last parse argument is true. With false, as in
            // parseWithoutRegistering(), the owner node stays null and only the copy is there.
            QVERIFY(reference->getOwnerNode());
            QCOMPARE(block->text(), reference->getOwnerNode()->getItemId(true));
        }
        // The parser may neither lose a placeholder nor read one into literal "@" signs.
        QCOMPARE(placeholders, segments.filter(QRegularExpression("^item:")).size());

        QString again;
        QCOMPARE(action.serializeTextStatement(parsed, again), EnumStatusCode_Good);
        QCOMPARE(again, text);
        releaseBlocks(parsed);
        // Parsing registered references with the node, so releasing the parsed blocks has to bring
        // the count back to zero.
        QCOMPARE(placeholderCount("PLC1.Line1.Temperature"), 0);
    }

    // An item name may hold what no text may: the key comes back exactly, and the statement
    // still holds no tab or line break of any kind.
    void placeholderKeyRoundTrip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("encoded");

        // Keys get separate escapes for the two separators. Writing both as "\n", as text does,
        // would lose which one the name held, and the item would not be found again.
        QTest::newRow("line separator") << QString("a") + QChar(0x2028) + "b" << "@PLC1.Odd.a\\u2028b@";
        QTest::newRow("paragraph separator") << QString("a") + QChar(0x2029) + "b" << "@PLC1.Odd.a\\u2029b@";
        QTest::newRow("tab") << "a\tb" << "@PLC1.Odd.a\\tb@";
        QTest::newRow("line feed") << "a\nb" << "@PLC1.Odd.a\\nb@";
        QTest::newRow("carriage return") << "a\r" << "@PLC1.Odd.a\\r@";
        QTest::newRow("backslash") << "a\\b" << "@PLC1.Odd.a\\\\b@";
        // This name is six ordinary characters starting with a backslash. Doubling the backslash
        // keeps it from being read as the line separator escape.
        QTest::newRow("escape look-alike") << "\\u2028" << "@PLC1.Odd.\\\\u2028@";
        QTest::newRow("at signs") << "@a@@" << "@PLC1.Odd.\\@a\\@\\@@";
        QTest::newRow("blanks and quotes") << " \"a\" " << "@PLC1.Odd. \"a\" @";
        QTest::newRow("non-ASCII") << QString::fromUtf8("\xc3\xa4\xe2\x82\xac\xf0\x9f\x98\x80") + QChar(0xfeff)
                                   << QString::fromUtf8("@PLC1.Odd.\xc3\xa4\xe2\x82\xac\xf0\x9f\x98\x80") + QChar(0xfeff)
                + "@";
    }

    void placeholderKeyRoundTrip()
    {
        QFETCH(QString, name);
        QFETCH(QString, encoded);

        auto *item = new CfgItem(name, NodeObjectType_Tag, {EnumNodeSimpleDataType_R8, false},
                                 NodeAccessRights_ReadWrite);
        // The item has to be in the tree before makeBlocks() runs, which looks it up by its id,
        // and it is the same node the parser must find later.
        QCOMPARE(m_root->findNode("PLC1.Odd")->addChild(item), EnumStatusCode_Good);
        QObject owner;
        QMap<int, ActionTextBlock *> blocks = makeBlocks({"item:PLC1.Odd." + name, " + 1"}, m_root.get(), &owner);
        QString text;
        QCOMPARE(TaskHandler::serializeTextStatement(blocks, text), EnumStatusCode_Good);
        QCOMPARE(text, encoded + " + 1");

        FakeAction action;
        QMap<int, ActionTextBlock *> parsed;
        Error error;
        QVERIFY2(StatusCode_IsGood(action.parseTextStatement(m_handler.get(), NodeReferenceType_ExpressionPlaceholder,
                                                             text, parsed, error, true)),
                 qPrintable(error.getText()));
        QCOMPARE(parsed.size(), 2);
        // The parser's keys start at 0. The block must lead to the very item added above, and its
        // item key is the raw name with the escapes already removed.
        QCOMPARE(parsed.value(0)->getPlaceholderNode(), item);
        QCOMPARE(parsed.value(0)->getItemKey(), "PLC1.Odd." + name);
        QString again;
        QCOMPARE(TaskHandler::serializeTextStatement(parsed, again), EnumStatusCode_Good);
        QCOMPARE(again, text);
        releaseBlocks(parsed);
    }

    void parseErrors_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");

        // Positions in the messages count from 1 and point to the sign that opened the
        // placeholder: in "1 + @" the "@" is the fifth character.
        QTest::newRow("unclosed placeholder") << "1 + @PLC1.Line1.Temperature"
                                              << "Unmatched \"@\" at position 5";
        QTest::newRow("single @") << "a @ b" << "Unmatched \"@\" at position 3";
        QTest::newRow("unknown item") << "@PLC1.Nope@ * 2" << "\"PLC1.Nope\", which is not in the address space";
        // The first placeholder takes 24 characters and " + " three more, so the bad one opens at
        // 28. The good reference has already been read by then, and parseErrors() checks that none
        // stays on its node.
        QTest::newRow("unknown item after a good one") << "@PLC1.Line1.Temperature@ + @PLC1.Nope@"
                                                       << "position 28 names the item \"PLC1.Nope\"";
        QTest::newRow("unknown escape") << "x\\q" << "Unknown escape sequence \"\\q\" at position 2";
        QTest::newRow("trailing backslash") << "x\\" << "ends with a single \"\\\"";
        QTest::newRow("separator escape in text") << "a\\u2028" << "Unknown escape sequence \"\\u\" at position 2";
        QTest::newRow("other \\u escape in a key") << "@PLC1.Odd.a\\u2027@" << "Unknown escape sequence \"\\u\" at position 12";
        // The placeholder is not closed either, but the broken escape at position 12 is what gets
        // reported.
        QTest::newRow("cut \\u escape in a key") << "@PLC1.Odd.a\\u202" << "Unknown escape sequence \"\\u\" at position 12";
        QTest::newRow("write-only item") << "@PLC1.Line1.Command@" << "\"PLC1.Line1.Command\" (position 1) can not be used";
        // The node exists, so the message is not the one for an unknown item: being found is not
        // enough for use in an expression.
        QTest::newRow("plain node") << "@PLC1.Line1@" << "\"PLC1.Line1\" (position 1) can not be used";
    }

    void parseErrors()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);

        FakeAction action;
        // An entry from before the call, under a key the parser would not give a first block,
        // shows whether a failed parse still empties the map.
        auto *stale = new ActionTextBlock("stale", &action);
        QMap<int, ActionTextBlock *> blocks{{7, stale}};
        Error error;
        QCOMPARE(action.parseTextStatement(m_handler.get(), NodeReferenceType_ExpressionPlaceholder, text, blocks,
                                           error, true),
                 EnumStatusCode_Bad);
        QVERIFY2(error.getText().contains(message), qPrintable(error.getText()));
        QVERIFY(blocks.isEmpty());
        // The one block left is the stale one: a failed parse removes the blocks it made itself,
        // but only drops the caller's old block from the map. That block is deleted with its
        // parent, the action.
        QCOMPARE(action.findChildren<ActionTextBlock *>().size(), 1);
        QCOMPARE(placeholderCount("PLC1.Line1.Temperature"), 0);
    }

    void parseWithoutRegistering()
    {
        QMap<int, ActionTextBlock *> blocks;
        Error error;
        QCOMPARE(m_handler->parseTextStatement(NodeReferenceType_VariablePlaceholder, "@PLC1.Line1.Temperature@ > 5",
                                               blocks, error, false),
                 EnumStatusCode_Good);
        QCOMPARE(blocks.size(), 2);
        PlaceholderReference *reference = blocks.value(0)->getPlaceHolderReference();
        QCOMPARE(reference->getType(), NodeReferenceType_VariablePlaceholder);
        // Unregistered, the reference knows its node through the copy alone, and the node does not
        // list the reference.
        QVERIFY(!reference->getOwnerNode());
        QCOMPARE(reference->getOwnerNodeCopy(), m_root->findNode("PLC1.Line1.Temperature"));
        QCOMPARE(blocks.value(0)->getDisplayName(), QString("PLC1.Line1.Temperature"));
        QVERIFY(m_root->findNode("PLC1.Line1.Temperature")->getReferences().isEmpty());
        releaseBlocks(blocks);
    }

    void placeholderOutlivesItsNode()
    {
        FakeAction action;
        QMap<int, ActionTextBlock *> blocks;
        Error error;
        QCOMPARE(action.parseTextStatement(m_handler.get(), NodeReferenceType_ExpressionPlaceholder,
                                           "@PLC1.Line1.Temperature@+1", blocks, error, true),
                 EnumStatusCode_Good);
        QCOMPARE(placeholderCount("PLC1.Line1.Temperature"), 1);
        m_handler.reset();
        m_root.reset(); // the node deletes the reference it owns

        ActionTextBlock *placeholder = blocks.value(0);
        QVERIFY(placeholder->isPlaceholder());
        // The block stays a placeholder but its reference reads as null instead of dangling. It
        // still has the item key, which is enough to serialize the statement unchanged, while the
        // display text fails.
        QVERIFY(!placeholder->getPlaceHolderReference());
        QString text;
        QCOMPARE(TaskHandler::serializeTextStatement(blocks, text), EnumStatusCode_Good);
        QCOMPARE(text, QString("@PLC1.Line1.Temperature@+1"));
        QString display;
        QCOMPARE(Action::getActionDisplayText(blocks, display), EnumStatusCode_Bad);
        placeholder->clear(); // nothing left to release
    }

    void placeholderWithoutItemFails()
    {
        ActionTextBlock block;
        // Makes the block a placeholder that never had an item. Unlike one whose node was deleted,
        // it has no key to fall back on, so serializing fails too.
        block.setPlaceHolderReference(nullptr);
        QVERIFY(block.isPlaceholder());
        // The block lives on the stack, so this map must not go to releaseBlocks(), which deletes
        // its entries.
        const QMap<int, ActionTextBlock *> blocks{{0, &block}};
        // Preset to show that a failed call empties the output instead of leaving old text in it.
        QString text = "old";
        QCOMPARE(TaskHandler::serializeTextStatement(blocks, text), EnumStatusCode_Bad);
        QVERIFY(text.isEmpty());
        QString display;
        QCOMPARE(Action::getActionDisplayText(blocks, display), EnumStatusCode_Bad);
    }

    void parseWithoutHandler()
    {
        FakeAction action;
        QMap<int, ActionTextBlock *> blocks;
        Error error;
        // The text holds no placeholder or escape that could fail, so the error can only come from
        // the null handler.
        QCOMPARE(action.parseTextStatement(nullptr, NodeReferenceType_ExpressionPlaceholder, "1", blocks, error, true),
                 EnumStatusCode_BadInvalidArgument);
        QVERIFY(!error.getText().isEmpty());
        QVERIFY(blocks.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTextStatement)
#include "tst_textstatement.moc"
