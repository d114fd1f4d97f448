#pragma once

#include <interfaces/zav_cfg_plugininterface.h>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class Error;
class QDomNode;
class QIcon;
class QTranslator;
class TasksXmlParser;
class ZAV_CalculationEnginePluginGui;
class ZAV_CFG_CoreInterface;

// The plug-in object behind the configurator's plug-in interface: translation, the page,
// loading and saving the configuration, and the runtime add-on entry of the task document.
class ZAV_CalculationEnginePluginClass : public QObject, public ZAV_CFG_PluginInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ZAV_CFG_PluginInterface_iid FILE "zav_calculationengineplugin.json")
    Q_INTERFACES(ZAV_CFG_PluginInterface)

public:
    ZAV_CalculationEnginePluginClass();
    ~ZAV_CalculationEnginePluginClass() override;

    tagEnumStatusCode init(const QString &path, ZAV_CFG_CoreInterface *core) override;
    tagEnumStatusCode exit() override;
    tagEnumStatusCode setLanguage(const QString &language) override;
    tagEnumStatusCode operation4(const QVariant &argument) override;
    tagEnumStatusCode operation5(const QVariant &argument) override;
    tagEnumStatusCode operation6(const QVariant &argument) override;
    tagEnumStatusCode load(QDomNode *document) override;
    tagEnumStatusCode load(QDomNode *document, bool &flag) override;
    tagEnumStatusCode save(QDomNode *document) override;
    tagEnumStatusCode unload() override;
    tagEnumStatusCode operation11(const QVariant &first, const QVariant &second) override;
    tagEnumStatusCode operation12(const QVariant &first, const QVariant &second,
                                  const QVariant &third) override;
    tagEnumStatusCode operation13(const QVariant &first, const QVariant &second) override;
    tagEnumStatusCode show(QWidget *container) override;
    tagEnumStatusCode hide() override;
    QString getModuleId() override;
    QString getDisplayName(const QString &language) override;
    QString getDescription(const QString &language) override;
    QString getInfoText(const QString &language) override;
    int getPluginType() override;
    int getModuleState() override;
    int getPluginCategory() override;
    QWidget *getWidget() override;
    QIcon *getIcon() override;
    int getHelpId() override;
    QStringList getEntryList() override;
    tagEnumStatusCode appendEngineEntry(QList<QPair<int, int>> &entries) override;
    tagEnumStatusCode operation28() override;
    tagEnumStatusCode operation29(const QVariant &argument) override;

public slots:
    void configChangedSlot();
    void activateCalculationEngineSlot(bool isActive);

private:
    // A relative file name of the task document as an absolute path in the folder.
    static QString filePath(const QString &folder, const QString &relativeName);
    // Copies an invalid file to a backup that no save overwrites; answers what the user is told.
    static QString backUpInvalidFile(const QString &path);
    // Asks whether to go on after an invalid file, naming the backups; true to go on.
    static bool askToContinue(const QString &message, const Error &error, const QStringList &backupNotes);
    void addRuntimeLibrary();

    int m_pluginType;
    int m_moduleState;
    QString m_moduleId;
    int m_pluginCategory;
    // The host owns and deletes the page.
    QPointer<ZAV_CalculationEnginePluginGui> m_pPage;
    QIcon *m_pIcon;
    ZAV_CFG_CoreInterface *m_pCoreInterface;
    QDomNode *m_pTaskDocument;
    QTranslator *m_pTranslator;
    bool m_isLoaded;
    bool m_isShown;
    QString m_initPath;
    // Points into the loaded task document: made by load, dropped by unload.
    TasksXmlParser *m_pTasksXmlParser;
};
