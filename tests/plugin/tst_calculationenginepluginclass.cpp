/*
 * Loads the built plug-in module and checks what a host gets from it. entry() works on bare
 * QPluginLoader objects and destroys what they create; the other tests build a local PluginFixture
 * and reach the plug-in, its page and the task document through it. The usual path is to prepare
 * the configuration files, load, show, act, and then save, hide or unload. Results are read where
 * they surface: in status codes, the host's status text, the page's widgets and the document. A
 * function ending in _data feeds the test of the same name, which runs once per row.
 */
#include "pluginfixture.h"

#include <interfaces/zav_cfg_plugininterface.h>
#include <widgetlib/zav_tableview.h>

#include <QDomDocument>
#include <QGroupBox>
#include <QIcon>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPluginLoader>
#include <QTableView>
#include <QtTest>

#include <memory>

namespace {

// The texts without a translation. setLanguage() expects exactly these again after a language has
// failed to load. The ampersand marks the keyboard shortcut and is part of what QGroupBox::title()
// returns.
const QString Title = QStringLiteral("Data Processing - Preprocessing Engine");
const QString SwitchTitle = QStringLiteral("&Activate Preprocessing Engine");
// The one action of a configuration in which no action is active.
const QString InactiveLine = QStringLiteral("#!PROCESSING\tAction_1\tInactive\tAlways\tMathematicalFunctions\t"
                                            "@PLC1.Line1.Temperature@ * 2\tMediumResolution\tServer1.Result_Default\tR8\t"
                                            "DestinationSupportBad_On\t1033\tutc\t\tTimer_1s\t");

// Finds the label by its object name. If the page renames it, findChild() returns null and the
// test crashes here instead of reporting a difference.
QString title(QWidget *page)
{
    return page->findChild<QLabel *>(QStringLiteral("m_pTitleLabel"))->text();
}

// Gives the name of the selected row if exactly one is selected, otherwise the number of selected
// rows as text. "0" therefore means no selection, and a failed comparison shows how many rows were
// selected.
QString selectedRow(ZAV_TableView *table)
{
    const QModelIndexList rows = table->selectedRowIndexes();
    return rows.size() == 1 ? rows.first().data().toString() : QString::number(rows.size());
}

} // namespace

// The plug-in object as the configurator meets it: the module's entry, the interface's answers,
// the page, the translation, show and hide, and the runtime add-on entry.
class TestCalculationEnginePluginClass : public QObject
{
    Q_OBJECT

private slots:
    void entry()
    {
        // The meta data is embedded in the module, so it can be read before instance() creates any
        // object.
        QPluginLoader loader(QStringLiteral(ZAV_PLUGIN_MODULE));
        const QJsonObject metaData = loader.metaData();
        QCOMPARE(metaData.value(QStringLiteral("IID")).toString(), QStringLiteral("ZAV_DP_ZAV_CALCULATION_ENGINE_PLUGIN_H_"));
        QCOMPARE(metaData.value(QStringLiteral("className")).toString(), QStringLiteral("ZAV_CalculationEnginePluginClass"));
        QCOMPARE(metaData.value(QStringLiteral("MetaData")).toObject(),
                 QJsonObject({{QStringLiteral("Keys"), QJsonArray({QStringLiteral("Tivra")})}}));

        // One object per process, whichever loader asks; a new one once it was destroyed.
        QObject *instance = loader.instance();
        QVERIFY2(instance, qPrintable(loader.errorString()));
        QVERIFY(qobject_cast<ZAV_CFG_PluginInterface *>(instance));
        // Loaders for the same file share one root object, so the second must answer with the
        // pointer the first one got.
        QPluginLoader second(QStringLiteral(ZAV_PLUGIN_MODULE));
        QCOMPARE(second.instance(), instance);
        QPointer<QObject> first = instance;
        // From here on instance dangles; only the guarded pointer may be looked at, and it turns
        // null when the object dies.
        delete instance;
        QVERIFY(!first);
        QObject *renewed = second.instance();
        QVERIFY(renewed);
        QVERIFY(qobject_cast<ZAV_CFG_PluginInterface *>(renewed));
        // The test deletes the second object too, so none made here is left for the tests that
        // follow.
        delete renewed;
    }

