/*
 * Builds the cell editors and sends a committed text on as a slot call. The lists handed in
 * beforehand fill the combo boxes, so they have to be current before an editor opens. The view
 * calls createEditor(), setEditorData() and, on commit, setModelData(), which passes the text
 * below any proxies to the source model. Painting is separate and asks the model for the row's
 * inactive flag.
 */
#include "calculationengineitemdelegate.h"

#include "calculationenginetablemodel.h"

#include <tasklib/taskhandler.h>

#include <QAbstractProxyModel>
#include <QComboBox>
#include <QMetaMethod>
#include <QSpinBox>

namespace {

constexpr int MaximumUpdateRate = 9999999;
constexpr int UpdateRateStep = 100;

// The table model behind the view's proxies, else the index's model itself.
QObject *relayTarget(QAbstractItemModel *model)
{
    // Proxies can be stacked, so this goes down until a model is no proxy. A proxy without a
    // source gives null, which ends the loop and is returned.
    while (auto *proxy = qobject_cast<QAbstractProxyModel *>(model))
        model = proxy->sourceModel();
    return model;
}

// By signature, so any model offering the relay slot receives it.
void relay(QAbstractItemModel *model, const char *slotSignature, const QString &text)
{
    QObject *target = relayTarget(model);
    if (!target)
        return;
    const QMetaObject *meta = target->metaObject();
    // The lookup needs Qt's normalized form: a slot taking const QString & is found as (QString).
    // Without such a slot the result is -1 and the text is dropped. The direct connection runs the
    // slot before invoke() returns; its status code is not fetched.
    const int slot = meta->indexOfSlot(slotSignature);
    if (slot >= 0)
        meta->method(slot).invoke(target, Qt::DirectConnection, Q_ARG(QString, text));
}

} // namespace

CalculationEngineItemDelegate::CalculationEngineItemDelegate(TaskHandler *taskHandler, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_pTaskHandler(taskHandler)
{
}

CalculationEngineItemDelegate::~CalculationEngineItemDelegate() = default;

void CalculationEngineItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                          const QModelIndex &index) const
{
    QStyleOptionViewItem grey(option);
    // A model that does not know the role gives an invalid value, which counts as 0. The
    // highlighted text is greyed too, or a selected inactive row would look active.
    if (index.data(CalculationEngineTableModel::InactiveActionRole).toInt() == 1) {
        grey.palette.setBrush(QPalette::Text, QBrush(Qt::gray));
        grey.palette.setBrush(QPalette::HighlightedText, QBrush(Qt::gray));
    }
    QStyledItemDelegate::paint(painter, grey, index);
}

QWidget *CalculationEngineItemDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                                     const QModelIndex &index) const
{
    switch (index.column()) {
    case CalculationEngineTableModel::TriggerTypeColumn: {
        auto *combo = new QComboBox(parent);
        combo->addItems(m_triggerTypes);
        return combo;
    }
    case CalculationEngineTableModel::TriggerSettingsColumn: {
        // Only timers and variable triggers are chosen in the cell; an item trigger is not.
        const QString text = index.data(Qt::EditRole).toString();
        // The cell's present text picks the list. The timer ids are asked first, so an id in both
        // lists gets those; a text in neither gets no editor.
        const QStringList *ids = m_timerTriggerIds.contains(text) ? &m_timerTriggerIds
                                 : m_variableTriggerIds.contains(text) ? &m_variableTriggerIds
                                                                       : nullptr;
        if (!ids)
            return nullptr;
        auto *combo = new QComboBox(parent);
        combo->addItems(*ids);
        return combo;
    }
    case CalculationEngineTableModel::UpdateRateColumn: {
        // Without a task handler the page cannot apply a rate.
        if (!m_pTaskHandler)
            return nullptr;
        auto *spin = new QSpinBox(parent);
        spin->setRange(0, MaximumUpdateRate);
        spin->setSingleStep(UpdateRateStep);
        spin->setSuffix(tr(" ms", "ZAV_STRING_ID_01530"));
        // A spin box shows this text in place of its minimum, so 0 reads as the standard update
        // rate.
        spin->setSpecialValueText(standardUpdateRateText());
        return spin;
    }
    default:
        return nullptr;
    }
}

void CalculationEngineItemDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    const int column = index.column();
    if (column >= CalculationEngineTableModel::OperationTypeColumn
        && column <= CalculationEngineTableModel::TriggerSettingsColumn) {
        // A text missing from the list gives -1 and leaves nothing chosen; committing that sends
        // an empty text, which the table model refuses.
        if (auto *combo = qobject_cast<QComboBox *>(editor))
            combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly));
    } else if (column == CalculationEngineTableModel::UpdateRateColumn) {
        auto *spin = qobject_cast<QSpinBox *>(editor);
        if (!spin)
            return;
        const QString standard = standardUpdateRateText();
        spin->setSpecialValueText(standard);
        // A text that does not parse stays at the minimum and so shows as the standard rate. In
        // English "500 ms" becomes "500 " and then 500.
        int value = spin->minimum();
        if (text != standard) {
            bool ok = false;
            const int rate = QString(text).remove(tr("ms", "ZAV_STRING_ID_00971")).trimmed().toInt(&ok, 10);
            if (ok)
                value = rate;
        }
        spin->setValue(value);
    }
}

void CalculationEngineItemDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                                 const QModelIndex &index) const
{
    if (!model)
        return;
    switch (index.column()) {
    case CalculationEngineTableModel::TriggerTypeColumn:
    case CalculationEngineTableModel::TriggerSettingsColumn:
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            const QString text = combo->currentText();
            model->setData(index, text, Qt::EditRole);
            relay(model,
                  index.column() == CalculationEngineTableModel::TriggerTypeColumn
                      ? "handleTriggerTypeDelegateChangedSlot(QString)"
                      : "handleTriggerSettingsDelegateChangedSlot(QString)",
                  text);
        }
        break;
    case CalculationEngineTableModel::UpdateRateColumn:
        if (auto *spin = qobject_cast<QSpinBox *>(editor)) {
            // Typed digits may not have reached value() yet, so they are taken over first. Then 0
            // is sent as the standard text and 500, in English, as "500 ms".
            spin->interpretText();
            const QString text = spin->value() == 0 ? spin->specialValueText() : spin->text();
            auto *proxy = qobject_cast<QAbstractProxyModel *>(model);
            if (proxy && proxy->sourceModel())
                model->setData(index, text, Qt::EditRole);
            relay(model, "handleUpdateRateDelegateChangedSlot(QString)", text);
        }
        break;
    default:
        break;
    }
}

void CalculationEngineItemDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                                         const QModelIndex &) const
{
    if (editor)
        editor->setGeometry(option.rect);
}

void CalculationEngineItemDelegate::setTriggerTypes(const QStringList &triggerTypes)
{
    // An editor already open keeps its entries; the new list counts from the next createEditor()
    // on.
    m_triggerTypes = triggerTypes;
}

void CalculationEngineItemDelegate::updateTimerTriggerIds(const QStringList &timerTriggerIds)
{
    m_timerTriggerIds = timerTriggerIds;
}

void CalculationEngineItemDelegate::updateVariableTriggerIds(const QStringList &variableTriggerIds)
{
    m_variableTriggerIds = variableTriggerIds;
}

void CalculationEngineItemDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    // The base class fills the brush from the model's background role, so white has to be set
    // after it.
    QStyledItemDelegate::initStyleOption(option, index);
    option->backgroundBrush = QBrush(Qt::white);
}

QString CalculationEngineItemDelegate::standardUpdateRateText() const
{
    return m_pTaskHandler ? m_pTaskHandler->getTranslatedStandardUpdaterateDisplayInfo() : QString();
}
