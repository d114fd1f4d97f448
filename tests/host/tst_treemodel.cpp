/*
 * Checks that TreeModel stays in step with the node tree it shows. The tests add, move and delete
 * nodes and references directly on an AddressSpaceTree and then ask the model, which has to follow
 * without being told. They look at the rows, the marks for references of the model's type, the
 * greying by data type, the texts and drag data, and the search for the next reference. In the
 * tests that change the tree, QAbstractItemModelTester also checks the model's own consistency
 * while it changes.
 */
#include <QAbstractItemModelTester>
#include <QMimeData>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include <configlib/basetreemodelitem.h>
#include <configlib/cfgdatasource.h>
#include <configlib/cfgitem.h>
#include <configlib/cfgnodereference.h>
#include <configlib/treemodel.h>

#include "addressspacetree.h"

namespace {

// The type whose references most of the models here mark; the one below serves as the other type,
// which those models must ignore.
const tagNodeReferenceType Destination = NodeReferenceType_PreprocessingDestination;
const tagNodeReferenceType Placeholder = NodeReferenceType_ExpressionPlaceholder;

// Every node the model's items lead to.
QSet<const CfgNode *> nodesOf(const BaseTreeModel &model, const QModelIndex &parent = {})
{
    // The default parent is the invalid index, so a call without one starts at the top rows and
    // recurses into whatever each row holds. The pointers are collected for comparing only.
    QSet<const CfgNode *> nodes;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        nodes.insert(model.getNodeOfIndex(index));
        nodes += nodesOf(model, index);
    }
    return nodes;
}

// The rows below index show the node's children, in order, all the way down.
void verifyMirrors(const BaseTreeModel &model, const QModelIndex &index, const CfgNode *node)
{
    // Checks the way from index to node and back, then the number of children before going through
    // them, so that each row is compared with the child at the same place. A failed QCOMPARE
    // leaves this level of the recursion only, but the test still counts as failed.
    QCOMPARE(model.getNodeOfIndex(index), node);
    QCOMPARE(model.getIndexOfNode(node), index);
    QCOMPARE(model.rowCount(index), node->getChildCount());
    for (int row = 0; row < node->getChildCount(); ++row)
        verifyMirrors(model, model.index(row, 0, index), node->getChild(row));
}

} // namespace

class TestTreeModel : public QObject
{
    Q_OBJECT

private slots:
    void followsTheTreeAndNeverLeadsToADeletedNode()
    {
        AddressSpaceTree tree;
        TreeModel model("ZAV Namespace", Destination, false);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.addRootItem(&tree.root);
        model.addRootItem(&tree.root); // once is enough
        QCOMPARE(model.rowCount(), 1);
        verifyMirrors(model, model.index(0, 0), &tree.root);

        // A single node, and a whole subtree attached at once.
        tree.line->addChild(AddressSpaceTree::tag("Flow", EnumNodeSimpleDataType_R8));
        // The branch gets its two tags before it is attached. The model sees a single addChild()
        // on plc2 and has to build rows for everything below the new node.
        CfgItem *branch = AddressSpaceTree::plainNode("Branch");
        branch->addChild(AddressSpaceTree::tag("A", EnumNodeSimpleDataType_I2));
        branch->addChild(AddressSpaceTree::tag("B", EnumNodeSimpleDataType_I2));
        tree.plc2->addChild(branch);
        verifyMirrors(model, model.index(0, 0), &tree.root);

        // Deleted directly, taken out and moved, deleted with a subtree.
        const CfgNode *temperature = tree.temperature;
        delete tree.temperature;
        // A taken node is out of the tree but not deleted, so it can go under another parent. Its
        // row has to vanish below Line1 and appear below Branch.
        CfgNode *moved = tree.line->takeChild(tree.counts);
        branch->addChild(moved);
        // Both addresses are saved before the delete, which takes the leaf along as part of the
        // subtree.
        const CfgNode *deep = tree.deep;
        const CfgNode *leaf = tree.leaf;
        delete tree.deep;
        verifyMirrors(model, model.index(0, 0), &tree.root);
        const QSet<const CfgNode *> shown = nodesOf(model);
        for (const CfgNode *gone : {temperature, deep, leaf}) {
            QVERIFY(!shown.contains(gone));
            // These pointers are dangling and serve as bare addresses. The test creates no node
            // after the deletes, so an old address cannot belong to a new node by chance.
            QVERIFY(!model.getIndexOfNode(gone).isValid());
        }
    }