    void interfaceAnswers()
    {
        PluginFixture fixture;
        QVERIFY(fixture.isValid());
        ZAV_CFG_PluginInterface *plugin = fixture.plugin();

        QCOMPARE(plugin->getModuleId(), QStringLiteral("ZAV_DP_CalculationEngine"));
        QCOMPARE(plugin->getDisplayName(QStringLiteral("en")), QStringLiteral("Preprocessing Engine"));
        QCOMPARE(plugin->getDescription(QStringLiteral("en")), QStringLiteral("Data Processing - Preprocessing Engine."));
        QCOMPARE(plugin->getInfoText(QStringLiteral("en")), QStringLiteral("Data Processing - Preprocessing Engine."));
        QCOMPARE(plugin->getPluginType(), 1);
        QCOMPARE(plugin->getModuleState(), 3);
        QCOMPARE(plugin->getPluginCategory(), 3);
        QCOMPARE(plugin->getHelpId(), 2783);
        QVERIFY(plugin->getEntryList().isEmpty());

        // An invalid QVariant serves as every argument. The answers differ by operation: 4, 5 and
        // 6 report that they are not implemented, while 11, 12, 13, 28 and 29 accept the call.
        const QVariant none;
        QCOMPARE(plugin->operation4(none), EnumStatusCode_BadNotImplemented);
        QCOMPARE(plugin->operation5(none), EnumStatusCode_BadNotImplemented);
        QCOMPARE(plugin->operation6(none), EnumStatusCode_BadNotImplemented);
        QCOMPARE(plugin->operation11(none, none), EnumStatusCode_Good);
        QCOMPARE(plugin->operation12(none, none, none), EnumStatusCode_Good);
        QCOMPARE(plugin->operation13(none, none), EnumStatusCode_Good);
        QCOMPARE(plugin->operation28(), EnumStatusCode_Good);
        QCOMPARE(plugin->operation29(none), EnumStatusCode_Good);

        // The icon comes from the module's own resources.
        QIcon *icon = plugin->getIcon();
        QVERIFY(icon);
        QVERIFY(!icon->isNull());
        QCOMPARE(icon->availableSizes(), QList<QSize>{QSize(64, 64)});
        // The test process can open these paths because the loaded module registers its resources
        // with Qt. A path that does not resolve gives a null pixmap, and the message then names
        // it.
        for (const char *image : {":/DPCalculationEngineBanner.png", ":/CalculationEngineWizardBanner.png", ":/FILE_ICON",
                                  ":/FILE_ACTION_ICON", ":/FILES_ICON"})
            QVERIFY2(!QPixmap(QString::fromLatin1(image)).isNull(), image);
    }

    void onePageConnectedOnce()
    {
        PluginFixture fixture;
        QWidget *page = fixture.plugin()->getWidget();
        QVERIFY(page);
        // Asking again must return the same page, not build a second one.
        QCOMPARE(fixture.plugin()->getWidget(), page);
        QCOMPARE(fixture.page(), page);
        // The page comes without a parent; placing it in a window is left to the host.
        QVERIFY(!page->parentWidget());

        // Invoked by name, since the test knows the page only as a QWidget. Exactly one notice
        // must reach the core: had the second getWidget() connected the page again, the count
        // would be 2.
        QVERIFY(QMetaObject::invokeMethod(page, "configurationChanged"));
        QCOMPARE(fixture.core()->changeNotices, 1);
        QVERIFY(fixture.core()->isModified());
    }

