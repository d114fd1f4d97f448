/*
 * Defines the calls between the configurator and a module, along with the id by which Qt
 * recognizes the interface. A module is set up with init, setLanguage and getWidget, then works on
 * a folder through load, show, save, hide and unload, and ends with exit. Host and modules are
 * built separately and share just this layout and the id, so both must be compiled against the
 * same declarations.
 */
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtPlugin>

#include "enumstatuscode.h"

class QDomNode;
class QIcon;
class QWidget;
class ZAV_CFG_CoreInterface;

// The interface every configurator module implements. The order of the operations is part of
// the binary contract with the configurator: do not reorder.
class ZAV_CFG_PluginInterface
{
public:
    // Being virtual, the destructor is part of the binary layout too, ahead of the operations.
    virtual ~ZAV_CFG_PluginInterface() = default;

    virtual tagEnumStatusCode init(const QString &path, ZAV_CFG_CoreInterface *core) = 0;
    virtual tagEnumStatusCode exit() = 0;
    virtual tagEnumStatusCode setLanguage(const QString &language) = 0;
    // The number is the position in the list, counted from init as 1: exit is 2, setLanguage 3,
    // this one 4. The two load overloads take 7 and 8, so operation11 follows save (9) and unload
    // (10).
    virtual tagEnumStatusCode operation4(const QVariant &argument) = 0;
    virtual tagEnumStatusCode operation5(const QVariant &argument) = 0;
    virtual tagEnumStatusCode operation6(const QVariant &argument) = 0;
    virtual tagEnumStatusCode load(QDomNode *document) = 0;
    virtual tagEnumStatusCode load(QDomNode *document, bool &flag) = 0;
    virtual tagEnumStatusCode save(QDomNode *document) = 0;
    virtual tagEnumStatusCode unload() = 0;
    virtual tagEnumStatusCode operation11(const QVariant &first, const QVariant &second) = 0;
    virtual tagEnumStatusCode operation12(const QVariant &first, const QVariant &second,
                                          const QVariant &third) = 0;
    virtual tagEnumStatusCode operation13(const QVariant &first, const QVariant &second) = 0;
    virtual tagEnumStatusCode show(QWidget *container) = 0;
    virtual tagEnumStatusCode hide() = 0;
    virtual QString getModuleId() = 0;
    virtual QString getDisplayName(const QString &language) = 0;
    virtual QString getDescription(const QString &language) = 0;
    virtual QString getInfoText(const QString &language) = 0;
    virtual int getPluginType() = 0;
    virtual int getModuleState() = 0;
    virtual int getPluginCategory() = 0;
    virtual QWidget *getWidget() = 0;
    // May be null; the window copies the icon and does not delete it.
    virtual QIcon *getIcon() = 0;
    virtual int getHelpId() = 0;
    virtual QStringList getEntryList() = 0;
    virtual tagEnumStatusCode appendEngineEntry(QList<QPair<int, int>> &entries) = 0;
    virtual tagEnumStatusCode operation28() = 0;
    virtual tagEnumStatusCode operation29(const QVariant &argument) = 0;
};

// qobject_cast finds the interface by comparing this string, so host and modules must use the same
// text, character for character.
#define ZAV_CFG_PluginInterface_iid "ZAV_DP_ZAV_CALCULATION_ENGINE_PLUGIN_H_"
Q_DECLARE_INTERFACE(ZAV_CFG_PluginInterface, ZAV_CFG_PluginInterface_iid)
