/*
 * Tests the destination page inside a running wizard, with a real address space and tree.
 * DestinationWizard builds that setting anew for each test or data row, selects rows by mouse
 * click and reads the result from the page's widgets. Pressing Next then runs the page's
 * validation, and a MessageRecorder catches the message boxes this raises and answers them. The
 * tables cover what is shown for each kind of node and which destinations are refused; the other
 * tests cover remembered answers, the quality box, the language and who owns the tree.
 */
#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTreeView>

#include <configlib/addressspaceloader.h>
#include <configlib/cfgitem.h>
#include <configlib/cfgroot.h>
#include <configlib/configrepository.h>
#include <configlib/error.h>
#include <configlib/treemodel.h>
#include <widgetlib/zav_treeviewwidget.h>

#include "harnesswizard.h"
#include "messagerecorder.h"
#include "wizard/actiondestinationwizpg.h"

namespace {

// These texts are compared in full with what the page asks, so wording and line breaks have to
// match it exactly.
const QString dataSourceMessage = "Data items of type 'Data Source - Root Node' cannot be uses for a "
                                  "preprocessing destination item.\nPlease select a corresponding data "
                                  "item of type 'Tag' or 'Node with Value'.";
const QString nodeMessage = "Data items of type 'Node' cannot be uses for a preprocessing destination "
                            "item.\nPlease select a corresponding data item of type 'Tag' or 'Node "
                            "with Value'.";
const QString propertyMessage = "Data items of type 'Property' cannot be uses for a preprocessing "
                                "destination item.\nPlease select a corresponding data item of type "
                                "'Tag' or 'Node with Value'.";
const QString writableMessage = "Selected data item cannot be uses for a preprocessing destination "
                                "item.\n'Writable' access rights is mandatory, please select a "
                                "corresponding data item.";
const QString arrayMessage = "Selected data item cannot be uses for a preprocessing destination item.\n"
                             "'Arrays' are not supported, please select a corresponding data item.";
const QString referenceMessage = "Selected data item cannot be used as preprocessing destination item. "
                                 "Please select a different item.";
const QString boolMessage = "Comparative operations (==, ~=) needed for BOOLEAN destination item";
const QString mismatchMessage = "The data type of selected item is different than the data type of "
                                "defined expression result - this could generate issues at "
                                "serialization time.\nDo you want to continue using the selected item "
                                "as preprocessing destination item?";

// As the accepted list, this rules out no item by its type: no row of destinationRules that uses
// it expects the mismatch question.
const QList<int> anyType{255};

// What the details part of the page shows.
struct Details {
    QString itemId, dataType, accessRights, nodeType;
    bool groupEnabled = false;
    bool nextEnabled = false;

    // QCOMPARE needs this to compare two Details as a whole.
    bool operator==(const Details& o) const
    {
        return itemId == o.itemId && dataType == o.dataType && accessRights == o.accessRights
            && nodeType == o.nodeType && groupEnabled == o.groupEnabled && nextEnabled == o.nextEnabled;
    }
};

// QCOMPARE calls this to print both sides when they differ. It frees the text with delete[], so
// the text must be a copy made by qstrdup.
char* toString(const Details& d)
{
    return qstrdup(qPrintable(QString("{%1 | %2 | %3 | %4 | group %5 | next %6}")
                                  .arg(d.itemId, d.dataType, d.accessRights, d.nodeType)
                                  .arg(d.groupEnabled)
                                  .arg(d.nextEnabled)));
}

// The example address space in the main page's destination tree, shown by page 25 in a task
// wizard, followed by a blank page. Page ids run as the test asks (23 and 24 are blank pages).
struct DestinationWizard {
    // The order of the members matters, as they are destroyed from the bottom up: the wizard goes
    // first and its page with it, then the tree, then the model, and the nodes last.
    QScopedPointer<CfgRoot> root;
    TreeModel model{"Destination", NodeReferenceType_PreprocessingDestination};
    QScopedPointer<ZAV_TreeViewWidget> tree{new ZAV_TreeViewWidget};
    HarnessWizard wizard;
    // Belongs to the wizard once setPage has been called, so it is not deleted here.
    ActionDestinationWizPg* page = new ActionDestinationWizPg;
    // This and the pointers below are looked up by object name while the struct is being
    // initialized, so they must stay declared after page.
    QLineEdit* itemId = page->findChild<QLineEdit*>("m_pDestinationItemIdLineEdit");
    QLineEdit* dataType = page->findChild<QLineEdit*>("m_pDataTypeLineEdit");
    QLineEdit* accessRights = page->findChild<QLineEdit*>("m_pAccessRightsLineEdit");
    QLineEdit* nodeType = page->findChild<QLineEdit*>("m_pNodeTypeLineEdit");
    QCheckBox* supportBad = page->findChild<QCheckBox*>("m_pDestinationItemIdCanBad");
    QGroupBox* group = page->findChild<QGroupBox*>("m_pSelectedPreProcessingItemGroupBox");

