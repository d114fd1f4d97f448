#pragma once

#include <functional>

#include <QMainWindow>
#include <QString>

#include <configlib/openonlinehelp.h>

class Configurator;
class ConfiguratorOptions;
class QAction;
class QActionGroup;
class QLabel;
class QListWidget;
class QVBoxLayout;

// The configurator's main window: a list of the modules, the shown module's page, the menus
// File (Open, Save, Quit), Language (en, de) and Help, and the status bar.
class ConfiguratorWindow : public QMainWindow
{
    Q_OBJECT

public:
    // Asked by File > Open for a folder; an empty answer cancels. A test installs its own in
    // place of the folder dialog. Answers the chooser it replaces.
    using FolderChooser = std::function<QString(QWidget *parent, const QString &current)>;
    static FolderChooser SetFolderChooser(FolderChooser chooser);

    explicit ConfiguratorWindow(QWidget *parent = nullptr);
    ~ConfiguratorWindow() override;

    // Loads the plug-ins (init, setLanguage, getWidget), then opens the configuration folder
    // (load, show). The init path is the folder's parent. Bad input is reported, never fatal.
    // Once; a second call does nothing.
    void start(const ConfiguratorOptions &options);

    // Reads the folder first: a bad one is reported and the open one stays. Then asks about
    // unsaved changes, unloads the open folder and loads this one.
    bool openFolder(const QString &path);
    // Reports a failure; the old files then stay as they were.
    bool save();

    Configurator *configurator() const;
    // The plug-ins' status text (setStatusText).
    QString statusText() const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createMenus();
    void addPages();
    void updateModuleNames();
    void updateWindowState();
    // Asks before unsaved changes are dropped: Save, Discard or Cancel. True to go on.
    bool maybeSave();
    void chooseFolder();
    void setLanguage(const QString &language);
    void showHelp();
    void showHelpTopic(int topic);

    Configurator *m_configurator;
    QListWidget *m_moduleList;
    QVBoxLayout *m_pageLayout;
    QLabel *m_placeholder;
    QLabel *m_statusLabel;
    QAction *m_openAction = nullptr;
    QAction *m_saveAction = nullptr;
    QAction *m_helpAction = nullptr;
    QActionGroup *m_languageGroup = nullptr;
    OnlineHelpHandler m_previousHelpHandler;
    bool m_started = false;
};
