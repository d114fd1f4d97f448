/*
 * Lets the user build an expression from typed text, operations picked in a palette and
 * placeholders for items of a source tree, and checks it before the wizard moves on. The operation
 * type drives the page: it picks the palette, the source types the tree is filtered by and whether
 * the editor is read-only. Adding an item puts a reference on the item's node and a block pointing
 * to it into the editor, and the page remembers the pair so that a rejection can take it back. The
 * task handler has to be set before the placeholder wizard is initialised, since that step hands
 * it to the editor.
 */
#include "actionexpressioncomposerwizpg.h"

#include "ui_actionexpressioncomposerwizpg.h"

#include <QIcon>
#include <QLayout>
#include <QTextCursor>
#include <QTextDocument>

#include <configlib/basetreemodelitem.h>
#include <configlib/cfgitem.h>
#include <configlib/cfgmessagebox.h>
#include <configlib/treemodel.h>
#include <configlib/treemodelitemdelegate.h>
#include <tasklib/actioneditorhandler.h>
#include <tasklib/actiontextblock.h>
#include <tasklib/placeholderreference.h>
#include <tasklib/taskhandler.h>
#include <tasklib/taskwizard.h>
#include <widgetlib/zav_treeviewwidget.h>

#include "core/datatypes.h"
#include "widgets/datatypeconversionoperation.h"
#include "widgets/expressioneditor.h"
#include "widgets/expressionhighlighter.h"
#include "widgets/logicaloperations.h"
#include "widgets/luaengineoperations.h"
#include "widgets/mathematicaloperations.h"
#include "widgets/operationlabel.h"

namespace {

constexpr int TreeActionMask = 0x47C;
// Held until setOperationType() is called; with it currentOperations() returns nullptr.
constexpr int NoOperationType = -1;

// Takes the text by value, so the replacement works on a copy: "Float[]" becomes "Float Array",
// and a text without brackets comes back unchanged.
QString arrayTypeText(QString text)
{
    return text.replace(QStringLiteral("[]"), QStringLiteral(" Array"));
}

// Shared by adding and rejecting. The node refreshes its references first, so whoever receives
// nodeChanged sees the new state.
void notifyReferencesChanged(CfgNode* node)
{
    node->updateReferences(NodeReferenceType_ExpressionPlaceholder);
    emit node->nodeChanged(node, NodeChangeType_Changed);
}

} // namespace

ActionExpressionComposerWizPg::ActionExpressionComposerWizPg(QWidget* parent)
    : QWizardPage(parent)
    , m_pUi(new Ui_ActionExpressionComposerWizPgUI)
    , m_pSourceTreeModel(nullptr)
    , m_operationType(NoOperationType)
    , m_pHighlighter(nullptr)
    , m_pActionEditorHandler(nullptr)
    , m_destinationDataType(DataTypes::NoDataType)
{
    // Has to come first: it creates the editor, tree, button and labels that the rest of the
    // constructor configures.
    m_pUi->setupUi(this);
    m_pUi->m_pAddSelectedButton->setIcon(QIcon(QStringLiteral(":BUTTON_COMBINE_ICON")));

    ExpressionEditor* editor = m_pUi->m_pExpressionEditor;
    m_pHighlighter = new ExpressionHighlighter(editor->document());
    editor->setWordWrapMode(QTextOption::WordWrap);
    editor->setStatusLabel(m_pUi->m_pLabelExpressionStatus);
    m_pUi->m_pLabelExpressionStatus->setText(QString());
    m_pUi->m_pLabelExpressionStatus->hide();

    m_pSourceTreeModel = new TreeModel(tr("Source", "ZAV_STRING_ID_01534"),
                                       NodeReferenceType_ExpressionPlaceholder, false, this);
    connect(m_pSourceTreeModel, SIGNAL(configurationChanged()), this, SIGNAL(configurationChanged()));
    m_pSourceTreeModel->setMaskActionTypes(TreeActionMask);

    auto* delegate = new TreeModelItemDelegate(this);
    ZAV_TreeViewWidget* tree = m_pUi->m_pSourceItemTreeView;
    tree->init(m_pSourceTreeModel, delegate);
    // Dragging is off in both directions; items get from this tree into the expression through the
    // add button.
    tree->setDragEnabled(false);
    tree->setAcceptDrops(false);
    tree->showButtons(0);

    // These connections are matched by signature text at run time, so a renamed signal or slot
    // still compiles and only fails when the page is built. References to const are normalised
    // away, which is why the slots taking QModelIndex and QList by value match.
    connect(m_pUi->m_pAddSelectedButton, SIGNAL(clicked(bool)), this, SLOT(handleAddSelectedButtonActionSlot()));
    connect(editor, SIGNAL(placeHoldersDeletedSignal(const QList<ActionTextBlock*>&)), this,
            SLOT(placeHolderDeletedHandler(const QList<ActionTextBlock*>&)));
    connect(tree, SIGNAL(selectedIndexChangedSignal(const QModelIndex&)), this,
            SLOT(selectedIndexChangedHandler(const QModelIndex&)));

    // Placeholder list until setOperationType() finds a palette and stores that operation's own
    // source types.
    m_supportedSourceDataTypes = {DataTypes::NoDataType};
}

