/*
 * Checks the configuration tree of CfgNode and its helpers: data type texts, ownership of children
 * and references, lookup by name, signals that climb to the root, and a few small utilities. The
 * tree tests build their own SmallTree, change it through its public calls and compare both the
 * result and what the rest of the tree then reports. Ownership runs through them: a node or
 * reference that is added belongs to its holder, and one that is taken out belongs to the caller
 * again, who adds it elsewhere or deletes it. The utility tests at the end need no SmallTree.
 */
#include <QtTest>

#include <configlib/cfgactionreference.h>
#include <configlib/cfgdatasource.h>
#include <configlib/cfgitem.h>
#include <configlib/cfgnodecontainer.h>
#include <configlib/cfgroot.h>
#include <configlib/configrepository.h>
#include <configlib/createwatermarklabeltext.h>
#include <configlib/error.h>
#include <configlib/renameinvalidfile.h>

// Test columns keep their values in a QVariant, so addColumn and QFETCH need this type declared.
// The macro has to stand outside any namespace and before the first use of the type as a column.
Q_DECLARE_METATYPE(tagNodeDataType)

namespace {

// PLC1.Line1.Temperature (R8, read and write) below a fresh root.
struct SmallTree {
    // A value member, while the nodes below are plain pointers handed to their parents through
    // addChild. A test that takes a node out must delete it or add it again, and must not use the
    // matching pointer here once the node is deleted.
    CfgRoot root;
    CfgDataSource *source = new CfgDataSource("PLC1");
    CfgNode *line = new CfgItem("Line1", NodeObjectType_Node, {}, NodeAccessRights_NoAccess);
    CfgItem *item = new CfgItem("Temperature", NodeObjectType_Tag,
                                {EnumNodeSimpleDataType_R8, false}, NodeAccessRights_ReadWrite);

    SmallTree()
    {
        root.addChild(source);
        source->addChild(line);
        line->addChild(item);
    }
};

} // namespace

class TestCfgNode : public QObject
{
    Q_OBJECT

private slots:
    void dataTypeNames_data()
    {
        QTest::addColumn<tagNodeDataType>("type");
        QTest::addColumn<QString>("text");
        // The codes 7 and 15 are left out because they have no text; dataTypesWithoutName covers
        // them. Each of the 15 pairs gives two rows, for example 5 gives "UI4" and "UI4[]", so the
        // test runs 30 times.
        const QList<QPair<int, QString>> names = {
            {0, "Any"},   {1, "UI1"},   {2, "I1"},      {3, "UI2"},     {4, "I2"},
            {5, "UI4"},   {6, "I4"},    {8, "UI8"},     {9, "I8"},      {10, "R4"},
            {11, "R8"},   {12, "Bool"}, {13, "String"}, {14, "Decimal"}, {16, "DateTime"}};
        for (const auto &name : names) {
            QTest::newRow(qPrintable(name.second)) << tagNodeDataType{name.first, false} << name.second;
            QTest::newRow(qPrintable(name.second + "[]"))
                << tagNodeDataType{name.first, true} << name.second + "[]";
        }
    }

    void dataTypeNames()
    {
        QFETCH(tagNodeDataType, type);
        QFETCH(QString, text);
        QCOMPARE(CfgNode::DataTypeToString(type), text);
        // Starts with a code that has no name and with the opposite array flag, so a conversion
        // that returns true but leaves either field unset fails the comparison. For "UI4[]" it
        // starts as {255, false} and must end as {5, true}.
        tagNodeDataType back{255, !type.isArray};
        QVERIFY(CfgNode::DataTypeFromString(text, back));
        QVERIFY(back == type);
    }

    void dataTypesWithoutName_data()
    {
        QTest::addColumn<tagNodeDataType>("type");
        QTest::newRow("none") << tagNodeDataType{255, false};
        // The array flag must not put "[]" behind a name that does not exist; the text stays empty
        // here too.
        QTest::newRow("none array") << tagNodeDataType{255, true};
        QTest::newRow("unused 7") << tagNodeDataType{7, false};
        QTest::newRow("unused 15") << tagNodeDataType{15, false};
        QTest::newRow("negative") << tagNodeDataType{-1, false};
    }