    // The host owns the page and may delete it: the plug-in then has none to use, and makes a
    // new one when asked for it.
    void pageDeletedByTheHost()
    {
        PluginFixture fixture;
        QVERIFY(fixture.loadAndShow());
        ZAV_CFG_PluginInterface *plugin = fixture.plugin();
        // A guarded pointer, so that the test can see the page is gone without touching freed
        // memory.
        QPointer<QWidget> page = fixture.page();
        delete page.data();
        QVERIFY(!page);

        // Without a page these calls still answer Good and do nothing visible: no entry is
        // appended and the document stays as it was. Only load() fails, because it has no page to
        // fill.
        QCOMPARE(plugin->hide(), EnumStatusCode_Good);
        QCOMPARE(plugin->show(nullptr), EnumStatusCode_Good);
        QList<QPair<int, int>> entries;
        QCOMPARE(plugin->appendEngineEntry(entries), EnumStatusCode_Good);
        QVERIFY(entries.isEmpty());
        // The whole document is compared as text, so any change made by save() would show, not
        // just one to the engine entry.
        const QString before = fixture.document().toString();
        QCOMPARE(plugin->save(&fixture.document()), EnumStatusCode_Good);
        QCOMPARE(fixture.document().toString(), before);
        QCOMPARE(plugin->setLanguage(QStringLiteral("XX")), EnumStatusCode_Good);
        QCOMPARE(plugin->unload(), EnumStatusCode_Good);
        QCOMPARE(plugin->load(&fixture.document()), EnumStatusCode_Bad);

        // The test plays the host and owns the new page. Being declared after the fixture, the
        // pointer deletes the page before the fixture is torn down.
        std::unique_ptr<QWidget> renewed(plugin->getWidget());
        QVERIFY(renewed);
        QCOMPARE(plugin->load(&fixture.document()), EnumStatusCode_Good);
        QCOMPARE(renewed->findChild<QTableView *>()->model()->rowCount(), 10);
        QCOMPARE(plugin->unload(), EnumStatusCode_Good);
    }

    // The translation file lies beside the program, in a folder with capitals: only the file's
    // own name is lower case. Without a translation no text of the previous language remains.
    void setLanguage()
    {
        // A precondition of the test: lower-casing the whole path instead of the file name can
        // only be noticed if the folder has capitals.
        QVERIFY(QCoreApplication::applicationDirPath().endsWith(QLatin1String("/LanguageTest")));
        PluginFixture fixture;
        QVERIFY(fixture.loadAndShow());
        ZAV_CFG_PluginInterface *plugin = fixture.plugin();
        // The status text describes the selected action, so a selection is needed before its
        // wording can be compared.
        QCOMPARE(selectedRow(fixture.table()), QStringLiteral("Action_1"));
        QVERIFY2(fixture.files.statusText().contains(QLatin1String(" Update rate: 1000 ms.")),
                 qPrintable(fixture.files.statusText()));

        QCOMPARE(plugin->setLanguage(QStringLiteral("XX")), EnumStatusCode_Good);
        QCOMPARE(plugin->getDisplayName(QStringLiteral("XX")), QStringLiteral("Vorverarbeitung [xx]"));
        QCOMPARE(title(fixture.page()), QStringLiteral("Datenverarbeitung - Vorverarbeitung [xx]"));
        QCOMPARE(fixture.engineSwitch()->title(), QStringLiteral("Vorverarbeitung &aktivieren [xx]"));
        // Nothing is selected anew after the language change; the text already on display must
        // have been rebuilt.
        QVERIFY2(fixture.files.statusText().contains(QLatin1String(" Aktualisierungsrate [xx]: 1000 ms.")),
                 qPrintable(fixture.files.statusText()));

        // The language "Missing" appears in lower case in the file name, while the message quotes
        // it as it was passed.
        const QString expected = QCoreApplication::applicationDirPath() + QStringLiteral("/zav_dp_calculationengine_missing");
        // Must be set before the call that logs. The text has to match exactly, including the
        // missing space after the full stop, and the test also fails if the message never comes.
        QTest::ignoreMessage(QtDebugMsg,
                             qPrintable(QStringLiteral("ZAV_DP_CalculationEngine - ZAV_CalculationEnginePluginClass --> "
                                                       "Could not load translation file for language \"Missing\"."
                                                       "Expected translation file: ")
                                        + expected));
        QCOMPARE(plugin->setLanguage(QStringLiteral("Missing")), EnumStatusCode_BadInvalidArgument);
        // The failed call still has an effect: the texts marked [xx] give way to the built-in
        // ones, here and on the page.
        QCOMPARE(plugin->getDisplayName(QStringLiteral("Missing")), QStringLiteral("Preprocessing Engine"));
        QCOMPARE(title(fixture.page()), Title);
        QCOMPARE(fixture.engineSwitch()->title(), SwitchTitle);
        QVERIFY2(fixture.files.statusText().contains(QLatin1String(" Update rate: 1000 ms.")),
                 qPrintable(fixture.files.statusText()));
    }

