/*
 * Tests the table's item delegate inside a real, shown view, mostly by sending the keys and clicks
 * a user would. Each test, and each row of test data, gets a new ShownTable, which joins the
 * example actions, the view and the delegate. Relays listens to the model and records what a
 * finished edit sends on, so the tests can check both the values and how often they come. Two
 * tests grab the painted viewport and compare pixels, and the last two run the delegate without a
 * task handler and on models with no proxy.
 */
#include "actiontablefixture.h"

#include "core/calculationengineaction.h"
#include "plugin/calculationengineitemdelegate.h"
#include "plugin/calculationenginetablemodel.h"

#include <configlib/error.h>
#include <configlib/subscriptioninfo.h>
#include <tasklib/action.h>
#include <tasklib/taskhandler.h>
#include <tasklib/trigger.h>
#include <widgetlib/zav_tableview.h>

#include <QComboBox>
#include <QHeaderView>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QtTest>

#include <memory>

using Model = CalculationEngineTableModel;

namespace {

QStringList items(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// The page's table: the form's view settings, the model behind the sort proxy, the
// delegate filled as populate fills it.
class ShownTable
{
public:
    // The delegate has the view as its parent but is also a member. Being declared last, it is
    // destroyed first and leaves the view's children, so the view does not delete it a second
    // time. The data it points to is declared first and outlives both.
    explicit ShownTable(bool withTaskHandler = true)
        : delegate(withTaskHandler ? data.handler.get() : nullptr, &view)
    {
        // EditKeyPressed is what lets edit() open an editor with F2.
        view.setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                             | QAbstractItemView::EditKeyPressed);
        view.setTabKeyNavigation(false);
        view.setSelectionMode(QAbstractItemView::ExtendedSelection);
        view.setSelectionBehavior(QAbstractItemView::SelectRows);
        view.setSortingEnabled(true);
        view.verticalHeader()->hide();
        view.setModel(&data.proxy);
        view.setItemDelegate(&delegate);
        // Without a handler the three lists stay empty, the state that withoutTaskHandler()
        // examines.
        if (withTaskHandler) {
            delegate.setTriggerTypes({Action::getStringTriggerType(1), Action::getStringTriggerType(4),
                                      Action::getStringTriggerType(5)});
            delegate.updateTimerTriggerIds(data.handler->getTimerIds());
            delegate.updateVariableTriggerIds(data.handler->getVariableTriggerIds());
        }
        view.resize(900, 400);
        view.show();
        // The editors need keyboard focus, which only an active window gives; init() waits for
        // that.
        view.activateWindow();
    }

    // Opens the cell's editor with the edit key, as a user does.
    QWidget *edit(const QString &actionId, int column)
    {
        return edit(data.index(actionId, column));
    }

    // Returns null when the cell opened no editor. The index must belong to the model that the
    // view shows now, which is not always the fixture's proxy.
    QWidget *edit(const QModelIndex &index)
    {
        view.setCurrentIndex(index);
        QTest::keyClick(&view, Qt::Key_F2);
        return view.indexWidget(index);
    }

    bool editing() const
    {
        // Looks at the current cell only, so after a click elsewhere it speaks of the clicked
        // cell.
        return view.indexWidget(view.currentIndex()) != nullptr;
    }

    ActionTableFixture data;
    ZAV_TableView view;
    CalculationEngineItemDelegate delegate;
};

// What reached the page through the model's three signals, in order, tagged by signal.
class Relays : public QObject
{
    Q_OBJECT

public:
    explicit Relays(Model *model)
    {
        // These connections are matched by text at run time. A misspelt signature gives just a
        // warning, and the list would then stay empty.
        connect(model, SIGNAL(updateRateDelegateChangedSignal(QString)), this, SLOT(rate(QString)));
        connect(model, SIGNAL(triggerTypeDelegateChangedSignal(QString)), this, SLOT(type(QString)));
        connect(model, SIGNAL(triggerSettingsDelegateChangedSignal(QString)), this, SLOT(settings(QString)));
    }