    DestinationWizard()
    {
        CfgRoot* loaded = nullptr;
        Error error;
        AddressSpaceLoader::loadFile(ZAV_SOURCE_DIR "/examples/AddressSpace.json", loaded, error);
        // The loader fills a plain pointer; from here on the scoped pointer owns the nodes.
        root.reset(loaded);
        model.addRootItem(loaded);
        tree->init(&model, nullptr);
        wizard.setPage(23, new QWizardPage);
        wizard.setPage(24, new QWizardPage);
        wizard.setPage(25, page);
        page->initializeItemsTree(tree.data());
    }

    void start(const QList<int>& pages = {25}) { wizard.runPages(pages); }

    // The empty id stands for the root, as in the data tables.
    CfgNode* node(const QString& id) const { return id.isEmpty() ? root.data() : root->findNode(id); }
    CfgItem* item(const QString& id) const { return root->findItem(id); }

    // Clicks the node's row, its ancestors opened first; "" is the root.
    void select(const QString& id)
    {
        const QModelIndex index = model.getIndexOfNode(node(id));
        // A failed check leaves only select, not the test that called it; the failure is recorded
        // and the test goes on.
        QVERIFY2(index.isValid(), qPrintable(id));
        for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
            tree->expand(up);
        QTreeView* view = tree->treeView();
        // The row has to be in view before its rectangle is taken, or the click would land outside
        // the viewport.
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(index).center());
        // Makes sure that the click really chose the row, so that later checks do not run on the
        // previous selection.
        QCOMPARE(tree->getCurrentIndex(), index);
    }
    CfgNode* selected() const { return model.getNodeOfIndex(tree->getCurrentIndex()); }

    // Reads the widgets themselves, and the state of the wizard's Next button, rather than asking
    // the page.
    Details details() const
    {
        return {itemId->text(), dataType->text(), accessRights->text(), nodeType->text(),
                group->isEnabled(), wizard.button(QWizard::NextButton)->isEnabled()};
    }
};

} // namespace

// Lets QVariant carry Details, which addColumn and QFETCH need. It specializes a Qt template and
// so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Details)

class TestActionDestinationWizPg : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void showsDetails_data();
    void showsDetails();
    void detailsFollowTheWizardPage();
    void reReadsDetailsOnAddedNodes();
    void selectionQueries_data();
    void selectionQueries();
    void destinationRules_data();
    void destinationRules();
    void mismatchAskedOncePerItem();
    void onlyInTaskWizard();
    void supportBadFollowsTheBox();
    void clearEmptiesThePage();
    void widthsByLanguage();
    void treeOutlivesThePage();
};

void TestActionDestinationWizPg::cleanup()
{
    // Runs after each test function and data row, even a failed one. The language lives in a
    // singleton, so a German setting would otherwise carry over into the next test.
    ConfigRepository::Instance()->setLanguage("en");
}

void TestActionDestinationWizPg::showsDetails_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<Details>("expected");

    // The item id field shows the row's id, but for the root.
    const auto add = [](const char* name, const QString& id, const QString& dataType, const QString& access,
                        const QString& nodeType, bool group, bool next) {
        QTest::newRow(name) << id << Details{id, dataType, access, nodeType, group, next};
    };
    // Only the root disables Next. A data source leaves it enabled although it cannot be a
    // destination: that is decided when Next is pressed, see destinationRules.
    add("root", "", "None", "None", "Address Space - Root Node", false, false);
    add("data source", "PLC1", "None", "None", "Data Source - Root Node", false, true);
    add("tag", "PLC1.Line1.Temperature", "R8", "Read and write", "Tag", true, true);
    add("array", "PLC1.Line1.Counts", "UI4 Array", "Read only", "Tag", true, true);
    add("write only", "PLC1.Line1.Command", "Bool", "Write only", "Tag", true, true);
    add("any type", "Local.Value", "Any", "Read and write", "Tag", true, true);
    add("plain node", "PLC1.Line1", "None", "None", "Node", true, true);
    // Differs from the plain node above only by its data type and access rights; the node type
    // reads "Node" for both.
    add("node with value", "PLC1.Line1.Motor", "I4", "Read and write", "Node", true, true);
    add("property", "PLC1.Line1.Unit", "String", "Read only", "Property", true, true);
}

