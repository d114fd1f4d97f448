#pragma once

#include "pagefixture.h"

#include <configlib/errorreportdialog.h>
#include <configurator/configurator.h>
#include <interfaces/enumstatuscode.h>

#include <QList>
#include <QString>
#include <QStringList>

class QDomDocument;
class QGroupBox;
class ZAV_CFG_PluginInterface;
class ZAV_TableView;

// Answers the error report dialogs in place of the user and keeps every report. Queued answers
// go first, then the default one (1 goes on, 0 declines).
class ErrorReports
{
public:
    struct Report {
        QString message;
        QString details;
        int type;
    };

    explicit ErrorReports(int defaultAnswer = 1);
    ~ErrorReports();

    void queue(int answer);

    QList<Report> reports;
    int defaultAnswer;

private:
    QList<int> m_answers;
    ErrorReportDialog::AnswerHandler m_previous;
};

// The configurator's core interface, with a task handler that can be refused and a count of the
// change notices.
class TestCore : public Configurator
{
public:
    bool refuseTaskHandler = false;
    int changeNotices = 0;

    tagEnumStatusCode getTaskHandler(TaskHandler *&handler) override;
    void notifyConfigurationChanged() override;
};

// The real plug-in module, loaded by the host stand-in from the build's plug-ins folder (init,
// setLanguage, getWidget, on first use), on a copy of the example folder. The folder helpers are
// the page fixture's; its page stays unused. open() reads the folder into the core and then
// starts the module, so that load() calls the plug-in's load itself and sees its answer; a
// test that uses the module before it opens the folder cannot open one.
class PluginFixture
{
public:
    PluginFixture();

    bool isValid() const;
    bool open();
    // Opens the folder when it is not open yet.
    tagEnumStatusCode load();
    // Loads and shows the page; false when either fails.
    bool loadAndShow();

    TestCore *core() const;
    ZAV_CFG_PluginInterface *plugin() const;
    QWidget *page() const;
    QDomDocument &document() const;
    QString folder() const;
    QString path(const QString &relative) const;
    // Points the task document's <Files> at other relative names (empty: leaves it out).
    void setFiles(const QString &taskFile, const QString &subscriptionFile);

    QGroupBox *engineSwitch() const;
    ZAV_TableView *table() const;
    QStringList rows() const;
    // The rows whose action shows as not running.
    QStringList inactiveRows() const;
    // The preprocessing lines that a save writes.
    QStringList savedActionLines();
    bool hasEngineEntry() const;

    PageFixture files;
    ErrorReports reports;

private:
    void start() const;

    mutable bool m_started = false;
};
