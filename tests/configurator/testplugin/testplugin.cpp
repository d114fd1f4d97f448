/*
 * Answers the configurator's plug-in calls with fixed values or a little real work, and logs the
 * calls that drive its life cycle. init supplies the core pointer that the later calls go through,
 * load takes the task document and reads the subscription file with the core's task handler, and
 * save adds or removes one library entry in the document that load remembered. unload and exit
 * drop the document and the core again, so the document must stay alive from load to unload. The
 * invokable methods let a test look at this state or change it from outside.
 */
#include "testplugin.h"

#include <configlib/cfgmessagebox.h>
#include <configlib/cfgroot.h>
#include <configlib/configrepository.h>
#include <configlib/error.h>
#include <interfaces/zav_cfg_coreinterface.h>
#include <interfaces/zav_cfg_nodecontainer.h>
#include <tasklib/taskhandler.h>
#include <tasklib/tasksettings.h>
#include <tasklib/tasksxmlparser.h>

#include <QDir>
#include <QDomNode>
#include <QFile>
#include <QTextStream>
#include <QWidget>

namespace {
// The name that load searches for and save adds or removes; both must use the same one, or a save
// would not touch the entry that load found.
const QString LibraryName = QStringLiteral("CalculationEngine");

// The lines after the last record of the common part: the task section.
QString taskSection(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    // An unreadable file has already given an empty text, the same result as a file that ends with
    // its last common record.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    const QStringList common = {"DEFAULTS", "SUBSCRIPTION", "CONDITION", "ITEM", "TIMER", "VARIABLE_TRIGGER"};
    // Starting at -1 makes a file without common records come back whole, as mid(0). With the last
    // such record at index 7 the result starts at index 8.
    int last = -1;
    for (int i = 0; i < lines.size(); ++i) {
        // Compares the whole first field, so a record name counts only when it is complete and
        // stands at the start of the line.
        if (common.contains(lines.at(i).section(QLatin1Char('\t'), 0, 0)))
            last = i;
    }
    return lines.mid(last + 1).join(QLatin1Char('\n'));
}
}

// The settings are a child of the plug-in object, which deletes them with itself.
TestPlugin::TestPlugin()
    : m_settings(new TaskSettings(TaskSettings::TaskType_Preprocessing, this))
{
}

TestPlugin::~TestPlugin() = default;

// Opens and closes the file for each call, so a line is written out before the call returns, and
// appending keeps the lines of earlier objects.
void TestPlugin::record(const QString &call)
{
    const QString log = qEnvironmentVariable("ZAV_TEST_PLUGIN_LOG");
    if (log.isEmpty())
        return;
    QFile file(log);
    if (file.open(QIODevice::Append | QIODevice::Text))
        file.write(call.toUtf8() + '\n');
}

QString TestPlugin::loadedFolder() const
{
    return m_loadedFolder;
}

// Returns -1 when the core, the container or its root is missing, which keeps that case apart from
// a root with 0 children.
int TestPlugin::dataSourceCount() const
{
    ZAV_CFG_NodeContainer *container = nullptr;
    if (!m_core || !StatusCode_IsGood(m_core->getNodeContainer(container)) || !container
        || !container->getCfgRoot())
        return -1;
    return container->getCfgRoot()->getChildren().size();
}

// Changes just the flag and tells the core; the document keeps its old entry until save runs.
void TestPlugin::setEngineActive(bool active)
{
    m_engineActive = active;
    if (m_core)
        m_core->notifyConfigurationChanged();
}

void TestPlugin::reportStatus(const QString &text)
{
    if (m_core)
        m_core->setStatusText(text);
}

void TestPlugin::reportActionChanged()
{
    if (m_core)
        m_core->notifyActionChanged();
}

tagEnumStatusCode TestPlugin::init(const QString &path, ZAV_CFG_CoreInterface *core)
{
    record(QStringLiteral("init"));
    m_initPath = path;
    m_core = core;
    return EnumStatusCode_Good;
}

// Without the core the report methods do nothing and dataSourceCount answers -1.
tagEnumStatusCode TestPlugin::exit()
{
    record(QStringLiteral("exit"));
    m_core = nullptr;
    return EnumStatusCode_Good;
}

// Logs the argument and the repository's own language side by side, so the log shows whether the
// repository had already switched when this call came.
tagEnumStatusCode TestPlugin::setLanguage(const QString &language)
{
    record(QStringLiteral("setLanguage %1 %2").arg(language, ConfigRepository::Instance()->getLanguage()));
    return EnumStatusCode_Good;
}

tagEnumStatusCode TestPlugin::operation4(const QVariant &)
{
    return EnumStatusCode_BadNotImplemented;
}

tagEnumStatusCode TestPlugin::operation5(const QVariant &)
{
    return EnumStatusCode_BadNotImplemented;
}

tagEnumStatusCode TestPlugin::operation6(const QVariant &)
{
    return EnumStatusCode_BadNotImplemented;
}

// Passes on to the overload with the flag, which makes the one log entry.
tagEnumStatusCode TestPlugin::load(QDomNode *document)
{
    bool flag = false;
    return load(document, flag);
}

