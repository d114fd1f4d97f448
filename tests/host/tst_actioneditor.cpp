/*
 * Drives a real ActionEditor with keys, clipboard, drop events and direct calls, and checks the
 * text, the block list and the deletion signal afterwards. Each test builds its own Setup, whose
 * text has fixed positions: "1 + " covers 0 to 4, the placeholder 4 to 26 and " * 2" 26 to 30. The
 * rule behind most tests is that a placeholder is kept or removed as a whole and that its block
 * object survives removal. The later tests add the handler that collects removed references and
 * the choice of subscription.
 */
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>

#include <configlib/cfgitem.h>
#include <configlib/cfgroot.h>
#include <configlib/subscriptioninfo.h>
#include <tasklib/taskhandler.h>
#include <tasklib/actioneditor.h>
#include <tasklib/actioneditorhandler.h>
#include <tasklib/actiontextblock.h>
#include <tasklib/placeholderreference.h>

#include "tasklibfixture.h"

// Lets the block list travel in a QVariant, which is how QSignalSpy stores signal arguments and
// how value() reads them back.
Q_DECLARE_METATYPE(QList<ActionTextBlock*>)

namespace {

const QString Temperature = QStringLiteral("PLC1.Line1.Temperature"); // 22 characters

} // namespace

class TestActionEditor : public QObject
{
    Q_OBJECT

private:
    // An editor holding "1 + " [Temperature] " * 2", shown and focused.
    struct Setup
    {
        CfgRoot* root = TaskLibFixture::createAddressSpace();
        // Declared before the editor and so destroyed after it: the blocks parented to owner
        // outlive the editor that shows them.
        QObject owner;
        ActionEditor editor;
        ActionTextBlock* placeholder = nullptr;

        Setup()
        {
            // The placeholder is made first because its reference hangs on an item below root,
            // which is already loaded at this point.
            placeholder = makePlaceholder();
            QMap<int, ActionTextBlock*> blocks;
            blocks.insert(0, new ActionTextBlock(QStringLiteral("1 + "), &owner));
            blocks.insert(1, placeholder);
            blocks.insert(2, new ActionTextBlock(QStringLiteral(" * 2"), &owner));
            editor.setTextBlocks(blocks, nullptr);
            editor.show();
            editor.setFocus();
        }
        ~Setup()
        {
            // Blocks that the editor created while editing may have no parent and are deleted
            // here; the others go with owner. This must come before clear(), after which the
            // editor lists no blocks.
            for (ActionTextBlock* block : editor.getTextBlocks()) {
                if (!block->parent())
                    delete block;
            }
            editor.clear();
            delete root;
        }
        ActionTextBlock* makePlaceholder()
        {
            // The reference is attached to the item and to the block. The item gives the
            // placeholder its visible name, and deleting the reference leaves the block's own text
            // empty.
            auto* reference = new PlaceholderReference(nullptr, NodeReferenceType_ExpressionPlaceholder);
            root->findItem(Temperature)->addReference(reference);
            auto* block = new ActionTextBlock(&owner);
            block->setPlaceHolderReference(reference);
            return block;
        }
        // Without an anchor the cursor is simply placed. Otherwise the range from anchor to
        // position is selected with the cursor at position, so setCursor(10, 2) selects 2 to 10
        // and setCursor(0, 28) selects backwards.
        void setCursor(int position, int anchor = -1)
        {
            QTextCursor cursor = editor.textCursor();
            cursor.setPosition(anchor < 0 ? position : anchor);
            cursor.setPosition(position, QTextCursor::KeepAnchor);
            editor.setTextCursor(cursor);
        }
        int placeholders()
        {
            int count = 0;
            for (ActionTextBlock* block : editor.getTextBlocks())
                count += block->isPlaceholder() ? 1 : 0;
            return count;
        }
    };

private slots:
    void initTestCase()
    {
        // The spies need the type registered at run time to record the signal's argument.
        qRegisterMetaType<QList<ActionTextBlock*>>();
    }

