/*
 * Checks the page that sets an action's name, state and operation type, by keyboard and clipboard
 * input in a wizard. SettingsWizard loads the page with an action, or with null for a new one, and
 * with the names in use; the tests then edit the widgets and call next(). The page's getters
 * return the values taken over, so the tests compare them with the widgets to see that a refused
 * next() stores nothing. A MessageRecorder, created just before the step under test, collects the
 * messages.
 */
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "core/calculationengineaction.h"
#include "core/datatypes.h"
#include "harnesswizard.h"
#include "messagerecorder.h"
#include "wizard/actionoverviewwizpg.h"

namespace {

const QString emptyMessage = "Action name can't be empty";
// One text covers tabs, line feeds, carriage returns and the Unicode line and paragraph
// separators.
const QString controlMessage = "Invalid action name. The name must not hold a tab, a line break or "
                               "another control character - please remove it.";

// The message quotes the name after trimming: the entry "  Action_3 " is reported as "Action_3".
QString takenMessage(const QString& name)
{
    return QString("Invalid action name. Defined action name: \"%1\" already used other action "
                   "definition - this operation is not allowed.")
        .arg(name);
}

// Page 23 in a task wizard, followed by a blank page.
struct SettingsWizard {
    HarnessWizard wizard;
    ActionOverviewWizPg* page = new ActionOverviewWizPg;
    // The widgets are looked up by object name, so the page has to be created first and this order
    // of members kept.
    QLineEdit* name = page->findChild<QLineEdit*>("m_pActionNameLineEdit");
    QCheckBox* state = page->findChild<QCheckBox*>("m_pActionStateCheckBox");
    QCheckBox* simulation = page->findChild<QCheckBox*>("m_pSimulationModeCheckBox");
    QComboBox* type = page->findChild<QComboBox*>("m_pOperationTypeComboBox");

    SettingsWizard() { wizard.setPage(23, page); }

    // The page gets its data before it is run. The action stays with the caller and has to outlive
    // its use by the page. A second call on the same object loads the page afresh, which some
    // tests rely on.
    void start(CalculationEngineAction* action, const QStringList& names)
    {
        page->setActionData(action, names);
        wizard.runPages({23});
    }

    // Replaces the name as the user does: select all, then type or paste.
    void typeName(const QString& text)
    {
        // Key events go to the widget the way a user's would. Deleting the selection first means
        // an entry of blanks really replaces the old name.
        name->setFocus();
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(name, Qt::Key_Delete);
        QTest::keyClicks(name, text);
    }
    void pasteName(const QString& text)
    {
        // Pasting brings in tabs and line breaks that key clicks would not enter as text. It
        // overwrites whatever the system clipboard held.
        QApplication::clipboard()->setText(text);
        name->setFocus();
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
    }

    bool next() { return wizard.next(); }
    void back() { wizard.back(); }

    void chooseType(int index)
    {
        type->setFocus();
        // Home gives a known start, whatever entry was current; chooseType(3) then presses Down
        // three times and ends on index 3. Keys also trigger the signals for a user's choice,
        // which setCurrentIndex() does not. The combo box must be enabled.
        QTest::keyClick(type, Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(type, Qt::Key_Down);
    }
};

// Has no parent, so the caller owns the result; the tests hold it in a QScopedPointer.
CalculationEngineAction* makeAction(const QString& id, int operationType, bool active = true)
{
    auto* action = new CalculationEngineAction(nullptr);
    action->setActionId(id);
    action->setOperationType(operationType);
    action->setActive(active);
    return action;
}

} // namespace

// The test bodies follow the class; a slot ending in _data supplies the rows for the test of the
// same name.
class TestActionOverviewWizPg : public QObject
{
    Q_OBJECT

private slots:
    void proposesLowestFreeName_data();
    void proposesLowestFreeName();
    void newActionDefaults();
    void checksTheName_data();
    void checksTheName();
    void renameThereAndBack();
    void existingActionState();
    void operationTypeLock();
    void storesChosenOperationType();
    void keepsTypeWithoutPalette_data();
    void keepsTypeWithoutPalette();
    void retranslateResetsComboOnly();
};

void TestActionOverviewWizPg::proposesLowestFreeName_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("proposal");

