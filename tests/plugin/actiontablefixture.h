#pragma once

#include "processingfixture.h"

#include "core/calculationenginetasksettings.h"
#include "plugin/calculationenginetablemodel.h"

#include <QSharedPointer>
#include <QSortFilterProxyModel>

#include <functional>
#include <memory>

class CalculationEngineAction;
class CfgRoot;
class TaskHandler;

// The example configuration (examples/) loaded as the page loads it, its actions in the
// table model behind a sort proxy.
//   Action_1, Action_10: Mathematical, timer Timer_1s, 1000 ms
//   Action_2: Logical, item trigger on PLC1.Line1.Temperature, 250 ms
//   Action_3, Action_8: timer Timer_Shift (schedule); Action_4: variable trigger HighTemperature
//   Action_5: inactive, Binary Functions
class ActionTableFixture
{
public:
    ActionTableFixture();
    ~ActionTableFixture();

    QSharedPointer<CalculationEngineAction> action(const QString &actionId) const;
    // As the page changes the list: proxy off, change, proxy back.
    void change(const std::function<void()> &edit);
    // The proxy's index of the action's cell; invalid when the action has no row.
    QModelIndex index(const QString &actionId, int column) const;
    // The texts of one column in proxy order.
    QStringList column(int column, int role = Qt::DisplayRole) const;

    std::unique_ptr<CfgRoot> root;
    std::unique_ptr<TaskHandler> handler;
    ProcessingCore core;
    CalculationEngineTaskSettings settings;
    CalculationEngineTableModel model;
    QSortFilterProxyModel proxy;
};
