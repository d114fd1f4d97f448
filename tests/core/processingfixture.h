#pragma once

#include <interfaces/zav_cfg_coreinterface.h>

#include <QStringList>
#include <QTemporaryDir>

class CalculationEngineTaskSettings;
class CfgRoot;
class Error;

// Core interface that hands out one task handler (or refuses to).
class ProcessingCore : public ZAV_CFG_CoreInterface
{
public:
    void notifyConfigurationChanged() override {}
    tagEnumStatusCode getConfigurationFolderName(QString &name) override;
    tagEnumStatusCode getNodeContainer(ZAV_CFG_NodeContainer *&container) override;
    tagEnumStatusCode registerTaskSettings(TaskSettings *settings) override;
    tagEnumStatusCode getTaskHandler(TaskHandler *&handler) override;
    void setStatusText(const QString &) override {}
    void notifyActionChanged() override {}

    TaskHandler *handler = nullptr;
};

// An address space, a task handler that has read a common part, and a folder for files.
//   PLC1.Line1: Temperature R8 rw, Pressure R4 rw, Counts UI4[] ro, Command Bool wo,
//               Running Bool ro, Free (any type) rw, Unit String property ro
//   Server1:    Text String rw, Result R8 rw, Price Decimal rw, Stamp DateTime rw
// Subscriptions Default (1000 ms) and Fast (250 ms), conditions Always and Running,
// timers Timer_1s (interval) and Shift (schedule), variable trigger HighTemp.
class ProcessingFixture
{
public:
    ProcessingFixture();
    ~ProcessingFixture();

    static QString commonPart();
    // A valid action line: Mathematical, timer trigger, destination Server1.Result.
    static QStringList validFields();
    static QString join(const QStringList &fields);

    QString writeFile(const QString &name, const QString &text);
    // Writes common part + section, lets the handler read the common part and the
    // settings read the section.
    tagEnumStatusCode load(CalculationEngineTaskSettings &settings, const QString &section,
                           Error &error);
    // References of a type registered on an item.
    int referenceCount(const QString &itemId, int type) const;

    CfgRoot *root = nullptr;
    TaskHandler *handler = nullptr;
    ProcessingCore core;
    QTemporaryDir dir;
};