    void showAndHide_data()
    {
        QTest::addColumn<bool>("engineOn");
        // Holds what selectedRow() returns: a name for one selected row, "0" for none. With the
        // engine off, showing the page selects nothing.
        QTest::addColumn<QString>("selectedOnShow");
        QTest::newRow("engine on") << true << "Action_1";
        QTest::newRow("engine off") << false << "0";
    }

    void showAndHide()
    {
        QFETCH(bool, engineOn);
        QFETCH(QString, selectedOnShow);
        PluginFixture fixture;
        // Edits the configuration files, so it has to come before load() reads them.
        fixture.files.setEngineEntry(engineOn);
        QCOMPARE(fixture.load(), EnumStatusCode_Good);
        ZAV_CFG_PluginInterface *plugin = fixture.plugin();

        // Hiding without a show still clears the host's status text.
        fixture.core()->setStatusText(QStringLiteral("from another module"));
        QCOMPARE(plugin->hide(), EnumStatusCode_Good);
        QCOMPARE(fixture.files.statusText(), QString());

        QCOMPARE(plugin->show(nullptr), EnumStatusCode_Good);
        QVERIFY(fixture.page()->isVisible());
        QCOMPARE(selectedRow(fixture.table()), selectedOnShow);

        // A second show leaves the user's selection alone.
        fixture.table()->selectRow(2);
        QCOMPARE(plugin->show(nullptr), EnumStatusCode_Good);
        // Row 2 was selected by hand; had the second show() selected the first row again, this
        // would read Action_1.
        QCOMPARE(selectedRow(fixture.table()), fixture.rows().at(2));
        QVERIFY(!fixture.files.statusText().isEmpty());

        QCOMPARE(plugin->hide(), EnumStatusCode_Good);
        QVERIFY(!fixture.page()->isVisible());
        QCOMPARE(fixture.files.statusText(), QString());
        // Hidden, the page sends no status text.
        fixture.table()->selectRow(3);
        QCOMPARE(fixture.files.statusText(), QString());
    }

    void appendEngineEntry_data()
    {
        QTest::addColumn<bool>("engineOn");
        QTest::addColumn<bool>("anyActive");
        // listed means the entry is already in the list handed over; appended is the expected
        // outcome. Only the first row, with the engine on, an active action and no entry yet, adds
        // one.
        QTest::addColumn<bool>("listed");
        QTest::addColumn<bool>("appended");
        QTest::newRow("on, active actions") << true << true << false << true;
        QTest::newRow("already listed") << true << true << true << false;
        QTest::newRow("engine off") << false << true << false << false;
        QTest::newRow("no active action") << true << false << false << false;
    }

    void appendEngineEntry()
    {
        QFETCH(bool, engineOn);
        QFETCH(bool, anyActive);
        QFETCH(bool, listed);
        QFETCH(bool, appended);
        PluginFixture fixture;
        fixture.files.setEngineEntry(engineOn);
        if (!anyActive)
            fixture.files.setActionLines({InactiveLine});
        // An entry of somebody else, which has to stay in first place whatever the plug-in does.
        QList<QPair<int, int>> entries{{1, 2}};
        // Before the load there is no active action.
        QVERIFY(fixture.open());
        QCOMPARE(fixture.plugin()->appendEngineEntry(entries), EnumStatusCode_Good);
        QCOMPARE(entries, (QList<QPair<int, int>>{{1, 2}}));

        QCOMPARE(fixture.load(), EnumStatusCode_Good);
        if (listed)
            entries.append({0, 16});
        const QList<QPair<int, int>> before = entries;
        QCOMPARE(fixture.plugin()->appendEngineEntry(entries), EnumStatusCode_Good);
        // When appended, {1, 2} grows to {1, 2}, {0, 16}. When already listed, the list holds
        // these two before the call and must not get a third.
        const QList<QPair<int, int>> expected = appended ? before + QList<QPair<int, int>>{{0, 16}} : before;
        QCOMPARE(entries, expected);
    }

    // Save writes the entry while the switch is on and an action is active, and removes it
    // otherwise; the switch itself adds or removes it at once.
    void saveWritesEngineEntry_data()
    {
        QTest::addColumn<bool>("engineOn");
        QTest::addColumn<bool>("anyActive");
        // Describes the state after save(). After load() alone the document still follows
        // engineOn.
        QTest::addColumn<bool>("entry");
        QTest::newRow("on, active actions") << true << true << true;
        QTest::newRow("on, every action inactive") << true << false << false;
        QTest::newRow("off") << false << true << false;
    }

