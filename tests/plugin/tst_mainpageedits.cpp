/*
 * Drives edits made directly in the cells of the page's action table and checks that they reach
 * the configuration. Each test loads its own PageFixture, makes a cell current, opens its editor
 * and commits a value with simulated key and mouse events. It then compares the results, such as
 * the action's trigger or subscription, the signal counts, the status text and the saved line.
 * Where signals are counted, the spies are created after the first click on the cell, so selecting
 * it adds nothing to the counts.
 */
#include "pagefixture.h"

#include "core/calculationengineaction.h"
#include "plugin/zav_calculationengineplugingui.h"

#include <configlib/subscriptioninfo.h>
#include <configurator/configurator.h>
#include <tasklib/taskhandler.h>
#include <tasklib/trigger.h>
#include <widgetlib/zav_tableview.h>

#include <QComboBox>
#include <QSpinBox>
#include <QtTest>

namespace {

const int TriggerSettingsColumn = CalculationEngineTableModel::TriggerSettingsColumn;
const int UpdateRateColumn = CalculationEngineTableModel::UpdateRateColumn;

// Replaces the whole value: selecting and deleting the old digits first keeps 250 from being added
// to the 1000 already there. A failed check returns from this helper only, so the calling test
// still goes on to its own comparisons.
void typeAndCommit(QSpinBox *spin, const QString &digits)
{
    QVERIFY(spin);
    spin->selectAll();
    QTest::keyClick(spin, Qt::Key_Delete);
    QTest::keyClicks(spin, digits);
    // The commit destroys the editor, possibly only once events are processed, so a QPointer taken
    // before Return is polled until it turns null. The test then continues with the editor really
    // gone.
    QPointer<QSpinBox> editor = spin;
    QTest::keyClick(spin, Qt::Key_Return);
    QTRY_VERIFY(!editor);
}

// Fields count from zero, so field 13 is the fourteenth tab-separated part. A field past the end
// gives an empty string, because value() does not fail when out of range.
QString lineField(PageFixture &fixture, const QString &actionId, int field)
{
    return fixture.actionLine(actionId).split(QLatin1Char('\t')).value(field);
}

} // namespace