    void dataTypesWithoutName()
    {
        QFETCH(tagNodeDataType, type);
        // A null and an empty QString compare as equal, so either one passes.
        QCOMPARE(CfgNode::DataTypeToString(type), QString());
    }

    void badDataTypeNames_data()
    {
        QTest::addColumn<QString>("text");
        // Parsing is exact: case counts, blanks are not trimmed, and a single "[]" may follow a
        // known name directly. "Datetime" fails because the name is "DateTime", and "255" because
        // a code is no name.
        for (const char *text : {"", "[]", "ui4", "UI4 ", " UI4", "UI4[][]", "UI4[", "UI4 []",
                                 "Int", "255", "R8[]x", "Datetime"})
            QTest::newRow(text[0] ? text : "empty") << QString(text);
    }

    // A text that names no type leaves the output as it was.
    void badDataTypeNames()
    {
        QFETCH(QString, text);
        tagNodeDataType type{11, true};
        QVERIFY(!CfgNode::DataTypeFromString(text, type));
        QCOMPARE(type.dataType, 11);
        QCOMPARE(type.isArray, true);
    }

    void translatedTexts()
    {
        QCOMPARE(CfgNode::AccessRightsToTranslatedString(NodeAccessRights_NoAccess), QString());
        QCOMPARE(CfgNode::AccessRightsToTranslatedString(0), QString());
        // Not const because removeDuplicates changes the list. It returns how many entries it
        // dropped, so 0 means the three texts differ.
        QStringList rights = {CfgNode::AccessRightsToTranslatedString(1),
                                    CfgNode::AccessRightsToTranslatedString(2),
                                    CfgNode::AccessRightsToTranslatedString(3)};
        QVERIFY(!rights.contains(QString()));
        QCOMPARE(rights.removeDuplicates(), 0);
        QCOMPARE(CfgNode::ObjectTypeToTranslatedString(NodeObjectType_Tag), QString("Tag"));
        QCOMPARE(CfgNode::ObjectTypeToTranslatedString(NodeObjectType_Property), QString("Property"));
        QCOMPARE(CfgNode::ObjectTypeToTranslatedString(7), QString());
    }

    void referenceOwnership()
    {
        SmallTree tree;
        auto *reference = new CfgNodeReference(NodeReferenceType_ExpressionPlaceholder);
        // Turns null when the reference is deleted, so the test can tell giving back from deleting
        // without touching freed memory.
        QPointer<CfgNodeReference> watch(reference);
        QVERIFY(!reference->getOwnerNode());

        QCOMPARE(tree.item->addReference(reference), EnumStatusCode_Good);
        QCOMPARE(reference->getOwnerNode(), tree.item);
        // Adding it again to its present owner succeeds but changes nothing, so the list still
        // holds one entry.
        QCOMPARE(tree.item->addReference(reference), EnumStatusCode_Good);
        QCOMPARE(tree.item->getReferences().size(), 1);
        // Another node cannot take it while it is registered.
        QCOMPARE(tree.line->addReference(reference), EnumStatusCode_BadInvalidArgument);
        QCOMPARE(reference->getOwnerNode(), tree.item);

        // Removing gives it back alive.
        QCOMPARE(tree.item->removeReference(reference), EnumStatusCode_Good);
        QVERIFY(watch);
        QVERIFY(!reference->getOwnerNode());
        QVERIFY(tree.item->getReferences().isEmpty());
        // The first removal cleared the owner, so the same call now fails, just as null does.
        QCOMPARE(tree.item->removeReference(reference), EnumStatusCode_BadInvalidArgument);
        QCOMPARE(tree.item->addReference(nullptr), EnumStatusCode_BadInvalidArgument);
        QCOMPARE(tree.item->removeReference(nullptr), EnumStatusCode_BadInvalidArgument);

        // Without an owner the reference may go to another node. Moving one therefore takes two
        // steps in this order: remove it from the old node, then add it to the new one.
        QCOMPARE(tree.line->addReference(reference), EnumStatusCode_Good);
        QCOMPARE(reference->getOwnerNode(), tree.line);
        // takeChild detaches the branch, and the delete destroys the node together with the
        // reference registered at it. tree.line dangles from here on.
        delete tree.source->takeChild(tree.line);
        QVERIFY(!watch); // the node deleted what it owned
    }

