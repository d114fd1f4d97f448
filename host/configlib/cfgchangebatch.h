#pragma once

class CfgNode;

// While one is open, a node's reports that its references changed (CfgNode::updateReferences,
// updateParentReference, reportChanged) are gathered and made once each when the outermost
// batch ends, however many references the batch releases: a view redraws a node once, not once
// per reference. Registering and removing a reference is still announced at once
// (treeReferenceChanged), since the trees count those. A node that goes meanwhile is left out.
// GUI thread only.
class CfgChangeBatch
{
public:
    CfgChangeBatch();
    ~CfgChangeBatch();
    CfgChangeBatch(const CfgChangeBatch &) = delete;
    CfgChangeBatch &operator=(const CfgChangeBatch &) = delete;

private:
    friend class CfgNode;

    enum Report { ReferencesUpdated, ParentReferencesUpdated, Changed };

    // Notes the report for the end of the open batch; false, noting nothing, when none is open
    // (or it is being made, or the type is out of range): the caller reports at once.
    static bool defer(CfgNode *node, Report report, int referenceType = 0);
    // A node with reports pending goes.
    static void forget(CfgNode *node);
};