void TestActionDestinationWizPg::showsDetails()
{
    QFETCH(QString, id);
    QFETCH(Details, expected);

    DestinationWizard w;
    w.start();
    w.select("Server1.Text"); // something else first, so the row must overwrite it
    w.select(id);
    QCOMPARE(w.details(), expected);
    // The wizard field has to follow the line edit, since other pages can read the choice only
    // through it.
    QCOMPARE(w.wizard.field("preprocessingDestinationItem").toString(), expected.itemId);
}

void TestActionDestinationWizPg::detailsFollowTheWizardPage()
{
    DestinationWizard w;
    w.start({23, 24, 25});
    w.select("PLC1.Line1.Temperature");
    // On page 23 the click selects the row in the tree, but the page does not take it over.
    QCOMPARE(w.itemId->text(), QString());

    QVERIFY(w.wizard.next());
    QCOMPARE(w.wizard.currentId(), 24);
    // Page 24 comes before the destination page, yet a selection made there already fills the
    // details.
    w.select("PLC1.Line1.Pressure");
    QCOMPARE(w.itemId->text(), QString("PLC1.Line1.Pressure"));

    QVERIFY(w.wizard.next());
    w.select("Server1.Price");
    QCOMPARE(w.details(), (Details{"Server1.Price", "Decimal", "Read and write", "Tag", true, true}));
}

void TestActionDestinationWizPg::reReadsDetailsOnAddedNodes()
{
    DestinationWizard w;
    w.start();
    w.select("PLC1.Line1.Temperature");
    // Alters the item behind the page's back, so the text still shows the old type until the page
    // reads the item again.
    w.item("PLC1.Line1.Temperature")->setDataType({EnumNodeSimpleDataType_I4, false});

    // A Changed notice does not make the page read again and "R8" stays; only the Added notice
    // below brings "I4".
    w.page->hierarchyChangedHandler(w.root.data(), NodeChangeType_Changed);
    QCOMPARE(w.dataType->text(), QString("R8"));
    w.page->hierarchyChangedHandler(w.root.data(), NodeChangeType_Added);
    QCOMPARE(w.dataType->text(), QString("I4"));
}

void TestActionDestinationWizPg::selectionQueries_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("itemSelected");
    QTest::addColumn<bool>("validSelection");
    QTest::addColumn<int>("dataType");

    // 255 is the answer for rows without a data type: root, data source and plain node. The data
    // source also shows that a selection can be valid without being an item.
    QTest::newRow("root") << "" << false << false << 255;
    QTest::newRow("data source") << "Local" << false << true << 255;
    QTest::newRow("plain node") << "PLC1.Line1" << true << true << 255;
    QTest::newRow("tag") << "Local.Flag" << true << true << 12;
    QTest::newRow("array") << "Server1.Names" << true << true << 13;
}

void TestActionDestinationWizPg::selectionQueries()
{
    QFETCH(QString, id);
    QFETCH(bool, itemSelected);
    QFETCH(bool, validSelection);
    QFETCH(int, dataType);

    DestinationWizard w;
    w.start();
    // Before the first click the page has to report no item and the same 255, not a value left
    // from initialization.
    QVERIFY(!w.page->isItemSelected());
    QCOMPARE(w.page->getSelectedDataType(), 255);
    w.select(id);
    QCOMPARE(w.page->isItemSelected(), itemSelected);
    QCOMPARE(w.page->hasValidSelection(), validSelection);
    QCOMPARE(w.page->getSelectedDataType(), dataType);
}

