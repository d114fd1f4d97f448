#pragma once

#include "messageanswers.h"

#include <interfaces/zav_cfg_coreinterface.h>

#include <QList>
#include <QMap>
#include <QMessageBox>
#include <QModelIndex>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class CalculationEngineAction;
class CfgRoot;
class Configurator;
class TaskHandler;
class ZAV_CalculationEnginePluginGui;
class ZAV_TableView;

// The core interface the page is given: the configurator's, except that a test can take the
// configuration root away.
class PageCore : public ZAV_CFG_CoreInterface
{
public:
    explicit PageCore(Configurator *configurator);

    void notifyConfigurationChanged() override;
    tagEnumStatusCode getConfigurationFolderName(QString &name) override;
    tagEnumStatusCode getNodeContainer(ZAV_CFG_NodeContainer *&container) override;
    tagEnumStatusCode registerTaskSettings(TaskSettings *settings) override;
    tagEnumStatusCode getTaskHandler(TaskHandler *&handler) override;
    void setStatusText(const QString &text) override;
    void notifyActionChanged() override;

    bool withoutRoot = false;

private:
    Configurator *m_configurator;
};

// The main page on a copy of the example folder (examples/), opened by the host stand-in
// (the configurator's Configurator behind the core interface PageCore) and loaded as the plug-in's load does:
// init, setEngineActive from the task document, registerTaskSettings, loadSubscription,
// populate; then shown as the plug-in's show does. Before load() the copy can be changed
// (writeFile, setEngineEntry). The destructor unloads (clear) and deletes the page before the
// folder goes.
//
//   Action_1, Action_10: Mathematical, timer Timer_1s, 1000 ms, destinations Server1.Result
//     and Local.Value; Action_2: Logical, item trigger on PLC1.Line1.Temperature, 250 ms;
//   Action_3, Action_8: timer Timer_Shift; Action_4: variable trigger HighTemperature;
//   Action_5: inactive; Action_6, Action_9: Timer_1s; Action_7: item trigger on Pressure.
class PageFixture
{
public:
    PageFixture();
    ~PageFixture();

    QString folder() const;
    QString subscriptionFile() const;
    void writeFile(const QString &relative, const QByteArray &data);
    // With or without the runtime add-on entry in Tasks.xml (the engine switch).
    void setEngineEntry(bool on);
    // Replaces the preprocessing lines of the subscription file with these.
    void setActionLines(const QStringList &lines);
    // Appends a copy of the action's line under another id and state ("Active", "Inactive").
    void copyActionLine(const QString &actionId, const QString &copyId, const QString &state);
    // Whether the condition placeholders of the variable trigger are on.
    bool variablePlaceholdersOn(const QString &triggerId) const;

    // Opens the folder (the first time) and runs the load road; false with the failing step's
    // status printed.
    bool load(bool show = true);
    // As the plug-in's show and hide do.
    void showPage();
    void hidePage();

    ZAV_TableView *table() const;
    QSharedPointer<CalculationEngineAction> action(const QString &actionId) const;
    // The view's index of the action's cell; invalid when it has no row.
    QModelIndex index(const QString &actionId, int column = 0) const;
    // The actions' ids in view order.
    QStringList rows() const;
    QStringList column(int column, int role = Qt::DisplayRole) const;
    // Clicks the rows, the first plainly, the others with Ctrl, as a user selects.
    void select(const QStringList &actionIds);
    QStringList selectedIds() const;
    // Clicks the cell (twice: a double click) as a user does.
    void clickCell(const QString &actionId, int column, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                   bool twice = false);
    // Opens the editor of the current cell with the edit key (a click on a cell that was
    // selected already opens it by itself after the double-click interval); null for none.
    QWidget *openEditor();
    // Opens the current cell's combo box, chooses the entry and commits; returns once the view
    // has closed the editor (a run the edit defers has then had its turn).
    void chooseInEditor(const QString &text);
    // Brings the context menu up over the table and answers the entries it offered.
    QStringList contextMenu(const QString &choose = QString());

    // Saves the configuration as the configurator does; the subscription file's text.
    QString save();
    QString actionLine(const QString &actionId);
    int referenceCount(const QString &itemId, int type) const;
    // Every reference of the address space, by type.
    QMap<int, int> referenceCounts() const;

    QString statusText() const;
    bool isModified() const;

    CfgRoot *root() const;
    TaskHandler *handler() const;

    QTemporaryDir dir;
    std::unique_ptr<Configurator> core;
    PageCore pageCore;
    ZAV_CalculationEnginePluginGui *page = nullptr;
};