ActionExpressionComposerWizPg::~ActionExpressionComposerWizPg()
{
    // The pairs only point at references their nodes own.
    m_addedPlaceholderReferences.clear();
    // Frees only the structure of widget pointers; the widgets themselves are children of the page
    // and go with it.
    delete m_pUi;
}

void ActionExpressionComposerWizPg::retranslate()
{
    m_pUi->retranslateUi(this);
    m_pUi->m_pExpressionEditor->retranslateContextMenu();
    if (m_pPlaceholderItemWizard)
        m_pPlaceholderItemWizard->retranslate();
    if (m_pSourceTreeModel)
        m_pSourceTreeModel->retranslateHeaderString(tr("ZAV Namespace", "ZAV_STRING_ID_06068"));
    ZAV_TreeViewWidget* tree = m_pUi->m_pSourceItemTreeView;
    tree->retranslate();
    if (auto* model = qobject_cast<TreeModel*>(tree->model()))
        model->retranslateRoot();
}

// Can be called again with another wizard. It passes on the task handler stored at this moment,
// and setTaskHandler() does not forward a later one to the editor, so that call has to come first.
void ActionExpressionComposerWizPg::initializePlaceholdersWizard(QWidget*, TaskWizard* wizard)
{
    ExpressionEditor* editor = m_pUi->m_pExpressionEditor;
    editor->setTaskHandler(m_pTaskHandler);
    m_pPlaceholderItemWizard = wizard;
    if (wizard)
        wizard->setIsCalculationEnginePlaceholderItemEditor(true);
    // The handler is tied to the editor and one wizard, so it is rebuilt on each call. Without the
    // delete, the old one would live on as a child of the page.
    delete m_pActionEditorHandler;
    m_pActionEditorHandler = new ActionEditorHandler(editor, wizard, nullptr, nullptr, this);
    // The editor outlives repeated calls, so the connection must be unique; otherwise the slot
    // would run once more per signal after each initialisation.
    connect(editor, SIGNAL(actionChanged(bool)), this, SLOT(actionChangedHandler()), Qt::UniqueConnection);
    // Starts a new round of bookkeeping. References from an earlier round stay on their nodes, and
    // a later rejection no longer touches them.
    m_addedPlaceholderReferences.clear();
}

void ActionExpressionComposerWizPg::setTaskHandler(TaskHandler* handler)
{
    m_pTaskHandler = handler;
}

void ActionExpressionComposerWizPg::addRootItem(CfgNode* root)
{
    if (root && m_pSourceTreeModel)
        m_pSourceTreeModel->addRootItem(root);
}

QString ActionExpressionComposerWizPg::getPageTitle() const
{
    return tr("Preprocessing Expression Composer", "ZAV_STRING_ID_06007");
}

void ActionExpressionComposerWizPg::setWatermarkLabelText(const QString& text)
{
    m_pUi->m_pWatermarkLabel->setText(text);
}

// ---- palette ----------------------------------------------------------------------------

void ActionExpressionComposerWizPg::clearLayout(QLayout* layout)
{
    // takeAt() removes the item from the layout and leaves it to the caller, so taking index 0
    // repeatedly empties the layout and each item has to be deleted here.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // deleteLater() only acts once control is back in the event loop; hiding the widget
            // first keeps the old palette from showing beside the new one until then.
            widget->hide();
            widget->deleteLater();
        } else if (QLayout* nested = item->layout()) {
            // A nested layout is its own layout item: its contents are emptied here and the delete
            // below frees the layout itself.
            clearLayout(nested);
        }
        delete item;
    }
}

