/*
 * Runs the real plug-in module for a test and offers shortcuts to its page, its table and the
 * files it saves. A TestCore takes the place of the page fixture's core, and the module is loaded
 * into it once, the first time plugin() or page() is asked for. The order matters: setFiles()
 * works on the disk copy, open() reads the folder into the core and starts the module, and load()
 * then hands the task document to the plug-in. ErrorReports answers the dialogs that come up
 * meanwhile.
 */
#include "pluginfixture.h"

#include "plugin/calculationenginetablemodel.h"

#include <configlib/error.h>
#include <configurator/configurationfolder.h>
#include <interfaces/zav_cfg_plugininterface.h>
#include <tasklib/taskhandler.h>
#include <tasklib/tasksxmlparser.h>
#include <widgetlib/zav_tableview.h>

#include <QDomDocument>
#include <QDomElement>
#include <QFileInfo>
#include <QGroupBox>
#include <QtTest>

ErrorReports::ErrorReports(int defaultAnswer)
    : defaultAnswer(defaultAnswer)
{
    // The handler captures this, so it must be taken out again before the object goes; the
    // destructor does that. The default answer is read through this when a report arrives, so a
    // test can still change it after construction.
    m_previous = ErrorReportDialog::SetAnswerHandler([this](const QString &message, const QString &details, int type) {
        reports.append({message, details, type});
        return m_answers.isEmpty() ? this->defaultAnswer : m_answers.takeFirst();
    });
}

ErrorReports::~ErrorReports()
{
    // Restores the handler found at construction, so nested instances have to end in reverse
    // order.
    ErrorReportDialog::SetAnswerHandler(m_previous);
}

void ErrorReports::queue(int answer)
{
    m_answers.append(answer);
}

tagEnumStatusCode TestCore::getTaskHandler(TaskHandler *&handler)
{
    // A refused call leaves the caller's pointer as it was.
    if (refuseTaskHandler)
        return EnumStatusCode_Bad;
    return Configurator::getTaskHandler(handler);
}

void TestCore::notifyConfigurationChanged()
{
    ++changeNotices;
    Configurator::notifyConfigurationChanged();
}

PluginFixture::PluginFixture()
{
    // core() casts to TestCore without a check and relies on this replacement.
    files.core.reset(new TestCore);
}

void PluginFixture::start() const
{
    if (m_started)
        return;
    // Set before loading, so a module that fails to load is not tried again; isValid() tells the
    // difference.
    m_started = true;
    // As the configurator starts: the init path is the configuration folder's parent.
    core()->loadPlugins(QStringLiteral(ZAV_PLUGINS_OUTPUT_DIR), QFileInfo(folder()).absolutePath());
}

bool PluginFixture::isValid() const
{
    // plugin() starts the module; a null plug-in ends the test here before getModuleId() is
    // called.
    return plugin() && plugin()->getModuleId() == QLatin1String("ZAV_DP_CalculationEngine") && page();
}

bool PluginFixture::open()
{
    // Once the module runs, opening a folder in the core would load it there, out of the test's sight.
    if (m_started || core()->folder()) {
        qWarning("open() comes before the module is used");
        return false;
    }
    Error error;
    std::unique_ptr<ConfigurationFolder> opened = ConfigurationFolder::read(folder(), error);
    if (!opened) {
        qWarning().noquote() << error.getText();
        return false;
    }
    // The folder goes in while the core has no plug-in yet, so start() must come second.
    core()->openFolder(std::move(opened));
    start();
    return true;
}

tagEnumStatusCode PluginFixture::load()
{
    // If the module was started before any folder was opened, open() refuses and the answer is
    // Bad.
    if (!core()->folder() && !open())
        return EnumStatusCode_Bad;
    return plugin()->load(&document());
}

bool PluginFixture::loadAndShow()
{
    if (load() != EnumStatusCode_Good)
        return false;
    page()->resize(1000, 800);
    plugin()->show(nullptr);
    return QTest::qWaitForWindowExposed(page());
}

TestCore *PluginFixture::core() const
{
    return static_cast<TestCore *>(files.core.get());
}

ZAV_CFG_PluginInterface *PluginFixture::plugin() const
{
    start();
    return core()->plugin(0);
}

QWidget *PluginFixture::page() const
{
    start();
    return core()->page(0);
}

QDomDocument &PluginFixture::document() const
{
    return core()->folder()->document();
}

QString PluginFixture::folder() const
{
    return files.folder();
}

QString PluginFixture::path(const QString &relative) const
{
    return QDir(folder()).filePath(relative);
}

void PluginFixture::setFiles(const QString &taskFile, const QString &subscriptionFile)
{
    const QString tasksXml = path(QStringLiteral("Tasks.xml"));
    QDomDocument tasks;
    Error error;
    // A failed check leaves only this function; the calling test runs on with the failure
    // recorded.
    QVERIFY2(TasksXmlParser::ReadDocument(tasksXml, tasks, error) == EnumStatusCode_Good, qPrintable(error.getText()));
    QDomElement element = tasks.documentElement().firstChildElement(QStringLiteral("Files"));
    // An empty name removes the attribute, which differs from writing it with an empty value.
    const auto set = [&element](const QString &name, const QString &value) {
        if (value.isEmpty())
            element.removeAttribute(name);
        else
            element.setAttribute(name, value);
    };
    set(QStringLiteral("taskFile"), taskFile);
    set(QStringLiteral("subscriptionFile"), subscriptionFile);
    QVERIFY(TasksXmlParser::WriteDocument(tasksXml, tasks, error) == EnumStatusCode_Good);
}

QGroupBox *PluginFixture::engineSwitch() const
{
    return page()->findChild<QGroupBox *>(QStringLiteral("m_pActivateCalculationEngineGroupBox"));
}

ZAV_TableView *PluginFixture::table() const
{
    return page()->findChild<ZAV_TableView *>(QStringLiteral("m_pZAV_CalculationEngineActionsTable"));
}

QStringList PluginFixture::rows() const
{
    QStringList ids;
    const QAbstractItemModel *model = table()->model();
    // A view without a model gives an empty list.
    for (int row = 0; model && row < model->rowCount(); ++row)
        ids << model->index(row, 0).data().toString();
    return ids;
}

QStringList PluginFixture::inactiveRows() const
{
    QStringList ids;
    const QAbstractItemModel *model = table()->model();
    for (int row = 0; model && row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        // A cell with no data for this role converts to 0 and so is not listed.
        if (index.data(CalculationEngineTableModel::InactiveActionRole).toInt() == 1)
            ids << index.data().toString();
    }
    return ids;
}

QStringList PluginFixture::savedActionLines()
{
    QStringList lines;
    for (const QString &line : files.save().split(QLatin1Char('\n'))) {
        // The tab is part of the match, so only lines whose whole first field is the keyword
        // count, with or without the leading "#!".
        if (line.startsWith(QLatin1String("PROCESSING\t")) || line.startsWith(QLatin1String("#!PROCESSING\t")))
            lines << line;
    }
    return lines;
}

bool PluginFixture::hasEngineEntry() const
{
    // Looks at the document in memory, so a change shows here before it is saved.
    TasksXmlParser parser(nullptr, &document());
    return parser.findLibrary(QStringLiteral("CalculationEngine"));
}