    // The reverse of a node deleting its references: one that is deleted from outside leaves its
    // owner's list by itself, so the node keeps no dangling pointer.
    void deletingRegisteredReferenceUnregisters()
    {
        SmallTree tree;
        auto *reference = new CfgActionReference(nullptr, NodeReferenceType_PreprocessingDestination);
        tree.item->addReference(reference);
        delete reference;
        QVERIFY(tree.item->getReferences().isEmpty());
    }

    void referenceQueries()
    {
        SmallTree tree;
        auto *placeholder = new CfgNodeReference(NodeReferenceType_ExpressionPlaceholder);
        auto *destination = new CfgActionReference(nullptr, NodeReferenceType_PreprocessingDestination);
        tree.item->addReference(placeholder);
        tree.item->addReference(destination);

        QCOMPARE(tree.item->getReferences(NodeReferenceType_PreprocessingDestination),
                 QList<CfgNodeReference *>{destination});
        QVERIFY(tree.item->getReferences(NodeReferenceType_ItemTrigger).isEmpty());
        QVERIFY(tree.item->hasReferences(NodeReferenceType_ExpressionPlaceholder));
        // hasReferences looks at the node itself, hasChildReferences at the nodes below it. The
        // item has no children, so this is false although it holds such a reference, while the
        // data source finds it two levels down.
        QVERIFY(!tree.item->hasChildReferences(NodeReferenceType_ExpressionPlaceholder));
        QVERIFY(tree.source->hasChildReferences(NodeReferenceType_ExpressionPlaceholder));
        QVERIFY(!tree.source->hasChildReferences(NodeReferenceType_ItemTrigger));
    }

    void treeStructure()
    {
        SmallTree tree;
        QCOMPARE(tree.item->getParent(), tree.line);
        QCOMPARE(tree.item->getRoot(), &tree.root);
        QCOMPARE(tree.item->getItemId(true), QString("PLC1.Line1.Temperature"));
        // The flag decides whether the id begins with the name of the data source. findNode needs
        // the long form.
        QCOMPARE(tree.item->getItemId(false), QString("Line1.Temperature"));
        QCOMPARE(tree.root.findNode("PLC1.Line1.Temperature"), tree.item);

        // No second parent, no cycles, no null.
        CfgItem stray("Stray", NodeObjectType_Tag, {}, NodeAccessRights_ReadOnly);
        // The item already has a parent and would get two owners, so it must be taken out there
        // before another node accepts it.
        QCOMPARE(tree.root.addChild(tree.item), EnumStatusCode_BadInvalidArgument);
        QCOMPARE(tree.item->addChild(tree.item), EnumStatusCode_BadInvalidArgument);
        QCOMPARE(tree.root.addChild(nullptr), EnumStatusCode_BadInvalidArgument);
        // stray lives on the stack and was never added, so the tree has nothing to hand over and
        // answers null.
        QVERIFY(!tree.root.takeChild(&stray));

        // A node outside any data source has no id.
        QCOMPARE(stray.getItemId(true), QString());
        // Preset so that the test can see that a failed call leaves the output alone.
        QString name = "unchanged";
        QCOMPARE(stray.getDisplayHierarchicalName(name, true), EnumStatusCode_Bad);
        QCOMPARE(name, QString("unchanged"));

        // The node comes back without a parent, so the caller now has to delete it.
        CfgNode *taken = tree.line->takeChild(tree.item);
        QCOMPARE(taken, tree.item);
        QVERIFY(!taken->getParent());
        QVERIFY(!tree.root.findNode("PLC1.Line1.Temperature"));
        delete taken;
    }