// Builds a fresh palette on every call, even for the same type. An unknown type gets no palette,
// and the supported source types keep their previous value.
void ActionExpressionComposerWizPg::setOperationType(int operationType)
{
    m_operationType = operationType;
    clearLayout(m_pUi->m_pVerticalLayoutOperations);
    // Undoes a disabling by updateSourceItemState(), which runs for the datatype conversion only;
    // the other operations would otherwise be left with a dead button.
    m_pUi->m_pAddSelectedButton->setEnabled(true);

    ExpressionEditor* editor = m_pUi->m_pExpressionEditor;
    QWidget* box = m_pUi->m_pOperationsGroupBox;
    CalculationEngineOperations* palette = nullptr;
    switch (operationType) {
    case OperationType_MathematicalFunctions:
        palette = m_pMathematicalOperations = new MathematicalOperations(box);
        break;
    case OperationType_LogicalFunctions:
        palette = m_pLogicalOperations = new LogicalOperations(box);
        break;
    case OperationType_LuaEngine:
        palette = m_pLuaEngineOperations = new LuaEngineOperations(box);
        break;
    case OperationType_DatatypeConversion:
        palette = m_pDatatypeConversionOperation = new DatatypeConversionOperation(box);
        break;
    default:
        break;
    }

    if (palette) {
        m_pUi->m_pVerticalLayoutOperations->addWidget(palette);
        const QList<int> sourceTypes = DataTypes::allowedSourceDataTypes(operationType);
        if (sourceTypes != m_supportedSourceDataTypes)
            m_supportedSourceDataTypes = sourceTypes;
        editor->setOperations(palette);
        // Set on every switch, so leaving the datatype conversion makes the editor writable again.
        editor->setReadOnlyMode(operationType == OperationType_DatatypeConversion);
        if (operationType == OperationType_DatatypeConversion) {
            // A new conversion palette knows nothing of the page yet: it first gets the type of
            // the selected source item, then takes its settings from the expression already in the
            // editor.
            palette->setSourceDataType(getSelectedSourceDataType(), NodeAccessRights_NoAccess);
            m_pDatatypeConversionOperation->setFromExpression(editor->getPlainText());
        }
        connect(palette, SIGNAL(operationLabelClicked(OperationLabel*)), this,
                SLOT(operationLabelClicked(OperationLabel*)));
    }

    // Runs after the operations were exchanged, because text already in the editor now has to be
    // judged by the new set.
    editor->textChangedValidation();
    if (m_pSourceTreeModel)
        m_pSourceTreeModel->setFilteredDataTypes(m_supportedSourceDataTypes);
}

int ActionExpressionComposerWizPg::getOperationType() const
{
    return m_operationType;
}

// Goes by the current operation type, since the palettes of earlier types have been handed to
// deleteLater() by setOperationType(). The result is null as long as no known type is set.
CalculationEngineOperations* ActionExpressionComposerWizPg::currentOperations() const
{
    switch (m_operationType) {
    case OperationType_MathematicalFunctions:
        return m_pMathematicalOperations;
    case OperationType_LogicalFunctions:
        return m_pLogicalOperations;
    case OperationType_LuaEngine:
        return m_pLuaEngineOperations;
    case OperationType_DatatypeConversion:
        return m_pDatatypeConversionOperation;
    default:
        return nullptr;
    }
}

void ActionExpressionComposerWizPg::operationLabelClicked(OperationLabel* pOperationLabel)
{
    if (pOperationLabel)
        m_pUi->m_pExpressionEditor->insertOperationText(pOperationLabel->getOperation());
}

// The page does not ask for a new check of the text here; updateExpressionStatus() does that.
void ActionExpressionComposerWizPg::setDestinationDataType(int dataType)
{
    m_destinationDataType = dataType;
    m_pUi->m_pExpressionEditor->setDestinationDataType(dataType);
}

// ---- blocks -----------------------------------------------------------------------------

void ActionExpressionComposerWizPg::setTextBlocks(const QMap<int, ActionTextBlock*>& blocks, Action* action)
{
    ExpressionEditor* editor = m_pUi->m_pExpressionEditor;
    // Clearing comes before the test, so an empty map leaves an empty editor instead of the
    // previous expression.
    editor->clear();
    if (!blocks.isEmpty()) {
        editor->setTextBlocks(blocks, action);
        editor->textChangedValidation();
    }
}

