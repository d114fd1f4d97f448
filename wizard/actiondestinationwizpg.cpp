/*
 * Lets the user pick the item that receives a preprocessing result, from a tree that several
 * wizard pages share. The tree is handed in through initializeItemsTree; each change of its
 * selection fills the detail fields and switches the Next button. Pressing Next runs validatePage,
 * which applies the hard rules first and then offers a warning that can be overridden when the
 * data types differ. That last step and the Bool test depend on the accepted types and the
 * expression text set beforehand, and an overridden warning is remembered for its item until clear
 * is called.
 */
#include "actiondestinationwizpg.h"

#include "ui_actiondestinationwizpg.h"

#include <configlib/cfgdatasource.h>
#include <configlib/cfgitem.h>
#include <configlib/cfgmessagebox.h>
#include <configlib/cfgroot.h>
#include <configlib/configrepository.h>
#include <configlib/treemodel.h>
#include <tasklib/taskwizard.h>
#include <widgetlib/zav_treeviewwidget.h>

#include <QAbstractButton>
#include <QVBoxLayout>
#include <QWizard>

namespace {

// A Bool destination needs a result that is a truth value.
const char* const comparisonTexts[] = {"==", "~=", "toBool", "stringToBool"};

// A plain, case-sensitive substring search. "stringToBool" needs its own entry because its capital
// T keeps "toBool" from matching it.
bool holdsComparison(const QString& expression)
{
    for (const char* text : comparisonTexts) {
        if (expression.contains(QLatin1String(text)))
            return true;
    }
    return false;
}

} // namespace

// The accepted types start as None, which validatePage reads as "any type", so no type warning
// appears until setFilteredDataTypes sets another list.
ActionDestinationWizPg::ActionDestinationWizPg(QWidget* parent)
    : QWizardPage(parent)
    , m_ui(new Ui_ActionDestinationWizPgUI)
    , m_acceptedDataTypes{EnumNodeSimpleDataType_None}
{
    m_ui->setupUi(this);
    // The name has no trailing asterisk, so the field is not mandatory and QWizard does not hold
    // back Next while it is empty; setNextEnabled does that by hand.
    registerField(QStringLiteral("preprocessingDestinationItem"), m_ui->m_pDestinationItemIdLineEdit);
    connect(m_ui->m_pDestinationItemIdCanBad, &QCheckBox::stateChanged, this,
            [this](int state) { m_supportBad = state == Qt::Checked; });
}

ActionDestinationWizPg::~ActionDestinationWizPg()
{
    // The tree is the main page's: it must outlive this page's widgets.
    if (m_tree) {
        m_tree->hide();
        m_tree->setParent(nullptr);
    }
    // Frees only the struct of pointers; the widgets are children of the page and go with it.
    delete m_ui;
}

void ActionDestinationWizPg::initializePage()
{
    applyFieldWidths();
}

// Deliberately empty override: the base version would reset the registered field when the user
// goes back, and the chosen item would vanish from the page.
void ActionDestinationWizPg::cleanupPage()
{
}