void TestActionDestinationWizPg::destinationRules_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QList<int>>("accepted");
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QList<int>>("refused"); // reference types the item refuses
    QTest::addColumn<QString>("message"); // empty: accepted without a question; "-": refused silently

    const auto add = [](const char* name, const QString& id, const QList<int>& accepted,
                        const QString& expression, const QString& message, const QList<int>& refused = {}) {
        // The order differs from the parameters: refused comes last in the lambda so that it can
        // have a default, but stands before message in the columns.
        QTest::newRow(name) << id << accepted << expression << refused << message;
    };
    // Contains 12, the type selectionQueries expects for Local.Flag, so the bool rows pass the
    // type check and it is the expression that decides.
    const QList<int> logical{1, 2, 3, 4, 5, 6, 8, 9, 12};

    add("root", "", anyType, "", "-");
    add("data source", "PLC1", anyType, "", dataSourceMessage);
    add("plain node", "PLC1.Line1", anyType, "", nodeMessage);
    add("property", "PLC1.Line1.Unit", anyType, "", propertyMessage);
    add("read only", "PLC1.Line1.Running", anyType, "", writableMessage);
    // This item is both read only and an array. The expected text fixes the order of the checks:
    // access rights come before arrays.
    add("read-only array", "PLC1.Line1.Counts", anyType, "", writableMessage);
    add("writable array", "PLC1.Line2.Weights", anyType, "", arrayMessage);
    add("tag refusing destinations", "Server1.Result", anyType, "", referenceMessage, {30});
    // Write-only access is enough to pass the access check, so this row gets as far as the refused
    // reference type.
    add("write-only tag refusing destinations", "PLC1.Line2.Setpoint", anyType, "", referenceMessage, {30});
    add("node with value refusing destinations", "PLC1.Line1.Motor", anyType, "", referenceMessage, {30});
    // Same item as two rows above but with types 28 and 29 refused: only a refusal of type 30
    // blocks a destination.
    add("refusing other references only", "Server1.Result", anyType, "", "", {28, 29});

    add("tag, any result", "PLC1.Line1.Temperature", anyType, "", "");
    add("write-only tag", "PLC1.Line2.Setpoint", {11}, "", "");
    add("node with value", "PLC1.Line1.Motor", {6}, "", "");
    // An item shown as "Any" matches an accepted type of 0. With 11 in the next row it counts as a
    // mismatch, so it is no wildcard.
    add("any-type tag counts as Any", "Local.Value", {0}, "", "");
    add("any-type tag, other result", "Local.Value", {11}, "", mismatchMessage);
    add("type differs", "Server1.Text", {11, 12}, "", mismatchMessage);

    add("bool, no comparison", "Local.Flag", logical, "@Local.Counter@ > 3", boolMessage);
    add("write-only bool, no comparison", "PLC1.Line1.Command", logical, "1 or 0", boolMessage);
    add("bool, ==", "Local.Flag", logical, "@Local.Counter@ == 3", "");
    add("bool, ~=", "Local.Flag", logical, "@Local.Counter@ ~= 3", "");
    add("bool, toBool", "Local.Flag", logical, "toBool(@Local.Counter@)", "");
    add("bool, stringToBool", "Local.Flag", logical, "stringToBool(@Server1.Text@)", "");
    // The function name is matched by case: "toBool" passes above, "ToBool" does not.
    add("bool, case differs", "Local.Flag", logical, "ToBool(@Local.Counter@)", boolMessage);
    // An empty expression has nothing to compare, so the demand for a comparison does not apply.
    add("bool, empty expression", "Local.Flag", logical, "", "");
    add("bool, any result", "Local.Flag", anyType, "@Local.Counter@ > 3", "");
    // Without 12 in the accepted list the mismatch question comes up instead of the message about
    // comparisons, though this expression has none.
    add("bool not accepted", "Local.Flag", {11}, "@Local.Counter@ > 3", mismatchMessage);
}