QMap<int, ActionTextBlock*> ActionExpressionComposerWizPg::getTextBlocks()
{
    return m_pUi->m_pExpressionEditor->getTextBlocks();
}

// The const way to the blocks; the page's own checks read them like this, not through
// getTextBlocks().
QMap<int, ActionTextBlock*> ActionExpressionComposerWizPg::peekTextBlocks() const
{
    return m_pUi->m_pExpressionEditor->peekTextBlocks();
}

bool ActionExpressionComposerWizPg::hasTextBlocks() const
{
    return !peekTextBlocks().isEmpty();
}

QString ActionExpressionComposerWizPg::getExpressionText() const
{
    return m_pUi->m_pExpressionEditor->getPlainText();
}

void ActionExpressionComposerWizPg::updateExpressionStatus()
{
    m_pUi->m_pExpressionEditor->textChangedValidation();
}

void ActionExpressionComposerWizPg::clearEditor()
{
    m_pUi->m_pExpressionEditor->clear();
}

ExpressionEditor* ActionExpressionComposerWizPg::getExpressionEditor() const
{
    return m_pUi->m_pExpressionEditor;
}

// For the datatype conversion the result depends on the destination chosen in the palette; without
// a palette NoDataType stands in for it. The other operations are looked up by their type alone.
QList<int> ActionExpressionComposerWizPg::getSupportedResultDataTypes() const
{
    if (m_operationType == OperationType_DatatypeConversion) {
        const int destination = m_pDatatypeConversionOperation
            ? m_pDatatypeConversionOperation->getExpressionDestinationDataType().dataType
            : DataTypes::NoDataType;
        return DataTypes::resultDataTypes(m_operationType, destination);
    }
    return DataTypes::resultDataTypes(m_operationType);
}

// ---- source items -----------------------------------------------------------------------

bool ActionExpressionComposerWizPg::currentSource(CfgNode*& node, CfgItem*& item) const
{
    // Both outputs are reset first, so a failed call leaves no stale pointers. A true result only
    // means that a tree row is current: the item is null when the row stands for something other
    // than a CfgItem, and callers have to test for that.
    node = nullptr;
    item = nullptr;
    ZAV_TreeViewWidget* tree = m_pUi->m_pSourceItemTreeView;
    auto* model = qobject_cast<TreeModel*>(tree->model());
    const QModelIndex index = tree->getCurrentIndex();
    if (!model || !index.isValid())
        return false;
    auto* modelItem = dynamic_cast<BaseTreeModelItem*>(model->itemFromIndex(index));
    if (!modelItem)
        return false;
    node = model->getNodeOfIndex(index);
    item = qobject_cast<CfgItem*>(modelItem->getNodeReference());
    return true;
}

// The name itself is not used; only the status of the lookup counts. An item whose hierarchical
// name cannot be resolved is treated like no selection and gives a default type.
tagNodeDataType ActionExpressionComposerWizPg::getSelectedSourceDataType() const
{
    CfgNode* node = nullptr;
    CfgItem* item = nullptr;
    QString name;
    if (currentSource(node, item) && node && item && item->getDisplayHierarchicalName(name, true) == EnumStatusCode_Good)
        return item->getDataType();
    return tagNodeDataType();
}

// Matters for the datatype conversion only. The last item is remembered, so repeated signals for
// the same item do no work.
void ActionExpressionComposerWizPg::selectedIndexChangedHandler(QModelIndex)
{
    CfgNode* node = nullptr;
    CfgItem* item = nullptr;
    if (m_operationType != OperationType_DatatypeConversion || !currentSource(node, item) || !node)
        return;
    if (item != m_pLastSourceItem) {
        updateSourceItemState(item);
        m_pLastSourceItem = item;
    }
}

// The changed node is only tested for null; what counts is the tree's current row afterwards. If
// the change moved the selection to another item, or to a row without one, palette and button
// follow.
void ActionExpressionComposerWizPg::hierarchyChangedHandler(CfgNode* pCfgNode, NodeChangeType)
{
    CfgNode* node = nullptr;
    CfgItem* item = nullptr;
    if (!pCfgNode || m_operationType != OperationType_DatatypeConversion || !currentSource(node, item))
        return;
    if (item != m_pLastSourceItem) {
        updateSourceItemState(item);
        m_pLastSourceItem = item;
    }
}