    // The lowest number not in use wins, so a gap is filled before the run is extended. Names are
    // compared exactly: "action_1" and "Action_01" both leave "Action_1" free.
    QTest::newRow("none") << QStringList() << "Action_1";
    QTest::newRow("gap") << QStringList{"Action_1", "Action_3"} << "Action_2";
    QTest::newRow("case differs") << QStringList{"action_1"} << "Action_1";
    QTest::newRow("full run") << QStringList{"Action_3", "Action_2", "Action_1", "Mine"} << "Action_4";
    QTest::newRow("no leading zeros") << QStringList{"Action_01"} << "Action_1";
}

void TestActionOverviewWizPg::proposesLowestFreeName()
{
    QFETCH(QStringList, names);
    QFETCH(QString, proposal);

    SettingsWizard w;
    w.start(nullptr, names);
    QCOMPARE(w.name->text(), proposal);
    QCOMPARE(w.page->getActionName(), proposal);
    // Asking again gives the same name, so the proposal already shown does not count as taken.
    QCOMPARE(w.page->createDefaultActionName(), proposal);
}

void TestActionOverviewWizPg::newActionDefaults()
{
    SettingsWizard w;
    w.start(nullptr, {});
    QVERIFY(w.state->isChecked());
    // A new action offers no simulation mode: the box is neither checked nor open to change.
    QVERIFY(!w.simulation->isEnabled());
    QVERIFY(!w.simulation->isChecked());
    QVERIFY(w.type->isEnabled());
    // The four types that have a palette; an older type adds a fifth entry, see
    // keepsTypeWithoutPalette().
    QCOMPARE(w.type->count(), 4);
    QCOMPARE(w.type->currentText(), QString("Mathematical Functions"));

    MessageRecorder messages;
    QVERIFY(w.next());
    QVERIFY(messages.requests.isEmpty());
    QCOMPARE(w.page->getActionName(), QString("Action_1"));
    QVERIFY(w.page->getActionState());
    QCOMPARE(w.page->getOperationType(), 0);
}

void TestActionOverviewWizPg::checksTheName_data()
{
    QTest::addColumn<QString>("editedId"); // empty: a new action
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::addColumn<QString>("stored");

    QTest::newRow("blank") << "" << "   " << false << emptyMessage << "";
    QTest::newRow("taken") << "" << "Action_3" << false << takenMessage("Action_3") << "";
    QTest::newRow("taken, trimmed") << "" << "  Action_3 " << false << takenMessage("Action_3") << "";
    QTest::newRow("taken by another") << "Action_1" << "Action_3" << false << takenMessage("Action_3")
                                      << "";
    // The edited action's own name is in the list of names but does not count as taken.
    QTest::newRow("own name") << "Action_1" << "Action_1" << false << "" << "Action_1";
    QTest::newRow("case differs") << "" << "action_3" << false << "" << "action_3";
    QTest::newRow("trimmed") << "" << "  Mine  " << false << "" << "Mine";
    QTest::newRow("tab") << "" << "Tank\tLevel" << true << controlMessage << "";
    QTest::newRow("line feed") << "" << "Tank\nLevel" << true << controlMessage << "";
    QTest::newRow("carriage return") << "" << "Tank\rLevel" << true << controlMessage << "";
    QTest::newRow("line separator") << "" << QString("Tank") + QChar(0x2028) + "Level" << true
                                    << controlMessage << "";
    QTest::newRow("paragraph separator") << "" << QString("Tank") + QChar(0x2029) + "Level" << true
                                         << controlMessage << "";
    // Trimming comes before the check for control characters, so a tab at the edge is dropped and
    // one inside the name is refused.
    QTest::newRow("outer tab trimmed") << "" << "\tTank " << true << "" << "Tank";
}

