/*
 * Checks the table model of the calculation actions, mostly the way the page sees it, through the
 * proxy of an ActionTableFixture. The fixture fills the model with the ten actions of an example
 * configuration; init() builds a new one before each test run and cleanup() drops it, so tests may
 * change actions and rows freely. Cells are found by action id where the order of rows does not
 * matter, and by row where bounds are tested. Changes to the list go through the fixture's
 * change(), after which the proxy shows the new rows.
 */
#include "actiontablefixture.h"

#include "core/calculationengineaction.h"
#include "plugin/calculationenginetablemodel.h"

#include <configlib/conditioninfo.h>
#include <tasklib/taskhandler.h>

#include <QAbstractItemModelTester>
#include <QIdentityProxyModel>
#include <QStandardItemModel>
#include <QtTest>

#include <climits>
#include <memory>

using Model = CalculationEngineTableModel;
using ActionPointer = QSharedPointer<CalculationEngineAction>;

namespace {

// The model answers ItemIsEnabled for the invalid index, which the tester refuses.
class TesterProxy : public QIdentityProxyModel
{
public:
    // Only the answer for the invalid index is replaced; valid indexes pass through, so the tester
    // still judges the model's real flags.
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return index.isValid() ? QIdentityProxyModel::flags(index) : Qt::ItemFlags();
    }
};

} // namespace

