#include "cfgchangebatch.h"

#include <QVector>

#include "cfgnode.h"

namespace {

// The reports one node made in the open batch; types as bits.
struct PendingReports {
    CfgNode *node = nullptr;
    quint32 referencesUpdated = 0;
    quint32 parentReferencesUpdated = 0;
    bool changed = false;
};

struct OpenBatches {
    int depth = 0;
    bool flushing = false;
    // In the order the nodes first reported; CfgNode::m_placeInBatch counts from 1.
    QVector<PendingReports> nodes;
};

OpenBatches &openBatches()
{
    static OpenBatches batches;
    return batches;
}

const int TypeBits = 32;

} // namespace

CfgChangeBatch::CfgChangeBatch()
{
    ++openBatches().depth;
}

CfgChangeBatch::~CfgChangeBatch()
{
    OpenBatches &batches = openBatches();
    if (--batches.depth > 0 || batches.flushing)
        return;
    // What the reports set off goes out at once. A report may make a node go, which forget()
    // notes in its entry: hence the entry is read again before each report.
    batches.flushing = true;
    for (int i = 0; i < batches.nodes.size(); ++i) {
        const PendingReports pending = batches.nodes.at(i);
        const auto node = [&batches, i] { return batches.nodes.at(i).node; };
        for (int type = 0; type < TypeBits; ++type) {
            if (pending.referencesUpdated & (1u << type) && node())
                node()->updateReferences(static_cast<tagNodeReferenceType>(type));
        }
        for (int type = 0; type < TypeBits; ++type) {
            if (pending.parentReferencesUpdated & (1u << type) && node())
                node()->updateParentReference(static_cast<tagNodeReferenceType>(type));
        }
        if (pending.changed && node())
            node()->reportChanged();
        if (node())
            node()->m_placeInBatch = 0;
    }
    batches.nodes.clear();
    batches.flushing = false;
}

bool CfgChangeBatch::defer(CfgNode *node, Report report, int referenceType)
{
    OpenBatches &batches = openBatches();
    if (batches.depth == 0 || batches.flushing || referenceType < 0 || referenceType >= TypeBits)
        return false;
    if (!node->m_placeInBatch) {
        PendingReports pending;
        pending.node = node;
        batches.nodes.append(pending);
        node->m_placeInBatch = batches.nodes.size();
    }
    PendingReports &pending = batches.nodes[node->m_placeInBatch - 1];
    switch (report) {
    case ReferencesUpdated:
        pending.referencesUpdated |= 1u << referenceType;
        break;
    case ParentReferencesUpdated:
        pending.parentReferencesUpdated |= 1u << referenceType;
        break;
    case Changed:
        pending.changed = true;
        break;
    }
    return true;
}

void CfgChangeBatch::forget(CfgNode *node)
{
    openBatches().nodes[node->m_placeInBatch - 1].node = nullptr;
    node->m_placeInBatch = 0;
}