void TestActionOverviewWizPg::checksTheName()
{
    QFETCH(QString, editedId);
    QFETCH(QString, entry);
    QFETCH(bool, pasted);
    QFETCH(QString, message);
    QFETCH(QString, stored);

    const QStringList names{"Action_1", "Action_3"};
    // The edited action starts inactive and a new one active, so the two cases begin with opposite
    // states of the check box.
    QScopedPointer<CalculationEngineAction> action(
        editedId.isEmpty() ? nullptr : makeAction(editedId, OperationType_LogicalFunctions, false));
    SettingsWizard w;
    w.start(action.data(), names);
    const QString before = w.page->getActionName();
    // Flips the state so that it differs from the stored one. Otherwise the checks after a refusal
    // could not tell whether the page had taken it over.
    w.state->setChecked(!w.state->isChecked());

    if (pasted)
        w.pasteName(entry);
    else
        w.typeName(entry);
    // Shows that the field holds the entry unchanged, control characters included, so the outcome
    // below depends on the page's check of this very text.
    QCOMPARE(w.name->text(), entry);

    MessageRecorder messages;
    const bool moved = w.next();
    if (message.isEmpty()) {
        QVERIFY(moved);
        QVERIFY(messages.requests.isEmpty());
        QCOMPARE(w.page->getActionName(), stored);
        QCOMPARE(w.page->getActionState(), w.state->isChecked());
        return;
    }
    QVERIFY(!moved);
    QCOMPARE(messages.requests.size(), 1);
    QCOMPARE(messages.requests[0].kind, CfgMessageBox::Kind::Error);
    QCOMPARE(messages.requests[0].text, message);
    // Nothing of the page is taken over, and the entry stays for the user to mend.
    QCOMPARE(w.page->getActionName(), before);
    // The state from before the flip: inactive for the edited action, active for a new one.
    QCOMPARE(w.page->getActionState(), action ? false : true);
    QCOMPARE(w.page->getOperationType(), action ? 1 : 0);
    QCOMPARE(w.name->text(), entry);
}

void TestActionOverviewWizPg::renameThereAndBack()
{
    QScopedPointer<CalculationEngineAction> action(makeAction("Pump", 0));
    SettingsWizard w;
    // The list of names is passed once and still holds "Pump" after the rename to "Pump2". Going
    // back to "Pump" must work all the same, because it is the action's own name.
    w.start(action.data(), {"Other", "Pump"});
    MessageRecorder messages;

    w.typeName("Pump2");
    QVERIFY(w.next());
    QCOMPARE(w.page->getActionName(), QString("Pump2"));
    w.back();
    w.typeName("Pump");
    QVERIFY(w.next());
    QCOMPARE(w.page->getActionName(), QString("Pump"));
    w.back();
    w.typeName("Other");
    QVERIFY(!w.next());
    QVERIFY(messages.requests.size() == 1);
    QCOMPARE(messages.requests[0].text, takenMessage("Other"));
    // The refused "Other" leaves the last accepted name in place.
    QCOMPARE(w.page->getActionName(), QString("Pump"));
}

void TestActionOverviewWizPg::existingActionState()
{
    QScopedPointer<CalculationEngineAction> action(makeAction("Pump", 2));
    SettingsWizard w;
    w.start(action.data(), {"Pump"});
    QCOMPARE(w.name->text(), QString("Pump"));
    QVERIFY(w.state->isChecked());
    // For an existing action the type is shown but cannot be changed until
    // setOperationTypeEditable(true).
    QVERIFY(!w.type->isEnabled());
    QCOMPARE(w.type->currentText(), QString("Data Type Conversion"));

    // The engine switched off shows an active action as inactive.
    action->setEngineActive(false);
    w.start(action.data(), {"Pump"});
    QVERIFY(!w.state->isChecked());
    QVERIFY(!w.page->getActionState());
    // The action's own flag is untouched; just the page shows it as inactive.
    QVERIFY(action->isActive());
}

