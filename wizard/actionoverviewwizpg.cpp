/*
 * Keeps the name, state and operation type of one action while a wizard run is open. setActionData
 * fills widgets and members from the action, or from defaults for a new one; the user then edits
 * the widgets, and only a successful validatePage copies them back to the members. The getters
 * return these members, so callers see the last confirmed values and not what is being typed.
 * Nothing here writes to the action itself. For the four palette types the combo box index is also
 * the operation type, so the order of its entries must match the enum.
 */
#include "actionoverviewwizpg.h"

#include "ui_actionoverviewwizpg.h"

#include <configlib/cfgmessagebox.h>

#include "core/calculationengineaction.h"
#include "core/datatypes.h"

namespace {

// The combo box lists the four types with a palette; a stored type without one is shown
// by an extra entry behind them, so that it survives a run unless the user picks another.
constexpr int PaletteTypeCount = 4;

// Relies on the extra types being one unbroken range of enum values; each type in it needs a text
// in extraOperationTypeText, or its entry is blank.
bool isExtraOperationType(int type)
{
    return type >= OperationType_BinaryFunctions && type <= OperationType_ComplexOrCombinedFunctions;
}

// A tab or a line break would break the tab-separated line the id is written into.
bool holdsControlCharacter(const QString& name)
{
    // Checks categories because the Unicode line and paragraph separators break a line too, yet
    // are not control characters.
    for (const QChar c : name) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line
            || category == QChar::Separator_Paragraph)
            return true;
    }
    return false;
}

} // namespace

ActionOverviewWizPg::ActionOverviewWizPg(QWidget* parent)
    : QWizardPage(parent)
    , m_ui(new Ui_ActionOverviewWizPgUI)
{
    m_ui->setupUi(this);
    m_ui->m_pActionNameSummaryNewLineLabel->hide();
    m_ui->m_pActionSettingsSummaryNewLineLabel->hide();
    m_ui->m_pOperationTypeSummaryNewLineLabel->hide();
}

ActionOverviewWizPg::~ActionOverviewWizPg()
{
    delete m_ui;
}

QString ActionOverviewWizPg::getPageTitle() const
{
    return tr("Action Settings", "ZAV_STRING_ID_06138");
}

void ActionOverviewWizPg::retranslate()
{
    m_ui->retranslateUi(this);
    QComboBox* combo = m_ui->m_pOperationTypeComboBox;
    // retranslateUi knows only the entries of the form; the extra one was added at run time and
    // gets its text again from the type in its item data.
    if (combo->count() > PaletteTypeCount) {
        const int type = combo->itemData(PaletteTypeCount).toInt();
        combo->setItemText(PaletteTypeCount, extraOperationTypeText(type));
    }
}

void ActionOverviewWizPg::setWatermarkLabelText(const QString& text)
{
    m_ui->m_pWatermarkLabel->setText(text);
}

void ActionOverviewWizPg::setActionData(CalculationEngineAction* action, const QStringList& actionNames)
{
    const QString ownId = action ? action->getActionId() : QString();
    // The own id is skipped once only. With the ids A, B, A and the own id A, the first A is
    // dropped and the second stays, so a real duplicate is still reported. Without an action there
    // is nothing to skip.
    bool ownIdSkipped = !action;
    m_otherActionIds.clear();
    m_otherActionIds.reserve(actionNames.size());
    for (const QString& name : actionNames) {
        if (!ownIdSkipped && name == ownId) {
            ownIdSkipped = true;
            continue;
        }
        m_otherActionIds.insert(name);
    }

    m_simulationMode = false;
    if (action) {
        m_actionName = ownId;
        m_actionState = action->getIsActive();
        m_operationType = action->getOperationType();
        m_ui->m_pOperationTypeComboBox->setEnabled(false);
    } else {
        // Reads m_otherActionIds, so it has to come after the loop that fills it.
        m_actionName = createDefaultActionName();
        m_actionState = true;
        m_operationType = OperationType_MathematicalFunctions;
        m_ui->m_pOperationTypeComboBox->setEnabled(true);
    }

    m_ui->m_pActionNameLineEdit->setText(m_actionName);
    m_ui->m_pActionStateCheckBox->setChecked(m_actionState);
    m_ui->m_pSimulationModeCheckBox->setEnabled(false);
    m_ui->m_pSimulationModeCheckBox->setChecked(m_simulationMode);
    showOperationType();
}

