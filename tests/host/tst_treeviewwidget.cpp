/*
 * Checks a tree view widget from the outside: placed in a form, fed with a model, told to select
 * nodes, and clicked on. Tests that need a working tree build a ShownTree, select through its
 * TaskHandler and count the widget's selectedIndexChangedSignal with a spy. The expected counts
 * are running totals since the spy was attached, so a missing or doubled signal shows at the next
 * comparison. Slots ending in _data feed rows to the slot of the same name. The last test looks at
 * image resources and needs no tree.
 */
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <memory>

#include <configlib/cfgdatasource.h>
#include <configlib/cfgitem.h>
#include <configlib/cfgnodereference.h>
#include <configlib/treemodel.h>
#include <configlib/treemodelitemdelegate.h>
#include <tasklib/taskhandler.h>
#include <widgetlib/zav_treeviewwidget.h>

#include "addressspacetree.h"
#include "ui_treeviewform.h"

namespace {

// A Qt message handler is a plain function without a user pointer, so the texts it gathers go into
// this file-wide list. The test clears it before installing the handler.
QStringList warnings;

// Records warnings and worse, and forwards nothing, so messages sent while it is installed are not
// printed.
void collectWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // The offscreen platform's own complaint is no fault of the form.
    if (type != QtDebugMsg && type != QtInfoMsg && !message.contains("propagateSizeHints"))
        warnings.append(message);
}

// A destination tree as the main page builds one, shown.
struct ShownTree
{
    // Members are destroyed in reverse order: the handler and the view first, then the delegate
    // and the model, the tree last. Declaring the tree or the model below the view would leave the
    // view with pointers to dead objects during teardown.
    AddressSpaceTree tree;
    TreeModel model{"ZAV Namespace", NodeReferenceType_PreprocessingDestination, false};
    TreeModelItemDelegate delegate;
    ZAV_TreeViewWidget view;
    TaskHandler handler{&tree.root};

    ShownTree()
    {
        // The model and the widget get the same mask, because a button appears when both allow it.
        // buttonsOfTheMask covers the cases where one of them does not.
        model.setMaskActionTypes(0x47C);
        model.addRootItem(&tree.root);
        view.showButtons(0x47C);
        view.init(&model, &delegate);
        view.resize(300, 200);
        view.show();
        // Visual rectangles and simulated clicks need rows that are laid out, so the window has to
        // be exposed before a test goes on.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
    }

    QModelIndex indexOf(const CfgNode *node) const { return model.getIndexOfNode(node); }
};

// Gives the index carried by the latest emission. The spy must hold at least one, which is why the
// tests compare its size first.
QModelIndex signalled(const QSignalSpy &spy)
{
    return spy.last().at(0).value<QModelIndex>();
}

} // namespace

class TestTreeViewWidget : public QObject
{
    Q_OBJECT

private slots:
    void promotedInAFormAndMovedElsewhere()
    {
        warnings.clear();
        // Installed before the form is built, so that messages from setup, init and the first
        // showing are all caught.
        const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
        AddressSpaceTree tree;
        TreeModel model("Source", NodeReferenceType_ExpressionPlaceholder);
        model.addRootItem(&tree.root);
        TreeModelItemDelegate delegate;
        QWidget page;
        Ui::TreeViewForm form;
        form.setupUi(&page);
        form.m_pSourceItemTreeView->init(&model, &delegate);
        form.m_pSourceItemTreeView->setDragEnabled(false);
        form.m_pSourceItemTreeView->showButtons(0);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // The former handler returns before the comparison, so messages from the rest of the test
        // go their usual way.
        qInstallMessageHandler(previous);
        QCOMPARE(warnings, QStringList());

        QTreeView *view = form.m_pSourceItemTreeView->treeView();
        // The inner tree view has to be part of the form's own layout and to get real space there.
        // A height above 100 pixels rules out a view that is laid out but squeezed flat.
        QVERIFY(form.verticalLayout->indexOf(view) >= 0);
        QVERIFY(view->isVisible());
        QVERIFY(view->height() > 100);
        QVERIFY(!view->dragEnabled());
        QCOMPARE(form.m_pSourceItemTreeView->model(), &model);

        // addWidget reparents the widget to the owner of otherLayout. Reparenting hides a widget
        // and the layout shows it again from the event loop, hence the waiting QTRY_VERIFY below.
        form.otherLayout->addWidget(form.m_pSourceItemTreeView);
        QCOMPARE(form.m_pSourceItemTreeView->parentWidget(), form.m_pOtherPlace);
        QTRY_VERIFY(view->isVisible());
        QVERIFY(view->height() > 100);
    }

