/*
 * Hosts the plug-in modules and leads them through the life of one open configuration folder.
 * loadPlugins() fills the module list; openFolder() then hands the task document to each module,
 * save() collects their changes before the folder writes its files, and closeFolder() unloads them
 * before the data goes. Modules call back through the methods at the end, which serve data of the
 * open folder or pass on their notices. m_current is the selected module and m_shown the one
 * actually visible; they differ while no folder is open.
 */
#include "configurator.h"

#include "configurationfolder.h"

#include <configlib/cfgnodecontainer.h>
#include <configlib/configrepository.h>
#include <configlib/error.h>
#include <interfaces/zav_cfg_plugininterface.h>
#include <tasklib/taskhandler.h>

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QLibrary>
#include <QPluginLoader>
#include <QWidget>

Configurator::Configurator(QObject *parent)
    : QObject(parent)
{
}

Configurator::~Configurator()
{
    // Does nothing more if shutdown() was already called.
    shutdown();
}

bool Configurator::loadPlugins(const QString &folder, const QString &initPath)
{
    // Plug-ins are loaded once; a further call leaves the modules and the init path as they are.
    if (m_pluginsLoaded)
        return true;
    m_pluginsLoaded = true;
    m_initPath = initPath;
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists()) {
        qWarning().noquote() << "The plug-ins folder" << QDir::toNativeSeparators(folder) << "does not exist.";
        return false;
    }
    const QString knownIid = QStringLiteral(ZAV_CFG_PluginInterface_iid);
    // Sorting by name gives the modules a fixed order, and their position in it is the index used
    // throughout this class.
    for (const QFileInfo &file : dir.entryInfoList(QDir::Files, QDir::Name)) {
        if (!QLibrary::isLibrary(file.fileName()))
            continue;
        auto *loader = new QPluginLoader(file.absoluteFilePath(), this);
        // The metadata can be read without loading the library, so code of a library with another
        // interface is not run.
        const QString iid = loader->metaData().value(QStringLiteral("IID")).toString();
        if (iid != knownIid) {
            if (iid.isEmpty())
                qWarning().noquote() << "Not a plug-in:" << loader->errorString();
            else
                qDebug().noquote() << "Skipped" << file.fileName() << "of the unknown interface" << iid;
            delete loader;
            continue;
        }
        QObject *instance = loader->instance();
        auto *plugin = qobject_cast<ZAV_CFG_PluginInterface *>(instance);
        if (!plugin) {
            qWarning().noquote() << "The plug-in" << file.fileName() << "can not be loaded:" << loader->errorString();
            delete loader;
            continue;
        }
        Module module;
        module.loader = loader;
        module.instance = instance;
        module.plugin = plugin;
        m_modules.append(module);
    }

    // Initialisation starts after all libraries are loaded, so pluginCount() is already final when
    // a module calls back from init(). The language is set before getWidget(), so a page can be
    // created in the right language.
    const QString language = ConfigRepository::Instance()->getLanguage();
    for (Module &module : m_modules) {
        module.plugin->init(m_initPath, this);
        module.plugin->setLanguage(language);
        module.page = module.plugin->getWidget();
    }
    if (!m_modules.isEmpty())
        m_current = 0;
    return true;
}

int Configurator::pluginCount() const
{
    return m_modules.size();
}

// Null for an index out of range, including the -1 of "none", and for a module whose instance is
// null. The loops over the modules rely on this to skip such entries.
ZAV_CFG_PluginInterface *Configurator::plugin(int index) const
{
    if (index < 0 || index >= m_modules.size() || !m_modules.at(index).instance)
        return nullptr;
    return m_modules.at(index).plugin;
}

QObject *Configurator::pluginObject(int index) const
{
    return index >= 0 && index < m_modules.size() ? m_modules.at(index).instance.data() : nullptr;
}

QWidget *Configurator::page(int index) const
{
    return index >= 0 && index < m_modules.size() ? m_modules.at(index).page.data() : nullptr;
}

QString Configurator::initPath() const
{
    return m_initPath;
}

void Configurator::openFolder(std::unique_ptr<ConfigurationFolder> folder)
{
    // The old folder is closed even when the new one is null, so passing null simply closes.
    closeFolder();
    if (!folder)
        return;
    m_folder = std::move(folder);
    // Reset before the modules load, so a change that a module reports while loading is kept.
    setModified(false);
    for (int i = 0; i < m_modules.size(); ++i) {
        ZAV_CFG_PluginInterface *module = plugin(i);
        if (!module)
            continue;
        const tagEnumStatusCode status = module->load(&m_folder->document());
        // A module that fails to load is only logged; the folder stays open and the remaining
        // modules still get the document. The status is padded to eight hex digits, so 0x1 reads
        // 0x00000001.
        if (!StatusCode_IsGood(status))
            qWarning().noquote() << module->getModuleId() << "did not load" << QDir::toNativeSeparators(m_folder->path())
                                 << QStringLiteral("(status 0x%1)").arg(status, 8, 16, QLatin1Char('0'));
    }
    showCurrent();
}

void Configurator::closeFolder()
{
    if (!m_folder)
        return;
    // The visible module is hidden while its data still exists.
    hideShown();
    for (int i = 0; i < m_modules.size(); ++i) {
        if (ZAV_CFG_PluginInterface *module = plugin(i))
            module->unload();
    }
    // The plug-ins let go of the tree before the handler and the tree go.
    m_folder.reset();
    setModified(false);
}

