/*
 * Drives the page that composes an action's expression inside a wizard and checks its text, its
 * messages and the references it leaves on the address space. Composer joins the example
 * configuration, the wizard and the page; a test picks an operation type, runs page 24, then
 * clicks tree items, types text and calls next(). Adding an item puts a placeholder into the
 * editor and a reference on the item's node, and the tests follow both until
 * rejectExpressionChanges() takes them back. Messages for the user are read from the fixture
 * through messageTexts(). Operation types are plain numbers here: 0 mathematical, 1 logical, 2
 * conversion, 3 Lua.
 */
#include <algorithm>

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTreeView>

#include <configlib/cfgitem.h>
#include <configlib/cfgroot.h>
#include <configlib/treemodel.h>
#include <tasklib/actiontextblock.h>
#include <tasklib/placeholderreference.h>
#include <tasklib/taskhandler.h>
#include <widgetlib/zav_treeviewwidget.h>

#include "core/datatypes.h"
#include "harnesswizard.h"
#include "widgets/calculationengineoperations.h"
#include "widgets/datatypeconversionoperation.h"
#include "widgets/expressioneditor.h"
#include "wizard/actionexpressioncomposerwizpg.h"
#include "exampleconfiguration.h"

namespace {

// The tests compare whole message texts, so blanks, line breaks and punctuation in these constants
// have to match the page's wording exactly.
const QString EmptyQuestion = "The field for the action text is empty.\nDo you really want to continue?";
// Ends in a blank and a line break; the checker's own text follows and starts with another blank,
// which is why the rows below append " unexpected symbol ..." with a leading space.
const QString SyntaxError = "Invalid expression syntax: \n";
const QString PlaceholderRefused = "Data item cannot be used for a preprocessing placeholder item.";
const QString NotReadable = "One of  the selected data sources are not readable.\nPlease update the item placeholder(s).";
// The names of the refused types follow directly, separated by a comma and a blank.
const QString Unsupported = "Source placeholder(s) contains unsupported data types:\n";

// Page 24 alone in a task wizard, on the example address space, with the placeholder-item
// wizard it gets from the main page.
struct Composer {
    // Members are destroyed in reverse order, so the fixture, declared first, outlives the wizard
    // and the page that work on its handler and its nodes.
    ExampleConfiguration fixture;
    HarnessWizard wizard;
    TaskWizard placeholderWizard;
    // Has to stay above the next three members: they are initialised in order of declaration and
    // search this page for their widgets.
    ActionExpressionComposerWizPg* page = new ActionExpressionComposerWizPg;
    ExpressionEditor* editor = page->getExpressionEditor();
    // Found by object name. Renaming the widget in the page makes findChild() return null, and the
    // tests use the pointer without checking it.
    ZAV_TreeViewWidget* tree = page->findChild<ZAV_TreeViewWidget*>("m_pSourceItemTreeView");
    QPushButton* addButton = page->findChild<QPushButton*>("m_pAddSelectedButton");