    void selectNodeInViewOpensSelectsAndSignalsOnce()
    {
        ShownTree shown;
        QSignalSpy changed(&shown.view, &ZAV_TreeViewWidget::selectedIndexChangedSignal);
        const QModelIndex leaf = shown.indexOf(shown.tree.leaf);

        shown.handler.selectNodeInView(shown.tree.leaf, &shown.model, &shown.view);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(signalled(changed), leaf);
        QCOMPARE(shown.view.getCurrentIndex(), leaf);
        QVERIFY(shown.view.isAnythingSelected());
        QVERIFY(shown.view.treeView()->selectionModel()->isSelected(leaf));
        // Climbs from the leaf to the top. The parent of a top-level row is an invalid index,
        // which ends the loop.
        for (QModelIndex ancestor = leaf.parent(); ancestor.isValid(); ancestor = ancestor.parent())
            QVERIFY(shown.view.treeView()->isExpanded(ancestor));
        const QRect shownRect = shown.view.treeView()->visualRect(leaf);
        QVERIFY(shownRect.top() >= 0);
        QVERIFY(shownRect.bottom() <= shown.view.treeView()->viewport()->height());

        // The node is already current, so this is no change and the total stays at 1.
        shown.handler.selectNodeInView(shown.tree.leaf, &shown.model, &shown.view);
        QCOMPARE(changed.size(), 1);

        // Nothing for a node the tree does not show, or a model the tree does not show.
        TreeModel other("ZAV Namespace", NodeReferenceType_PreprocessingDestination);
        // The same root stands in this second model, so the node asked for does exist there. The
        // call has to be ignored because the view shows another model, not because the node is
        // unknown.
        other.addRootItem(&shown.tree.root);
        shown.handler.selectNodeInView(shown.tree.pressure, &other, &shown.view);
        CfgItem loose("Loose", NodeObjectType_Tag, {}, NodeAccessRights_ReadWrite);
        shown.handler.selectNodeInView(&loose, &shown.model, &shown.view);
        shown.handler.selectNodeInView(nullptr, &shown.model, &shown.view);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(shown.view.getCurrentIndex(), leaf);
    }

    void clearSelectionLetsTheSameNodeSignalAgain()
    {
        ShownTree shown;
        QSignalSpy changed(&shown.view, &ZAV_TreeViewWidget::selectedIndexChangedSignal);
        shown.handler.selectNodeInView(shown.tree.pressure, &shown.model, &shown.view);
        // The totals run 1 for the selection, 2 for the clearing with an invalid index, and 3 for
        // the same node again. If the old index were still remembered after clearing, the third
        // would be swallowed as no change.
        shown.view.clearSelection();
        QCOMPARE(changed.size(), 2);
        QVERIFY(!signalled(changed).isValid());
        QVERIFY(!shown.view.getCurrentIndex().isValid());
        QVERIFY(!shown.view.isAnythingSelected());

        shown.handler.selectNodeInView(shown.tree.pressure, &shown.model, &shown.view);
        QCOMPARE(changed.size(), 3);
        QCOMPARE(signalled(changed), shown.indexOf(shown.tree.pressure));
    }

    // A second init with the same model keeps one signal per change.
    void initAgainSignalsOnce()
    {
        ShownTree shown;
        // An init that connected everything a second time would make the selection below count 2
        // instead of 1. Deleting the node then tests removal in the same way, from 1 to 2.
        shown.view.init(&shown.model, &shown.delegate);
        QSignalSpy changed(&shown.view, &ZAV_TreeViewWidget::selectedIndexChangedSignal);
        shown.handler.selectNodeInView(shown.tree.pressure, &shown.model, &shown.view);
        QCOMPARE(changed.size(), 1);
        delete shown.tree.pressure;
        QCOMPARE(changed.size(), 2);
    }

