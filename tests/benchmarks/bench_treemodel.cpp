// The address-space tree model on a generated address space: a data source with a chain of
// 200 nested nodes, each holding 500 tags (100 000 items), and the same chain 10x as wide.
//   bench_treemodel
// Prints building against a bare QStandardItemModel of the same shape, and what deleting a
// leaf and removing a reference from a leaf cost in the wide tree against the narrow one; last,
// leaf deletion when every chain node is the last of its siblings (Qt's own cost, see
// host/README.md).

#include <configlib/cfgdatasource.h>
#include <configlib/cfgitem.h>
#include <configlib/cfgnodereference.h>
#include <configlib/cfgroot.h>
#include <configlib/treemodel.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStandardItemModel>
#include <QVector>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>

namespace {

const int Depth = 200;
const int NarrowWidth = 500;
const int Deletions = 1000;
const int References = 100000;
const int Rounds = 3;

struct Space
{
    std::unique_ptr<CfgRoot> root{new CfgRoot};
    QVector<QVector<CfgItem *>> tags; // per level of the chain
};

// Each node of the chain holds its tags and the next node, which stands at a random place
// among the tags, or after them all when last is set.
std::unique_ptr<Space> makeSpace(int width, bool last = false)
{
    std::mt19937 random(width);
    auto space = std::make_unique<Space>();
    auto *source = new CfgDataSource(QStringLiteral("Plant"));
    CfgNode *parent = source;
    QVector<CfgItem *> nodes;
    for (int level = 0; level < Depth; ++level)
        nodes.append(new CfgItem(QStringLiteral("N%1").arg(level), NodeObjectType_Node, {},
                                 NodeAccessRights_NoAccess));
    for (int level = 0; level < Depth; ++level) {
        CfgItem *node = nodes.at(level);
        CfgItem *next = level + 1 < Depth ? nodes.at(level + 1) : nullptr;
        const int place = last ? width : std::uniform_int_distribution<int>(0, width)(random);
        QVector<CfgItem *> tags;
        tags.reserve(width);
        for (int i = 0; i <= width; ++i) {
            if (i == place && next)
                node->addChild(next);
            if (i == width)
                break;
            auto *tag = new CfgItem(QStringLiteral("T%1").arg(i), NodeObjectType_Tag,
                                    {EnumNodeSimpleDataType_R8, false}, NodeAccessRights_ReadWrite);
            node->addChild(tag);
            tags.append(tag);
        }
        space->tags.append(tags);
    }
    parent->addChild(nodes.first());
    space->root->addChild(source);
    return space;
}

// The same rows as TreeModel makes, with the node's text and nothing else.
void buildBare(QStandardItemModel &model, CfgNode *root)
{
    auto *top = new QStandardItem(root->getDisplayText());
    QVector<QPair<QStandardItem *, CfgNode *>> pending{{top, root}};
    for (int i = 0; i < pending.size(); ++i) {
        const auto &children = pending.at(i).second->getChildren();
        if (children.isEmpty())
            continue;
        QList<QStandardItem *> rows;
        rows.reserve(children.size());
        for (CfgNode *child : children) {
            auto *item = new QStandardItem(child->getDisplayText());
            rows.append(item);
            pending.append({item, child});
        }
        pending.at(i).first->appendRows(rows);
    }
    model.appendRow(top);
}

double ms(qint64 ns)
{
    return ns / 1e6;
}

struct Costs
{
    double deleteBare = 0;     // µs per leaf deletion without a model
    double deleteTree = 0;     // with a TreeModel following the tree
    double referenceBare = 0;  // µs per reference removal without a model
    double referenceTree = 0;
};

// Leaves spread over the whole chain, at random places among their siblings.
QVector<CfgItem *> pickLeaves(Space &space, int count, std::mt19937 &random)
{
    QVector<CfgItem *> picked;
    for (int i = 0; i < count; ++i) {
        QVector<CfgItem *> &level = space.tags[(i * 7) % Depth];
        const int at = std::uniform_int_distribution<int>(0, level.size() - 1)(random);
        picked.append(level.at(at));
        level.remove(at);
    }
    return picked;
}

qint64 deleteAll(const QVector<CfgItem *> &leaves)
{
    QElapsedTimer timer;
    timer.start();
    for (CfgItem *leaf : leaves)
        delete leaf;
    return timer.nsecsElapsed();
}

// Registers one reference on each of References leaves spread evenly, then times taking them off.
qint64 removeReferences(Space &space)
{
    const int perLevel = References / Depth;
    QVector<QPair<CfgItem *, CfgNodeReference *>> registered;
    registered.reserve(References);
    for (const QVector<CfgItem *> &level : qAsConst(space.tags)) {
        const int step = std::max(1, level.size() / perLevel);
        for (int i = 0; i < perLevel; ++i) {
            auto *reference = new CfgNodeReference(NodeReferenceType_PreprocessingDestination);
            level.at(i * step)->addReference(reference);
            registered.append({level.at(i * step), reference});
        }
    }
    // In no particular order, so that the narrow tree is not favoured by its neighbours in memory.
    std::shuffle(registered.begin(), registered.end(), std::mt19937(References));
    QElapsedTimer timer;
    timer.start();
    for (const auto &entry : qAsConst(registered)) {
        entry.first->removeReference(entry.second);
        delete entry.second;
    }
    return timer.nsecsElapsed();
}

Costs measureChanges(int width)
{
    std::mt19937 random(11);
    Costs costs;
    for (int round = 0; round < Rounds; ++round) {
        auto space = makeSpace(width);
        // References first: they need every level whole.
        const qint64 bareReferences = removeReferences(*space);
        qint64 treeReferences = 0;
        {
            TreeModel model(QStringLiteral("ZAV Namespace"), NodeReferenceType_PreprocessingDestination);
            model.addRootItem(space->root.get());
            treeReferences = removeReferences(*space);
        }
        const qint64 bareDelete = deleteAll(pickLeaves(*space, Deletions, random));
        TreeModel model(QStringLiteral("ZAV Namespace"), NodeReferenceType_PreprocessingDestination);
        model.addRootItem(space->root.get());
        const qint64 treeDelete = deleteAll(pickLeaves(*space, Deletions, random));
        auto best = [](double &kept, double value) { kept = kept > 0 ? std::min(kept, value) : value; };
        best(costs.deleteBare, bareDelete / 1e3 / Deletions);
        best(costs.deleteTree, treeDelete / 1e3 / Deletions);
        best(costs.referenceBare, bareReferences / 1e3 / References);
        best(costs.referenceTree, treeReferences / 1e3 / References);
        space->root.reset(); // while the model still follows it
    }
    return costs;
}

// Leaf deletion when each chain node is the last child of its parent: after a row before it
// goes, Qt 5's QStandardItem looks for the last row from the middle of its siblings.
double measureDeletionsBeforeLastRow(int width)
{
    std::mt19937 random(11);
    double best = 0;
    for (int round = 0; round < Rounds; ++round) {
        auto space = makeSpace(width, true);
        TreeModel model(QStringLiteral("ZAV Namespace"), NodeReferenceType_PreprocessingDestination);
        model.addRootItem(space->root.get());
        const double perDeletion = deleteAll(pickLeaves(*space, Deletions, random)) / 1e3 / Deletions;
        best = best > 0 ? std::min(best, perDeletion) : perDeletion;
        space->root.reset();
    }
    return best;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    // Building.
    qint64 bare = 0;
    qint64 tree = 0;
    int rows = 0;
    {
        auto space = makeSpace(NarrowWidth);
        for (int round = 0; round < Rounds; ++round) {
            QElapsedTimer timer;
            {
                QStandardItemModel model;
                timer.start();
                buildBare(model, space->root.get());
                const qint64 elapsed = timer.nsecsElapsed();
                bare = bare ? std::min(bare, elapsed) : elapsed;
            }
            {
                TreeModel model(QStringLiteral("ZAV Namespace"), NodeReferenceType_PreprocessingDestination);
                timer.start();
                model.addRootItem(space->root.get());
                const qint64 elapsed = timer.nsecsElapsed();
                tree = tree ? std::min(tree, elapsed) : elapsed;
                rows = Depth * (NarrowWidth + 1) + 2;
            }
        }
    }
    std::printf("building %d rows: bare QStandardItemModel %8.1f ms, TreeModel %8.1f ms (%4.2fx bare; target 2x)\n",
                rows, ms(bare), ms(tree), double(tree) / bare);

    // Changes, narrow against 10x as wide.
    const Costs narrow = measureChanges(NarrowWidth);
    const Costs wide = measureChanges(NarrowWidth * 10);
    const struct {
        const char *name;
        int width;
        const Costs &costs;
    } rowsOut[] = {{"narrow", NarrowWidth, narrow}, {"wide", NarrowWidth * 10, wide}};
    for (const auto &entry : rowsOut) {
        std::printf("%-6s (%7d tags): leaf deletion %6.2f us (%6.2f us without a model), "
                    "reference removal %6.3f us (%6.3f us without a model)\n",
                    entry.name, Depth * entry.width, entry.costs.deleteTree, entry.costs.deleteBare,
                    entry.costs.referenceTree, entry.costs.referenceBare);
    }
    std::printf("10x as wide: leaf deletion %4.2fx, reference removal %4.2fx the time (target 1.5x each)\n",
                wide.deleteTree / narrow.deleteTree, wide.referenceTree / narrow.referenceTree);
    const double lastNarrow = measureDeletionsBeforeLastRow(NarrowWidth);
    const double lastWide = measureDeletionsBeforeLastRow(NarrowWidth * 10);
    std::printf("chain nodes as last rows: leaf deletion %6.2f us narrow, %6.2f us wide (%4.2fx; "
                "Qt's search for a last row after a removal)\n",
                lastNarrow, lastWide, lastWide / lastNarrow);
    return 0;
}