    void aDestroyedTopTakesItsRowAlong()
    {
        TreeModel model("ZAV Namespace", Destination);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Held by pointer so that the whole tree can be destroyed in the middle of the test, while
        // the model lives on.
        auto root = std::make_unique<AddressSpaceTree>();
        auto *loose = new CfgDataSource("Loose");
        loose->addChild(AddressSpaceTree::tag("Tag", EnumNodeSimpleDataType_R8));
        model.addRootItem(&root->root);
        model.addRootItem(loose);
        // plc1 already shows below its root, so the call adds no row: the two rows are the root
        // and the loose data source.
        model.addRootItem(root->plc1); // not the top of its tree
        QCOMPARE(model.rowCount(), 2);
        root.reset();
        QCOMPARE(model.rowCount(), 1);
        // The loose source was in row 1 and must have moved up to row 0 when the row before it
        // went.
        QCOMPARE(model.getNodeOfIndex(model.index(0, 0)), loose);
        delete loose;
        QCOMPARE(model.rowCount(), 0);
    }

    void marksFollowTheReferences()
    {
        AddressSpaceTree tree;
        auto *before = new CfgNodeReference(Destination);
        // The model gets no signal for this reference, so it has to count what is already there
        // when the root is added.
        tree.pressure->addReference(before); // there before the model
        TreeModel model("ZAV Namespace", Destination);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.addRootItem(&tree.root);
        // Looks the index up again on each call, because rows come and go between the checks.
        auto marks = [&](const CfgNode *node) { return marksOf(model.getIndexOfNode(node)); };
        // A node with a counted reference of its own shows "B", and the nodes above it show "I". A
        // node that has both shows "BI", and the other branch stays unmarked.
        QCOMPARE(marks(tree.pressure), QString("B"));
        QCOMPARE(marks(tree.plc2), QString("I"));
        QCOMPARE(marks(&tree.root), QString("I"));
        QCOMPARE(marks(tree.plc1), QString());

        // Other reference types are not this tree's.
        tree.leaf->addReference(new CfgNodeReference(Placeholder));
        QCOMPARE(marks(tree.leaf), QString());

        auto *first = new CfgNodeReference(Destination);
        auto *second = new CfgNodeReference(Destination);
        tree.leaf->addReference(first);
        // The second reference goes on the leaf's parent, so that node has one of its own and one
        // below it. Taking either away later must leave the mark of the other.
        tree.leaf->getParent()->addReference(second);
        QCOMPARE(marks(tree.leaf), QString("B"));
        QCOMPARE(marks(tree.leaf->getParent()), QString("BI"));
        QCOMPARE(marks(tree.deep), QString("I"));
        QCOMPARE(marks(tree.plc1), QString("I"));

        // Removing a reference does not delete it, so the test does that itself. The leaf still
        // has its placeholder reference, yet its mark must go.
        tree.leaf->removeReference(first);
        delete first;
        QCOMPARE(marks(tree.leaf), QString());
        QCOMPARE(marks(tree.leaf->getParent()), QString("B"));
        // The deeper reference is gone, but the one on the leaf's parent still lies below this
        // node.
        QCOMPARE(marks(tree.deep), QString("I"));
        delete second; // a registered reference leaves its node
        QCOMPARE(marks(tree.deep), QString());
        QCOMPARE(marks(tree.plc1), QString());

        // A subtree carries its references when it moves, and takes them when it goes.
        tree.counts->addReference(new CfgNodeReference(Destination));
        CfgNode *counts = tree.line->takeChild(tree.counts);
        QCOMPARE(marks(tree.line), QString());
        // With the pressure reference gone plc2 has no mark, so the "I" it gets afterwards can
        // come from the moved node alone.
        tree.pressure->removeReference(before);
        delete before;
        QCOMPARE(marks(tree.plc2), QString());
        tree.plc2->addChild(counts);
        QCOMPARE(marks(tree.plc2), QString("I"));
        delete counts;
        QCOMPARE(marks(tree.plc2), QString());
        // By now the references of this type are gone again, so a mark left on the root would mean
        // that the counts got out of step on the way.
        QCOMPARE(marks(&tree.root), QString());

        // A registered reference that takes another type leaves this tree's count.
        auto *changing = new CfgNodeReference(Destination);
        tree.temperature->addReference(changing);
        QCOMPARE(marks(tree.temperature), QString("B"));
        // The type changes in place, without the reference being removed or added, and the marks
        // of the node and of its parents must still be updated.
        changing->copyData(CfgNodeReference(Placeholder));
        QCOMPARE(marks(tree.temperature), QString());
        QCOMPARE(marks(tree.line), QString());
    }