void TestActionDestinationWizPg::destinationRules()
{
    QFETCH(QString, id);
    QFETCH(QList<int>, accepted);
    QFETCH(QString, expression);
    QFETCH(QList<int>, refused);
    QFETCH(QString, message);

    DestinationWizard w;
    if (!refused.isEmpty())
        w.item(id)->setRefusedReferenceTypes(refused);
    w.start();
    w.page->setFilteredDataTypes(accepted);
    w.page->setExpressionText(expression);
    // Set to true so that the checks at the end can tell whether a refused Next resets it.
    w.page->setSupportBadQuality(true);
    w.select(id);
    // Taken before Next is pressed, to prove below that a refusal changes nothing on the page.
    const Details before = w.details();
    CfgNode* node = w.selected();

    MessageRecorder messages; // answers No to the mismatch question
    const bool moved = w.wizard.next();
    if (message.isEmpty()) {
        QVERIFY(moved);
        QVERIFY(messages.requests.isEmpty());
        return;
    }
    QVERIFY(!moved);
    // For the root Next is disabled, so the click alone proves little; calling validatePage
    // directly shows that the page itself refuses too.
    if (message == "-") {
        QVERIFY(messages.requests.isEmpty());
        QVERIFY(!w.page->validatePage());
    } else {
        QCOMPARE(messages.requests.size(), 1);
        QCOMPARE(messages.requests[0].text, message);
        // Only the mismatch leaves the user a choice and is a warning; the other refusals are
        // errors.
        QCOMPARE(messages.requests[0].kind,
                 message == mismatchMessage ? CfgMessageBox::Kind::Warning : CfgMessageBox::Kind::Error);
    }
    // After a refusal the user stays on the same row with the same details and can correct the
    // choice from there.
    QCOMPARE(w.selected(), node);
    QCOMPARE(w.details(), before);
    QVERIFY(w.page->getSupportBadQuality());
    QVERIFY(w.supportBad->isChecked());
}