    void blocksComeBackInOrder()
    {
        Setup setup;
        const QMap<int, ActionTextBlock*> before = setup.editor.getTextBlocks();
        QCOMPARE(setup.editor.toPlainText(), QStringLiteral("1 + ") + Temperature + QStringLiteral(" * 2"));
        QCOMPARE(before.keys(), (QList<int>{0, 1, 2}));
        QCOMPARE(before.value(1), setup.placeholder);
        QCOMPARE(before.value(0)->text(), QStringLiteral("1 + "));
        // The end is exclusive: 4 plus the 22 characters of the name gives 26.
        QCOMPARE(setup.editor.getTextBlockRanges().value(1), qMakePair(4, 26));

        // Typing changes the text block in place; the placeholder stays the same block.
        setup.setCursor(30);
        QTest::keyClicks(&setup.editor, QStringLiteral("5"));
        const QMap<int, ActionTextBlock*> after = setup.editor.getTextBlocks();
        // The maps hold pointers, so equality means that the very same block objects are still in
        // use after typing.
        QCOMPARE(after.values(), before.values());
        QCOMPARE(after.value(2)->text(), QStringLiteral(" * 25"));
    }

    void typingBesidePlaceholderNeverJoinsIt_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("text");
        // At either edge the new character must go to the neighbouring text block: behind the
        // placeholder it starts the third block, before it it ends the first.
        QTest::newRow("right after it") << 26 << QStringLiteral("1 + ") + Temperature + QStringLiteral("x * 2");
        QTest::newRow("right before it") << 4 << QStringLiteral("1 + x") + Temperature + QStringLiteral(" * 2");
    }

    void typingBesidePlaceholderNeverJoinsIt()
    {
        QFETCH(int, position);
        QFETCH(QString, text);
        Setup setup;
        // Only the placeholder is left, so nothing but the placeholder's format is near.
        setup.setCursor(position);
        QTest::keyClicks(&setup.editor, QStringLiteral("x"));
        QCOMPARE(setup.editor.toPlainText(), text);
        const QMap<int, ActionTextBlock*> blocks = setup.editor.getTextBlocks();
        QCOMPARE(blocks.value(1), setup.placeholder);
        QCOMPARE(setup.placeholders(), 1);
        QString joined;
        // The blocks joined in key order must give the document's text, so no character is lost or
        // counted twice.
        for (ActionTextBlock* block : blocks)
            joined += block->text();
        QCOMPARE(joined, text);
    }

    void placeholderIsOneUnitForKeys_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<bool>("deleted");

        const QString all = QStringLiteral("1 + ") + Temperature + QStringLiteral(" * 2");
        QTest::newRow("right jumps over it") << 4 << -1 << int(Qt::Key_Right) << all << 26 << false;
        QTest::newRow("left jumps over it") << 26 << -1 << int(Qt::Key_Left) << all << 4 << false;
        // One key press removes the 22 characters from 4 to 26. The blanks on both sides remain,
        // hence two in a row.
        QTest::newRow("backspace removes it") << 26 << -1 << int(Qt::Key_Backspace) << "1 +  * 2" << 4 << true;
        QTest::newRow("delete removes it") << 4 << -1 << int(Qt::Key_Delete) << "1 +  * 2" << 4 << true;
        // The selection 2 to 10 ends inside the placeholder and grows to 2 to 26. Typing x then
        // leaves "1 " + "x" + " * 2" with the cursor at 3.
        QTest::newRow("typing over a cut selection") << 10 << 2 << int(Qt::Key_X) << "1 x * 2" << 3 << true;
        // The selection 0 to 8 grows to 0 to 26 in the same way, so just " * 2" is left.
        QTest::newRow("backspace on a selection ending inside") << 8 << 0 << int(Qt::Key_Backspace) << " * 2" << 0 << true;
    }

    void placeholderIsOneUnitForKeys()
    {
        QFETCH(int, position);
        QFETCH(int, anchor);
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(int, cursor);
        QFETCH(bool, deleted);

        Setup setup;
        // A QPointer becomes null when its object is deleted, which lets the check below tell
        // whether the editor destroyed the block.
        QPointer<ActionTextBlock> block = setup.placeholder;
        setup.setCursor(position, anchor);
        QSignalSpy spy(&setup.editor, &ActionEditor::placeHoldersDeletedSignal);
        QTest::keyClick(&setup.editor, Qt::Key(key), Qt::NoModifier);
        QCOMPARE(setup.editor.toPlainText(), text);
        QCOMPARE(setup.editor.textCursor().position(), cursor);
        // A removal is reported once, with the affected block in the list; moving the cursor
        // across the placeholder reports nothing.
        QCOMPARE(spy.count(), deleted ? 1 : 0);
        if (deleted) {
            QCOMPARE(spy.first().first().value<QList<ActionTextBlock*>>(), QList<ActionTextBlock*>{block.data()});
            // The editor gives the block back; it neither deletes it nor its reference.
            QVERIFY(block);
            QVERIFY(block->getPlaceHolderReference());
            QCOMPARE(setup.placeholders(), 0);
        }
    }

    void noEditLeavesHalfAPlaceholder()
    {
        Setup setup;
        QSignalSpy spy(&setup.editor, &ActionEditor::placeHoldersDeletedSignal);
        // An edit from outside the key handling cuts into the placeholder.
        QTextCursor cursor(setup.editor.document());
        // This removes 4 of the 22 characters directly in the document. The editor has to take out
        // the other 18 itself and report the loss once.
        cursor.setPosition(10);
        cursor.setPosition(14, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        QCOMPARE(setup.editor.toPlainText(), QStringLiteral("1 +  * 2"));
        QCOMPARE(spy.count(), 1);

        Setup second;
        // The range begins inside the leading text, but the characters at 2 and 3 stay: only the
        // placeholder it touches is removed, and the count of removed ones is returned.
        QCOMPARE(second.editor.removePlaceHolders(2, 6), 1);
        QCOMPARE(second.editor.toPlainText(), QStringLiteral("1 +  * 2"));
    }

    void placeholderTest()
    {
        Setup setup;
        int start = -1;
        int end = -1;
        // Position 5 is inside, so both bounds are filled in. Position 4 is the leading edge and
        // counts only when the last argument is true.
        QVERIFY(setup.editor.isPlaceHolderAtPosition(5, &start, &end));
        QCOMPARE(start, 4);
        QCOMPARE(end, 26);
        QVERIFY(!setup.editor.isPlaceHolderAtPosition(4, &start, &end));
        QVERIFY(setup.editor.isPlaceHolderAtPosition(4, &start, &end, true));
        // Inserting is refused inside a placeholder, where it would split it, and allowed directly
        // behind it.
        QVERIFY(!setup.editor.insertPlaceHoldersAt(10, {}));
        QVERIFY(setup.editor.insertPlaceHoldersAt(26, {}));
    }

    void copyAndPasteNeverSmuggleAPlaceholder()
    {
        Setup setup;
        // Starts from an empty clipboard, so text left by another test cannot pass for the copied
        // text.
        QApplication::clipboard()->clear();
        // A placeholder's name goes to the clipboard as text.
        setup.setCursor(0, 28);
        QTest::keyClick(&setup.editor, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("1 + ") + Temperature + QStringLiteral(" *"));

        setup.setCursor(30);
        QTest::keyClick(&setup.editor, Qt::Key_V, Qt::ControlModifier);
        // The pasted "1 + " follows the final 2 directly, which gives "21 + ". The pasted name
        // looks like a placeholder but is plain text, so the count stays at 1.
        QCOMPARE(setup.editor.toPlainText(),
                 QStringLiteral("1 + ") + Temperature + QStringLiteral(" * 21 + ") + Temperature + QStringLiteral(" *"));
        QCOMPARE(setup.placeholders(), 1);

        // A paste over a selection that cuts the placeholder replaces all of it.
        QApplication::clipboard()->setText(QStringLiteral("7"));
        // The selection 0 to 10 is widened to 26 before the 7 replaces it, and the text behind the
        // placeholder is kept.
        setup.setCursor(10, 0);
        QTest::keyClick(&setup.editor, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(setup.editor.toPlainText().startsWith(QStringLiteral("7 * 21 + ")));
        QCOMPARE(setup.placeholders(), 0);
    }

    void dropInsertsTextBesidePlaceholder()
    {
        Setup setup;
        QTextCursor inside = setup.editor.textCursor();
        // Position 24 is inside the placeholder, 2 characters from its end and 20 from its start.
        // The dropped text lands behind it, at 26.
        inside.setPosition(24);
        // cursorRect uses viewport coordinates, so the events are sent to the viewport and not to
        // the editor itself.
        const QPoint at = setup.editor.cursorRect(inside).center();
        QMimeData data;
        data.setText(QStringLiteral("9"));
        // A drop reaches the widget that accepted the drag's entry.
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(setup.editor.viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(setup.editor.viewport(), &drop);
        QVERIFY(drop.isAccepted());
        // Move was offered as well, but the answer is copy, so the source of the drag has no
        // reason to remove its text.
        QCOMPARE(drop.dropAction(), Qt::CopyAction);
        QCOMPARE(setup.editor.toPlainText(), QStringLiteral("1 + ") + Temperature + QStringLiteral("9 * 2"));
        QCOMPARE(setup.placeholders(), 1);
    }

    void loadingAndClearingReportNoDeletion()
    {
        Setup setup;
        QSignalSpy spy(&setup.editor, &ActionEditor::placeHoldersDeletedSignal);
        QPointer<ActionTextBlock> block = setup.placeholder;
        setup.editor.clear();
        QVERIFY(setup.editor.getTextBlocks().isEmpty());
        QMap<int, ActionTextBlock*> again;
        // Keys passed in matter for their order only; the editor numbers its blocks from 0, so key
        // 5 comes back as 0.
        again.insert(5, block.data());
        setup.editor.setTextBlocks(again, nullptr);
        QCOMPARE(spy.count(), 0);
        QVERIFY(block);
        QCOMPARE(setup.editor.getTextBlocks().value(0), block.data());
    }

    // A placeholder whose item went away still shows, by its item key, and is kept.
    void placeholderWithoutItemIsKept()
    {
        Setup setup;
        // Deleting the reference empties the block's own text. Loading the same blocks again must
        // still show the name and keep the block at its place.
        delete setup.placeholder->getPlaceHolderReference();
        QVERIFY(setup.placeholder->text().isEmpty());
        setup.editor.setTextBlocks(setup.editor.getTextBlocks(), nullptr);
        QCOMPARE(setup.editor.toPlainText(), QStringLiteral("1 + ") + Temperature + QStringLiteral(" * 2"));
        QCOMPARE(setup.editor.getTextBlocks().value(1), setup.placeholder);
    }

    void insertedPlaceholderReplacesSelection()
    {
        Setup setup;
        ActionTextBlock* second = setup.makePlaceholder();
        // Selects "* 2", from 27 to 30, and leaves the blank at 26. The new placeholder starts at
        // 27, so the cursor ends at 27 + 22 = 49.
        setup.setCursor(30, 27);
        setup.editor.handlePlaceHolderInsertedSlot(second, setup.editor.textCursor());
        QCOMPARE(setup.editor.toPlainText(), QStringLiteral("1 + ") + Temperature + QStringLiteral(" ") + Temperature);
        QCOMPARE(setup.editor.textCursor().position(), 49);
        const QMap<int, ActionTextBlock*> blocks = setup.editor.getTextBlocks();
        // The blank between the two placeholders is a text block of its own, which makes the
        // second placeholder number 3.
        QCOMPARE(blocks.size(), 4);
        QCOMPARE(blocks.value(3), second);
    }

    // A deleted placeholder's reference leaves its node at once, and can be put back.
    void handlerKeepsDeletedReferences()
    {
        Setup setup;
        QObject wizard;
        CfgItem* item = setup.root->findItem(Temperature);
        PlaceholderReference* reference = setup.placeholder->getPlaceHolderReference();
        CfgNode* seenByFirstListener = nullptr;
        // The composer page listens first and still finds the node.
        connect(&setup.editor, &ActionEditor::placeHoldersDeletedSignal, &wizard,
                [&](const QList<ActionTextBlock*>& blocks) {
                    seenByFirstListener = blocks.first()->getPlaceHolderReference()->getOwnerNode();
                });
        // Created after the lambda is connected, because directly connected slots run in the order
        // of connection. The lambda can thus still read the owner node before the handler detaches
        // the reference.
        auto* handler = new ActionEditorHandler(&setup.editor, &wizard, nullptr, nullptr, &setup.owner);
        QCOMPARE(ActionEditorHandler::ForWizard(&wizard), handler);

        setup.setCursor(26);
        QTest::keyClick(&setup.editor, Qt::Key_Backspace);
        QCOMPARE(seenByFirstListener, item);
        QVERIFY(!item->hasReferences(NodeReferenceType_ExpressionPlaceholder));
        QCOMPARE(handler->getDeletedPlaceholders(), QList<PlaceholderReference*>{reference});
        // The detached reference still names its former node through the copy, while the node
        // itself no longer lists it.
        QCOMPARE(reference->getOwnerNodeCopy(), item);

        // Restoring attaches the reference to its node again and empties the handler's list, so
        // the next deletion is counted from 0.
        handler->restoreDeletedPlaceholders();
        QCOMPARE(reference->getOwnerNode(), item);
        QVERIFY(handler->getDeletedPlaceholders().isEmpty());

        // Deleted again, then let go for good.
        setup.editor.setTextBlocks(setup.editor.getTextBlocks(), nullptr);
        setup.editor.handlePlaceHolderInsertedSlot(setup.placeholder, setup.editor.textCursor());
        setup.setCursor(setup.editor.toPlainText().size());
        QTest::keyClick(&setup.editor, Qt::Key_Backspace);
        QCOMPARE(handler->getDeletedPlaceholders().size(), 1);
        // This ends the life of the reference and not just its place in the list: the block stays,
        // but its reference is gone.
        handler->clearDeletedPlaceholders();
        QVERIFY(!setup.placeholder->getPlaceHolderReference());
        QVERIFY(!item->hasReferences(NodeReferenceType_ExpressionPlaceholder));
    }

    void subscriptionForNewPlaceholders()
    {
        Setup setup;
        // With neither an action nor a handler there is no subscription to offer.
        QVERIFY(!setup.editor.getSubscriptionInfo());
        TaskHandler handler(setup.root);
        setup.editor.setTaskHandler(&handler);
        QVERIFY(handler.getDefaultSubscriptionInfo());
        QCOMPARE(setup.editor.getSubscriptionInfo(), handler.getDefaultSubscriptionInfo());

        FakeAction action;
        SubscriptionInfo fast(QStringLiteral("Fast"), 100);
        action.setSubscriptionInfo(&fast);
        // The subscription of the action being edited takes precedence over the handler's default,
        // which returns once the action is forgotten.
        setup.editor.setTextBlocks(setup.editor.getTextBlocks(), &action);
        QCOMPARE(setup.editor.getSubscriptionInfo(), &fast);

        // A new configuration: the action is forgotten, the handler stays.
        setup.editor.notifyNewConfigLoaded();
        QVERIFY(setup.editor.toPlainText().isEmpty());
        QCOMPARE(setup.editor.getSubscriptionInfo(), handler.getDefaultSubscriptionInfo());
        // The handler is declared after setup and is destroyed before it, so the editor must let
        // go of it first.
        setup.editor.setTaskHandler(nullptr);
    }

    void readOnlyEditorStillCopies()
    {
        Setup setup;
        setup.editor.setReadOnly(true);
        setup.setCursor(4, 0);
        // The first four characters are selected, so an accepted key would replace them with 9.
        // Copying changes nothing in the text and must still work.
        QTest::keyClicks(&setup.editor, QStringLiteral("9"));
        QTest::keyClick(&setup.editor, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(setup.editor.toPlainText(), QStringLiteral("1 + ") + Temperature + QStringLiteral(" * 2"));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("1 + "));
    }
};

// Creates a full QApplication, which the widgets and the clipboard need.
QTEST_MAIN(TestActionEditor)
#include "tst_actioneditor.moc"
