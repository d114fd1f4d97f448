/*
 * Builds the main window around one Configurator and turns the user's actions into calls on it.
 * start() loads the plug-ins, adds their names and pages and opens the first folder;
 * chooseFolder() opens later ones. Opening and closing both pass through maybeSave() before the
 * current folder is given up. A row of the module list is also the plug-in's index in the
 * Configurator, so the two must stay in the same order. The modified mark and the status text
 * arrive by signal, while updateWindowState() has to be called after the folder changes.
 */
#include "configuratorwindow.h"

#include "configurationfolder.h"
#include "configurator.h"
#include "configuratoroptions.h"

#include <configlib/cfgmessagebox.h>
#include <configlib/configrepository.h>
#include <configlib/error.h>
#include <interfaces/zav_cfg_plugininterface.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {
// In milliseconds, as showMessage() takes it: 10 seconds.
const int MessageTimeout = 10000;

// One chooser shared by all windows. As a local static it is built on first use, so it does not
// depend on the order in which static objects are set up.
ConfiguratorWindow::FolderChooser &folderChooser()
{
    static ConfiguratorWindow::FolderChooser chooser;
    return chooser;
}
}

ConfiguratorWindow::FolderChooser ConfiguratorWindow::SetFolderChooser(FolderChooser chooser)
{
    FolderChooser previous = std::move(folderChooser());
    folderChooser() = std::move(chooser);
    return previous;
}

// The list and the labels start without a parent; the splitter, the layout and the status bar take
// them over as they are added, and from then on the window's widget tree deletes them.
ConfiguratorWindow::ConfiguratorWindow(QWidget *parent)
    : QMainWindow(parent)
    , m_configurator(new Configurator(this))
    , m_moduleList(new QListWidget)
    , m_pageLayout(nullptr)
    , m_placeholder(new QLabel)
    , m_statusLabel(new QLabel)
{
    m_moduleList->setObjectName(QStringLiteral("moduleList"));
    auto *pageArea = new QWidget;
    pageArea->setObjectName(QStringLiteral("pageArea"));
    m_pageLayout = new QVBoxLayout(pageArea);
    m_placeholder->setObjectName(QStringLiteral("placeholder"));
    m_placeholder->setAlignment(Qt::AlignCenter);
    m_pageLayout->addWidget(m_placeholder);
    auto *splitter = new QSplitter;
    splitter->addWidget(m_moduleList);
    splitter->addWidget(pageArea);
    splitter->setStretchFactor(1, 1);
    setCentralWidget(splitter);

    m_statusLabel->setObjectName(QStringLiteral("statusText"));
    statusBar()->addWidget(m_statusLabel, 1);
    // Must come before updateWindowState(), which uses the save and help actions without a null
    // check.
    createMenus();
    resize(1000, 700);

    connect(m_configurator, &Configurator::modifiedChanged, this, &QWidget::setWindowModified);
    connect(m_configurator, &Configurator::statusTextChanged, m_statusLabel, &QLabel::setText);
    // The row goes straight through as the plug-in index; QListWidget reports -1 when no row is
    // current, which is also the Configurator's value for none.
    connect(m_moduleList, &QListWidget::currentRowChanged, m_configurator, &Configurator::setCurrentPlugin);
    m_previousHelpHandler = SetOnlineHelpHandler([this](int topic) { showHelpTopic(topic); });
    updateWindowState();
}

ConfiguratorWindow::~ConfiguratorWindow()
{
    // The installed handler captures this window, so it must be replaced before the window goes.
    SetOnlineHelpHandler(m_previousHelpHandler);
    // Called here while the pages in the layout still exist; the base class destructor deletes the
    // child widgets later. After a normal close the shutdown has already run, and it takes effect
    // once.
    m_configurator->shutdown();
}