// Both callers leave early unless the datatype conversion is active. For the other operations the
// button stays enabled, and handleAddSelectedButtonActionSlot() and validatePage() do the
// checking.
void ActionExpressionComposerWizPg::updateSourceItemState(CfgItem* item)
{
    if (!item) {
        m_pUi->m_pAddSelectedButton->setEnabled(false);
        if (m_pDatatypeConversionOperation)
            m_pDatatypeConversionOperation->setSourceDataType(tagNodeDataType(), NodeAccessRights_NoAccess);
        return;
    }
    QString name;
    if (item->getDisplayHierarchicalName(name, true) != EnumStatusCode_Good)
        return;
    const tagNodeDataType dataType = item->getDataType();
    const int accessRights = item->getAccessRights();
    if (m_pDatatypeConversionOperation)
        m_pDatatypeConversionOperation->setSourceDataType(dataType, accessRights);
    // The conversion takes single readable values: an item of a supported type still leaves the
    // button disabled if it is an array or write-only.
    m_pUi->m_pAddSelectedButton->setEnabled(!m_supportedSourceDataTypes.isEmpty()
                                             && m_supportedSourceDataTypes.contains(dataType.dataType)
                                             && !dataType.isArray
                                             && accessRights != NodeAccessRights_WriteOnly);
}

void ActionExpressionComposerWizPg::removeEditorPlaceholders()
{
    ExpressionEditor* editor = m_pUi->m_pExpressionEditor;
    editor->removePlaceHolders(0, editor->document()->characterCount());
}

void ActionExpressionComposerWizPg::handleAddSelectedButtonActionSlot()
{
    CfgNode* node = nullptr;
    CfgItem* item = nullptr;
    if (!currentSource(node, item) || !node || !item)
        return;
    const int dataType = item->getDataType().dataType;
    // Checked here independently of the button's state, which is not tied to the selected item for
    // most operation types.
    if (!node->acceptsReferenceType(NodeReferenceType_ExpressionPlaceholder) || dataType == DataTypes::NoDataType
        || dataType == EnumNodeSimpleDataType_Any || item->getAccessRights() == NodeAccessRights_WriteOnly) {
        CfgMessageBox::ShowError(
            tr("Data item cannot be used for a preprocessing placeholder item.", "ZAV_STRING_ID_06080"));
        return;
    }
    QString name;
    if (item->getDisplayHierarchicalName(name, true) != EnumStatusCode_Good)
        return;

    ExpressionEditor* editor = m_pUi->m_pExpressionEditor;
    auto* reference = new PlaceholderReference(editor->getSubscriptionInfo(), NodeReferenceType_ExpressionPlaceholder);
    reference->setItemType(0);
    reference->setItemProperty(0);
    // Ownership passes to the node only on success; a refused reference still belongs to this
    // method and has to be deleted here.
    if (node->addReference(reference) != EnumStatusCode_Good) {
        delete reference;
        return;
    }
    notifyReferencesChanged(node);

    // The block only points to the reference; the node keeps owning it.
    auto* block = new ActionTextBlock(this);
    block->setPlaceHolderReference(reference);

    QTextCursor cursor = editor->textCursor();
    if (m_operationType == OperationType_DatatypeConversion && m_pDatatypeConversionOperation) {
        // The conversion is one call: the placeholder it held goes the way a deleted one goes.
        removeEditorPlaceholders();
        editor->clear();
        QString call;
        // The returned index is the position in the call where the placeholder goes. A negative
        // one means there is no such position, and the editor's cursor after the insertion is
        // used.
        const int index = m_pDatatypeConversionOperation->buildExpression(call);
        editor->insertOperationText(call);
        cursor = editor->textCursor();
        if (index >= 0) {
            // characterCount() includes the final paragraph separator, so the last valid position
            // is one less. With 12 characters of text it returns 13, and an index of 20 is cut to
            // 12; setPosition() would refuse a position beyond the end.
            cursor.setPosition(qMin(index, editor->document()->characterCount() - 1));
        }
    }
    editor->handlePlaceHolderInsertedSlot(block, cursor);

    // Kept for rejectExpressionChanges(), which needs the node as well as the reference to undo
    // the addition.
    AddedReference added;
    added.node = node;
    added.reference = reference;
    m_addedPlaceholderReferences.append(added);
}