    void theCurrentItemGoingWithItsNodeSignals()
    {
        ShownTree shown;
        QSignalSpy changed(&shown.view, &ZAV_TreeViewWidget::selectedIndexChangedSignal);
        // Deep inside a removed subtree the current index vanishes without a word of Qt's.
        shown.handler.selectNodeInView(shown.tree.leaf, &shown.model, &shown.view);
        // The leaf lies below this node, so the current item goes although its own row is not the
        // one removed. The total goes from 1 for the selection to 2, and the index must be
        // invalid.
        delete shown.tree.deep;
        QCOMPARE(changed.size(), 2);
        QVERIFY(!signalled(changed).isValid());
        QVERIFY(!shown.view.getCurrentIndex().isValid());

        // A removed current row hands over to a neighbour, which is signalled while alive.
        shown.handler.selectNodeInView(shown.tree.free, &shown.model, &shown.view);
        QStringList names;
        // Connected after the selection, so names holds just what the deletion brings. The lambda
        // reads the node's name during the signal, so the index must lead to a living node at that
        // moment.
        connect(&shown.view, &ZAV_TreeViewWidget::selectedIndexChangedSignal, &shown.view,
                [&](const QModelIndex &index) { names.append(shown.model.getNodeOfIndex(index)->getName()); });
        delete shown.tree.free;
        QCOMPARE(names.size(), 1);
        // Which neighbour takes over is left open. The last check ties the signalled one to the
        // index the widget then reports as current.
        QVERIFY(names.at(0) == "Counts" || names.at(0) == "NoType");
        QCOMPARE(shown.model.getNodeOfIndex(shown.view.getCurrentIndex())->getName(), names.at(0));
    }