void ConfiguratorWindow::createMenus()
{
    QMenu *file = menuBar()->addMenu(tr("&File"));
    m_openAction = file->addAction(tr("&Open..."), this, &ConfiguratorWindow::chooseFolder, QKeySequence::Open);
    m_openAction->setObjectName(QStringLiteral("openAction"));
    m_saveAction = file->addAction(tr("&Save"), this, &ConfiguratorWindow::save, QKeySequence::Save);
    m_saveAction->setObjectName(QStringLiteral("saveAction"));
    file->addSeparator();
    QAction *quit = file->addAction(tr("&Quit"), this, &QWidget::close, QKeySequence::Quit);
    quit->setObjectName(QStringLiteral("quitAction"));

    QMenu *language = menuBar()->addMenu(tr("&Language"));
    // An action group is exclusive by default, so checking one language unchecks the other.
    m_languageGroup = new QActionGroup(this);
    const QList<QPair<QString, QString>> languages = {{QStringLiteral("en"), tr("English")},
                                                       {QStringLiteral("de"), tr("German")}};
    for (const auto &entry : languages) {
        QAction *action = language->addAction(entry.second);
        action->setObjectName(QStringLiteral("languageAction_") + entry.first);
        action->setData(entry.first);
        action->setCheckable(true);
        action->setChecked(entry.first == ConfigRepository::Instance()->getLanguage());
        m_languageGroup->addAction(action);
        // The lambda outlives the loop, so it captures a copy of the code and not the loop's
        // reference.
        const QString code = entry.first;
        connect(action, &QAction::triggered, this, [this, code]() { setLanguage(code); });
    }

    QMenu *help = menuBar()->addMenu(tr("&Help"));
    m_helpAction = help->addAction(tr("Help on this &page"), this, &ConfiguratorWindow::showHelp,
                                   QKeySequence::HelpContents);
    m_helpAction->setObjectName(QStringLiteral("helpAction"));
}

void ConfiguratorWindow::start(const ConfiguratorOptions &options)
{
    if (m_started)
        return;
    m_started = true;
    // The plug-ins get the parent as init path: /srv/demo for /srv/demo/config. cleanPath also
    // drops a trailing slash; with it, absolutePath() would give the folder itself instead of its
    // parent.
    const QString folder = QDir::cleanPath(QFileInfo(options.configurationFolder).absoluteFilePath());
    // A missing plug-ins folder is only a warning: the window goes on with an empty list and the
    // placeholder says so.
    if (!m_configurator->loadPlugins(options.pluginsFolder, QFileInfo(folder).absolutePath()))
        CfgMessageBox::ShowWarning(tr("The plug-ins folder %1 does not exist; no module is loaded.")
                                       .arg(QDir::toNativeSeparators(options.pluginsFolder)));
    addPages();
    openFolder(options.configurationFolder);
    // openFolder() refreshes the window only on success; this call covers a failed open, after
    // which the plug-in count has still changed.
    updateWindowState();
}

void ConfiguratorWindow::addPages()
{
    // Blocked so that filling the list and selecting a row do not call setCurrentPlugin(). The
    // selection only mirrors what the Configurator already holds.
    m_moduleList->blockSignals(true);
    for (int i = 0; i < m_configurator->pluginCount(); ++i) {
        m_moduleList->addItem(QString());
        if (QWidget *page = m_configurator->page(i)) {
            // Hidden until the plug-in shows it.
            page->hide();
            // Adding the page to the layout makes pageArea its parent.
            m_pageLayout->addWidget(page, 1);
        }
    }
    m_moduleList->setCurrentRow(m_configurator->currentPlugin());
    m_moduleList->blockSignals(false);
    updateModuleNames();
}

// Runs after loading and after each language change, because the plug-ins answer names for the
// language they are asked for. A null plug-in leaves its row untouched, so the rows after it keep
// their index.
void ConfiguratorWindow::updateModuleNames()
{
    const QString language = ConfigRepository::Instance()->getLanguage();
    for (int i = 0; i < m_moduleList->count(); ++i) {
        ZAV_CFG_PluginInterface *plugin = m_configurator->plugin(i);
        QListWidgetItem *item = m_moduleList->item(i);
        if (!plugin)
            continue;
        item->setText(plugin->getDisplayName(language));
        item->setToolTip(plugin->getDescription(language));
        // The icon is copied into the item and the pointer is not deleted here; null gives an
        // empty icon.
        QIcon *icon = plugin->getIcon();
        item->setIcon(icon ? *icon : QIcon());
    }
}