void TestActionDestinationWizPg::mismatchAskedOncePerItem()
{
    DestinationWizard w;
    w.start();
    MessageRecorder messages;
    // The tree greys items of other types but still lets them be chosen.
    w.page->setFilteredDataTypes({12});

    w.select("PLC1.Line1.Temperature");
    QVERIFY(!w.wizard.next());
    QCOMPARE(messages.requests.size(), 1);
    QCOMPARE(messages.requests[0].kind, CfgMessageBox::Kind::Warning);
    // No is the default button, so accepting a mismatch takes a deliberate Yes.
    QCOMPARE(messages.requests[0].buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(messages.requests[0].defaultButton, QMessageBox::No);

    messages.answer = QMessageBox::Yes;
    // The earlier No was not remembered: the same item is asked about again, which makes two
    // requests, and now passes.
    QVERIFY(w.wizard.next());
    QCOMPARE(messages.requests.size(), 2);

    // The same item passes again without the question; another one is asked.
    w.wizard.back();
    // Server1.Result is only selected and not confirmed with Next, so passing over it must not
    // drop the accepted item. The count stays at two.
    w.select("Server1.Result");
    w.select("PLC1.Line1.Temperature");
    QVERIFY(w.wizard.next());
    QCOMPARE(messages.requests.size(), 2);
    w.wizard.back();
    w.select("Server1.Result");
    // Now the other item is confirmed, and it needs its own question, the third.
    QVERIFY(w.wizard.next());
    QCOMPARE(messages.requests.size(), 3);

    // A new run forgets what was accepted.
    w.page->clear();
    w.start();
    messages.answer = QMessageBox::No;
    w.select("PLC1.Line1.Temperature");
    // The item accepted earlier is asked about again, the fourth request, and the answer No holds
    // the page.
    QVERIFY(!w.wizard.next());
    QCOMPARE(messages.requests.size(), 4);
}

void TestActionDestinationWizPg::onlyInTaskWizard()
{
    DestinationWizard w;
    QWizard plain;
    auto* page = new ActionDestinationWizPg;
    plain.setPage(25, page);
    // Gives the plain wizard a page to move to, so that staying on 25 can only come from the
    // destination page.
    plain.setPage(26, new QWizardPage);
    // Takes the tree over from the page in w, so the click below selects for this page.
    page->initializeItemsTree(w.tree.data());
    plain.restart();
    plain.show();
    w.select("PLC1.Line1.Temperature");
    // Rules out a missing selection as the reason for the refusal that follows.
    QVERIFY(page->hasValidSelection());

    MessageRecorder messages;
    QTest::mouseClick(plain.button(QWizard::NextButton), Qt::LeftButton);
    QCOMPARE(plain.currentId(), 25);
    // The page refuses silently here: outside a task wizard no message box explains why Next does
    // nothing.
    QVERIFY(messages.requests.isEmpty());
    page->initializeItemsTree(nullptr); // the tree goes back to its owner's fixture
}

void TestActionDestinationWizPg::supportBadFollowsTheBox()
{
    DestinationWizard w;
    w.start();
    w.page->setSupportBadQuality(true);
    QVERIFY(w.supportBad->isChecked());

    // Rows that are not items leave the choice alone.
    for (const QString& id : {QString(), QString("PLC1"), QString("PLC1.Line1.Temperature")}) {
        w.select(id);
        QVERIFY2(w.page->getSupportBadQuality(), qPrintable(id));
        QVERIFY2(w.supportBad->isChecked(), qPrintable(id));
    }

    // Clicks near the left edge, on the box itself. A check box reacts only to its indicator and
    // label, so the centre of a wide widget could miss.
    QTest::mouseClick(w.supportBad, Qt::LeftButton, Qt::NoModifier, QPoint(4, w.supportBad->height() / 2));
    QVERIFY(!w.supportBad->isChecked());
    QVERIFY(!w.page->getSupportBadQuality());
    // Goes over a row that is not an item and then an item, to show that a cleared box survives as
    // well as a checked one.
    w.select("Local");
    w.select("Local.Counter");
    QVERIFY(!w.supportBad->isChecked());

    w.page->setSupportBadQuality(true);
    QVERIFY(w.supportBad->isChecked());
    w.page->setSupportBadQuality(false);
    QVERIFY(!w.supportBad->isChecked());
    QVERIFY(!w.page->getSupportBadQuality());
}

void TestActionDestinationWizPg::clearEmptiesThePage()
{
    DestinationWizard w;
    w.start();
    w.page->setSupportBadQuality(true);
    w.select("PLC1.Line1.Temperature");
    w.page->clear();
    // clear has to reset the shared tree too, not just the page's own widgets; a selection left
    // there would reach the next run.
    QVERIFY(!w.tree->isAnythingSelected());
    QVERIFY(!w.page->getSupportBadQuality());
    QVERIFY(!w.supportBad->isChecked());
    QCOMPARE(w.itemId->text(), QString());
    QCOMPARE(w.wizard.field("preprocessingDestinationItem").toString(), QString());
}

void TestActionDestinationWizPg::widthsByLanguage()
{
    DestinationWizard w;
    // Set before the start, so the widths checked first are those the page takes on when it is
    // shown.
    ConfigRepository::Instance()->setLanguage("de");
    w.start();
    QCOMPARE(w.dataType->minimumWidth(), 125);
    QCOMPARE(w.accessRights->minimumWidth(), 125);
    QCOMPARE(w.nodeType->minimumWidth(), 125);
    QCOMPARE(w.itemId->minimumWidth(), 225);

    ConfigRepository::Instance()->setLanguage("en");
    // The wizard is not started again, so retranslate alone has to apply the new widths. The item
    // id field gets wider in English while the other three shrink.
    w.page->retranslate();
    QCOMPARE(w.dataType->minimumWidth(), 75);
    QCOMPARE(w.accessRights->minimumWidth(), 75);
    QCOMPARE(w.nodeType->minimumWidth(), 75);
    QCOMPARE(w.itemId->minimumWidth(), 250);
    QCOMPARE(w.page->getPageTitle(), QString("Destination Definition"));
}

void TestActionDestinationWizPg::treeOutlivesThePage()
{
    // Turns null by itself when the tree is deleted, so it can be checked after the owner is gone.
    QPointer<ZAV_TreeViewWidget> tree;
    {
        DestinationWizard w;
        w.start();
        tree = w.tree.data();
        QVERIFY(w.page->isAncestorOf(tree));
        auto* wizard = new HarnessWizard;
        auto* page = new ActionDestinationWizPg;
        wizard->setPage(25, page);
        // A second page takes the tree away from the first, as the next two checks confirm.
        page->initializeItemsTree(tree);
        QVERIFY(page->isAncestorOf(tree));
        QVERIFY(!w.page->isAncestorOf(tree));
        // Deletes the page along with the wizard. A widget deletes its children, so the page has
        // to let go of the tree beforehand.
        delete wizard;
        QVERIFY(tree);
        // The tree ends up without a parent and does not return to the first page; the scoped
        // pointer in w still owns it.
        QVERIFY(!tree->parent());
    }
    // The end of the block destroyed w, and the tree with it: being passed between pages neither
    // leaks it nor deletes it twice.
    QVERIFY(!tree);
}

// Supplies main with a QApplication, which the widgets need. The moc file follows because the test
// class with Q_OBJECT is defined in a source file.
QTEST_MAIN(TestActionDestinationWizPg)
#include "tst_actiondestinationwizpg.moc"