    // Names between the dots must match in full. An empty part before, between or after dots
    // matches nothing, so an extra dot makes the whole id fail instead of being skipped.
    void findNodeById_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("depth"); // of the node found, 0 for none
        QTest::newRow("data source") << "PLC1" << 1;
        QTest::newRow("node") << "PLC1.Line1" << 2;
        QTest::newRow("item") << "PLC1.Line1.Temperature" << 3;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("dot only") << "." << 0;
        QTest::newRow("leading dot") << ".PLC1" << 0;
        QTest::newRow("trailing dot") << "PLC1.Line1." << 0;
        QTest::newRow("two dots") << "PLC1..Line1" << 0;
        QTest::newRow("prefix of a name") << "PLC1.Line1.Temp" << 0;
        QTest::newRow("without data source") << "Line1.Temperature" << 0;
        QTest::newRow("below an item") << "PLC1.Line1.Temperature.x" << 0;
    }

    void findNodeById()
    {
        QFETCH(QString, id);
        QFETCH(int, depth);
        SmallTree tree;
        // The depth serves as the index: "PLC1.Line1" has depth 2 and must give tree.line, while 0
        // picks the null entry for ids that find nothing.
        const QList<CfgNode *> nodes{nullptr, tree.source, tree.line, tree.item};
        QCOMPARE(tree.root.findNode(id), nodes.at(depth));
    }

    // The name index follows renames, removals and deletions; of siblings sharing a name
    // (only code builds them) the first one is found.
    void childLookupFollowsChanges()
    {
        SmallTree tree;
        auto *pressure = new CfgItem("Pressure", NodeObjectType_Tag, {}, NodeAccessRights_ReadOnly);
        tree.line->addChild(pressure);
        // setName must also update the index of the parent: the old id stops working and the new
        // one finds the same node.
        tree.item->setName("Heat");
        QVERIFY(!tree.root.findNode("PLC1.Line1.Temperature"));
        QCOMPARE(tree.root.findNode("PLC1.Line1.Heat"), tree.item);

        auto *twin = new CfgItem("Heat", NodeObjectType_Tag, {}, NodeAccessRights_ReadOnly);
        tree.line->addChild(twin);
        QCOMPARE(tree.line->getChildByName("Heat"), tree.item);
        delete tree.line->takeChild(tree.item);
        QCOMPARE(tree.line->getChildByName("Heat"), twin);
        // twin takes the name of a sibling that stands before it, so pressure is still the one
        // found. pressure is then deleted without takeChild, which must also clear it from the
        // list and the index, and twin shows up under that name.
        twin->setName("Pressure");
        QCOMPARE(tree.line->getChildByName("Pressure"), pressure);
        delete pressure;
        QCOMPARE(tree.line->getChildByName("Pressure"), twin);
        QVERIFY(!tree.line->getChildByName("Heat"));
        QCOMPARE(tree.line->getChildren().toList(), QList<CfgNode *>{twin});
    }

    // Children leave in constant time, yet the others keep their order, their indexes and
    // their names; a child taken out and added again comes last.
    void childrenKeepTheirOrder()
    {
        SmallTree tree;
        // The expected order is kept beside the tree: kept mirrors the children of line, moved
        // those of the data source. Both begin with the child that SmallTree put there.
        QList<CfgNode *> kept{tree.item};
        QList<CfgNode *> moved{tree.line};
        // Of the 200 children, 67 are deleted (0, 3, ... 198), 33 move to the data source (1, 4,
        // ... 97) and 100 stay. Those that leave go right after they were added, from the end of
        // the list.
        for (int i = 0; i < 200; ++i) {
            auto *child = new CfgItem(QString("T%1").arg(i), NodeObjectType_Tag, {}, NodeAccessRights_ReadOnly);
            tree.line->addChild(child);
            if (i % 3 == 0) {
                delete child;
            } else if (i % 3 == 1 && i < 100) {
                QCOMPARE(tree.line->takeChild(child), child);
                tree.source->addChild(child);
                moved.append(child);
            } else {
                kept.append(child);
            }
        }
        // This is T199. T198 was deleted in the loop, so T197 has to be the last child afterwards.
        CfgNode *last = kept.takeLast();
        delete last;
        QCOMPARE(tree.line->getChildren().last(), kept.last());
        QCOMPARE(tree.line->getChildren().toList(), kept);
        QCOMPARE(tree.line->getChildCount(), kept.size());
        for (int i = 0; i < kept.size(); ++i) {
            QCOMPARE(tree.line->getChild(i), kept.at(i));
            QCOMPARE(tree.line->indexOfChild(kept.at(i)), i);
            QCOMPARE(tree.line->getChildByName(kept.at(i)->getName()), kept.at(i));
        }
        // One past the end gives null instead of failing, and a node that hangs below another
        // parent has the index -1 here.
        QVERIFY(!tree.line->getChild(kept.size()));
        QCOMPARE(tree.line->indexOfChild(moved.last()), -1);
        QCOMPARE(tree.source->getChildren().toList(), moved);
        QCOMPARE(tree.root.findNode("PLC1.T1"), moved.at(1));

        // Now the first child, Temperature, leaves from the front, so the others move down by one
        // index. When it is added again it gets index 99 of 100.
        CfgNode *again = tree.line->takeChild(kept.takeFirst());
        tree.line->addChild(again);
        kept.append(again);
        QCOMPARE(tree.line->getChildren().toList(), kept);
        QCOMPARE(tree.line->indexOfChild(again), kept.size() - 1);
    }

    // Leaving is constant time, yet the references stay in the order they came.
    void referencesKeepTheirOrder()
    {
        SmallTree tree;
        QList<CfgNodeReference *> kept;
        QList<CfgNodeReference *> dropped;
        for (int i = 0; i < 200; ++i) {
            // The type depends on i % 3 and staying on i % 4, so both types occur among the kept
            // and the dropped. In the end 50 references stay, 50 triggers are deleted and 100
            // placeholders move to line.
            auto *reference = new CfgNodeReference(i % 3 ? NodeReferenceType_ExpressionPlaceholder
                                                         : NodeReferenceType_ItemTrigger);
            QCOMPARE(tree.item->addReference(reference), EnumStatusCode_Good);
            (i % 4 ? dropped : kept).append(reference);
        }
        // Deletion and removeReference are mixed as ways to leave. Pointers to deleted references
        // remain in this list, so its entries must not be followed blindly later; the first one,
        // from i = 1, is a placeholder and lives on in line.
        for (CfgNodeReference *reference : qAsConst(dropped)) {
            if (reference->getType() == NodeReferenceType_ItemTrigger) {
                delete reference;
            } else {
                QCOMPARE(tree.item->removeReference(reference), EnumStatusCode_Good);
                QCOMPARE(tree.line->addReference(reference), EnumStatusCode_Good);
            }
        }
        QCOMPARE(tree.item->getReferences(), kept);
        QVERIFY(tree.item->hasReferences(NodeReferenceType_ItemTrigger));
        QCOMPARE(tree.line->getReferences().size(), 100);
        QCOMPARE(tree.line->getReferences().first(), dropped.first());

        const QList<CfgNodeReference *> added = {new CfgNodeReference(NodeReferenceType_ItemTrigger)};
        tree.item->addReference(added.first());
        QCOMPARE(tree.item->getReferences(), kept + added);
    }

    void changesReachTheRoot()
    {
        SmallTree tree;
        // Connected after the tree was built, so the additions made by SmallTree are not counted.
        QSignalSpy hierarchy(&tree.root, &CfgRoot::hierarchyChangedSignal);

        auto *added = new CfgItem("Pressure", NodeObjectType_Tag, {10, false}, NodeAccessRights_ReadOnly);
        tree.line->addChild(added);
        QCOMPARE(hierarchy.size(), 1);
        // Argument 0 is the node concerned and argument 1 the kind of change.
        QCOMPARE(hierarchy.at(0).at(0).value<CfgNode *>(), added);
        QCOMPARE(hierarchy.at(0).at(1).value<NodeChangeType>(), NodeChangeType_Added);

        // The way callers report a changed item: its parent and 0.
        emit tree.item->nodeChanged(tree.item->getParent(), 0);
        QCOMPARE(hierarchy.size(), 2);
        QCOMPARE(hierarchy.at(1).at(0).value<CfgNode *>(), tree.line);
        QCOMPARE(hierarchy.at(1).at(1).value<NodeChangeType>(), NodeChangeType_Changed);

        // Taking the node out reports one removal. Deleting it afterwards, when it has no parent,
        // adds no further signal.
        delete tree.line->takeChild(added);
        QCOMPARE(hierarchy.size(), 3);
        QCOMPARE(hierarchy.at(2).at(1).value<NodeChangeType>(), NodeChangeType_Removed);

        // A node taken out no longer reports to its old root.
        CfgNode *line = tree.source->takeChild(tree.line);
        // Forgets the signals so far, among them the removal of line, so that the check below sees
        // the effect of the emit alone.
        hierarchy.clear();
        emit tree.item->nodeChanged(tree.item, 0);
        QCOMPARE(hierarchy.size(), 0);
        delete line;
    }

    void updateParentReferenceReachesAncestors()
    {
        SmallTree tree;
        QSignalSpy item(tree.item, &CfgNode::referencesUpdated);
        QSignalSpy line(tree.line, &CfgNode::referencesUpdated);
        QSignalSpy root(&tree.root, &CfgNode::referencesUpdated);
        // Signals the nodes above and skips the item itself, whereas updateReferences below does
        // signal the item.
        tree.item->updateParentReference(NodeReferenceType_PreprocessingDestination);
        QCOMPARE(item.size(), 0);
        QCOMPARE(line.size(), 1);
        QCOMPARE(root.size(), 1);
        QCOMPARE(line.at(0).at(1).toInt(), int(NodeReferenceType_PreprocessingDestination));
        tree.item->updateReferences(NodeReferenceType_ExpressionPlaceholder);
        QCOMPARE(item.size(), 1);
        QCOMPARE(item.at(0).at(0).value<CfgNode *>(), tree.item);
    }

    void actionReference()
    {
        SmallTree tree;
        // On the heap because the test deletes it midway; the references point to it without
        // owning it. The condition can stay on the stack, since copy is declared later and so is
        // destroyed before it.
        auto *subscription = new SubscriptionInfo("S1", 1000);
        ConditionInfo condition("C1", "Always");
        auto *reference = new CfgActionReference(subscription, NodeReferenceType_PreprocessingDestination);
        reference->setConditionInfo(&condition);
        tree.item->addReference(reference);

        QCOMPARE(subscription->getDisplayUpdateRate(), QString("1000 ms"));
        QVERIFY(reference->getIsSerializeable());
        QString info;
        QCOMPARE(reference->getDetailedInfo(info), EnumStatusCode_Good);
        QVERIFY(info.contains("1000 ms"));
        QVERIFY(reference->getIsActive(NodeReferenceType_PreprocessingDestination));
        QVERIFY(!reference->getIsActive(NodeReferenceType_ItemTrigger));

        // The clone belongs to the caller and has no owner node, although the original is
        // registered. Subscription and condition are shared: the pointers are copied, not the
        // objects.
        std::unique_ptr<CfgActionReference> copy(reference->clone());
        QVERIFY(!copy->getOwnerNode());
        QCOMPARE(copy->getType(), NodeReferenceType_PreprocessingDestination);
        QCOMPARE(copy->getSubscriptionInfo(), subscription);
        QCOMPARE(copy->getConditionInfo(), &condition);

        // Copying through the base class still copies the action data.
        CfgActionReference target(nullptr, NodeReferenceType_ItemTrigger);
        // target starts without a subscription and as an item trigger, so the checks below fail if
        // the call copies just the base data or nothing.
        const CfgNodeReference &asBase = *reference;
        target.copyData(asBase);
        QCOMPARE(target.getSubscriptionInfo(), subscription);
        QCOMPARE(target.getType(), NodeReferenceType_PreprocessingDestination);

        // A subscription that goes away is forgotten, not left dangling.
        delete subscription;
        QVERIFY(!reference->getSubscriptionInfo());
        QVERIFY(!copy->getSubscriptionInfo());
        // Without a subscription the reference does not count as serializeable, even though its
        // condition is still set. The missing details are no error: the status is good, and the
        // old text in info must be replaced by an empty one.
        QVERIFY(!reference->getIsSerializeable());
        QCOMPARE(reference->getDetailedInfo(info), EnumStatusCode_Good);
        QCOMPARE(info, QString());

        // The tree owns the reference and is destroyed after condition, so the pointer is dropped
        // here while the condition still exists.
        reference->reset();
        QVERIFY(!reference->getConditionInfo());
    }

    void nodeContainer()
    {
        QPointer<CfgRoot> first = new CfgRoot;
        // The container owns its root: setting another one deletes the one before, which the
        // QPointer shows. takeCfgRoot gives the ownership away and leaves null behind, so the test
        // has to delete what it gets.
        CfgNodeContainer container(first);
        QCOMPARE(container.getCfgRoot(), first.data());
        container.setCfgRoot(new CfgRoot);
        QVERIFY(!first);
        std::unique_ptr<CfgRoot> taken(container.takeCfgRoot());
        QVERIFY(taken);
        QVERIFY(!container.getCfgRoot());
    }

    void errorText()
    {
        Error error;
        QVERIFY(error.isEmpty());
        error.setText("state wrong");
        // Context goes in front, so the innermost message is set first and the outermost prefix is
        // added last. A later setText replaces the whole text, prefixes included.
        error.insertBeforeCurrentText("Line: 2 ... ");
        error.insertBeforeCurrentText("Invalid file. ");
        QCOMPARE(error.getText(), QString("Invalid file. Line: 2 ... state wrong"));
        error.setCritical(true);
        QVERIFY(error.isCritical());
        error.setText("new");
        QCOMPARE(error.getText(), QString("new"));
    }

    void watermarkText()
    {
        QCOMPARE(CreateWatermarkLabelText({}, "A"), QString());
        // Two entries equal the current text, but just the first may be bold. The angle brackets
        // in an entry must be escaped, because the label text is itself HTML.
        const QString text = CreateWatermarkLabelText({"Settings", "...", "Trigger <1>", "..."},
                                                      "...");
        QCOMPARE(text.count("<b>"), 1);
        QVERIFY(text.indexOf("<b>...</b>") < text.indexOf("Trigger"));
        QVERIFY(text.contains("Trigger &lt;1&gt;"));
        QVERIFY(!CreateWatermarkLabelText({"A", "B"}, "C").contains("<b>"));
    }

    void renameInvalidFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Tasks_backup_CalculationEngine.txt");
        // With no file at the path the call reports an error; it must not create one or claim
        // success.
        QCOMPARE(RenameInvalidFile(path), EnumStatusCode_BadCannotOpenFile);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("invalid");
        file.close();
        QCOMPARE(RenameInvalidFile(path), EnumStatusCode_Good);
        // The file is still found under this path afterwards, but its owner has lost the
        // permission to write it.
        QVERIFY(QFile::exists(path));
        QVERIFY(!(QFile::permissions(path) & QFileDevice::WriteOwner));
    }

    void language()
    {
        // Instance returns one shared object, so a language set here stays set for whatever runs
        // later in the process. The test expects "en" at its start and restores it at the end.
        ConfigRepository *repository = ConfigRepository::Instance();
        QCOMPARE(repository, ConfigRepository::Instance());
        QCOMPARE(repository->getLanguage(), QString("en"));
        repository->setLanguage("de");
        QCOMPARE(ConfigRepository::Instance()->getLanguage(), QString("de"));
        repository->setLanguage("en");
    }
};

// No window is shown, so a QCoreApplication is enough. The moc output is included after the class
// because Q_OBJECT is used in a source file here.
QTEST_GUILESS_MAIN(TestCfgNode)
#include "tst_cfgnode.moc"