tagEnumStatusCode TestPlugin::load(QDomNode *document, bool &)
{
    record(QStringLiteral("load"));
    if (!document || !document->isDocument() || !m_core)
        return EnumStatusCode_BadInvalidArgument;
    m_document = document;
    QString name;
    // The folder name is appended to the init path and may lead out of it: "/a/b" and "../c"
    // become "/a/c". If the core gives no name, the init path itself is the folder.
    QString folder = m_initPath;
    if (StatusCode_IsGood(m_core->getConfigurationFolderName(name)))
        folder += QDir::separator() + name;
    m_loadedFolder = QDir::cleanPath(QDir(folder).absolutePath());

    TasksXmlParser parser(nullptr, document);
    // Takes the state from the document, so a save without setEngineActive in between keeps the
    // entry as it was.
    m_engineActive = parser.findLibrary(LibraryName);
    m_core->registerTaskSettings(m_settings);
    TaskHandler *handler = nullptr;
    QString relative;
    if (!StatusCode_IsGood(m_core->getTaskHandler(handler)) || !handler
        || !parser.getDefaultSubscriptionFilePath(relative))
        return EnumStatusCode_Bad;
    // Backslashes become slashes first, so ".\Tasks\x.txt" resolves below the loaded folder on
    // each platform.
    const QString path = QDir::cleanPath(QDir(m_loadedFolder).absoluteFilePath(relative.replace('\\', '/')));
    Error error;
    const tagEnumStatusCode status = handler->parseSubscription(path, error, false);
    if (!StatusCode_IsGood(status)) {
        CfgMessageBox::ShowError(error.getText());
        return status;
    }
    // Reached after a successful parse; after a failed one the settings keep the base text they
    // had.
    m_settings->setBaseText(taskSection(path));
    return EnumStatusCode_Good;
}

// Ignores its argument and edits the document given to load. Before a load, or after unload, there
// is nothing to edit and it reports success.
tagEnumStatusCode TestPlugin::save(QDomNode *)
{
    record(QStringLiteral("save"));
    if (!m_document)
        return EnumStatusCode_Good;
    TasksXmlParser parser(nullptr, m_document);
    bool changed = false;
    if (m_engineActive)
        return parser.addLibrary(QStringLiteral("LibraryID_CalculationEngine"), LibraryName,
                                 QStringLiteral(".\\ZAV_AO_CalculationEngine.dll"), changed, QString(), {});
    return parser.removeLibrary(LibraryName, changed);
}

tagEnumStatusCode TestPlugin::unload()
{
    record(QStringLiteral("unload"));
    m_document = nullptr;
    m_loadedFolder.clear();
    m_settings->setBaseText(QString());
    return EnumStatusCode_Good;
}

tagEnumStatusCode TestPlugin::operation11(const QVariant &, const QVariant &)
{
    return EnumStatusCode_Good;
}

tagEnumStatusCode TestPlugin::operation12(const QVariant &, const QVariant &, const QVariant &)
{
    return EnumStatusCode_Good;
}

tagEnumStatusCode TestPlugin::operation13(const QVariant &, const QVariant &)
{
    return EnumStatusCode_Good;
}

tagEnumStatusCode TestPlugin::show(QWidget *)
{
    record(QStringLiteral("show"));
    if (m_page)
        m_page->show();
    return EnumStatusCode_Good;
}

// Also empties the status text, so that no text of a hidden page stays behind.
tagEnumStatusCode TestPlugin::hide()
{
    record(QStringLiteral("hide"));
    if (m_page)
        m_page->hide();
    if (m_core)
        m_core->setStatusText(QString());
    return EnumStatusCode_Good;
}

QString TestPlugin::getModuleId()
{
    return QStringLiteral("ZAV_TEST_Module");
}

QString TestPlugin::getDisplayName(const QString &language)
{
    return language == QLatin1String("de") ? QStringLiteral("Testmodul") : QStringLiteral("Test module");
}

QString TestPlugin::getDescription(const QString &language)
{
    return getDisplayName(language);
}

QString TestPlugin::getInfoText(const QString &language)
{
    return getDisplayName(language);
}

int TestPlugin::getPluginType()
{
    return 1;
}

int TestPlugin::getModuleState()
{
    return 3;
}

int TestPlugin::getPluginCategory()
{
    return 3;
}

// Creates the page on the first call, without a parent. m_page is a QPointer, so it turns null
// when the page is deleted elsewhere, and the next call builds a new one.
QWidget *TestPlugin::getWidget()
{
    record(QStringLiteral("getWidget"));
    if (!m_page) {
        m_page = new QWidget;
        m_page->setObjectName(QStringLiteral("testPluginPage"));
    }
    return m_page;
}

QIcon *TestPlugin::getIcon()
{
    return nullptr;
}

int TestPlugin::getHelpId()
{
    return 4711;
}

QStringList TestPlugin::getEntryList()
{
    return {};
}

tagEnumStatusCode TestPlugin::appendEngineEntry(QList<QPair<int, int>> &)
{
    return EnumStatusCode_Good;
}

tagEnumStatusCode TestPlugin::operation28()
{
    return EnumStatusCode_Good;
}

tagEnumStatusCode TestPlugin::operation29(const QVariant &)
{
    return EnumStatusCode_Good;
}