// Overrides the enabled state set by setActionData; the wizard calls it whenever the settings page
// is entered.
void ActionOverviewWizPg::setOperationTypeEditable(bool editable)
{
    m_ui->m_pOperationTypeComboBox->setEnabled(editable);
    m_ui->m_pOperationTypeComboBox->setToolTip(
        editable ? QString()
                 : tr("Changing the operation type for an action which already defined the "
                      "composed expression or destination item is not allowed.",
                      "ZAV_STRING_ID_06110"));
}

bool ActionOverviewWizPg::validatePage()
{
    // The trimmed name is both checked and stored, so " Action_2 " clashes with "Action_2".
    const QString name = m_ui->m_pActionNameLineEdit->text().trimmed();
    if (m_otherActionIds.contains(name)) {
        CfgMessageBox::ShowError(tr("Invalid action name. Defined action name: \"%1\" already used "
                                    "other action definition - this operation is not allowed.",
                                    "ZAV_STRING_ID_01388")
                                     .arg(name));
        return false;
    }
    if (name.isEmpty()) {
        CfgMessageBox::ShowError(tr("Action name can't be empty", "ZAV_STRING_ID_06205"));
        return false;
    }
    if (holdsControlCharacter(name)) {
        CfgMessageBox::ShowError(tr("Invalid action name. The name must not hold a tab, a line break "
                                    "or another control character - please remove it.",
                                    "ZAV_STRING_ID_91301"));
        return false;
    }

    // The members change only once every check has passed; a refused page leaves the earlier
    // values in place.
    m_actionName = name;
    m_actionState = m_ui->m_pActionStateCheckBox->isChecked();
    m_simulationMode = m_ui->m_pSimulationModeCheckBox->isChecked();
    // A palette index is the type itself, while the entry at index 4 carries its type as item
    // data. Any other index falls back to the mathematical type.
    const int index = m_ui->m_pOperationTypeComboBox->currentIndex();
    if (index >= OperationType_LogicalFunctions && index <= OperationType_LuaEngine)
        m_operationType = index;
    else if (index == PaletteTypeCount)
        m_operationType = m_ui->m_pOperationTypeComboBox->itemData(index).toInt();
    else
        m_operationType = OperationType_MathematicalFunctions;
    return true;
}

QString ActionOverviewWizPg::getActionName() const
{
    return m_actionName;
}

bool ActionOverviewWizPg::getActionState() const
{
    return m_actionState;
}

int ActionOverviewWizPg::getOperationType() const
{
    return m_operationType;
}

QString ActionOverviewWizPg::createDefaultActionName() const
{
    // Ends because the set is finite: with Action_1 and Action_3 taken, the second pass returns
    // Action_2.
    for (int number = 1;; ++number) {
        const QString candidate = QStringLiteral("Action_%1").arg(number);
        if (!m_otherActionIds.contains(candidate))
            return candidate;
    }
}

void ActionOverviewWizPg::showOperationType()
{
    QComboBox* combo = m_ui->m_pOperationTypeComboBox;
    // An extra entry of an earlier run goes first, otherwise the new one would not stand at index
    // PaletteTypeCount, where validatePage and retranslate look for it.
    while (combo->count() > PaletteTypeCount)
        combo->removeItem(combo->count() - 1);
    if (isExtraOperationType(m_operationType))
        combo->addItem(extraOperationTypeText(m_operationType), m_operationType);
    combo->setCurrentIndex(isExtraOperationType(m_operationType) ? PaletteTypeCount : m_operationType);
}

QString ActionOverviewWizPg::extraOperationTypeText(int type)
{
    switch (type) {
    case OperationType_BinaryFunctions:
        return tr("Binary Functions", "ZAV_STRING_ID_06143");
    case OperationType_StringFunctions:
        return tr("String Functions", "ZAV_STRING_ID_06144");
    case OperationType_LimitFunctions:
        return tr("Limit Functions", "ZAV_STRING_ID_06146");
    case OperationType_ComplexOrCombinedFunctions:
        return tr("Complex Or Combined Functions", "ZAV_STRING_ID_06147");
    default:
        return QString();
    }
}