// Every test function, and every data row of one, gets its own fixture. m_table is valid only
// between init() and cleanup().
class TestCalculationEngineTableModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // These are the argument types of layoutChanged(). QSignalSpy stores arguments as QVariant
        // and can only do so for registered types, and listChanges() spies on that signal.
        qRegisterMetaType<QList<QPersistentModelIndex>>();
        qRegisterMetaType<QAbstractItemModel::LayoutChangeHint>();
    }

    void init()
    {
        m_table.reset(new ActionTableFixture);
    }

    void cleanup()
    {
        // Qt Test calls this after a failed test as well, so a broken state does not reach the
        // next one.
        m_table.reset();
    }

    void passesTheModelTester()
    {
        // The chain is model, the fixture's proxy, this proxy, tester. In QtTest mode the tester
        // reports a broken rule as a test failure. It is declared last and so is destroyed before
        // the proxy it watches.
        TesterProxy tested;
        tested.setSourceModel(&m_table->proxy);
        QAbstractItemModelTester tester(&tested, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(tested.rowCount(), 10);
        QCOMPARE(tested.columnCount(), 5);
    }

    void headers_data()
    {
        QTest::addColumn<int>("section");
        // Orientation and role travel as int, which needs no meta type of its own; the test casts
        // the orientation back.
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("role");
        QTest::addColumn<QVariant>("expected");
        const int horizontal = Qt::Horizontal;
        QTest::newRow("0") << 0 << horizontal << int(Qt::DisplayRole) << QVariant(QStringLiteral("Action Name"));
        QTest::newRow("1") << 1 << horizontal << int(Qt::DisplayRole) << QVariant(QStringLiteral("Operation Type"));
        QTest::newRow("2") << 2 << horizontal << int(Qt::DisplayRole) << QVariant(QStringLiteral("Trigger Type"));
        QTest::newRow("3") << 3 << horizontal << int(Qt::DisplayRole) << QVariant(QStringLiteral("Trigger Settings"));
        QTest::newRow("4") << 4 << horizontal << int(Qt::DisplayRole) << QVariant(QStringLiteral("Update Rate"));
        // Sections 5 and -1 lie just outside the five columns 0 to 4 and must give an invalid
        // QVariant, not an empty text.
        QTest::newRow("section 5") << 5 << horizontal << int(Qt::DisplayRole) << QVariant();
        QTest::newRow("section -1") << -1 << horizontal << int(Qt::DisplayRole) << QVariant();
        QTest::newRow("vertical") << 0 << int(Qt::Vertical) << int(Qt::DisplayRole) << QVariant();
        QTest::newRow("tool tip") << 0 << horizontal << int(Qt::ToolTipRole) << QVariant();
    }

    // Headers stay also while the model is not loaded.
    void headers()
    {
        QFETCH(int, section);
        QFETCH(int, orientation);
        QFETCH(int, role);
        QFETCH(QVariant, expected);
        for (bool loaded : {true, false}) {
            m_table->model.setLoaded(loaded);
            QCOMPARE(m_table->proxy.headerData(section, Qt::Orientation(orientation), role), expected);
        }
    }

    void cells_data()
    {
        // The lists hold one text per column. The empty strings in edit for columns 0 and 1 stand
        // for an invalid value, which also converts to an empty string; the test tells the two
        // apart with isValid().
        QTest::addColumn<QString>("actionId");
        QTest::addColumn<QStringList>("display");
        QTest::addColumn<QStringList>("edit");
        // Rows from the example configuration: a timer, an item trigger, a schedule
        // timer and a variable trigger.
        QTest::newRow("interval timer") << QStringLiteral("Action_1")
            << QStringList{"Action_1", "Mathematical Functions", "Timer Trigger", "Timer_1s", "1000 ms"}
            << QStringList{"", "", "Timer Trigger", "Timer_1s", "1000 ms"};
        QTest::newRow("item trigger") << QStringLiteral("Action_2")
            << QStringList{"Action_2", "Logical Functions", "Item Trigger", "Temperature", "250 ms"}
            << QStringList{"", "", "Item Trigger", "Temperature", "250 ms"};
        QTest::newRow("schedule timer") << QStringLiteral("Action_3")
            << QStringList{"Action_3", "Datatype Conversions", "Timer Trigger", "Timer_Shift", "1000 ms"}
            << QStringList{"", "", "Timer Trigger", "Timer_Shift", "1000 ms"};
        QTest::newRow("variable trigger") << QStringLiteral("Action_4")
            << QStringList{"Action_4", "Lua Engine", "Variable Trigger", "HighTemperature", "1000 ms"}
            << QStringList{"", "", "Variable Trigger", "HighTemperature", "1000 ms"};
    }

    void cells()
    {
        QFETCH(QString, actionId);
        QFETCH(QStringList, display);
        QFETCH(QStringList, edit);
        const ActionPointer action = m_table->action(actionId);
        const QString triggerTip = action->getTriggerTooltipText();
        // Guards the comparison below: with an empty text, a cell that has no tool tip at all
        // would pass too.
        QVERIFY(!triggerTip.isEmpty());
        // Both trigger columns, 2 and 3, show the tool tip of the action's trigger. The other
        // columns repeat their display text.
        const QStringList tips{display[0], display[1], triggerTip, triggerTip, display[4]};
        for (int column = 0; column < 5; ++column) {
            const QModelIndex index = m_table->index(actionId, column);
            QCOMPARE(index.data(Qt::DisplayRole).toString(), display[column]);
            QCOMPARE(index.data(Qt::EditRole).isValid(), column >= 2);
            QCOMPARE(index.data(Qt::EditRole).toString(), edit[column]);
            QCOMPARE(index.data(Qt::ToolTipRole).toString(), tips[column]);
            // A valid 0, not an invalid value: the four actions are active and so is the engine.
            // An invalid value is the answer only while the model is not loaded.
            QCOMPARE(index.data(Model::InactiveActionRole), QVariant(0));
            // Roles the model does not serve must stay invalid, or views would draw something for
            // them.
            QVERIFY(!index.data(Qt::DecorationRole).isValid());
            QVERIFY(!index.data(Qt::UserRole).isValid());
        }
    }

    void operationTypeTexts_data()
    {
        QTest::addColumn<int>("operationType");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "Mathematical Functions";
        QTest::newRow("1") << 1 << "Logical Functions";
        QTest::newRow("2") << 2 << "Datatype Conversions";
        QTest::newRow("3") << 3 << "Lua Engine";
        QTest::newRow("4") << 4 << "Binary Functions";
        QTest::newRow("5") << 5 << "String Functions";
        QTest::newRow("6") << 6 << "Limit Functions";
        QTest::newRow("7") << 7 << "Complex Or Combined Functions";
        // 8 and -1 are the nearest values outside the known range 0 to 7. They give an empty text
        // instead of reading past a list.
        QTest::newRow("8") << 8 << "";
        QTest::newRow("-1") << -1 << "";
    }

    void operationTypeTexts()
    {
        QFETCH(int, operationType);
        QFETCH(QString, text);
        // The text is checked twice, first from the function itself and then through the cell and
        // its tool tip, which must agree with it.
        QCOMPARE(Model::getOperationTypeText(operationType), text);
        // The action is changed directly and the model is not told. The cell still shows the new
        // type, because the model reads from the shared action on each request.
        m_table->action(QStringLiteral("Action_1"))->setOperationType(operationType);
        const QModelIndex cell = m_table->index(QStringLiteral("Action_1"), 1);
        QCOMPARE(cell.data().toString(), text);
        QCOMPARE(cell.data(Qt::ToolTipRole).toString(), text);
    }

    // Rows stay, but every cell is empty until the page sets the loaded flag.
    void notLoadedShowsNoCell()
    {
        m_table->model.setLoaded(false);
        QVERIFY(!m_table->model.isLoaded());
        // The flag hides contents, not rows, so the proxy still counts ten.
        QCOMPARE(m_table->proxy.rowCount(), 10);
        for (int row = 0; row < m_table->proxy.rowCount(); ++row) {
            for (int column = 0; column < 5; ++column) {
                const QModelIndex index = m_table->proxy.index(row, column);
                // The inactive role is included: while not loaded it answers nothing at all, which
                // differs from the 0 of an active action.
                for (int role : {int(Qt::DisplayRole), int(Qt::EditRole), int(Qt::ToolTipRole),
                                 int(Model::InactiveActionRole)})
                    QVERIFY(!index.data(role).isValid());
            }
        }
    }

    void invalidIndexesAnswerNothing()
    {
        // Used as a row number, the row count is the first position past the end.
        const int rows = m_table->model.rowCount();
        QVERIFY(!m_table->model.data(QModelIndex()).isValid());
        QVERIFY(!m_table->model.data(m_table->model.index(0, 5)).isValid());
        QVERIFY(!m_table->model.data(m_table->model.index(rows, 0)).isValid());
        // An index made by another model with positions beyond this one.
        QStandardItemModel other(rows + 1, 6);
        // This index is valid in itself, so a check with isValid() alone would let it through.
        // With ten rows here, the other model has rows 0 to 10 and columns 0 to 5; row 10 and
        // column 5 are each one too far for this model.
        QVERIFY(!m_table->model.data(other.index(rows, 0)).isValid());
        QVERIFY(!m_table->model.data(other.index(0, 5)).isValid());
    }

    // Inactive by the action's own state or by the engine switch, on every column.
    void inactiveRole()
    {
        // Lists the names of the inactive rows in proxy order. It also compares columns 1 to 4
        // with column 0 and, if one differs, returns a text that equals no expected list, so the
        // calling comparison fails with a readable reason.
        auto inactiveRows = [this] {
            QStringList ids;
            for (int row = 0; row < m_table->proxy.rowCount(); ++row) {
                const int first = m_table->proxy.index(row, 0).data(Model::InactiveActionRole).toInt();
                for (int column = 1; column < 5; ++column)
                    if (m_table->proxy.index(row, column).data(Model::InactiveActionRole).toInt() != first)
                        return QStringList{QStringLiteral("columns differ")};
                if (first == 1)
                    ids << m_table->proxy.index(row, 0).data().toString();
            }
            return ids;
        };
        // The number is fixed here so that code using the plain value keeps working. It lies above
        // Qt::UserRole, which is 256, and so cannot clash with Qt's own roles.
        QCOMPARE(int(Model::InactiveActionRole), 266);
        QCOMPARE(inactiveRows(), QStringList{QStringLiteral("Action_5")});
        // With the engine off, all ten rows count as inactive, while the actions keep their own
        // state, as the check on Action_1 shows.
        m_table->model.setActionsEngineActive(false);
        QCOMPARE(inactiveRows().size(), 10);
        QVERIFY(m_table->action(QStringLiteral("Action_1"))->isActive());
        m_table->model.setActionsEngineActive(true);
        // Switching on again brings back the earlier answer: only Action_5 is inactive by itself.
        QCOMPARE(inactiveRows(), QStringList{QStringLiteral("Action_5")});
    }

    void setDataStoresNothing_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("role");
        // The expected return value of setData(). Only the edit role on columns 2 to 4 is
        // accepted.
        QTest::addColumn<bool>("accepted");
        for (int column = 0; column < 5; ++column)
            QTest::addRow("column %d", column) << column << int(Qt::EditRole) << (column >= 2);
        QTest::newRow("display role") << 2 << int(Qt::DisplayRole) << false;
        QTest::newRow("column 5") << 5 << int(Qt::EditRole) << false;
    }

    void setDataStoresNothing()
    {
        QFETCH(int, column);
        QFETCH(int, role);
        QFETCH(bool, accepted);
        Model &model = m_table->model;
        // Column 5 exists only in another model's index.
        QStandardItemModel wide(1, 6);
        // The model has no column 5, so that row of the data borrows an index from a wider model
        // to reach the range check.
        const QModelIndex cell = column < 5 ? model.index(0, column) : wide.index(0, column);
        // Row 0 is Action_1, whose trigger type reads Timer Trigger. The text written below is a
        // different one, so a stored value would show in the comparison.
        const QList<QVariant> before{model.index(0, 2).data(), model.index(0, 3).data(), model.index(0, 4).data()};
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QCOMPARE(model.setData(cell, QStringLiteral("Item Trigger"), role), accepted);
        // True from setData() means accepted, not changed. Since no value changes, no
        // dataChanged() may be sent either.
        QCOMPARE(changed.count(), 0);
        const QList<QVariant> after{model.index(0, 2).data(), model.index(0, 3).data(), model.index(0, 4).data()};
        QCOMPARE(after, before);
    }

    void flags()
    {
        // This is the answer that makes TesterProxy necessary for the model tester.
        QCOMPARE(m_table->model.flags(QModelIndex()), Qt::ItemFlags(Qt::ItemIsEnabled));
        for (int column = 0; column < 5; ++column) {
            const Qt::ItemFlags flags = m_table->proxy.index(0, column).flags();
            // Columns 0 and 1 are editable as well, although their edit role is empty and
            // setData() refuses them. The flags alone do not tell which cells take a value.
            QVERIFY(flags & Qt::ItemIsEditable);
            QVERIFY(flags & Qt::ItemIsSelectable);
            QVERIFY(flags & Qt::ItemIsEnabled);
        }
    }

    void relaySlots_data()
    {
        QTest::addColumn<QByteArray>("slot");
        // The position of the expected signal in the spies array of the test, or -1 for the slot
        // that sends none.
        QTest::addColumn<int>("signalIndex");
        QTest::newRow("update rate") << QByteArray("handleUpdateRateDelegateChangedSlot") << 0;
        QTest::newRow("trigger type") << QByteArray("handleTriggerTypeDelegateChangedSlot") << 1;
        QTest::newRow("trigger settings") << QByteArray("handleTriggerSettingsDelegateChangedSlot") << 2;
        QTest::newRow("modifier") << QByteArray("handleModifierDelegateChangedSlot") << -1;
    }

    // Connected by signature, as the delegate and the page connect them.
    void relaySlots()
    {
        QFETCH(QByteArray, slot);
        QFETCH(int, signalIndex);
        Model &model = m_table->model;
        // Written with SIGNAL() so that the signature itself is tested. A misspelt or changed one
        // makes the spy invalid, which the check below catches.
        QSignalSpy rate(&model, SIGNAL(updateRateDelegateChangedSignal(QString)));
        QSignalSpy type(&model, SIGNAL(triggerTypeDelegateChangedSignal(QString)));
        QSignalSpy settings(&model, SIGNAL(triggerSettingsDelegateChangedSignal(QString)));
        QVERIFY(rate.isValid() && type.isValid() && settings.isValid());
        // The order must match signalIndex in the data rows.
        QSignalSpy *spies[] = {&rate, &type, &settings};
        auto call = [&](const QString &text) {
            // Starts as Bad, so a call that leaves the value untouched is not mistaken for
            // success.
            EnumStatusCode status = EnumStatusCode_Bad;
            // A return value can only be fetched over a direct connection. The call fails if the
            // slot's name, argument or return type does not match.
            const bool invoked = QMetaObject::invokeMethod(&model, slot.constData(), Qt::DirectConnection,
                                                           Q_RETURN_ARG(EnumStatusCode, status),
                                                           Q_ARG(QString, text));
            // A failed invocation gets a code that none of the comparisons below expects, so it
            // cannot pass unnoticed.
            return invoked ? status : EnumStatusCode_BadNotImplemented;
        };

        // The three relaying slots refuse an empty text and send nothing. The modifier slot relays
        // nothing and accepts it.
        QCOMPARE(call(QString()), signalIndex < 0 ? EnumStatusCode_Good : EnumStatusCode_BadInvalidArgument);
        for (QSignalSpy *spy : spies)
            QCOMPARE(spy->count(), 0);
        QCOMPARE(call(QStringLiteral("2500 ms")), EnumStatusCode_Good);
        // One slot must fire its own signal and neither of the others. For the update rate the
        // counts are 1, 0, 0; for the modifier slot they are 0, 0, 0.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(spies[i]->count(), i == signalIndex ? 1 : 0);
        if (signalIndex >= 0)
            QCOMPARE(spies[signalIndex]->first().first().toString(), QStringLiteral("2500 ms"));
        // Nothing of the action changes.
        QCOMPARE(m_table->action(QStringLiteral("Action_1"))->getSubscriptionInfo()->getDisplayUpdateRate(),
                 QStringLiteral("1000 ms"));
    }

    // Every list change is one bare layoutChanged(); the page's proxy sees it after reattaching.
    void listChanges()
    {
        Model &model = m_table->model;
        // The spies watch the model through the whole sequence, so each count below includes the
        // steps before it.
        QSignalSpy layout(&model, &QAbstractItemModel::layoutChanged);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

        // Three calls that change nothing and therefore send nothing: a null action, an unknown
        // id, and an id that differs only in case, as ids are compared case-sensitively.
        m_table->change([&] { model.addAction(ActionPointer()); });
        QCOMPARE(layout.count(), 0);
        m_table->change([&] { model.removeAction(QStringLiteral("Nobody")); });
        QCOMPARE(layout.count(), 0);
        m_table->change([&] { model.removeAction(QStringLiteral("action_1")); });
        QCOMPARE(layout.count(), 0);

        m_table->change([&] { model.removeAction(QStringLiteral("Action_1")); });
        QCOMPARE(layout.count(), 1);
        QCOMPARE(m_table->proxy.rowCount(), 9);
        QVERIFY(!m_table->column(0).contains(QStringLiteral("Action_1")));

        // Looked up after its row was removed: the model gives up only its own reference, and the
        // action lives on.
        const ActionPointer first = m_table->action(QStringLiteral("Action_1"));
        m_table->change([&] { model.addAction(first); });
        QCOMPARE(layout.count(), 2);
        // New actions go to the end. With nine rows left, the action comes back as row 9, not in
        // its old first place.
        QCOMPARE(model.actionAt(9), first);
        QCOMPARE(m_table->proxy.rowCount(), 10);

        // The same id twice: one removal takes the first row only.
        m_table->change([&] { model.addAction(first); });
        m_table->change([&] { model.removeAction(QStringLiteral("Action_1")); });
        // Adding the duplicate raised the count from 2 to 3 and the removal to 4. Ten other
        // changes are not needed to see that one call sends one signal.
        QCOMPARE(layout.count(), 4);
        QCOMPARE(model.getActionNames().count(QStringLiteral("Action_1")), 1);
        QCOMPARE(model.getActionNames().last(), QStringLiteral("Action_1"));

        // setActions() drops the null entry but keeps the repeated action, which leaves two rows
        // after a single signal.
        m_table->change([&] { model.setActions({first, ActionPointer(), first}); });
        QCOMPARE(layout.count(), 5);
        QCOMPARE(model.rowCount(), 2);

        m_table->change([&] { model.clearActions(); });
        // clearActions() is the exception: it empties the list without layoutChanged(), so the
        // count stays at 5.
        QCOMPARE(layout.count(), 5);
        QCOMPARE(m_table->proxy.rowCount(), 0);
        // None of the steps above sent a row or reset signal, so a listener cannot learn from the
        // model which rows came or went.
        QCOMPARE(removed.count() + inserted.count() + reset.count(), 0);
    }

    void actionAt_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("found");
        QTest::newRow("first") << 0 << true;
        QTest::newRow("last") << 9 << true;
        // With ten actions the last valid row is 9, so 10 and -1 are the nearest misses. The two
        // int limits would expose a check that does arithmetic on the row.
        QTest::newRow("row count") << 10 << false;
        QTest::newRow("negative") << -1 << false;
        QTest::newRow("far") << INT_MAX << false;
        QTest::newRow("far negative") << INT_MIN << false;
    }

    void actionAt()
    {
        QFETCH(int, row);
        QFETCH(bool, found);
        const ActionPointer action = m_table->model.actionAt(row);
        // A row out of range gives a null pointer, which callers have to test before using it.
        QCOMPARE(!action.isNull(), found);
        if (found)
            QCOMPARE(action, m_table->model.getActions().at(row));
    }

    void removeRows_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("removed");
        QTest::newRow("first") << 0 << 1 << true;
        // 8 + 2 is 10 and ends exactly at the row count, which is still allowed; 9 + 2 is 11 and
        // refused as a whole, without removing row 9.
        QTest::newRow("last two") << 8 << 2 << true;
        QTest::newRow("all") << 0 << 10 << true;
        QTest::newRow("past the end") << 9 << 2 << false;
        QTest::newRow("at row count") << 10 << 1 << false;
        QTest::newRow("negative row") << -1 << 1 << false;
        QTest::newRow("no rows") << 0 << 0 << false;
        QTest::newRow("negative count") << 3 << -1 << false;
        // 1 + INT_MAX does not fit into an int. A check that adds row and count could wrap to a
        // negative number and accept the range; comparing count with the rows left avoids the sum.
        QTest::newRow("overflowing") << 1 << INT_MAX << false;
        QTest::newRow("far row") << INT_MAX << 1 << false;
    }

    // Nothing of the system calls it; a bad range must not touch the list.
    void removeRows()
    {
        QFETCH(int, row);
        QFETCH(int, count);
        QFETCH(bool, removed);
        Model &model = m_table->model;
        const QStringList before = model.getActionNames();
        QSignalSpy rowsRemoved(&model, &QAbstractItemModel::rowsRemoved);
        // Carries the result out of the lambda, since removeRows() has to run inside change().
        bool answer = false;
        m_table->change([&] { answer = model.removeRows(row, count); });
        QCOMPARE(answer, removed);
        QStringList expected = before;
        // The expected list is cut only for valid ranges; erase() with iterators outside the list
        // would be undefined.
        if (removed)
            expected.erase(expected.begin() + row, expected.begin() + row + count);
        QCOMPARE(model.getActionNames(), expected);
        // Unlike removeAction(), a successful removeRows() reports itself with one rowsRemoved()
        // signal. A refused one stays silent.
        QCOMPARE(rowsRemoved.count(), removed ? 1 : 0);
        QCOMPARE(m_table->proxy.rowCount(), expected.size());
    }

    void rowOfAction()
    {
        Model &model = m_table->model;
        const QStringList names = model.getActionNames();
        QCOMPARE(names.size(), 10);
        // The rows follow the ids as text, so Action_10 stands before Action_2. Tests that use
        // fixed row numbers depend on this order.
        QCOMPARE(names, (QStringList{"Action_1", "Action_10", "Action_2", "Action_3", "Action_4", "Action_5",
                                     "Action_6", "Action_7", "Action_8", "Action_9"}));
        for (int row = 0; row < names.size(); ++row)
            QCOMPARE(model.rowOfAction(m_table->action(names[row]).data()), row);
        // Found by id, not by pointer.
        ConditionInfo *condition = m_table->handler->getConditionInfoById(QString());
        // A separate object that only borrows the id of a listed action. Action_3 must lead to row
        // 3, while the unknown Action_99 and a null pointer give -1.
        CalculationEngineAction namesake(condition);
        namesake.setActionId(QStringLiteral("Action_3"));
        QCOMPARE(model.rowOfAction(&namesake), names.indexOf(QStringLiteral("Action_3")));
        namesake.setActionId(QStringLiteral("Action_99"));
        QCOMPARE(model.rowOfAction(&namesake), -1);
        QCOMPARE(model.rowOfAction(nullptr), -1);
    }

    // A bare action (no subscription, no trigger) shows empty cells instead of crashing.
    void actionWithoutSubscriptionOrTrigger()
    {
        ActionPointer bare(new CalculationEngineAction(m_table->handler->getConditionInfoById(QString())));
        bare->setActionId(QStringLiteral("Bare"));
        // Confirms the precondition; if new actions came with a subscription, the test would no
        // longer cover the missing one.
        QVERIFY(!bare->getSubscriptionInfo());
        m_table->change([&] { m_table->model.addAction(bare); });
        const int row = m_table->model.rowOfAction(bare.data());
        QVERIFY(row >= 0);
        // rowOfAction() counts in the source model, whose rows may be ordered differently in the
        // proxy, so the index has to be mapped.
        const QModelIndex name = m_table->proxy.mapFromSource(m_table->model.index(row, 0));
        QCOMPARE(name.data().toString(), QStringLiteral("Bare"));
        // Columns 2 to 4 draw on the trigger and the subscription, which are both absent here. The
        // comparison accepts an empty text as well as an invalid value.
        for (int column = 2; column < 5; ++column) {
            for (int role : {int(Qt::DisplayRole), int(Qt::EditRole), int(Qt::ToolTipRole)})
                QCOMPARE(name.siblingAtColumn(column).data(role).toString(), QString());
        }
        // Sorting by the empty column works too.
        m_table->proxy.sort(4);
        // An empty text sorts before any other in ascending order, so the bare action comes first.
        QCOMPARE(m_table->proxy.index(0, 0).data().toString(), QStringLiteral("Bare"));
    }

    void getActionsIsACopy()
    {
        // Clearing the returned list must leave the model's rows alone. The copy covers only the
        // list: its pointers still lead to the same actions.
        QVector<ActionPointer> actions = m_table->model.getActions();
        actions.clear();
        QCOMPARE(m_table->model.rowCount(), 10);
    }

private:
    // Owned here and replaced for each run; what a test takes from the model or proxy must not be
    // kept beyond it.
    std::unique_ptr<ActionTableFixture> m_table;
};

// The moc output below is needed because the test class with its slots is declared in this source
// file.
QTEST_MAIN(TestCalculationEngineTableModel)
#include "tst_calculationenginetablemodel.moc"