    QStringList received;

private slots:
    void rate(const QString &text) { received << QStringLiteral("rate:") + text; }
    void type(const QString &text) { received << QStringLiteral("type:") + text; }
    void settings(const QString &text) { received << QStringLiteral("settings:") + text; }
};

// Counts exact matches only, so the blended edge pixels of smoothed text are left out. The bounds
// are inclusive because QRect's right() is left + width - 1: a width of 10 starting at 0 ends at
// 9.
int greyPixels(const QImage &image, const QRect &rect)
{
    const QRgb grey = QColor(Qt::gray).rgb();
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += image.pixel(x, y) == grey;
    return count;
}

} // namespace

class TestCalculationEngineItemDelegate : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_table.reset(new ShownTable);
        // When this check fails, Qt Test skips the test function itself.
        QVERIFY(QTest::qWaitForWindowActive(&m_table->view));
    }

    void cleanup()
    {
        m_table.reset();
    }

    void triggerTypeEditor_data()
    {
        QTest::addColumn<QString>("actionId");
        QTest::addColumn<QString>("current");
        QTest::newRow("timer") << "Action_1" << "Timer Trigger";
        // A timer that runs by schedule has to show the same type text as one with an interval.
        QTest::newRow("schedule timer") << "Action_3" << "Timer Trigger";
        QTest::newRow("item") << "Action_2" << "Item Trigger";
        QTest::newRow("variable") << "Action_4" << "Variable Trigger";
    }

    void triggerTypeEditor()
    {
        QFETCH(QString, actionId);
        QFETCH(QString, current);
        auto *combo = qobject_cast<QComboBox *>(m_table->edit(actionId, Model::TriggerTypeColumn));
        QVERIFY(combo);
        QCOMPARE(items(combo), (QStringList{"Item Trigger", "Timer Trigger", "Variable Trigger"}));
        QCOMPARE(combo->currentText(), current);
        // The editor is a child of the viewport, so its geometry and visualRect() share one
        // coordinate system and can be compared directly.
        QCOMPARE(combo->geometry(), m_table->view.visualRect(m_table->data.index(actionId, Model::TriggerTypeColumn)));
    }

    void triggerSettingsEditor_data()
    {
        QTest::addColumn<QString>("actionId");
        QTest::addColumn<QStringList>("variableIds");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QString>("current");
        const QStringList variables{"HighTemperature", "<Add new variable trigger...>"};
        const QStringList timers{"Timer_1s", "Timer_Shift", "<Add new timer...>"};
        QTest::newRow("timer id") << "Action_1" << variables << timers << "Timer_1s";
        QTest::newRow("schedule timer id") << "Action_8" << variables << timers << "Timer_Shift";
        QTest::newRow("variable trigger id") << "Action_4" << variables << variables << "HighTemperature";
        QTest::newRow("item trigger") << "Action_2" << variables << QStringList() << QString();
        // Timer_1s is in both lists here and the timer entries are expected, so the timer list has
        // to win.
        QTest::newRow("in both lists") << "Action_1" << QStringList{"Timer_1s", "HighTemperature"} << timers
                                       << "Timer_1s";
    }

    void triggerSettingsEditor()
    {
        QFETCH(QString, actionId);
        QFETCH(QStringList, variableIds);
        QFETCH(QStringList, offered);
        QFETCH(QString, current);
        m_table->delegate.updateVariableTriggerIds(variableIds);
        QWidget *editor = m_table->edit(actionId, Model::TriggerSettingsColumn);
        // An empty list of offers stands for a cell that must not open an editor at all.
        if (offered.isEmpty()) {
            QVERIFY(!editor);
            QVERIFY(!m_table->editing());
            return;
        }
        auto *combo = qobject_cast<QComboBox *>(editor);
        QVERIFY(combo);
        QCOMPARE(items(combo), offered);
        QCOMPARE(combo->currentText(), current);
    }

    void noEditorOnNameAndOperationType()
    {
        for (int column : {int(Model::ActionNameColumn), int(Model::OperationTypeColumn)}) {
            QVERIFY(!m_table->edit(QStringLiteral("Action_1"), column));
            QVERIFY(!m_table->editing());
        }
    }

    void newTimerListReachesTheNextEditor()
    {
        TaskHandler *handler = m_table->data.handler.get();
        // ShownTable filled the lists just once, so the new id can reach the delegate only through
        // this connection. It runs directly inside addTrigger(), before the editor is opened.
        QObject::connect(handler, SIGNAL(timersListChanged(QStringList)), &m_table->delegate,
                         SLOT(updateTimerTriggerIds(QStringList)));
        Error error;
        QCOMPARE(handler->addTrigger(new Trigger(QStringLiteral("Timer_5s")), error), EnumStatusCode_Good);
        auto *combo = qobject_cast<QComboBox *>(m_table->edit(QStringLiteral("Action_1"), Model::TriggerSettingsColumn));
        QVERIFY(combo);
        QVERIFY(items(combo).contains(QStringLiteral("Timer_5s")));
    }

    void updateRateEditor()
    {
        // An update rate the task handler makes on demand.
        SubscriptionInfo *rate = m_table->data.handler->getSubscriptionInfo(1500u);
        // The rate is put on the action itself, so the editor has to take 1500 from the cell and
        // not from the example file.
        m_table->data.action(QStringLiteral("Action_1"))->setSubscriptionInfo(rate);
        auto *spin = qobject_cast<QSpinBox *>(m_table->edit(QStringLiteral("Action_1"), Model::UpdateRateColumn));
        QVERIFY(spin);
        QCOMPARE(spin->value(), 1500);
        QCOMPARE(spin->text(), QStringLiteral("1500 ms"));
        QCOMPARE(spin->minimum(), 0);
        QCOMPARE(spin->maximum(), 9999999);
        QCOMPARE(spin->singleStep(), 100);
        QCOMPARE(spin->specialValueText(), QStringLiteral("Standard update rate"));

        QTest::keyClick(spin, Qt::Key_Up);
        QCOMPARE(spin->value(), 1600);
        // 50 - 100 would be -50; the spin box stops at its minimum 0, where it shows the special
        // text instead of a number.
        spin->setValue(50);
        QTest::keyClick(spin, Qt::Key_Down);
        QCOMPARE(spin->value(), 0);
        QCOMPARE(spin->text(), QStringLiteral("Standard update rate"));
        QTest::keyClick(spin, Qt::Key_Down);
        QCOMPARE(spin->value(), 0);
        // 9999950 + 100 would be 10000050, so the step ends at the maximum 9999999 and does not
        // wrap round to 0.
        spin->setValue(9999950);
        QTest::keyClick(spin, Qt::Key_Up);
        QCOMPARE(spin->value(), 9999999);
        QTest::keyClick(spin, Qt::Key_Up);
        QCOMPARE(spin->value(), 9999999);
    }

    // Text without a leading number ends at 0, blanks around the number do not matter, and
    // 20000000 is cut to the upper limit 9999999.
    void updateRatePositioning_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("rate") << "1500 ms" << 1500 << "1500 ms";
        QTest::newRow("standard text") << "Standard update rate" << 0 << "Standard update rate";
        QTest::newRow("blanks") << "  250ms " << 250 << "250 ms";
        QTest::newRow("no number") << "fast" << 0 << "Standard update rate";
        QTest::newRow("empty") << "" << 0 << "Standard update rate";
        QTest::newRow("unit only") << "ms" << 0 << "Standard update rate";
        QTest::newRow("too large") << "20000000 ms" << 9999999 << "9999999 ms";
    }

    // Cells of any text, behind the same proxy and view.
    void updateRatePositioning()
    {
        QFETCH(QString, cell);
        QFETCH(int, value);
        QFETCH(QString, shown);
        // Five columns, so that the update rate column exists; the other cells stay empty.
        QStandardItemModel cells(1, 5);
        cells.setItem(0, Model::UpdateRateColumn, new QStandardItem(cell));
        QSortFilterProxyModel proxy;
        proxy.setSourceModel(&cells);
        m_table->view.setModel(&proxy);
        auto *spin = qobject_cast<QSpinBox *>(m_table->edit(proxy.index(0, Model::UpdateRateColumn)));
        QVERIFY(spin);
        QCOMPARE(spin->value(), value);
        QCOMPARE(spin->text(), shown);
        // Both models are local and end with this function, so the view goes back to the fixture's
        // proxy first.
        m_table->view.setModel(&m_table->data.proxy);
    }

    void relayOncePerCommit_data()
    {
        QTest::addColumn<QString>("actionId");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("commit");
        QTest::addColumn<QStringList>("relayed");
        // keys: d = down, u = up; commit: enter, click (another row), escape.
        QTest::newRow("typed update rate") << "Action_1" << int(Model::UpdateRateColumn) << "2500" << ""
                                           << "enter" << QStringList{"rate:2500 ms"};
        // From 1000 ms: 1100, 1200, 1300, then back to 1200.
        QTest::newRow("stepped update rate") << "Action_1" << int(Model::UpdateRateColumn) << "" << "uuud"
                                             << "click" << QStringList{"rate:1200 ms"};
        // From 250 ms: 150, 50, then 0, which is relayed as its special text and not as "0 ms".
        QTest::newRow("update rate down to standard") << "Action_2" << int(Model::UpdateRateColumn) << "" << "ddd"
                                                      << "enter" << QStringList{"rate:Standard update rate"};
        // From Timer Trigger down to Variable Trigger, then up twice to Item Trigger. The value
        // passes through its starting point, and still only the last one counts.
        QTest::newRow("arrowed trigger type") << "Action_1" << int(Model::TriggerTypeColumn) << "" << "duu"
                                              << "enter" << QStringList{"type:Item Trigger"};
        // From Item Trigger through Timer Trigger to Variable Trigger.
        QTest::newRow("trigger type left by a click") << "Action_2" << int(Model::TriggerTypeColumn) << "" << "dd"
                                                      << "click" << QStringList{"type:Variable Trigger"};
        // From Timer_1s through Timer_Shift to the entry for a new timer, which is relayed as
        // plain text like an id.
        QTest::newRow("trigger id") << "Action_1" << int(Model::TriggerSettingsColumn) << "" << "dd"
                                    << "enter" << QStringList{"settings:<Add new timer...>"};
        // Committed as positioned: the page ignores a value equal to the action's.
        QTest::newRow("unchanged trigger id") << "Action_4" << int(Model::TriggerSettingsColumn) << "" << ""
                                              << "enter" << QStringList{"settings:HighTemperature"};
        // The value has changed by typing and by a step, yet Escape must drop both.
        QTest::newRow("cancelled update rate") << "Action_1" << int(Model::UpdateRateColumn) << "2500" << "u"
                                               << "escape" << QStringList();
        QTest::newRow("cancelled trigger type") << "Action_1" << int(Model::TriggerTypeColumn) << "" << "d"
                                                << "escape" << QStringList();
    }

    // The editors relay nothing while the user types or steps, and the committed value once.
    void relayOncePerCommit()
    {
        QFETCH(QString, actionId);
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, keys);
        QFETCH(QString, commit);
        QFETCH(QStringList, relayed);
        Relays relays(&m_table->data.model);
        // Counted before the edit, because asking the handler for an unknown rate creates one. An
        // unchanged count afterwards shows that the new rate was not looked up on the way.
        const int subscriptions = m_table->data.handler->getSubscriptionInfos().size();
        QWidget *editor = m_table->edit(actionId, column);
        QVERIFY(editor);
        // The click case ends the edit by leaving the editor, so the editor must really hold the
        // focus first.
        QTRY_VERIFY(editor->hasFocus());
        if (!typed.isEmpty()) {
            // Selects the old number, so that the typed digits replace it and are not added to it.
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(editor, typed);
        }
        for (QChar key : keys)
            QTest::keyClick(editor, key == QLatin1Char('d') ? Qt::Key_Down : Qt::Key_Up);
        // Gives a relay that was queued too early the chance to arrive before the list is checked
        // for being empty.
        QCoreApplication::processEvents();
        QCOMPARE(relays.received, QStringList());

        if (commit == QLatin1String("enter")) {
            QTest::keyClick(editor, Qt::Key_Return);
        } else if (commit == QLatin1String("escape")) {
            QTest::keyClick(editor, Qt::Key_Escape);
        } else {
            // The name column has no editor, so this click ends the edit without starting another.
            const QModelIndex other = m_table->data.index(QStringLiteral("Action_9"), Model::ActionNameColumn);
            QTest::mouseClick(m_table->view.viewport(), Qt::LeftButton, {},
                              m_table->view.visualRect(other).center());
        }
        // Qt's delegates commit on Enter through a queued call, so the editor is still open when
        // keyClick() returns. The events processed afterwards would bring in a second relay, which
        // the exact comparison then catches.
        QTRY_VERIFY(!m_table->editing());
        QCoreApplication::processEvents();
        QCOMPARE(relays.received, relayed);
        // The model and the delegate change nothing themselves.
        QCOMPARE(m_table->data.handler->getSubscriptionInfos().size(), subscriptions);
        QCOMPARE(m_table->data.action(QStringLiteral("Action_1"))->getTriggerId(), QStringLiteral("Timer_1s"));
    }

    void inactiveRowsAreGrey()
    {
        ZAV_TableView &view = m_table->view;
        // Passes the row's area back through rect, joined from columns 0 to 3 in viewport
        // coordinates, the same as the grabbed image. The conversion to RGB32 makes every pixel
        // opaque, as greyPixels() needs for its comparison.
        auto rowImage = [&](const QString &actionId, QRect &rect) {
            const QModelIndex first = m_table->data.index(actionId, 0);
            rect = view.visualRect(first).united(view.visualRect(first.siblingAtColumn(3)));
            return view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        };
        QRect rect;
        for (bool selected : {false, true}) {
            view.clearSelection();
            if (selected) {
                // selectRow() replaces the selection, so the second row is added through the
                // selection model. With both rows selected, the highlight cannot be what tells
                // them apart.
                view.selectRow(m_table->data.index(QStringLiteral("Action_5"), 0).row());
                view.selectionModel()->select(m_table->data.index(QStringLiteral("Action_6"), 0),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
            }
            QImage image = rowImage(QStringLiteral("Action_5"), rect);
            // How many pixels are pure grey depends on the font and its smoothing, so a minimum is
            // asked for. The active row, in contrast, must have none.
            QVERIFY2(greyPixels(image, rect) > 20, selected ? "selected" : "not selected");
            image = rowImage(QStringLiteral("Action_6"), rect);
            QCOMPARE(greyPixels(image, rect), 0);
        }
        // With the engine off every row is grey.
        m_table->data.model.setActionsEngineActive(false);
        view.viewport()->update();
        QImage image = rowImage(QStringLiteral("Action_6"), rect);
        QVERIFY(greyPixels(image, rect) > 20);
    }

    void cellsOnWhite()
    {
        ZAV_TableView &view = m_table->view;
        QPalette palette = view.palette();
        // Loud colours for both kinds of row make a background taken from the view visible: row 2
        // would be yellow, rows 1 and 3 cyan.
        palette.setColor(QPalette::Base, Qt::yellow);
        palette.setColor(QPalette::AlternateBase, Qt::cyan);
        view.setPalette(palette);
        view.setAlternatingRowColors(true);
        view.clearSelection();
        const QImage image = view.viewport()->grab().toImage();
        for (int row = 1; row < 4; ++row) {
            for (int column = 0; column < 5; ++column) {
                const QRect cell = view.visualRect(m_table->data.proxy.index(row, column));
                // Samples the upper right corner, one pixel in from the cell's edges, to keep
                // clear of the text.
                QCOMPARE(QColor(image.pixel(cell.right() - 1, cell.top() + 1)), QColor(Qt::white));
            }
        }
    }

    // Without a task handler: no update-rate editor, empty trigger-type list, nothing relayed.
    void withoutTaskHandler()
    {
        // Replaces the table that init() made, so the new window has to become active in turn.
        m_table.reset(new ShownTable(false));
        QVERIFY(QTest::qWaitForWindowActive(&m_table->view));
        Relays relays(&m_table->data.model);
        QVERIFY(!m_table->edit(QStringLiteral("Action_1"), Model::UpdateRateColumn));
        QVERIFY(!m_table->edit(QStringLiteral("Action_1"), Model::TriggerSettingsColumn));
        auto *combo = qobject_cast<QComboBox *>(m_table->edit(QStringLiteral("Action_1"), Model::TriggerTypeColumn));
        QVERIFY(combo);
        QCOMPARE(combo->count(), 0);
        // The combo box opens but has no entry to choose, so Enter must close it without a relay.
        QTest::keyClick(combo, Qt::Key_Return);
        QTRY_VERIFY(!m_table->editing());
        QCOMPARE(relays.received, QStringList());
        // A spin box handed in from elsewhere is positioned at the standard value.
        QSpinBox spin;
        // The range comes first, since a new QSpinBox ends at 99 and would cut the expected 1000.
        // Starting from 5 shows that setEditorData() really wrote the value.
        spin.setRange(0, 9999999);
        spin.setValue(5);
        m_table->delegate.setEditorData(&spin, m_table->data.index(QStringLiteral("Action_1"), Model::UpdateRateColumn));
        QCOMPARE(spin.value(), 1000);
    }

    // A model that is no proxy: the editors still work and commit to that model.
    void modelWithoutProxy()
    {
        CalculationEngineItemDelegate &delegate = m_table->delegate;
        Model &model = m_table->data.model;
        Relays relays(&model);
        // This index belongs to the model itself and the view shows the proxy, so the delegate's
        // methods are called directly, in the order a view would call them.
        const QModelIndex cell = model.index(0, Model::TriggerTypeColumn);
        // The view is the editor's parent, but the pointer deletes it first, at the end of this
        // test.
        std::unique_ptr<QWidget> editor(delegate.createEditor(&m_table->view, QStyleOptionViewItem(), cell));
        auto *combo = qobject_cast<QComboBox *>(editor.get());
        QVERIFY(combo);
        delegate.setEditorData(combo, cell);
        // Entry 0 is Item Trigger. The relay follows the chosen entry, whatever action stands in
        // row 0.
        combo->setCurrentIndex(0);
        delegate.setModelData(combo, &model, cell);
        QCOMPARE(relays.received, QStringList{QStringLiteral("type:Item Trigger")});

        // A model of another class has no relay signals, so here the commit has to write the text
        // into the cell: one step down from Timer_1s gives Timer_Shift.
        QStandardItemModel plain(2, 5);
        plain.setItem(0, Model::TriggerSettingsColumn, new QStandardItem(QStringLiteral("Timer_1s")));
        m_table->view.setModel(&plain);
        QWidget *settings = m_table->edit(plain.index(0, Model::TriggerSettingsColumn));
        QVERIFY(qobject_cast<QComboBox *>(settings));
        QTest::keyClick(settings, Qt::Key_Down);
        QTest::keyClick(settings, Qt::Key_Return);
        QTRY_VERIFY(!m_table->editing());
        QCOMPARE(plain.item(0, Model::TriggerSettingsColumn)->text(), QStringLiteral("Timer_Shift"));
        // Still the one relay from the first half; the edit on the plain model added none.
        QCOMPARE(relays.received.size(), 1);
        // Null models and editors are ignored.
        delegate.setModelData(combo, nullptr, cell);
        delegate.updateEditorGeometry(nullptr, QStyleOptionViewItem(), cell);
        QCOMPARE(relays.received.size(), 1);
        // The plain model is local too, so the view must let go of it before it is destroyed.
        m_table->view.setModel(&m_table->data.proxy);
    }

private:
    std::unique_ptr<ShownTable> m_table;
};

// Creates the QApplication that widgets need and runs the slots. The include below brings in the
// moc code, needed because this source file itself declares classes with Q_OBJECT.
QTEST_MAIN(TestCalculationEngineItemDelegate)
#include "tst_calculationengineitemdelegate.moc"