void TestActionOverviewWizPg::operationTypeLock()
{
    const QString lockTip = "Changing the operation type for an action which already defined the "
                            "composed expression or destination item is not allowed.";
    QScopedPointer<CalculationEngineAction> action(makeAction("Pump", 1));
    SettingsWizard w;
    w.start(action.data(), {"Pump"});
    QVERIFY(!w.type->isEnabled());

    w.page->setOperationTypeEditable(false);
    QVERIFY(!w.type->isEnabled());
    QCOMPARE(w.type->toolTip(), lockTip);
    // Unlocking works for an existing action too and takes the explaining tooltip away again.
    w.page->setOperationTypeEditable(true);
    QVERIFY(w.type->isEnabled());
    QVERIFY(w.type->toolTip().isEmpty());
}

void TestActionOverviewWizPg::storesChosenOperationType()
{
    SettingsWizard w;
    w.start(nullptr, {});
    // Ends with 0, the default, to show that choosing it replaces a stored type like any other
    // choice. back() returns to the page for the next round.
    for (int index : {3, 1, 2, 0}) {
        w.chooseType(index);
        QCOMPARE(w.type->currentIndex(), index);
        QVERIFY(w.next());
        QCOMPARE(w.page->getOperationType(), index);
        w.back();
    }
}

void TestActionOverviewWizPg::keepsTypeWithoutPalette_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");

    // Types 4 to 7 can be stored in an action but are not among the four entries offered for a new
    // one.
    QTest::newRow("binary") << 4 << "Binary Functions";
    QTest::newRow("string") << 5 << "String Functions";
    QTest::newRow("limit") << 6 << "Limit Functions";
    QTest::newRow("complex") << 7 << "Complex Or Combined Functions";
}

void TestActionOverviewWizPg::keepsTypeWithoutPalette()
{
    QFETCH(int, type);
    QFETCH(QString, text);

    QScopedPointer<CalculationEngineAction> action(makeAction("Old", type));
    SettingsWizard w;
    w.start(action.data(), {"Old"});
    // The stored type is appended as the fifth entry. It sits at index 4 whatever its number: for
    // type 7, index 4 has to be read back as 7.
    QCOMPARE(w.type->count(), 5);
    QCOMPARE(w.type->currentText(), text);
    QVERIFY(w.next());
    QCOMPARE(w.page->getOperationType(), type);

    // Picking a palette type replaces it; picking the stored one again keeps it.
    w.back();
    // The combo box of an existing action is locked, and a disabled widget would ignore the keys
    // of chooseType().
    w.page->setOperationTypeEditable(true);
    w.chooseType(3);
    QVERIFY(w.next());
    QCOMPARE(w.page->getOperationType(), 3);
    w.back();
    w.chooseType(4);
    QCOMPARE(w.type->currentText(), text);
    QVERIFY(w.next());
    QCOMPARE(w.page->getOperationType(), type);

    // The extra entry belongs to that action only.
    w.start(nullptr, {"Old"});
    // The page is loaded again for a new action, so the fifth entry has to be gone and the
    // selection back at the first.
    QCOMPARE(w.type->count(), 4);
    QCOMPARE(w.type->currentIndex(), 0);
}

void TestActionOverviewWizPg::retranslateResetsComboOnly()
{
    QScopedPointer<CalculationEngineAction> action(makeAction("Old", 5));
    SettingsWizard w;
    w.start(action.data(), {"Old"});
    w.page->retranslate();
    // Retranslating selects the first entry but keeps the extra one at index 4. The type taken
    // over stays 5, so at this point the combo box and getOperationType() differ.
    QCOMPARE(w.type->currentText(), QString("Mathematical Functions"));
    QCOMPARE(w.type->itemText(4), QString("String Functions"));
    QCOMPARE(w.page->getOperationType(), 5);
    QCOMPARE(w.page->getPageTitle(), QString("Action Settings"));
}

QTEST_MAIN(TestActionOverviewWizPg)
#include "tst_actionoverviewwizpg.moc"