void ConfiguratorWindow::updateWindowState()
{
    ConfigurationFolder *folder = m_configurator->folder();
    // Qt shows the modified mark where the title has "[*]", so both titles carry it for
    // setWindowModified().
    if (folder)
        setWindowTitle(tr("%1[*] - Configurator").arg(QDir::toNativeSeparators(folder->path())));
    else
        setWindowTitle(tr("Configurator[*]"));
    setWindowModified(m_configurator->isModified());
    m_saveAction->setEnabled(folder != nullptr);
    // currentPlugin() is -1 when no page is shown, so plugin() has to answer null for that index.
    m_helpAction->setEnabled(m_configurator->plugin(m_configurator->currentPlugin()) != nullptr);
    if (m_configurator->pluginCount() == 0)
        m_placeholder->setText(tr("No module is loaded."));
    else
        m_placeholder->setText(tr("No configuration folder is open."));
    // Shown when either the folder or the modules are missing; with no modules, the text about
    // modules wins even if no folder is open.
    m_placeholder->setVisible(!folder || m_configurator->pluginCount() == 0);
}

bool ConfiguratorWindow::openFolder(const QString &path)
{
    Error error;
    std::unique_ptr<ConfigurationFolder> folder = ConfigurationFolder::read(path, error);
    if (!folder) {
        CfgMessageBox::ShowError(tr("The configuration folder can not be opened.\n%1").arg(error.getText()));
        return false;
    }
    // Cancel or a failed save keeps the open folder; the one just read is then freed by its
    // unique_ptr.
    if (!maybeSave())
        return false;
    m_configurator->openFolder(std::move(folder));
    updateWindowState();
    return true;
}

// Needs an open folder, whose path is read after a good save. The save action is disabled without
// one, and maybeSave() calls this only for a modified configuration.
bool ConfiguratorWindow::save()
{
    Error error;
    if (!m_configurator->save(error)) {
        CfgMessageBox::ShowError(tr("The configuration was not saved.\n%1").arg(error.getText()));
        return false;
    }
    statusBar()->showMessage(tr("Saved %1").arg(QDir::toNativeSeparators(m_configurator->folder()->path())), MessageTimeout);
    return true;
}

Configurator *ConfiguratorWindow::configurator() const
{
    return m_configurator;
}

QString ConfiguratorWindow::statusText() const
{
    return m_statusLabel->text();
}

bool ConfiguratorWindow::maybeSave()
{
    if (!m_configurator->isModified())
        return true;
    const QMessageBox::StandardButton answer = CfgMessageBox::ShowQuestion(
        tr("The configuration has been modified.\nDo you want to save your changes?"),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    // A failed save answers false, so the caller stops and the changes are not lost.
    if (answer == QMessageBox::Save)
        return save();
    // Anything but Save or Discard counts as Cancel.
    return answer == QMessageBox::Discard;
}

void ConfiguratorWindow::closeEvent(QCloseEvent *event)
{
    if (!maybeSave()) {
        event->ignore();
        return;
    }
    // Only after the question, since saving needs the plug-ins still loaded. An ignored event
    // above leaves them running and the window open.
    m_configurator->shutdown();
    event->accept();
}

void ConfiguratorWindow::chooseFolder()
{
    ConfigurationFolder *current = m_configurator->folder();
    const QString start = current ? current->path() : QDir::currentPath();
    const QString path = folderChooser()
        ? folderChooser()(this, start)
        : QFileDialog::getExistingDirectory(this, tr("Open a configuration folder"), start);
    if (!path.isEmpty())
        openFolder(path);
}

void ConfiguratorWindow::setLanguage(const QString &language)
{
    // Comes before updateModuleNames(), which reads the language back from the ConfigRepository.
    m_configurator->setLanguage(language);
    for (QAction *action : m_languageGroup->actions())
        action->setChecked(action->data().toString() == language);
    updateModuleNames();
}

void ConfiguratorWindow::showHelp()
{
    if (ZAV_CFG_PluginInterface *plugin = m_configurator->plugin(m_configurator->currentPlugin()))
        OpenOnlineHelp(plugin->getHelpId());
}

// Reached through the handler the constructor installs; it only shows the topic number in the
// status bar.
void ConfiguratorWindow::showHelpTopic(int topic)
{
    statusBar()->showMessage(tr("Online help: topic %1").arg(topic), MessageTimeout);
}