    void filterMarksButKeepsItems_data()
    {
        QTest::addColumn<QList<int>>("types");
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("greyed");
        const QList<int> r8{EnumNodeSimpleDataType_R8};
        QTest::newRow("matching type") << r8 << "Temperature" << false;
        QTest::newRow("other type") << r8 << "Counts" << true;
        // Counts is greyed for R8 in the row above and matches UI4 here, so the filter names the
        // element type and needs nothing special for arrays.
        QTest::newRow("array by its code") << QList<int>{EnumNodeSimpleDataType_UI4} << "Counts" << false;
        // A node of type Any is no wildcard: it matches only a filter that lists Any.
        QTest::newRow("any type counts as Any") << r8 << "Free" << true;
        QTest::newRow("Any taken") << QList<int>{EnumNodeSimpleDataType_Any} << "Free" << false;
        QTest::newRow("no type") << r8 << "NoType" << true;
        QTest::newRow("property") << r8 << "Unit" << true;
        QTest::newRow("plain node never") << r8 << "Line1" << false;
        // Counts does not match R8, but this second entry switches the filter off for everything,
        // as an empty list does.
        QTest::newRow("255 takes all") << QList<int>{EnumNodeSimpleDataType_R8, EnumNodeSimpleDataType_None}
                                       << "Counts" << false;
        QTest::newRow("no filter") << QList<int>{} << "NoType" << false;
    }

