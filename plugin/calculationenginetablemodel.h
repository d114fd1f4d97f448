#pragma once

#include <interfaces/enumstatuscode.h>

#include <QAbstractTableModel>
#include <QList>
#include <QSharedPointer>
#include <QStringList>
#include <QVector>

class CalculationEngineAction;

// The actions of the loaded configuration, one row each. Changes of the list are
// announced with layoutChanged() alone: the page takes its sort proxy off the model
// around them. The model never changes an action; the in-cell editors' values pass
// through the relay slots to the page.
class CalculationEngineTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column {
        ActionNameColumn,
        OperationTypeColumn,
        TriggerTypeColumn,
        TriggerSettingsColumn,
        UpdateRateColumn,
        ColumnCount
    };
    // 1 when the row's action is not active (own state or engine switch), else 0.
    enum { InactiveActionRole = Qt::UserRole + 10 };

    explicit CalculationEngineTableModel(QObject *parent = nullptr);
    ~CalculationEngineTableModel() override;

    // The actions; 0 below a cell.
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Accepts the editors' commits without storing anything.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // False, changing nothing, unless every row of the range exists.
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Null pointers are left out.
    void setActions(const QList<QSharedPointer<CalculationEngineAction>> &actions);
    void addAction(const QSharedPointer<CalculationEngineAction> &action);
    void removeAction(const QString &actionId);
    // Takes the actions of these rows out in one pass (rows in any order; rows that do not
    // exist are ignored) and emits layoutChanged() once when any went. The other rows keep
    // their order.
    QVector<QSharedPointer<CalculationEngineAction>> takeActions(QVector<int> rows);
    // Without any notification.
    void clearActions();
    void setActionsEngineActive(bool active);
    void setLoaded(bool loaded);
    bool isLoaded() const;

    // Null for a row that does not exist.
    QSharedPointer<CalculationEngineAction> actionAt(int row) const;
    QVector<QSharedPointer<CalculationEngineAction>> getActions() const;
    QStringList getActionNames() const;
    // The first row whose action has the id of action; -1 when none (or null).
    int rowOfAction(CalculationEngineAction *action) const;

    static QString getOperationTypeText(int operationType);

signals:
    void updateRateDelegateChangedSignal(const QString &text);
    void triggerTypeDelegateChangedSignal(const QString &text);
    void triggerSettingsDelegateChangedSignal(const QString &text);

public slots:
    EnumStatusCode handleModifierDelegateChangedSlot(const QString &text);
    // An empty text is refused and relays nothing.
    EnumStatusCode handleUpdateRateDelegateChangedSlot(const QString &text);
    EnumStatusCode handleTriggerTypeDelegateChangedSlot(const QString &text);
    EnumStatusCode handleTriggerSettingsDelegateChangedSlot(const QString &text);

private:
    using RelaySignal = void (CalculationEngineTableModel::*)(const QString &);

    EnumStatusCode relay(const QString &text, RelaySignal signal);
    QString cellText(const CalculationEngineAction &action, int column) const;

    bool m_isLoaded = false;
    QVector<QSharedPointer<CalculationEngineAction>> m_actions;
};
