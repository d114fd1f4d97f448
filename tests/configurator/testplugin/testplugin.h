#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <interfaces/zav_cfg_plugininterface.h>

class TaskSettings;

// A configurator module for the tests. It appends every call it gets to the file that
// ZAV_TEST_PLUGIN_LOG names (so the calls outlive the object), reads the subscription file through the task handler as
// the real module does, and keeps the file's task section as its header, so a save writes the
// file back as it was read.
class TestPlugin : public QObject, public ZAV_CFG_PluginInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ZAV_CFG_PluginInterface_iid FILE "testplugin.json")
    Q_INTERFACES(ZAV_CFG_PluginInterface)

public:
    TestPlugin();
    ~TestPlugin() override;

    Q_INVOKABLE QString loadedFolder() const;
    Q_INVOKABLE int dataSourceCount() const;
    // The runtime library entry that save writes into the task document; reports a change.
    Q_INVOKABLE void setEngineActive(bool active);
    Q_INVOKABLE void reportStatus(const QString &text);
    Q_INVOKABLE void reportActionChanged();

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

private:
    void record(const QString &call);

    QString m_initPath;
    ZAV_CFG_CoreInterface *m_core = nullptr;
    QDomNode *m_document = nullptr;
    QPointer<QWidget> m_page;
    TaskSettings *m_settings;
    QString m_loadedFolder;
    bool m_engineActive = false;
};