ConfigurationFolder *Configurator::folder() const
{
    return m_folder.get();
}

// Modules write into the shared document first, and only then do the files follow. A failing
// module ends the save before the folder writes its files; the modified flag stays set, but the
// document may already hold the parts of earlier modules.
bool Configurator::save(Error &error)
{
    if (!m_folder) {
        error.setText(tr("No configuration folder is open."));
        return false;
    }
    for (int i = 0; i < m_modules.size(); ++i) {
        ZAV_CFG_PluginInterface *module = plugin(i);
        if (!module)
            continue;
        const tagEnumStatusCode status = module->save(&m_folder->document());
        if (!StatusCode_IsGood(status)) {
            error.setText(tr("The module %1 could not save its configuration (status 0x%2).")
                              .arg(module->getDisplayName(ConfigRepository::Instance()->getLanguage()))
                              .arg(status, 8, 16, QLatin1Char('0')));
            return false;
        }
    }
    if (!m_folder->save(error))
        return false;
    setModified(false);
    return true;
}

bool Configurator::isModified() const
{
    return m_modified;
}

void Configurator::setCurrentPlugin(int index)
{
    // -1 is allowed and selects no module; other indexes out of range are ignored.
    if (index < -1 || index >= m_modules.size() || index == m_current)
        return;
    m_current = index;
    // Without a folder only the choice is stored; openFolder() shows it later.
    if (m_folder)
        showCurrent();
}

int Configurator::currentPlugin() const
{
    return m_current;
}

void Configurator::setLanguage(const QString &language)
{
    // The repository changes first, so a module that asks it from within setLanguage() gets the
    // new language.
    ConfigRepository::Instance()->setLanguage(language);
    for (int i = 0; i < m_modules.size(); ++i) {
        if (ZAV_CFG_PluginInterface *module = plugin(i))
            module->setLanguage(language);
    }
}

QString Configurator::statusText() const
{
    return m_statusText;
}

void Configurator::shutdown()
{
    if (m_shutDown)
        return;
    // Set before the work starts, so a nested call returns at once.
    m_shutDown = true;
    closeFolder();
    // Each module gets exit() while all pages and instances still exist; deletion starts
    // afterwards.
    for (int i = 0; i < m_modules.size(); ++i) {
        if (ZAV_CFG_PluginInterface *module = plugin(i))
            module->exit();
    }
    // The pages' code lives in the plug-ins: pages go first. The libraries stay loaded.
    for (Module &module : m_modules)
        delete module.page.data();
    for (Module &module : m_modules)
        delete module.instance.data();
    m_modules.clear();
    m_current = -1;
}

// The signal is sent only on a real change, so repeated notices from modules do not repeat it.
void Configurator::setModified(bool modified)
{
    if (m_modified == modified)
        return;
    m_modified = modified;
    emit modifiedChanged(modified);
}

void Configurator::showCurrent()
{
    // Avoids hiding and showing again a module that is already visible.
    if (m_shown == m_current)
        return;
    hideShown();
    if (ZAV_CFG_PluginInterface *module = plugin(m_current)) {
        // Recorded before show(), so a call back from the module finds it marked as shown. If
        // there is no module, m_shown stays at -1 from hideShown().
        m_shown = m_current;
        module->show(page(m_current) ? page(m_current)->parentWidget() : nullptr);
    }
}

void Configurator::hideShown()
{
    const int shown = m_shown;
    // Cleared before hide(), so a nested call does not hide the same module twice.
    m_shown = -1;
    if (ZAV_CFG_PluginInterface *module = plugin(shown))
        module->hide();
}

void Configurator::notifyConfigurationChanged()
{
    setModified(true);
}

tagEnumStatusCode Configurator::getConfigurationFolderName(QString &name)
{
    if (!m_folder)
        return EnumStatusCode_Bad;
    // Relative to the init path, which the plug-in puts in front: so any folder opens.
    name = QDir(m_initPath).relativeFilePath(m_folder->path());
    if (name.isEmpty())
        name = QStringLiteral(".");
    return EnumStatusCode_Good;
}

tagEnumStatusCode Configurator::getNodeContainer(ZAV_CFG_NodeContainer *&container)
{
    if (!m_folder)
        return EnumStatusCode_Bad;
    // The container stays owned by the folder, so the pointer is valid only until closeFolder().
    container = m_folder->nodeContainer();
    return EnumStatusCode_Good;
}

tagEnumStatusCode Configurator::registerTaskSettings(TaskSettings *settings)
{
    // Checked before the folder, so null gives BadInvalidArgument even when no folder is open.
    if (!settings)
        return EnumStatusCode_BadInvalidArgument;
    if (!m_folder)
        return EnumStatusCode_Bad;
    // Registered settings also make the folder's save() write the subscription file, if the task
    // document names one.
    m_folder->taskHandler()->registerTaskSettings(settings);
    return EnumStatusCode_Good;
}

tagEnumStatusCode Configurator::getTaskHandler(TaskHandler *&handler)
{
    if (!m_folder)
        return EnumStatusCode_Bad;
    // Owned by the folder like the node container; a module has to drop it in unload().
    handler = m_folder->taskHandler();
    return EnumStatusCode_Good;
}

void Configurator::setStatusText(const QString &text)
{
    if (m_statusText == text)
        return;
    m_statusText = text;
    emit statusTextChanged(text);
}

void Configurator::notifyActionChanged()
{
    emit actionChanged();
}