    // Handler, root item and placeholder wizard are given to the page before it joins the wizard,
    // so they are in place when start() runs it.
    Composer()
    {
        page->setTaskHandler(fixture.handler);
        page->addRootItem(fixture.root);
        page->initializePlaceholdersWizard(nullptr, &placeholderWizard);
        wizard.setPage(24, page);
    }
    // Sets the type first, so the page is already entered with the palette of that type.
    void start(int operationType)
    {
        page->setOperationType(operationType);
        wizard.runPages({24});
    }
    // Works as the user does: the click selects the item, and the button then acts on the
    // selection. Refused items leave the editor unchanged and add a message instead.
    void add(const QString& itemId)
    {
        clickTreeItem(tree, fixture.item(itemId));
        QTest::mouseClick(addButton, Qt::LeftButton);
    }
    // "{item id}" is a placeholder added with the button; the rest is typed text.
    void compose(const QString& notation)
    {
        // Group 0 is the whole match with its braces, group 1 the id between them. Typed text in
        // the notation therefore cannot hold a pair of braces with something inside, such as a Lua
        // table, without being taken for an item.
        static const QRegularExpression pattern(QStringLiteral("\\{([^}]+)\\}"));
        int last = 0;
        auto typeText = [this](const QString& text) {
            // textCursor() returns a copy. Moving it to the end puts the text behind a placeholder
            // just added, and setTextCursor() below makes the editor itself continue from there.
            QTextCursor cursor = editor->textCursor();
            cursor.movePosition(QTextCursor::End);
            // Typed text never takes a placeholder's format.
            cursor.insertText(text, editor->getTextCharFormat());
            editor->setTextCursor(cursor);
        };
        QRegularExpressionMatchIterator it = pattern.globalMatch(notation);
        // For "{PLC1.Line1.Temperature} + 1" the match runs from 0 to 24: an empty text is typed,
        // the item is added, last becomes 24, and the call after the loop types " + 1".
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            typeText(notation.mid(last, match.capturedStart(0) - last));
            add(match.captured(1));
            last = match.capturedEnd(0);
        }
        typeText(notation.mid(last));
    }
    // Counts the expression placeholder references on the item's node. The example configuration
    // may hold some from the start, so the tests compare with a count taken earlier instead of
    // with fixed numbers.
    int placeholders(const QString& itemId) const
    {
        return fixture.item(itemId)->getReferences(NodeReferenceType_ExpressionPlaceholder).size();
    }
    QList<CalculationEngineOperations*> palettes() const
    {
        // A palette discarded with deleteLater() stays a child of the page until its deferred
        // delete is delivered. processEvents() alone does not guarantee that, so those events are
        // sent explicitly before the children are counted.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QList<CalculationEngineOperations*> shown;
        for (auto* palette : page->findChildren<CalculationEngineOperations*>()) {
            // isVisibleTo() asks whether the palette would show if the page did, so the result
            // does not depend on the page being on screen.
            if (palette->isVisibleTo(page))
                shown << palette;
        }
        return shown;
    }
    QStringList messageTexts() const { return fixture.messageTexts(); }
};

} // namespace

// Each test builds its own Composer, so references, messages and changed access rights do not
// carry over from one row to the next.
class TestActionExpressionComposerWizPg : public QObject
{
    Q_OBJECT

private slots:
    void paletteFollowsOperationType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("palette");
        QTest::addColumn<bool>("readOnly");

