#include <QtTest>

#include <configlib/cfgchangebatch.h>
#include <configlib/cfgdatasource.h>
#include <configlib/cfgitem.h>
#include <configlib/cfgnodereference.h>
#include <configlib/cfgroot.h>

#include <memory>

namespace {

// PLC1.Line1.Temperature and PLC1.Line1.Pressure below a fresh root, with spies on what the
// nodes report.
struct Tree {
    CfgRoot root;
    CfgDataSource *source = new CfgDataSource("PLC1");
    CfgNode *line = new CfgItem("Line1", NodeObjectType_Node, {}, NodeAccessRights_NoAccess);
    CfgItem *temperature = new CfgItem("Temperature", NodeObjectType_Tag, {EnumNodeSimpleDataType_R8, false},
                                       NodeAccessRights_ReadWrite);
    CfgItem *pressure = new CfgItem("Pressure", NodeObjectType_Tag, {EnumNodeSimpleDataType_R8, false},
                                    NodeAccessRights_ReadWrite);
    std::unique_ptr<QSignalSpy> hierarchy;
    std::unique_ptr<QSignalSpy> referenceChanges;

    Tree()
    {
        root.addChild(source);
        source->addChild(line);
        line->addChild(temperature);
        line->addChild(pressure);
        hierarchy.reset(new QSignalSpy(&root, &CfgRoot::hierarchyChangedSignal));
        referenceChanges.reset(new QSignalSpy(&root, &CfgNode::treeReferenceChanged));
    }

    // The nodes reported as changed, in order.
    QList<CfgNode *> changed() const
    {
        QList<CfgNode *> nodes;
        for (const QList<QVariant> &signal : *hierarchy) {
            if (signal.at(1).value<NodeChangeType>() == NodeChangeType_Changed)
                nodes << signal.at(0).value<CfgNode *>();
        }
        return nodes;
    }
};

// referencesUpdated of a node as (node, type) pairs.
QList<QPair<CfgNode *, int>> updates(const QSignalSpy &spy)
{
    QList<QPair<CfgNode *, int>> result;
    for (const QList<QVariant> &signal : spy)
        result << qMakePair(signal.at(0).value<CfgNode *>(), signal.at(1).toInt());
    return result;
}

} // namespace

class TestCfgChangeBatch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qRegisterMetaType<CfgNode *>();
    }

    // Each report once, when the batch ends, in the order the nodes first reported; without a
    // batch at once, as before.
    void reportsOnceAtTheEnd()
    {
        Tree tree;
        QSignalSpy temperature(tree.temperature, &CfgNode::referencesUpdated);
        QSignalSpy line(tree.line, &CfgNode::referencesUpdated);
        {
            const CfgChangeBatch batch;
            for (int i = 0; i < 3; ++i) {
                tree.temperature->updateReferences(NodeReferenceType_ExpressionPlaceholder);
                tree.temperature->reportChanged();
                tree.pressure->reportChanged();
                tree.temperature->updateParentReference(NodeReferenceType_PreprocessingDestination);
            }
            tree.temperature->updateReferences(NodeReferenceType_ItemTrigger);
            QCOMPARE(temperature.size(), 0);
            QCOMPARE(line.size(), 0);
            QVERIFY(tree.hierarchy->isEmpty());
        }
        using Update = QPair<CfgNode *, int>;
        QCOMPARE(updates(temperature), (QList<Update>{{tree.temperature, NodeReferenceType_ItemTrigger},
                                                      {tree.temperature, NodeReferenceType_ExpressionPlaceholder}}));
        QCOMPARE(updates(line), (QList<Update>{{tree.line, NodeReferenceType_PreprocessingDestination}}));
        // Both report their parent, the way callers report a changed item.
        QCOMPARE(tree.changed(), (QList<CfgNode *>{tree.line, tree.line}));

        tree.pressure->reportChanged();
        tree.pressure->updateReferences(NodeReferenceType_ItemTrigger);
        QCOMPARE(tree.changed().size(), 3);
        QCOMPARE(temperature.size(), 2);
    }

    void nestedBatchesReportWhenTheOutermostEnds()
    {
        Tree tree;
        {
            const CfgChangeBatch outer;
            {
                const CfgChangeBatch inner;
                tree.temperature->reportChanged();
            }
            QVERIFY(tree.hierarchy->isEmpty());
            tree.temperature->reportChanged();
        }
        QCOMPARE(tree.changed(), QList<CfgNode *>{tree.line});

        // A batch after the last reports on its own.
        {
            const CfgChangeBatch batch;
            tree.line->reportChanged();
        }
        QCOMPARE(tree.changed(), (QList<CfgNode *>{tree.line, tree.source}));
    }

    // References still come and go at once: the trees count them.
    void referencesAreAnnouncedAtOnce()
    {
        Tree tree;
        const CfgChangeBatch batch;
        auto *reference = new CfgNodeReference(NodeReferenceType_ExpressionPlaceholder);
        QCOMPARE(tree.temperature->addReference(reference), EnumStatusCode_Good);
        QCOMPARE(tree.referenceChanges->size(), 1);
        delete reference;
        QCOMPARE(tree.referenceChanges->size(), 2);
        QCOMPARE(tree.referenceChanges->at(1).at(2).toInt(), int(NodeChangeType_Removed));
    }

    // A node that goes before the end reports nothing more; the others still do.
    void aNodeThatGoesIsLeftOut()
    {
        Tree tree;
        QSignalSpy line(tree.line, &CfgNode::referencesUpdated);
        {
            const CfgChangeBatch batch;
            tree.temperature->reportChanged();
            tree.temperature->updateParentReference(NodeReferenceType_PreprocessingDestination);
            tree.pressure->reportChanged();
            delete tree.line->takeChild(tree.temperature);
            tree.hierarchy->clear();
            auto *other = new CfgItem("Other", NodeObjectType_Tag, {EnumNodeSimpleDataType_R8, false},
                                      NodeAccessRights_ReadWrite);
            tree.source->addChild(other);
            tree.hierarchy->clear();
            other->reportChanged();
        }
        QCOMPARE(line.size(), 0);
        QCOMPARE(tree.changed(), (QList<CfgNode *>{tree.line, tree.source}));
    }

    // What a report sets off while the batch ends is reported at once.
    void reportsWhileEndingGoOutAtOnce()
    {
        Tree tree;
        QSignalSpy pressure(tree.pressure, &CfgNode::referencesUpdated);
        connect(tree.temperature, &CfgNode::referencesUpdated, tree.pressure, [&tree] {
            const CfgChangeBatch nested;
            tree.pressure->updateReferences(NodeReferenceType_ItemTrigger);
            tree.line->reportChanged();
        });
        {
            const CfgChangeBatch batch;
            tree.temperature->updateReferences(NodeReferenceType_ItemTrigger);
            tree.line->reportChanged();
        }
        QCOMPARE(pressure.size(), 1);
        // The report set off goes out at once, the line's own one after it.
        QCOMPARE(tree.changed(), (QList<CfgNode *>{tree.source, tree.source}));
    }
};

QTEST_MAIN(TestCfgChangeBatch)
#include "tst_cfgchangebatch.moc"