    void filterMarksButKeepsItems()
    {
        QFETCH(QList<int>, types);
        QFETCH(QString, item);
        QFETCH(bool, greyed);
        AddressSpaceTree tree;
        TreeModel model("Source", Placeholder);
        model.addRootItem(&tree.root);
        // Counted before the filter is set, to show later that greyed items keep their rows.
        const int rows = model.rowCount(model.getIndexOfNode(tree.line));
        model.setFilteredDataTypes(types);

        // For "Line1" there is no node PLC1.Line1.Line1, so the lookup falls back to the line
        // itself. A misspelt item in the data would end up there as well.
        const QModelIndex index = model.getIndexOfNode(tree.root.findNode("PLC1.Line1." + item)
                                                           ? tree.root.findNode("PLC1.Line1." + item)
                                                           : tree.line);
        QVERIFY(index.isValid());
        QCOMPARE(index.data(Qt::ForegroundRole).isValid(), greyed);
        QCOMPARE(index.data(Qt::ToolTipRole).toString().contains("does not match"), greyed);
        // The flags are the same for greyed and other items: a node that does not match can still
        // be selected and dragged.
        QCOMPARE(model.flags(index), Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
        QCOMPARE(model.rowCount(model.getIndexOfNode(tree.line)), rows);
    }

    void aChangedFilterRepaints()
    {
        AddressSpaceTree tree;
        TreeModel model("Source", Placeholder);
        model.addRootItem(&tree.root);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.setFilteredDataTypes(QList<tagEnumNodeSimpleDataType>{EnumNodeSimpleDataType_R8});
        QVERIFY(!changed.isEmpty());
        QVector<QModelIndex> parents;
        // The first argument is the top left index of the changed range. A range covers rows of
        // one parent only, so the items below Line1 need a signal whose parent is Line1.
        for (const QList<QVariant> &signal : changed)
            parents.append(signal.at(0).value<QModelIndex>().parent());
        QVERIFY(parents.contains(model.getIndexOfNode(tree.line)));
        changed.clear();
        // The same type given twice comes down to the filter already set, so nothing is repainted
        // and the list holds it once.
        model.setFilteredDataTypes(QList<int>{EnumNodeSimpleDataType_R8, EnumNodeSimpleDataType_R8});
        QCOMPARE(changed.size(), 0);
        QCOMPARE(model.getFilteredDataTypes(), QList<int>{EnumNodeSimpleDataType_R8});
    }

    void textsHeaderAndDrag()
    {
        AddressSpaceTree tree;
        // The last argument chooses the text of an item: its name with false, its full id with
        // true.
        TreeModel byName("Source", Placeholder, false);
        TreeModel byId("ZAV Namespace", Placeholder, true);
        byName.addRootItem(&tree.root);
        byId.addRootItem(&tree.root);

        QCOMPARE(byName.headerData(0, Qt::Horizontal).toString(), QString("Source"));
        byName.retranslateHeaderString("ZAV Namespace");
        QCOMPARE(byName.headerData(0, Qt::Horizontal).toString(), QString("ZAV Namespace"));
        QCOMPARE(byName.index(0, 0).data().toString(), TreeModel::RootText());
        QCOMPARE(byName.getIndexOfNode(tree.temperature).data().toString(), QString("Temperature"));
        QCOMPARE(byId.getIndexOfNode(tree.temperature).data().toString(), QString("PLC1.Line1.Temperature"));
        QCOMPARE(byId.getIndexOfNode(tree.plc1).data().toString(), QString("PLC1"));
        QCOMPARE(byName.getIndexOfNode(tree.temperature).data(Qt::ToolTipRole).toString(),
                 QString("PLC1.Line1.Temperature (R8)"));
        QVERIFY(!(byName.flags(byName.getIndexOfNode(tree.temperature)) & Qt::ItemIsEditable));
        // The top row can be selected but not dragged, unlike the nodes below it.
        QCOMPARE(byName.flags(byName.index(0, 0)), Qt::ItemIsEnabled | Qt::ItemIsSelectable);

        auto *item = dynamic_cast<BaseTreeModelItem *>(byName.itemFromIndex(byName.getIndexOfNode(tree.counts)));
        QVERIFY(item);
        QCOMPARE(item->getNodeReference(), tree.counts);

        // The caller owns the returned data. The root index between the two tags adds no line, so
        // the text holds just their ids, one per line in the order given.
        std::unique_ptr<QMimeData> drag(byName.mimeData(
            {byName.getIndexOfNode(tree.temperature), byName.index(0, 0), byName.getIndexOfNode(tree.pressure)}));
        QVERIFY(drag);
        QCOMPARE(drag->text(), QString("PLC1.Line1.Temperature\nPLC2.Pressure"));
        QVERIFY(!byName.canDropMimeData(drag.get(), Qt::CopyAction, 0, 0, byName.index(0, 0)));
    }

    void nextReferenceSkipsQuietBranches()
    {
        AddressSpaceTree tree;
        TreeModel model("ZAV Namespace", Destination);
        model.addRootItem(&tree.root);
        // An invalid index starts the search at the top, and an invalid result means that there is
        // no reference at all.
        QVERIFY(!model.findNextReference({}).isValid());

        tree.leaf->addReference(new CfgNodeReference(Destination));
        tree.pressure->addReference(new CfgNodeReference(Destination));
        const QModelIndex leaf = model.getIndexOfNode(tree.leaf);
        const QModelIndex pressure = model.getIndexOfNode(tree.pressure);
        QCOMPARE(model.findNextReference({}), leaf);
        // The start need not have a reference itself. The search goes on in tree order from
        // Temperature and passes nodes without one until it reaches the leaf.
        QCOMPARE(model.findNextReference(model.getIndexOfNode(tree.temperature)), leaf);
        QCOMPARE(model.findNextReference(leaf), pressure);
        QCOMPARE(model.findNextReference(pressure), leaf); // around
        delete tree.leaf;
        // The leaf took its reference along, so the search comes round to its own starting point
        // and returns that instead of an invalid index.
        QCOMPARE(model.findNextReference(pressure), pressure);
    }
};

QTEST_MAIN(TestTreeModel)
#include "tst_treemodel.moc"