        // The palette is named by its class, and readOnly says whether typed keys must be kept out
        // of the editor.
        QTest::newRow("mathematical") << 0 << "MathematicalOperations" << false;
        QTest::newRow("logical") << 1 << "LogicalOperations" << false;
        QTest::newRow("conversion") << 2 << "DatatypeConversionOperation" << true;
        QTest::newRow("lua") << 3 << "LuaEngineOperations" << false;
    }

    void paletteFollowsOperationType()
    {
        QFETCH(int, type);
        QFETCH(QString, palette);
        QFETCH(bool, readOnly);

        Composer composer;
        // Passes through two other types before the wanted one; for type 3 the order is 0, 1, 3. A
        // palette left over from an earlier switch would make the list longer than one.
        composer.start((type + 1) % 4);
        composer.page->setOperationType((type + 2) % 4);
        composer.page->setOperationType(type);
        const QList<CalculationEngineOperations*> palettes = composer.palettes();
        QCOMPARE(palettes.size(), 1);
        // The list holds base class pointers; metaObject() gives the class of the object actually
        // created.
        QCOMPARE(QString(palettes.first()->metaObject()->className()), palette);
        QCOMPARE(composer.editor->getOperations(), palettes.first());
        QCOMPARE(composer.page->getOperationType(), type);
        // Keys reach the editor only where the palette allows typing.
        composer.editor->setFocus();
        QTest::keyClicks(composer.editor, "1");
        QCOMPARE(composer.editor->getPlainText().isEmpty(), readOnly);
        // The tree greys what the operation type cannot read.
        auto* model = qobject_cast<TreeModel*>(composer.tree->model());
        QList<int> filtered = model->getFilteredDataTypes();
        QList<int> expected = DataTypes::allowedSourceDataTypes(type);
        // Sorting both lists leaves their order out of the comparison, while a missing, extra or
        // doubled type still fails it.
        std::sort(filtered.begin(), filtered.end());
        std::sort(expected.begin(), expected.end());
        QCOMPARE(filtered, expected);
    }

    // The add button turns the selected item into a placeholder with a reference on its node.
    void addingSourceItems_data()
    {
        // An empty message goes with an accepted item and an empty text with a refused one; the
        // test derives the expected reference and placeholder counts from the text.
        QTest::addColumn<QString>("itemId");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("text");

        QTest::newRow("readable tag") << "PLC1.Line1.Temperature" << "" << "PLC1.Line1.Temperature";
        QTest::newRow("array") << "PLC1.Line1.Counts" << "" << "PLC1.Line1.Counts";
        QTest::newRow("write only") << "PLC1.Line1.Command" << PlaceholderRefused << "";
        QTest::newRow("any type") << "Local.Value" << PlaceholderRefused << "";
        QTest::newRow("plain node") << "PLC1.Line1" << PlaceholderRefused << "";
    }

    void addingSourceItems()
    {
        QFETCH(QString, itemId);
        QFETCH(QString, message);
        QFETCH(QString, text);

        Composer composer;
        composer.start(0);
        // Taken before the click, so the checks below see just the reference this placeholder
        // adds.
        const int before = composer.placeholders(itemId);
        composer.add(itemId);
        QCOMPARE(composer.messageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(composer.editor->getPlainText(), text);
        QCOMPARE(composer.placeholders(itemId), before + (text.isEmpty() ? 0 : 1));
        QCOMPARE(composer.page->getAddedPlaceholderReferences().size(), text.isEmpty() ? 0 : 1);

        // A data source is no item: nothing happens.
        composer.fixture.messages.clear();
        clickTreeItem(composer.tree, composer.fixture.root->findNode("PLC1"));
        QTest::mouseClick(composer.addButton, Qt::LeftButton);
        QCOMPARE(composer.messageTexts(), QStringList());
        QCOMPARE(composer.editor->getPlainText(), text);

        // Cancelling brings the count back to its start. For a refused item this also shows that
        // no reference was left behind or removed by mistake.
        composer.page->rejectExpressionChanges();
        QCOMPARE(composer.placeholders(itemId), before);
    }

    void conversionAddButtonFollowsTheItem_data()
    {
        QTest::addColumn<QString>("itemId");
        QTest::addColumn<bool>("enabled");

        // Under conversion the selection alone decides whether the button can be pressed. An array
        // is refused here, although the mathematical page takes it as a placeholder.
        QTest::newRow("R8") << "PLC1.Line1.Temperature" << true;
        QTest::newRow("Bool") << "PLC1.Line1.Running" << true;
        QTest::newRow("array") << "PLC1.Line1.Counts" << false;
        QTest::newRow("write only") << "PLC1.Line2.Setpoint" << false;
        QTest::newRow("any type") << "Local.Value" << false;
    }

    void conversionAddButtonFollowsTheItem()
    {
        QFETCH(QString, itemId);
        QFETCH(bool, enabled);

        Composer composer;
        composer.start(2);
        clickTreeItem(composer.tree, composer.fixture.item(itemId));
        QCOMPARE(composer.addButton->isEnabled(), enabled);

        // Other palettes leave the button on whatever is selected.
        composer.page->setOperationType(0);
        // The same array disables the button under conversion, so an enabled button here comes
        // from the change of type.
        clickTreeItem(composer.tree, composer.fixture.item("PLC1.Line1.Counts"));
        QVERIFY(composer.addButton->isEnabled());
    }

    // Under Data Type Conversion the call replaces the whole expression, and the placeholder the
    // call held goes the way a deleted one goes.
    void conversionReAddReleasesTheOldPlaceholder()
    {
        Composer composer;
        // A snapshot of the reference counts; comparing it again at the end also catches a
        // reference left on an item the test does not name.
        const QStringList before = composer.fixture.referenceCounts();
        const int temperature = composer.placeholders("PLC1.Line1.Temperature");
        const int pressure = composer.placeholders("PLC1.Line1.Pressure");
        composer.start(2);
        composer.add("PLC1.Line1.Temperature");
        QCOMPARE(composer.editor->getPlainText(), QString("toI1(PLC1.Line1.Temperature)"));
        QCOMPARE(composer.placeholders("PLC1.Line1.Temperature"), temperature + 1);

        composer.add("PLC1.Line1.Pressure");
        QCOMPARE(composer.editor->getPlainText(), QString("toI1(PLC1.Line1.Pressure)"));
        // The first item is back at its old count as soon as the second one replaces it, not just
        // when the page is cancelled.
        QCOMPARE(composer.placeholders("PLC1.Line1.Temperature"), temperature);
        QCOMPARE(composer.placeholders("PLC1.Line1.Pressure"), pressure + 1);
        QList<PlaceholderReference*> deleted;
        QList<WildcardReference*> wildcards;
        // Fills both lists. The replaced Temperature placeholder counts as deleted, and Pressure
        // is the one still listed as added.
        composer.page->getDeletedPlaceholdersAndWildcards(deleted, wildcards);
        QCOMPARE(deleted.size(), 1);
        QCOMPARE(composer.page->getAddedPlaceholderReferences().size(), 1);

        composer.page->rejectExpressionChanges();
        composer.page->clearDeletedPlaceholdersAndWildcards();
        QCOMPARE(composer.fixture.referenceCounts(), before);
    }

    // Mend: one of two placeholders of an item deleted drops only its own entry, so cancelling
    // removes the other one's reference.
    void deletingOneOfTwoPlaceholdersOfAnItem()
    {
        Composer composer;
        const QStringList before = composer.fixture.referenceCounts();
        const int temperature = composer.placeholders("PLC1.Line1.Temperature");
        composer.start(0);
        composer.compose("{PLC1.Line1.Temperature} + {PLC1.Line1.Temperature}");
        QCOMPARE(composer.placeholders("PLC1.Line1.Temperature"), temperature + 2);

        // The cursor stands behind the second placeholder.
        QTest::keyClick(composer.editor, Qt::Key_Backspace);
        QCOMPARE(composer.editor->getPlainText(), QString("PLC1.Line1.Temperature + "));
        QCOMPARE(composer.placeholders("PLC1.Line1.Temperature"), temperature + 1);
        QCOMPARE(composer.page->getAddedPlaceholderReferences().size(), 1);

        // Must release the remaining placeholder. If the deletion had dropped both entries, since
        // they name the same item, one reference would stay and the final comparison would fail.
        composer.page->rejectExpressionChanges();
        composer.page->clearDeletedPlaceholdersAndWildcards();
        QCOMPARE(composer.fixture.referenceCounts(), before);
    }

    void leavingThePage_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("expression");
        QTest::addColumn<bool>("passes");
        QTest::addColumn<QString>("message");

        // The expressions use the notation of compose(). Rows of types 0 and 1 hold a bare
        // expression, while the Lua row is a chunk with its own return.
        QTest::newRow("valid") << 0 << "{PLC1.Line1.Temperature} + 1" << true << "";
        QTest::newRow("syntax") << 0 << "{PLC1.Line1.Temperature} +" << false
                                << SyntaxError + " unexpected symbol near <eof>";
        // Only the checker's own timeout passes.
        QTest::newRow("timeout") << 0 << "(function() while true do end end)()" << true << "";
        // Raises the same words from inside the expression, so the page cannot tell a timeout by
        // the message text alone.
        QTest::newRow("error worded as the timeout")
            << 0 << "error(\"Evaluation timeout\")" << false << SyntaxError + " Evaluation timeout";
        // A type used by two placeholders is named once; the next row shows two different types
        // listed in the order they appear.
        QTest::newRow("two arrays of one type")
            << 0 << "{PLC1.Line1.Counts} + {PLC1.Line1.Counts}" << false << Unsupported + "UI4 Array";
        QTest::newRow("arrays of two types")
            << 1 << "{PLC1.Line1.Counts} == {Server1.Names}" << false << Unsupported + "UI4 Array, String Array";
        QTest::newRow("lua reads an array") << 3 << "return #{PLC1.Line2.Weights}" << true << "";
        // A single String value, not an array: the type itself is refused for mathematical
        // expressions.
        QTest::newRow("type outside the list") << 0 << "{Server1.Text}" << false << Unsupported + "String";
    }

    void leavingThePage()
    {
        QFETCH(int, type);
        QFETCH(QString, expression);
        QFETCH(bool, passes);
        QFETCH(QString, message);

        Composer composer;
        composer.start(type);
        composer.compose(expression);
        // next() reports whether the page let the wizard go on; a refusal has to come with exactly
        // the one expected message.
        QCOMPARE(composer.wizard.next(), passes);
        QCOMPARE(composer.messageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
    }

    void emptyExpressionAsks()
    {
        Composer composer;
        composer.start(0);
        // The answer is set before next(), because the question is asked and answered within that
        // call.
        composer.fixture.answers = {QMessageBox::No};
        QVERIFY(!composer.wizard.next());
        QCOMPARE(composer.messageTexts(), QStringList{EmptyQuestion});
        // After No the cursor is back in the editor, ready for typing.
        QCOMPARE(composer.wizard.focusWidget(), composer.editor);

        composer.fixture.answers = {QMessageBox::Yes};
        QVERIFY(composer.wizard.next());
        // Messages add up over the test: the question from the first attempt and the one from the
        // second.
        QCOMPARE(composer.messageTexts().size(), 2);
    }

    // Mend: a placeholder whose item went from the address space would write a line the next load
    // refuses; the page names it.
    void placeholderOfAGoneItemIsRefused()
    {
        Composer composer;
        composer.start(0);
        composer.compose("{Local.Counter} + 1");
        CfgNode* local = composer.fixture.root->findNode("Local");
        // takeChild() detaches the node and hands it over, so the test deletes it. The placeholder
        // in the editor now names an item that is gone.
        delete local->takeChild(composer.fixture.item("Local.Counter"));

        QVERIFY(!composer.wizard.next());
        QCOMPARE(composer.messageTexts(),
                 QStringList{"The item of the placeholder \"Local.Counter\" no longer exists.\n"
                             "Please update the item placeholder(s)."});
        // The page has to answer null here and not a pointer to the deleted node.
        QCOMPARE(composer.page->getFirstPlaceholderItem(), nullptr);
    }

    void unreadablePlaceholderComesFirst()
    {
        Composer composer;
        composer.start(0);
        // Under type 0 the first two items already have unsupported types. The unreadable one
        // stands last, yet its message is the one shown, and it is shown alone.
        composer.compose("{PLC1.Line1.Counts} + {Server1.Text} + {Local.Counter}");
        // The item became write only after it was added.
        auto* counter = composer.fixture.item("Local.Counter");
        // Changed after compose(), since the add button refuses an item that is write only from
        // the start.
        counter->setAccessRights(NodeAccessRights_WriteOnly);
        QVERIFY(!composer.wizard.next());
        QCOMPARE(composer.messageTexts(), QStringList{NotReadable});
        counter->setAccessRights(NodeAccessRights_ReadWrite);
    }

    void resultTypesAndFirstPlaceholder()
    {
        Composer composer;
        composer.start(1);
        QCOMPARE(composer.page->getSupportedResultDataTypes(), DataTypes::resultDataTypes(1));
        composer.add("PLC1.Line1.Running");
        QCOMPARE(composer.page->getFirstPlaceholderItem(), composer.fixture.item("PLC1.Line1.Running"));

        // Conversion: the destination of the call read back, not the combo box's entry.
        composer.page->setOperationType(2);
        composer.page->setTextBlocks(QMap<int, ActionTextBlock*>());
        // Selects the item without pressing the button; the call comes from setFromExpression()
        // below.
        clickTreeItem(composer.tree, composer.fixture.item("Local.Counter"));
        auto* palette = composer.page->findChild<DatatypeConversionOperation*>();
        palette->setFromExpression("toBool(P,5)");
        QCOMPARE(composer.page->getSupportedResultDataTypes(), DataTypes::resultDataTypes(2, 12));
    }

    void retranslateNamesTheTree()
    {
        Composer composer;
        // The page is not started here: the header reads "Source" from construction until
        // retranslate() renames it.
        auto* model = qobject_cast<TreeModel*>(composer.tree->model());
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QString("Source"));
        composer.page->retranslate();
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QString("ZAV Namespace"));
    }
};

// Supplies main() with an application object. The moc include after it is needed because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestActionExpressionComposerWizPg)
#include "tst_actionexpressioncomposerwizpg.moc"