    void saveWritesEngineEntry()
    {
        QFETCH(bool, engineOn);
        QFETCH(bool, anyActive);
        QFETCH(bool, entry);
        PluginFixture fixture;
        fixture.files.setEngineEntry(engineOn);
        if (!anyActive)
            fixture.files.setActionLines({InactiveLine});
        QCOMPARE(fixture.load(), EnumStatusCode_Good);
        // Loading does not tidy up: with the engine on and every action inactive the entry is
        // still there, and only the save() below removes it.
        QCOMPARE(fixture.hasEngineEntry(), engineOn);
        QCOMPARE(fixture.plugin()->save(&fixture.document()), EnumStatusCode_Good);
        QCOMPARE(fixture.hasEngineEntry(), entry);

        // Written as the configurator saves.
        fixture.files.save();
        // Read back from disk into a fresh document, so the check does not depend on the one in
        // memory.
        QDomDocument written;
        QFile tasksXml(fixture.path(QStringLiteral("Tasks.xml")));
        QVERIFY(tasksXml.open(QIODevice::ReadOnly));
        QVERIFY(written.setContent(&tasksXml));
        QCOMPARE(written.toString().contains(QLatin1String("LibraryID_CalculationEngine")), entry);
    }

    void switchChangesEntryAtOnce()
    {
        PluginFixture fixture;
        // Answers message boxes with Yes while it exists; an unanswered question would block the
        // click below.
        MessageAnswers answers(QMessageBox::Yes);
        QVERIFY(fixture.loadAndShow());
        QGroupBox *engineSwitch = fixture.engineSwitch();
        QVERIFY(engineSwitch->isChecked());

        // The point lies on the check box at the top left of the group box. A click elsewhere in
        // the box would not toggle it.
        QTest::mouseClick(engineSwitch, Qt::LeftButton, Qt::NoModifier, QPoint(12, 8));
        QVERIFY(!engineSwitch->isChecked());
        // Switching off asks one question, and the Yes lets it go through.
        QCOMPARE(answers.requests.size(), 1);
        QVERIFY(!fixture.hasEngineEntry());
        QVERIFY(fixture.core()->isModified());

        QTest::mouseClick(engineSwitch, Qt::LeftButton, Qt::NoModifier, QPoint(12, 8));
        QVERIFY(engineSwitch->isChecked());
        QVERIFY(fixture.hasEngineEntry());
    }

    // Nothing is written into a task document that was not loaded, or no longer is.
    void saveNeedsLoad()
    {
        PluginFixture fixture;
        ZAV_CFG_PluginInterface *plugin = fixture.plugin();
        // The slot is not called through the plug-in interface, so the test goes through the
        // QObject and invokes it by name.
        QObject *object = fixture.core()->pluginObject(0);
        QDomDocument document;
        QVERIFY(document.setContent(QStringLiteral("<TaskConfiguration/>")));
        // Having nothing to save is not an error: the status is Good and the document stays empty.
        QCOMPARE(plugin->save(&document), EnumStatusCode_Good);
        QVERIFY(QMetaObject::invokeMethod(object, "activateCalculationEngineSlot", Q_ARG(bool, true)));
        QCOMPARE(document.documentElement().childNodes().count(), 0);

        // The other half of the rule uses a second fixture that was loaded and then unloaded. The
        // slot now gets false, which would remove an entry, where the empty document got true,
        // which would add one.
        PluginFixture unloaded;
        QCOMPARE(unloaded.load(), EnumStatusCode_Good);
        QCOMPARE(unloaded.plugin()->unload(), EnumStatusCode_Good);
        const QString before = unloaded.document().toString();
        QCOMPARE(unloaded.plugin()->save(&unloaded.document()), EnumStatusCode_Good);
        QVERIFY(QMetaObject::invokeMethod(unloaded.core()->pluginObject(0), "activateCalculationEngineSlot",
                                          Q_ARG(bool, false)));
        QCOMPARE(unloaded.document().toString(), before);
    }
};

// The test class is declared in this source file, so the moc output has to be included below it.
QTEST_MAIN(TestCalculationEnginePluginClass)
#include "tst_calculationenginepluginclass.moc"