// ---- checks -----------------------------------------------------------------------------

bool ActionExpressionComposerWizPg::validatePage()
{
    // The checks run from cheap to specific: empty text, placeholders without an item, syntax,
    // then readability and types of the items. The first failure shows one message and keeps the
    // user on the page.
    ExpressionEditor* editor = m_pUi->m_pExpressionEditor;
    const QMap<int, ActionTextBlock*> blocks = editor->peekTextBlocks();
    if (blocks.isEmpty()) {
        // No is the default button, so pressing Enter stays on the page. After Yes the remaining
        // checks still run; the loops over the blocks simply have nothing to do.
        const QMessageBox::StandardButton answer = CfgMessageBox::ShowQuestion(
            tr("The field for the action text is empty.\nDo you really want to continue?", "ZAV_STRING_ID_01470"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes) {
            editor->setFocus();
            editor->selectAll();
            return false;
        }
    }

    // Before the check of the text, which such a placeholder would spoil: its line would name an
    // item the next load cannot find.
    for (ActionTextBlock* block : blocks) {
        if (!block || !block->isPlaceholder())
            continue;
        PlaceholderReference* reference = block->getPlaceHolderReference();
        if (reference && qobject_cast<CfgItem*>(reference->getOwnerNode()))
            continue;
        // The item is gone and cannot be asked for its name, so the message uses the key stored in
        // the block, or the block's text if there is no key.
        QString name = block->getItemKey();
        if (name.isEmpty())
            name = block->text();
        CfgMessageBox::ShowError(tr("The item of the placeholder \"%1\" no longer exists.\n"
                                    "Please update the item placeholder(s).",
                                    "ZAV_STRING_ID_91401")
                                     .arg(name));
        return false;
    }

    QString message;
    // Only the checker's own timeout passes, not a text that raises an error worded like it.
    if (!editor->validateExpression(message) && !editor->isEvaluationTimedOut()) {
        CfgMessageBox::ShowError(tr("Invalid expression syntax: \n", "ZAV_STRING_ID_06112") + message);
        return false;
    }

    // Unsupported types are collected, each one once, so that a single message names them all: two
    // Float arrays and a String give "Float Array, String". An unreadable item ends the check at
    // once instead.
    QStringList unsupported;
    for (ActionTextBlock* block : blocks) {
        if (!block || !block->isPlaceholder())
            continue;
        PlaceholderReference* reference = block->getPlaceHolderReference();
        auto* item = reference ? qobject_cast<CfgItem*>(reference->getOwnerNode()) : nullptr;
        if (!item)
            continue;
        if (!item->isReadable()) {
            CfgMessageBox::ShowError(tr("One of  the selected data sources are not readable.\n"
                                        "Please update the item placeholder(s).",
                                        "ZAV_STRING_ID_06158"));
            return false;
        }
        const tagNodeDataType dataType = item->getDataType();
        const QString typeText = CfgNode::DataTypeToString(dataType);
        // Only the Lua engine takes arrays. There an array falls through to the type test below,
        // like a single value.
        if (dataType.isArray && m_operationType != OperationType_LuaEngine) {
            const QString text = arrayTypeText(typeText);
            if (!unsupported.contains(text))
                unsupported.append(text);
            continue;
        }
        // A tag that accepts any type passes even if its present type is not in the list, provided
        // it has some access rights.
        const bool supported = m_supportedSourceDataTypes.contains(dataType.dataType)
            || (item->acceptsAnyType() && item->getObjectType() == NodeObjectType_Tag
                && item->getAccessRights() != NodeAccessRights_NoAccess);
        if (!supported && !unsupported.contains(typeText))
            unsupported.append(typeText);
    }
    if (!unsupported.isEmpty()) {
        CfgMessageBox::ShowError(tr("Source placeholder(s) contains unsupported data types:\n", "ZAV_STRING_ID_06082")
                                 + unsupported.join(QStringLiteral(", ")));
        return false;
    }
    return true;
}

// ---- placeholder bookkeeping ------------------------------------------------------------

QList<PlaceholderReference*> ActionExpressionComposerWizPg::getAddedPlaceholderReferences() const
{
    QList<PlaceholderReference*> references;
    for (const AddedReference& added : m_addedPlaceholderReferences) {
        if (added.reference)
            references.append(added.reference);
    }
    return references;
}

void ActionExpressionComposerWizPg::rejectExpressionChanges()
{
    // Taken first, so nothing below reaches back into a list that names freed references.
    const QList<AddedReference> added = m_addedPlaceholderReferences;
    m_addedPlaceholderReferences.clear();
    for (const AddedReference& pair : added) {
        // Skips entries whose node or reference is gone and references that no longer belong to
        // the recorded node; deleting those would take them from another owner.
        if (!pair.node || !pair.reference || pair.reference->getOwnerNode() != pair.node)
            continue;
        // A node that refuses the removal still owns the reference, so it must not be deleted.
        if (pair.node->removeReference(pair.reference) != EnumStatusCode_Good)
            continue;
        // The node gave it back: nobody else owns it.
        delete pair.reference.data();
        notifyReferencesChanged(pair.node);
    }
}

// Only forgets the pairs: the references stay on their nodes, and a later rejection finds nothing
// to undo.
void ActionExpressionComposerWizPg::acceptExpressionChanges()
{
    m_addedPlaceholderReferences.clear();
}

void ActionExpressionComposerWizPg::placeHolderDeletedHandler(QList<ActionTextBlock*> pActionTextBlockList)
{
    // By reference: a second placeholder of the same item keeps its own entry.
    for (ActionTextBlock* block : pActionTextBlockList) {
        PlaceholderReference* reference = block ? block->getPlaceHolderReference() : nullptr;
        if (!reference)
            continue;
        // Runs backwards, so removing an entry does not shift the ones still to be visited. Only
        // the entry goes; the reference is neither deleted nor taken off its node here.
        for (int i = m_addedPlaceholderReferences.size() - 1; i >= 0; --i) {
            if (m_addedPlaceholderReferences.at(i).reference == reference)
                m_addedPlaceholderReferences.removeAt(i);
        }
    }
}

// Without a placeholder wizard both lists stay as the caller passed them.
void ActionExpressionComposerWizPg::getDeletedPlaceholdersAndWildcards(QList<PlaceholderReference*>& placeholders,
                                                                        QList<WildcardReference*>& wildcards)
{
    if (m_pPlaceholderItemWizard)
        m_pPlaceholderItemWizard->getDeletedPlaceholdersAndWildcards(placeholders, wildcards);
}

void ActionExpressionComposerWizPg::clearDeletedPlaceholdersAndWildcards()
{
    if (m_pPlaceholderItemWizard)
        m_pPlaceholderItemWizard->clearDeletedPlaceholdersAndWildcards();
}

void ActionExpressionComposerWizPg::actionChangedHandler()
{
}

// ---- first placeholder ------------------------------------------------------------------

CfgNode* ActionExpressionComposerWizPg::getFirstPlaceholderItem() const
{
    // The map is walked in ascending key order, and only the first placeholder counts. If its item
    // is missing or has no resolvable name the result is null, even when a later placeholder has a
    // usable item.
    const QMap<int, ActionTextBlock*> blocks = peekTextBlocks();
    for (ActionTextBlock* block : blocks) {
        if (!block || !block->isPlaceholder())
            continue;
        PlaceholderReference* reference = block->getPlaceHolderReference();
        auto* item = reference ? qobject_cast<CfgItem*>(reference->getOwnerNode()) : nullptr;
        QString name;
        if (item && item->getDisplayHierarchicalName(name, true) == EnumStatusCode_Good)
            return item;
        return nullptr;
    }
    return nullptr;
}

// Does nothing unless a task handler has been set and the first placeholder has an item; the tree
// then keeps its selection.
void ActionExpressionComposerWizPg::selectFirstPlaceholderItem()
{
    CfgNode* node = getFirstPlaceholderItem();
    ZAV_TreeViewWidget* tree = m_pUi->m_pSourceItemTreeView;
    auto* model = qobject_cast<TreeModel*>(tree->model());
    if (node && model && m_pTaskHandler)
        m_pTaskHandler->selectNodeInView(node, model, tree);
}

void ActionExpressionComposerWizPg::collapseSourceTree()
{
    m_pUi->m_pSourceItemTreeView->collapseToFirstLevel();
}