class TestMainPageEdits : public QObject
{
    Q_OBJECT

private slots:
    // An existing timer chosen in the cell replaces the trigger at once, without a wizard.
    void existingTimer()
    {
        PageFixture fixture;
        QVERIFY(fixture.load());
        MessageAnswers messages;
        fixture.clickCell(QStringLiteral("Action_1"), TriggerSettingsColumn);
        QSignalSpy changed(fixture.page, SIGNAL(configurationChanged()));
        QSignalSpy actionChanged(fixture.core.get(), SIGNAL(actionChanged()));

        QPointer<QComboBox> combo = qobject_cast<QComboBox *>(fixture.openEditor());
        QVERIFY(combo);
        QCOMPARE(combo->currentText(), QStringLiteral("Timer_1s"));
        // Escape has to discard the edit: opening the editor and leaving it again must count as no
        // change, which is settled here before the real choice is made.
        QTest::keyClick(combo, Qt::Key_Escape);
        QTRY_VERIFY(!combo);
        QCOMPARE(changed.count(), 0);
        fixture.chooseInEditor(QStringLiteral("Timer_Shift"));

        QCOMPARE(fixture.action(QStringLiteral("Action_1"))->getTriggerId(), QStringLiteral("Timer_Shift"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(actionChanged.count(), 1);
        QVERIFY(messages.requests.isEmpty());
        QCOMPARE(fixture.statusText(), QStringLiteral("Timer trigger: Timer_Shift. Update rate: 1000 ms. Condition: Always."));
        QCOMPARE(lineField(fixture, QStringLiteral("Action_1"), 13), QStringLiteral("Timer_Shift"));
        // The link runs both ways, so the timer left behind must also drop the action from its own
        // list.
        QVERIFY(!fixture.handler()->getTrigger(QStringLiteral("Timer_1s"))->getActions().contains(
            fixture.action(QStringLiteral("Action_1")).data()));

        // The timer it already has changes nothing.
        fixture.clickCell(QStringLiteral("Action_1"), TriggerSettingsColumn);
        fixture.chooseInEditor(QStringLiteral("Timer_Shift"));
        QCOMPARE(changed.count(), 1);
    }

    // With Ctrl+clicks the selected row and the edited cell differ: the edit acts on the
    // action of the edited cell.
    void editActsOnTheEditedCell()
    {
        PageFixture fixture;
        QVERIFY(fixture.load());
        fixture.clickCell(QStringLiteral("Action_6"), 0);
        // The first Ctrl+click adds the row of Action_1 to the selection and the second takes it
        // out again, while the clicked cell stays current.
        fixture.clickCell(QStringLiteral("Action_1"), TriggerSettingsColumn, Qt::ControlModifier);
        fixture.clickCell(QStringLiteral("Action_1"), TriggerSettingsColumn, Qt::ControlModifier);
        QCOMPARE(fixture.selectedIds(), QStringList{QStringLiteral("Action_6")});
        QCOMPARE(fixture.table()->currentIndex(), fixture.index(QStringLiteral("Action_1"), TriggerSettingsColumn));

        fixture.chooseInEditor(QStringLiteral("Timer_Shift"));
        QCOMPARE(fixture.action(QStringLiteral("Action_1"))->getTriggerId(), QStringLiteral("Timer_Shift"));
        QCOMPARE(fixture.action(QStringLiteral("Action_6"))->getTriggerId(), QStringLiteral("Timer_1s"));

        fixture.clickCell(QStringLiteral("Action_1"), UpdateRateColumn, Qt::ControlModifier);
        fixture.clickCell(QStringLiteral("Action_1"), UpdateRateColumn, Qt::ControlModifier);
        QCOMPARE(fixture.selectedIds(), QStringList{QStringLiteral("Action_6")});
        typeAndCommit(qobject_cast<QSpinBox *>(fixture.openEditor()), QStringLiteral("250"));
        QCOMPARE(fixture.action(QStringLiteral("Action_1"))->getSubscriptionInfo()->getUpdateRate(), 250u);
        QCOMPARE(fixture.action(QStringLiteral("Action_6"))->getSubscriptionInfo()->getUpdateRate(), 1000u);
    }

    void updateRate_data()
    {
        QTest::addColumn<QString>("actionId");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("subscription");
        QTest::addColumn<int>("newSubscriptions");
        QTest::addColumn<int>("notices");

        // Action_1 starts on Default at 1000 ms. So 250 finds the existing Fast, 300 needs one new
        // subscription, and 1000 is no change and must raise no notice.
        QTest::newRow("existing rate") << QStringLiteral("Action_1") << QStringLiteral("250") << QStringLiteral("Fast") << 0 << 1;
        QTest::newRow("new rate") << QStringLiteral("Action_1") << QStringLiteral("300")
                                  << QStringLiteral("Subscription_300") << 1 << 1;
        // A typed 0 leads to the Default subscription, not to a new one with rate 0.
        QTest::newRow("standard rate") << QStringLiteral("Action_2") << QStringLiteral("0") << QStringLiteral("Default") << 0 << 1;
        QTest::newRow("same rate") << QStringLiteral("Action_1") << QStringLiteral("1000") << QStringLiteral("Default") << 0 << 0;
    }

    // A typed rate: the subscription of that rate, made once when there is none.
    void updateRate()
    {
        QFETCH(QString, actionId);
        QFETCH(QString, typed);
        QFETCH(QString, subscription);
        QFETCH(int, newSubscriptions);
        QFETCH(int, notices);

        PageFixture fixture;
        QVERIFY(fixture.load());
        const int subscriptions = fixture.handler()->getSubscriptionInfos().size();
        fixture.clickCell(actionId, UpdateRateColumn);
        QSignalSpy changed(fixture.page, SIGNAL(configurationChanged()));
        QSignalSpy actionChanged(fixture.core.get(), SIGNAL(actionChanged()));

        typeAndCommit(qobject_cast<QSpinBox *>(fixture.openEditor()), typed);

        QCOMPARE(fixture.action(actionId)->getSubscriptionInfo()->getId(), subscription);
        QCOMPARE(fixture.handler()->getSubscriptionInfos().size(), subscriptions + newSubscriptions);
        QCOMPARE(changed.count(), notices);
        // A new rate raises configurationChanged alone, whereas the new timer in existingTimer()
        // raises actionChanged as well.
        QCOMPARE(actionChanged.count(), 0);
        QVERIFY(fixture.statusText().contains(fixture.action(actionId)->getSubscriptionInfo()->getDisplayUpdateRate()));
        QCOMPARE(fixture.index(actionId, UpdateRateColumn).data().toString(),
                 fixture.action(actionId)->getSubscriptionInfo()->getDisplayUpdateRate());
    }
};

QTEST_MAIN(TestMainPageEdits)
#include "tst_mainpageedits.moc"
