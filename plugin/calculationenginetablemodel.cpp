/*
 * Keeps shared pointers to actions in row order and turns them into cell texts when a view asks.
 * Rows are counted as soon as actions are in the list, but the cells stay empty until
 * setLoaded(true). Edits do not end up here: setData() only accepts them, and the delegate calls a
 * relay slot that sends the text on as a signal. Null pointers are kept out on entry, so the other
 * methods use the list's entries unchecked.
 */
#include "calculationenginetablemodel.h"

#include "core/calculationengineaction.h"

#include <configlib/subscriptioninfo.h>

#include <algorithm>

namespace {

bool hasPosition(const QModelIndex &index)
{
    // Upper bounds are not checked here; data() compares with the list itself.
    return index.row() >= 0 && index.column() >= 0 && index.model();
}

} // namespace

CalculationEngineTableModel::CalculationEngineTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

CalculationEngineTableModel::~CalculationEngineTableModel() = default;

int CalculationEngineTableModel::rowCount(const QModelIndex &parent) const
{
    // A cell has no rows below it, or a view or proxy would descend into every cell.
    return parent.isValid() ? 0 : m_actions.size();
}

int CalculationEngineTableModel::columnCount(const QModelIndex &) const
{
    // ColumnCount stands last in the enum, so a column added before it is counted too.
    return ColumnCount;
}

QVariant CalculationEngineTableModel::data(const QModelIndex &index, int role) const
{
    // An index can outlive its row, because the list may shrink without row signals; the bounds
    // keep at() within the list.
    if (!hasPosition(index) || !m_isLoaded || index.row() >= m_actions.size()
        || index.column() >= ColumnCount)
        return QVariant();
    const CalculationEngineAction &action = *m_actions.at(index.row());
    const int column = index.column();
    switch (role) {
    // Answered alike for each column, so the delegate greys the whole row.
    case InactiveActionRole:
        return action.getIsActive() ? 0 : 1;
    case Qt::DisplayRole:
        return cellText(action, column);
    case Qt::EditRole:
        // The delegate has no editor for these two columns, so they have no edit value.
        if (column == ActionNameColumn || column == OperationTypeColumn)
            return QVariant();
        return cellText(action, column);
    case Qt::ToolTipRole:
        if (column == TriggerTypeColumn || column == TriggerSettingsColumn)
            return action.getTriggerTooltipText();
        return cellText(action, column);
    default:
        return QVariant();
    }
}

QString CalculationEngineTableModel::cellText(const CalculationEngineAction &action, int column) const
{
    switch (column) {
    case ActionNameColumn:
        return action.getActionId();
    case OperationTypeColumn:
        return getOperationTypeText(action.getOperationType());
    case TriggerTypeColumn:
        return action.getStringTriggerType();
    case TriggerSettingsColumn:
        return action.getTriggerDisplayText();
    case UpdateRateColumn: {
        // An action without a subscription leaves its rate cell empty.
        const SubscriptionInfo *subscription = action.getSubscriptionInfo();
        return subscription ? subscription->getDisplayUpdateRate() : QString();
    }
    default:
        return QString();
    }
}

bool CalculationEngineTableModel::setData(const QModelIndex &index, const QVariant &, int role)
{
    if (!hasPosition(index) || role != Qt::EditRole)
        return false;
    const int column = index.column();
    // True only tells the view that the value was accepted. No dataChanged() follows, as no cell
    // has changed by this call.
    return column == TriggerTypeColumn || column == TriggerSettingsColumn || column == UpdateRateColumn;
}

QVariant CalculationEngineTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers stay without text, so rows show no numbers.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case ActionNameColumn:
        return tr("Action Name", "ZAV_STRING_ID_05955");
    case OperationTypeColumn:
        return tr("Operation Type", "ZAV_STRING_ID_05956");
    case TriggerTypeColumn:
        return tr("Trigger Type", "ZAV_STRING_ID_05957");
    case TriggerSettingsColumn:
        return tr("Trigger Settings", "ZAV_STRING_ID_05958");
    case UpdateRateColumn:
        return tr("Update Rate", "ZAV_STRING_ID_05959");
    default:
        return QVariant();
    }
}

bool CalculationEngineTableModel::removeRows(int row, int count, const QModelIndex &)
{
    // Subtracting avoids an overflow of row + count. With 5 actions and count 2, row 3 passes and
    // row 4 is refused.
    if (row < 0 || count <= 0 || row > m_actions.size() - count)
        return false;
    // Qt wants the last row inclusive: row 3 with count 2 announces 3 to 4. Views learn of this
    // removal through row signals, not layoutChanged().
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    m_actions.erase(m_actions.begin() + row, m_actions.begin() + row + count);
    endRemoveRows();
    return true;
}