    void buttonsOfTheMask_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("modelMask");
        QTest::addColumn<QStringList>("shown");
        // The lists are compared in order, so this is the order in which findChildren must meet
        // the buttons. The last entry is no tool tip: the test adds that word itself for the line
        // edit.
        const QStringList all{"Expand all", "Collapse to the first level", "Expand the selected item",
                              "Select the next item that holds a reference", "find"};
        QTest::newRow("the pages' mask") << 0x47C << 0x47C << all;
        QTest::newRow("none") << 0 << 0x47C << QStringList();
        // mid(0, 4) keeps the first four entries, all but "find": the model can take away what the
        // widget asks for. In the row below, ~0 sets all bits, so the model forbids nothing and
        // the widget's mask decides.
        QTest::newRow("not allowed by the model") << 0x47C << (0x47C & ~TreeAction_Find) << QStringList(all.mid(0, 4));
        QTest::newRow("one") << int(TreeAction_ExpandAll) << ~0 << QStringList(all.mid(0, 1));
    }

    void buttonsOfTheMask()
    {
        QFETCH(int, mask);
        QFETCH(int, modelMask);
        QFETCH(QStringList, shown);
        AddressSpaceTree tree;
        TreeModel model("ZAV Namespace", NodeReferenceType_ItemTrigger);
        model.setMaskActionTypes(modelMask);
        model.addRootItem(&tree.root);
        ZAV_TreeViewWidget view;
        view.showButtons(mask);
        view.init(&model, nullptr);
        view.show();
        QStringList visible;
        // findChildren returns hidden buttons too, so each is asked for its visibility. That is
        // true only once the window is shown, so show() has to come first.
        for (QToolButton *button : view.findChildren<QToolButton *>()) {
            if (button->isVisible())
                visible.append(button->toolTip());
        }
        if (view.findChild<QLineEdit *>()->isVisible())
            visible.append("find");
        QCOMPARE(visible, shown);
    }

    void buttonsAct()
    {
        ShownTree shown;
        auto button = [&](const QString &toolTip) {
            for (QToolButton *candidate : shown.view.findChildren<QToolButton *>()) {
                if (candidate->toolTip() == toolTip)
                    return candidate;
            }
            // The cast gives this return the same type as the one in the loop. A bare nullptr
            // would make the deduced return types conflict.
            return static_cast<QToolButton *>(nullptr);
        };
        QTreeView *view = shown.view.treeView();
        // Both references have the type ShownTree's model was built with. The first click starts
        // without a current item and reaches the leaf, the second goes on from there to the other
        // node.
        shown.tree.leaf->addReference(new CfgNodeReference(NodeReferenceType_PreprocessingDestination));
        shown.tree.pressure->addReference(new CfgNodeReference(NodeReferenceType_PreprocessingDestination));
        QTest::mouseClick(button("Select the next item that holds a reference"), Qt::LeftButton);
        QCOMPARE(shown.view.getCurrentIndex(), shown.indexOf(shown.tree.leaf));
        QTest::mouseClick(button("Select the next item that holds a reference"), Qt::LeftButton);
        QCOMPARE(shown.view.getCurrentIndex(), shown.indexOf(shown.tree.pressure));

        QLineEdit *find = shown.view.findChild<QLineEdit *>();
        // Only a fragment is typed, so a match inside a name has to be enough. Landing on the item
        // must also open the nodes above it.
        QTest::keyClicks(find, "emper");
        QTest::keyClick(find, Qt::Key_Return);
        QCOMPARE(shown.view.getCurrentIndex(), shown.indexOf(shown.tree.temperature));
        QVERIFY(view->isExpanded(shown.indexOf(shown.tree.line)));

        // The top row stays open while the nodes below it close, including the one the search has
        // just opened.
        QTest::mouseClick(button("Collapse to the first level"), Qt::LeftButton);
        QVERIFY(view->isExpanded(shown.model.index(0, 0)));
        QVERIFY(!view->isExpanded(shown.indexOf(shown.tree.plc1)));
        QVERIFY(!view->isExpanded(shown.indexOf(shown.tree.line)));

        // Only the branch below the current item may open. The line node lies outside it and stays
        // closed until "Expand all" is clicked.
        shown.view.setCurrentIndex(shown.indexOf(shown.tree.deep));
        QTest::mouseClick(button("Expand the selected item"), Qt::LeftButton);
        QVERIFY(view->isExpanded(shown.indexOf(shown.tree.leaf->getParent())));
        QVERIFY(!view->isExpanded(shown.indexOf(shown.tree.line)));
        QTest::mouseClick(button("Expand all"), Qt::LeftButton);
        QVERIFY(view->isExpanded(shown.indexOf(shown.tree.line)));
    }

    void imagesAreResources_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        // Some names have a slash after the colon and some have none. Each is loaded in the
        // spelling given here.
        for (const char *name : {":BUTTON_ADD_ICON", ":BUTTON_DELETE_ICON", ":BUTTON_CONFIG_ICON",
                                 ":BUTTON_PLC_GLOBALSETTINGS_ICON", ":/BUTTON_EDIT_PLACEHOLDER",
                                 ":/BUTTON_TOGGLE_ICON", ":/TRIGGER_SETTINGS_ICON", ":/TRIGGER_TYPE_ICON",
                                 ":BUTTON_COMBINE_ICON", ":/TREE_EXPAND_ALL_ICON", ":/TREE_COLLAPSE_ICON",
                                 ":/TREE_EXPAND_ICON", ":/TREE_NEXT_REFERENCE_ICON"})
            QTest::newRow(name) << QString(name) << QSize(32, 32);
        QTest::newRow("wizard") << QString(":/wizard-image-150x484.png") << QSize(150, 484);
    }

    void imagesAreResources()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        // An image that cannot be loaded is null and has the size 0 x 0, so this one comparison
        // catches a missing resource as well as a wrong size.
        QCOMPARE(QImage(name).size(), size);
    }
};

// The class has Q_OBJECT in a source file, so its moc output must be included after the class
// definition.
QTEST_MAIN(TestTreeViewWidget)
#include "tst_treeviewwidget.moc"
