#pragma once

#include <memory>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <interfaces/zav_cfg_coreinterface.h>

class ConfigurationFolder;
class Error;
class QPluginLoader;
class QWidget;
class ZAV_CFG_PluginInterface;

// The configurator's logic behind its window: the plug-ins, the opened configuration folder and
// the core interface the plug-ins call. One object serves every plug-in.
class Configurator : public QObject, public ZAV_CFG_CoreInterface
{
    Q_OBJECT

public:
    explicit Configurator(QObject *parent = nullptr);
    // Shuts down first (see shutdown).
    ~Configurator() override;

    // Loads every plug-in of the folder whose interface id is known and calls init, setLanguage
    // and getWidget on each; the others are logged. Runs once; false when the folder is missing.
    bool loadPlugins(const QString &folder, const QString &initPath);
    int pluginCount() const;
    ZAV_CFG_PluginInterface *plugin(int index) const;
    QObject *pluginObject(int index) const;
    // The page getWidget gave; the window takes it over.
    QWidget *page(int index) const;
    QString initPath() const;

    // Unloads the current folder (hide, unload) and lets every plug-in load this one; the
    // shown page is shown again. The modified mark is cleared before the plug-ins load.
    void openFolder(std::unique_ptr<ConfigurationFolder> folder);
    void closeFolder();
    ConfigurationFolder *folder() const;

    // Every plug-in's save, then Tasks.xml and the subscription file; clears the modified mark.
    bool save(Error &error);
    bool isModified() const;

    // The plug-in whose page is shown (-1: none). Hides the previous one.
    void setCurrentPlugin(int index);
    int currentPlugin() const;

    // The configuration repository first, then every plug-in.
    void setLanguage(const QString &language);
    QString statusText() const;

    // Hides, unloads and exits every plug-in, then deletes their pages and objects. Once.
    void shutdown();

    // ZAV_CFG_CoreInterface
    void notifyConfigurationChanged() override;
    tagEnumStatusCode getConfigurationFolderName(QString &name) override;
    tagEnumStatusCode getNodeContainer(ZAV_CFG_NodeContainer *&container) override;
    tagEnumStatusCode registerTaskSettings(TaskSettings *settings) override;
    tagEnumStatusCode getTaskHandler(TaskHandler *&handler) override;
    void setStatusText(const QString &text) override;
    void notifyActionChanged() override;

signals:
    void modifiedChanged(bool modified);
    void statusTextChanged(const QString &text);
    void actionChanged();

private:
    struct Module {
        QPluginLoader *loader = nullptr;
        QPointer<QObject> instance;
        ZAV_CFG_PluginInterface *plugin = nullptr;
        QPointer<QWidget> page;
    };

    void setModified(bool modified);
    void showCurrent();
    void hideShown();

    QList<Module> m_modules;
    std::unique_ptr<ConfigurationFolder> m_folder;
    QString m_initPath;
    QString m_statusText;
    int m_current = -1;
    int m_shown = -1;
    bool m_modified = false;
    bool m_pluginsLoaded = false;
    bool m_shutDown = false;
};
