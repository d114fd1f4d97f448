#pragma once

#include <QPointer>
#include <QStringList>
#include <QStyledItemDelegate>

class TaskHandler;

// Paints the action table (inactive actions grey, every cell on white) and offers
// the editors of trigger type, trigger settings and update rate. An editor changes
// nothing itself: its committed value goes once, through the table model's relay
// slot, to the page.
class CalculationEngineItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // The task handler may be null; it is not owned.
    explicit CalculationEngineItemDelegate(TaskHandler *taskHandler, QObject *parent = nullptr);
    ~CalculationEngineItemDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    // The commit of an edit: the only place where an editor's value is relayed.
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

    void setTriggerTypes(const QStringList &triggerTypes);

public slots:
    void updateTimerTriggerIds(const QStringList &timerTriggerIds);
    void updateVariableTriggerIds(const QStringList &variableTriggerIds);

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    // Empty without a task handler.
    QString standardUpdateRateText() const;

    QPointer<TaskHandler> m_pTaskHandler;
    QStringList m_triggerTypes;
    QStringList m_timerTriggerIds;
    QStringList m_variableTriggerIds;
};