// Takes over the shared tree, or gives it up when null is passed. May be called again with the
// same tree.
void ActionDestinationWizPg::initializeItemsTree(ZAV_TreeViewWidget* tree)
{
    if (m_tree && m_tree != tree) {
        // Without this, the tree given up would go on filling this page's fields. With no parent
        // left, it is also no longer deleted along with this page.
        disconnect(m_tree, nullptr, this, nullptr);
        m_tree->hide();
        m_tree->setParent(nullptr);
    }
    m_tree = tree;
    if (!tree)
        return;
    // The unique connection keeps a repeated call with the same tree from running the handler
    // twice for one selection.
    connect(tree, &ZAV_TreeViewWidget::selectedIndexChangedSignal, this,
            &ActionDestinationWizPg::selectedIndexChangedHandler, Qt::UniqueConnection);
    QWidget* holder = m_ui->m_pItemPlaceholderTreeWidget;
    if (!holder->layout()) {
        auto* layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    // Reparents the tree into this page, which also takes it out of the layout it was in before.
    holder->layout()->addWidget(tree);
    // Needed because a tree that was hidden explicitly stays hidden when a layout takes it in.
    tree->show();
}

void ActionDestinationWizPg::setTaskHandler(TaskHandler* taskHandler)
{
    m_taskHandler = taskHandler;
}

void ActionDestinationWizPg::retranslate()
{
    m_ui->retranslateUi(this);
    // The widths depend on the language, so they are set again after the texts change.
    applyFieldWidths();
    if (!m_tree)
        return;
    m_tree->retranslate();
    if (TreeModel* model = treeModel())
        model->retranslateRoot();
}

QString ActionDestinationWizPg::getPageTitle() const
{
    return tr("Destination Definition", "ZAV_STRING_ID_06006");
}

void ActionDestinationWizPg::setWatermarkLabelText(const QString& text)
{
    m_ui->m_pWatermarkLabel->setText(text);
}

// Kept for the Bool test in validatePage; an empty text switches that test off.
void ActionDestinationWizPg::setExpressionText(const QString& expressionText)
{
    m_expressionText = expressionText;
}

// The filter reaches the model only if the tree is already here, so call this after
// initializeItemsTree. The list itself is kept either way for validatePage.
void ActionDestinationWizPg::setFilteredDataTypes(const QList<int>& dataTypes)
{
    if (TreeModel* model = treeModel())
        model->setFilteredDataTypes(dataTypes);
    m_acceptedDataTypes = dataTypes;
}

// A data source or the root gives None, like no selection at all. For an array the element type is
// returned, with nothing to show that it is an array.
int ActionDestinationWizPg::getSelectedDataType() const
{
    if (!m_tree || !m_tree->isAnythingSelected())
        return EnumNodeSimpleDataType_None;
    const auto* item = qobject_cast<CfgItem*>(currentNode());
    return item ? item->getDataType().dataType : EnumNodeSimpleDataType_None;
}

// Anything below the root counts, data sources included, and the current node is enough even if it
// is not selected. isItemSelected is stricter on both points.
bool ActionDestinationWizPg::hasValidSelection() const
{
    const CfgNode* node = currentNode();
    return node && node->getParent();
}

bool ActionDestinationWizPg::isItemSelected() const
{
    if (!m_tree || !m_tree->isAnythingSelected())
        return false;
    CfgNode* node = currentNode();
    return node && !qobject_cast<CfgDataSource*>(node) && !qobject_cast<CfgRoot*>(node);
}

bool ActionDestinationWizPg::getSupportBadQuality() const
{
    return m_supportBad;
}

void ActionDestinationWizPg::setSupportBadQuality(bool supportBad)
{
    // Stored directly as well, because stateChanged is not emitted when the box already has the
    // requested state.
    m_supportBad = supportBad;
    m_ui->m_pDestinationItemIdCanBad->setChecked(supportBad);
}

void ActionDestinationWizPg::clear()
{
    m_ui->m_pDestinationItemIdLineEdit->clear();
    m_ui->m_pDataTypeLineEdit->clear();
    m_ui->m_pAccessRightsLineEdit->clear();
    m_ui->m_pNodeTypeLineEdit->clear();
    // Unchecking a checked box also resets m_supportBad, through the connection made in the
    // constructor.
    m_ui->m_pDestinationItemIdCanBad->setChecked(false);
    if (m_tree)
        m_tree->clearSelection();
    // Forgets the confirmed item, so the type warning is shown again even for the same item. The
    // accepted types and the expression text are kept.
    m_acceptedItemId.clear();
}

// Reads the current item again after an addition; other kinds of change are ignored.
void ActionDestinationWizPg::hierarchyChangedHandler(CfgNode* pCfgNode, NodeChangeType nodeChangeType)
{
    Q_UNUSED(pCfgNode)
    if (nodeChangeType == NodeChangeType_Added && m_tree)
        selectedIndexChangedHandler(m_tree->getCurrentIndex());
}

void ActionDestinationWizPg::selectedIndexChangedHandler(const QModelIndex& index)
{
    TreeModel* model = treeModel();
    if (!model)
        return;
    // The tree is shared with the other pages; only these show its choice here.
    const int pageId = wizard() ? wizard()->currentId() : -1;
    // Page 24, page 25 and all pages below 23 go on, as does -1, the value used when the page is
    // in no wizard.
    if (pageId == 23 || pageId > 25)
        return;

    CfgNode* node = model->getNodeOfIndex(index);
    if (!node) {
        showNoItem(false, QString(), tr("None", "ZAV_STRING_ID_06035"), tr("None", "ZAV_STRING_ID_06036"),
                   tr("Address Space - Root Node", "ZAV_STRING_ID_06037"));
        return;
    }
    if (!node->getParent()) {
        showNoItem(false, QString(), tr("None", "ZAV_STRING_ID_06038"), tr("None", "ZAV_STRING_ID_06039"),
                   tr("Address Space - Root Node", "ZAV_STRING_ID_06040"));
        return;
    }
    // Next stays available for a data source, so pressing it brings up validatePage's message on
    // why it is refused. The details are left alone if its name is already shown.
    if (qobject_cast<CfgDataSource*>(node)) {
        if (node->getDisplayText() != m_ui->m_pDestinationItemIdLineEdit->text()) {
            showNoItem(true, node->getDisplayText(), tr("None", "ZAV_STRING_ID_06041"),
                       tr("None", "ZAV_STRING_ID_06042"),
                       tr("Data Source - Root Node", "ZAV_STRING_ID_06043"));
        }
        return;
    }
    const auto* item = qobject_cast<CfgItem*>(node);
    QString name;
    // If no display name can be built, the earlier details and the state of Next stay as they are.
    if (!item || item->getDisplayHierarchicalName(name, true) != EnumStatusCode_Good)
        return;

    QString dataType = CfgNode::DataTypeToString(item->getDataType());
    // A tag without a type of its own that takes any type is shown as Any instead of None;
    // validatePage applies the same rule when it compares types.
    if (dataType.isEmpty() && item->acceptsAnyType() && item->getObjectType() == NodeObjectType_Tag
        && item->getAccessRights() != NodeAccessRights_NoAccess)
        dataType = CfgNode::DataTypeToString(tagNodeDataType{EnumNodeSimpleDataType_Any, false});
    // A type name ending in brackets is spelled out for display: "Byte[]" would read "Byte Array".
    if (dataType.endsWith(QLatin1String("[]"))) {
        dataType.chop(2);
        dataType += QLatin1String(" Array");
    }
    if (dataType.isEmpty())
        dataType = tr("None", "ZAV_STRING_ID_06044");
    QString accessRights = CfgNode::AccessRightsToTranslatedString(item->getAccessRights());
    if (accessRights.isEmpty())
        accessRights = tr("None", "ZAV_STRING_ID_06045");

    setNextEnabled(true);
    m_ui->m_pSelectedPreProcessingItemGroupBox->setEnabled(true);
    for (QLineEdit* edit : {m_ui->m_pDestinationItemIdLineEdit, m_ui->m_pDataTypeLineEdit,
                            m_ui->m_pAccessRightsLineEdit, m_ui->m_pNodeTypeLineEdit})
        edit->setEnabled(true);
    m_ui->m_pDestinationItemIdLineEdit->setText(name);
    m_ui->m_pDataTypeLineEdit->setText(dataType);
    m_ui->m_pAccessRightsLineEdit->setText(accessRights);
    m_ui->m_pDestinationItemIdCanBad->setChecked(m_supportBad);
    m_ui->m_pNodeTypeLineEdit->setText(CfgNode::ObjectTypeToTranslatedString(item->getObjectType()));
}

// The checks run from general to specific, and the first that fails keeps the user on the page.
// The early ones, for a missing wizard, tree, selection or node, fail without a message; the rest
// explain themselves.
bool ActionDestinationWizPg::validatePage()
{
    if (!qobject_cast<TaskWizard*>(wizard()))
        return false;
    if (!m_tree || !m_tree->isAnythingSelected())
        return false;
    TreeModel* model = treeModel();
    CfgNode* node = currentNode();
    if (!model || !node)
        return false;
    // Has to come before the CfgItem cast, whose failure returns without a message.
    if (qobject_cast<CfgDataSource*>(node)) {
        CfgMessageBox::ShowError(tr("Data items of type 'Data Source - Root Node' cannot be uses for a "
                                    "preprocessing destination item.\nPlease select a corresponding "
                                    "data item of type 'Tag' or 'Node with Value'.",
                                    "ZAV_STRING_ID_06029"));
        return false;
    }
    const auto* item = qobject_cast<CfgItem*>(node);
    if (!item)
        return false;

    const tagNodeObjectType objectType = item->getObjectType();
    const tagNodeAccessRights accessRights = item->getAccessRights();
    // Only a node without access rights is refused here; one that has them counts as a node with
    // value and goes on to the checks below.
    if (objectType == NodeObjectType_Node && accessRights == NodeAccessRights_NoAccess) {
        CfgMessageBox::ShowError(tr("Data items of type 'Node' cannot be uses for a preprocessing "
                                    "destination item.\nPlease select a corresponding data item of "
                                    "type 'Tag' or 'Node with Value'.",
                                    "ZAV_STRING_ID_06030"));
        return false;
    }
    if (objectType == NodeObjectType_Property) {
        CfgMessageBox::ShowError(tr("Data items of type 'Property' cannot be uses for a preprocessing "
                                    "destination item.\nPlease select a corresponding data item of "
                                    "type 'Tag' or 'Node with Value'.",
                                    "ZAV_STRING_ID_06031"));
        return false;
    }
    if (!item->isWritable()) {
        CfgMessageBox::ShowError(tr("Selected data item cannot be uses for a preprocessing destination "
                                    "item.\n'Writable' access rights is mandatory, please select a "
                                    "corresponding data item.",
                                    "ZAV_STRING_ID_06032"));
        return false;
    }
    const tagNodeDataType dataType = item->getDataType();
    if (dataType.isArray) {
        CfgMessageBox::ShowError(tr("Selected data item cannot be uses for a preprocessing destination "
                                    "item.\n'Arrays' are not supported, please select a corresponding "
                                    "data item.",
                                    "ZAV_STRING_ID_06033"));
        return false;
    }
    // Every tag and node with value that got here takes the test, whatever its access rights.
    if (!item->acceptsReferenceType(model->getReferenceType())) {
        CfgMessageBox::ShowError(tr("Selected data item cannot be used as preprocessing destination "
                                    "item. Please select a different item.",
                                    "ZAV_STRING_ID_06034"));
        return false;
    }
    // Applies only if Bool is among the accepted types and there is an expression to look at. With
    // a list that lacks Bool, a Bool item falls through to the type warning instead, unless the
    // list holds None.
    if (dataType.dataType == EnumNodeSimpleDataType_Bool
        && m_acceptedDataTypes.contains(EnumNodeSimpleDataType_Bool) && !m_expressionText.isEmpty()
        && !holdsComparison(m_expressionText)) {
        CfgMessageBox::ShowError(tr("Comparative operations (==, ~=) needed for BOOLEAN destination item",
                                    "ZAV_STRING_ID_06136"));
        return false;
    }

    const QString itemId = item->getItemId(true);
    // An item confirmed earlier skips the warning but not the checks above. The empty test matters
    // because m_acceptedItemId is empty until a warning is confirmed, and an item without an id
    // would otherwise match it.
    if (!itemId.isEmpty() && itemId == m_acceptedItemId)
        return true;
    // A tag with type None that accepts any type is compared as Any, so a list holding Any lets it
    // pass without a warning.
    int effectiveType = dataType.dataType;
    if (effectiveType == EnumNodeSimpleDataType_None && item->acceptsAnyType()
        && objectType == NodeObjectType_Tag && accessRights != NodeAccessRights_NoAccess)
        effectiveType = EnumNodeSimpleDataType_Any;
    if (m_acceptedDataTypes.contains(EnumNodeSimpleDataType_None)
        || m_acceptedDataTypes.contains(effectiveType))
        return true;

    // The one objection the user can override. No is the default button, so pressing Enter at once
    // keeps the page open.
    const QMessageBox::StandardButton answer = CfgMessageBox::ShowWarning(
        tr("The data type of selected item is different than the data type of defined expression "
           "result - this could generate issues at serialization time.\nDo you want to continue "
           "using the selected item as preprocessing destination item?",
           "ZAV_STRING_ID_06057"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return false;
    // Stored only after a Yes, and for one item at a time: confirming a second item brings the
    // warning back for the first.
    m_acceptedItemId = itemId;
    return true;
}

TreeModel* ActionDestinationWizPg::treeModel() const
{
    // Null both without a tree and when the tree's model is not a TreeModel, so callers test just
    // the result.
    return m_tree ? qobject_cast<TreeModel*>(m_tree->model()) : nullptr;
}

// Qt keeps the current index apart from the selection, so a node can come back while nothing is
// selected; callers that need a real selection ask isAnythingSelected first.
CfgNode* ActionDestinationWizPg::currentNode() const
{
    TreeModel* model = treeModel();
    return model ? model->getNodeOfIndex(m_tree->getCurrentIndex()) : nullptr;
}

// In German the three detail fields get 50 pixels more each, and the item field gives up 25.
void ActionDestinationWizPg::applyFieldWidths()
{
    const bool german = ConfigRepository::Instance()->getLanguage() == QLatin1String("de");
    const int detailWidth = german ? 125 : 75;
    m_ui->m_pDataTypeLineEdit->setMinimumWidth(detailWidth);
    m_ui->m_pAccessRightsLineEdit->setMinimumWidth(detailWidth);
    m_ui->m_pNodeTypeLineEdit->setMinimumWidth(detailWidth);
    m_ui->m_pDestinationItemIdLineEdit->setMinimumWidth(german ? 225 : 250);
}

// The root, a data source or no node: the details say so, and the support-bad choice stays.
void ActionDestinationWizPg::showNoItem(bool enableNext, const QString& itemId, const QString& dataType,
                                        const QString& accessRights, const QString& nodeType)
{
    // Of the callers, only the data source case passes true; the root and a missing node block
    // Next.
    setNextEnabled(enableNext);
    m_ui->m_pSelectedPreProcessingItemGroupBox->setEnabled(false);
    m_ui->m_pDestinationItemIdLineEdit->setText(itemId);
    m_ui->m_pDataTypeLineEdit->setText(dataType);
    m_ui->m_pAccessRightsLineEdit->setText(accessRights);
    m_ui->m_pNodeTypeLineEdit->setText(nodeType);
}

// Sets the button itself and leaves isComplete alone, so QWizard may enable it again when it
// refreshes its buttons, for example on a page change. Does nothing while the page belongs to no
// wizard.
void ActionDestinationWizPg::setNextEnabled(bool enabled)
{
    if (QWizard* owner = wizard()) {
        if (QAbstractButton* next = owner->button(QWizard::NextButton))
            next->setEnabled(enabled);
    }
}