Qt::ItemFlags CalculationEngineTableModel::flags(const QModelIndex &index) const
{
    if (!hasPosition(index))
        return Qt::ItemIsEnabled;
    // Each cell counts as editable here; the delegate's createEditor() decides which ones really
    // open an editor.
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

void CalculationEngineTableModel::setActions(const QList<QSharedPointer<CalculationEngineAction>> &actions)
{
    m_actions.clear();
    m_actions.reserve(actions.size());
    for (const QSharedPointer<CalculationEngineAction> &action : actions) {
        if (action)
            m_actions.append(action);
    }
    // Sent once after the whole list is in place, also when it is empty.
    emit layoutChanged();
}

void CalculationEngineTableModel::addAction(const QSharedPointer<CalculationEngineAction> &action)
{
    if (!action)
        return;
    m_actions.append(action);
    emit layoutChanged();
}

void CalculationEngineTableModel::removeAction(const QString &actionId)
{
    for (int row = 0; row < m_actions.size(); ++row) {
        if (m_actions.at(row)->getActionId() == actionId) {
            // Only the first action with this id goes. An unknown id changes nothing and emits
            // nothing.
            m_actions.removeAt(row);
            emit layoutChanged();
            return;
        }
    }
}

QVector<QSharedPointer<CalculationEngineAction>> CalculationEngineTableModel::takeActions(QVector<int> rows)
{
    // Sorting comes first, because unique() and lower_bound() depend on it. With 5 actions, the
    // rows 4, 1, 1, -2, 9 end up as 1, 4.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(rows.begin(), std::lower_bound(rows.begin(), rows.end(), 0));
    rows.erase(std::lower_bound(rows.begin(), rows.end(), m_actions.size()), rows.end());
    QVector<QSharedPointer<CalculationEngineAction>> taken;
    if (rows.isEmpty())
        return taken;
    taken.reserve(rows.size());
    // Moved, not copied: the rows' references leave with the actions.
    int kept = rows.first();
    // Closes the gaps in one pass. For rows 1 and 4 of 5, row 1 is taken, rows 2 and 3 move to 1
    // and 2, row 4 is taken, and kept ends at 3. The taken actions come out in row order, not in
    // the caller's order.
    auto next = rows.cbegin();
    for (int row = rows.first(); row < m_actions.size(); ++row) {
        if (next != rows.cend() && *next == row) {
            taken.append(std::move(m_actions[row]));
            ++next;
        } else {
            m_actions[kept++] = std::move(m_actions[row]);
        }
    }
    // The slots from kept on hold moved-out pointers and must go before the signal, or a listener
    // would meet null actions.
    m_actions.erase(m_actions.begin() + kept, m_actions.end());
    emit layoutChanged();
    return taken;
}

void CalculationEngineTableModel::clearActions()
{
    // An index from before now gets empty values from data(), as its row lies past the end.
    m_actions.clear();
}

void CalculationEngineTableModel::setActionsEngineActive(bool active)
{
    // The const view keeps the loop from copying a list that a caller of getActions() still
    // shares. Nothing is emitted, so repainting is up to the caller.
    for (const QSharedPointer<CalculationEngineAction> &action : qAsConst(m_actions))
        action->setEngineActive(active);
}

void CalculationEngineTableModel::setLoaded(bool loaded)
{
    m_isLoaded = loaded;
}

bool CalculationEngineTableModel::isLoaded() const
{
    return m_isLoaded;
}

QSharedPointer<CalculationEngineAction> CalculationEngineTableModel::actionAt(int row) const
{
    return m_actions.value(row);
}

QVector<QSharedPointer<CalculationEngineAction>> CalculationEngineTableModel::getActions() const
{
    // The caller's list is its own, but it points to the same actions as the model.
    return m_actions;
}

QStringList CalculationEngineTableModel::getActionNames() const
{
    QStringList names;
    names.reserve(m_actions.size());
    for (const QSharedPointer<CalculationEngineAction> &action : m_actions)
        names.append(action->getActionId());
    return names;
}

int CalculationEngineTableModel::rowOfAction(CalculationEngineAction *action) const
{
    if (!action)
        return -1;
    // Compares ids, not pointers, so another object with the same id finds the row as well.
    const QString actionId = action->getActionId();
    for (int row = 0; row < m_actions.size(); ++row) {
        if (m_actions.at(row)->getActionId() == actionId)
            return row;
    }
    return -1;
}

QString CalculationEngineTableModel::getOperationTypeText(int operationType)
{
    // tr() runs at each call, so the text follows the current language. An unknown number gives an
    // empty cell.
    switch (operationType) {
    case 0:
        return tr("Mathematical Functions", "ZAV_STRING_ID_06141");
    case 1:
        return tr("Logical Functions", "ZAV_STRING_ID_06142");
    case 2:
        return tr("Datatype Conversions", "ZAV_STRING_ID_06145");
    case 3:
        return tr("Lua Engine", "ZAV_STRING_ID_06148");
    case 4:
        return tr("Binary Functions", "ZAV_STRING_ID_06143");
    case 5:
        return tr("String Functions", "ZAV_STRING_ID_06144");
    case 6:
        return tr("Limit Functions", "ZAV_STRING_ID_06146");
    case 7:
        return tr("Complex Or Combined Functions", "ZAV_STRING_ID_06147");
    default:
        return QString();
    }
}

EnumStatusCode CalculationEngineTableModel::handleModifierDelegateChangedSlot(const QString &)
{
    // Accepts the text without passing it on.
    return EnumStatusCode_Good;
}

EnumStatusCode CalculationEngineTableModel::handleUpdateRateDelegateChangedSlot(const QString &text)
{
    return relay(text, &CalculationEngineTableModel::updateRateDelegateChangedSignal);
}

EnumStatusCode CalculationEngineTableModel::handleTriggerTypeDelegateChangedSlot(const QString &text)
{
    return relay(text, &CalculationEngineTableModel::triggerTypeDelegateChangedSignal);
}

EnumStatusCode CalculationEngineTableModel::handleTriggerSettingsDelegateChangedSlot(const QString &text)
{
    return relay(text, &CalculationEngineTableModel::triggerSettingsDelegateChangedSignal);
}

EnumStatusCode CalculationEngineTableModel::relay(const QString &text, RelaySignal signal)
{
    if (text.isEmpty())
        return EnumStatusCode_BadInvalidArgument;
    // The signal comes in as a member pointer, so the three slots share the check for empty text.
    // Good means that the signal was sent, not that anyone acted on it.
    emit (this->*signal)(text);
    return EnumStatusCode_Good;
}
