/*
 * Drives the task wizard through its pages with simulated keys and clicks, then checks what
 * reached the action, the handler and the node tree. A test gives run a wizard, a wizard type and
 * a function that works the shown pages up to finish or cancel; a second function serves wizards
 * started from a page. For drivenRun, a Scenario picks the page script, the wizard type, the
 * chooser and the expected result. init builds the objects anew, and world snapshots taken before
 * and after a run show whether it changed anything.
 */
#include <QtTest>

#include <memory>

#include "tasklibfixture.h"
#include "wizarddriver.h"

#include <configlib/cfgmessagebox.h>
#include <configlib/cfgroot.h>
#include <configlib/conditioninfo.h>
#include <configlib/error.h>
#include <configlib/subscriptioninfo.h>
#include <tasklib/taskhandler.h>
#include <tasklib/taskwizard.h>
#include <tasklib/trigger.h>
#include <configlib/openonlinehelp.h>
#include <configlib/treemodel.h>
#include <tasklib/actioneditor.h>
#include <tasklib/actioneditorhandler.h>
#include <tasklib/placeholderreference.h>
#include <tasklib/wildcardreference.h>
#include <tasklib/triggerreference.h>
#include <widgetlib/zav_treeviewwidget.h>
#include <tasklib/actiontextblock.h>
#include <tasklib/variableconditionsettings.h>
#include <tasklib/variabletrigger.h>

#include <QComboBox>
#include <QPushButton>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>

using namespace WizardDriver;

// Tab-separated lines from which init fills the handler. DEFAULTS names S1000 and Always before
// they are defined, so the parser has to accept forward references. Expected counts build on this
// text: Hot already puts one variable placeholder on Temperature, so a second condition on that
// item makes two.
static const char *const SubscriptionFile =
    "DEFAULTS\tS1000\tAlways\t1033\n"
    "SUBSCRIPTION\tS1000\t1000\n"
    "SUBSCRIPTION\tS250\t250\n"
    "CONDITION\tAlways\tAlways true\n"
    "CONDITION\tNight\tAt night\n"
    "TIMER\tT1\tinterval\t1000\n"
    "TIMER\tShift\tschedule\t06:00;14:00\n"
    "VARIABLE_TRIGGER\tHot\t@PLC1.Line1.Temperature@ > 80\n";

// A new value needs a case in drive and expect and a row in drivenRun_data. wizardTypeOf and
// nestedOf have defaults, which are right for a run that starts at the trigger type and opens no
// chooser.
enum Scenario {
    ChooseTimerConditionRate,
    NewIntervalTimerInChoice,
    EditTimerSettings,
    AddScheduleTimer,
    EditVariableCondition,
    AddAdvancedVariableTrigger,
    NewVariableTriggerInChoice,
    ItemTriggerOnOtherItem,
    ItemTriggerWithNewRate,
    StandardVariableTrigger,
    CopiedVariableCondition,
    AdvancedInsertedItem
};
// Lets the enum travel through a QTest data column and QFETCH.
Q_DECLARE_METATYPE(Scenario)

// The trigger part of an action wizard's properties run: a page of its own before page 1,
// and accept as the action wizard does it (a new action is made on Finish).
class PropertiesWizard : public TaskWizard
{
public:
    // These two numbers must stay apart from the types and page ids of TaskWizard, because
    // setWizardType and nextId recognise the extra run and the extra page by them.
    static const int PropertiesType = 10;
    static const int OwnPage = 23;

    // setPage makes the page a child of the wizard. When the destructor deletes it first, it
    // leaves its parent's list, so the base class does not delete it again.
    PropertiesWizard() { setPage(OwnPage, m_page); }
    // As the action wizard does: its pages go before the task wizard's.
    ~PropertiesWizard() override { delete m_page; }

    void setWizardType(int wizardType) override
    {
        // The base class runs first and sets its own start page; for the properties run that page
        // is then replaced.
        TaskWizard::setWizardType(wizardType);
        if (wizardType == PropertiesType)
            setStartId(OwnPage);
    }
    int nextId() const override
    {
        // From the extra page the run enters the task wizard's sequence at the trigger type. The
        // other steps are left to the base class.
        return m_wizardType == PropertiesType && currentId() == OwnPage ? int(TriggerTypePage) : TaskWizard::nextId();
    }
    void accept() override
    {
        // In a run for a new action the pointer is still null. The action has to exist before the
        // modify calls, which apply the choices to it. The wizard does not delete it; the test
        // takes it over.
        if (!m_pAction)
            m_pAction = new FakeAction(m_pTaskHandler->getConditionInfoById(""));
        modifyTrigger();
        modifyAddCondition();
        // checkUpdateRateChanges reports through m_anyChanges, so the value gathered so far is put
        // aside and the flag cleared. After the call the flag speaks of the rate alone and decides
        // whether modifyAddUpdateRate runs; then the saved value is put back.
        const bool changed = m_anyChanges;
        m_anyChanges = false;
        checkUpdateRateChanges();
        if (m_anyChanges)
            modifyAddUpdateRate();
        m_anyChanges = changed;
        m_variableTriggerName = QString();
        TaskWizard::accept();
    }

private:
    QWizardPage *m_page = new QWizardPage;
};

class TestTaskWizard : public QObject
{
    Q_OBJECT

private:
    // The handler, the models and the advanced wizard are given this tree, and the action's item
    // trigger lives in it, so cleanup releases it after them.
    std::unique_ptr<CfgRoot> m_root;
    std::unique_ptr<TaskHandler> m_handler;
    std::unique_ptr<FakeAction> m_action;
    std::unique_ptr<QTemporaryDir> m_dir;
    // Texts of the message boxes the wizard raised in the current test. A run that should go
    // through without complaint compares this with an empty list.
    QStringList m_errors;
    // The main page's items tree and variable placeholders tree, and its three wizards for
    // variable triggers.
    std::unique_ptr<TreeModel> m_itemsModel;
    std::unique_ptr<ZAV_TreeViewWidget> m_itemsTree;
    std::unique_ptr<TreeModel> m_variableModel;
    std::unique_ptr<ZAV_TreeViewWidget> m_variableTree;
    std::unique_ptr<TaskWizard> m_itemWizard;
    std::unique_ptr<TaskWizard> m_triggerWizard;
    std::unique_ptr<TaskWizard> m_advancedWizard;

    CfgNode *node(const QString &itemId) const { return m_root->findNode(itemId); }
    int variableReferences(const QString &itemId) const
    {
        return node(itemId)->getReferences(NodeReferenceType_VariablePlaceholder).size();
    }

    // Lends the shared items tree and the three chooser wizards to the wizard under test. That
    // wizard is local to a test and so is gone before cleanup deletes what it borrowed.
    void setUp(TaskWizard &wizard)
    {
        wizard.setTaskHandler(m_handler.get());
        wizard.initializeItemsTree(m_itemsTree.get());
        wizard.initializeVariableTriggerPlaceholdersWizard(m_itemWizard.get(), m_triggerWizard.get(),
                                                           m_advancedWizard.get());
    }

    // A chooser wizard started from a page: the item (in whatever tree page 20 shows) or the
    // variable trigger, then Finish.
    static std::function<void(TaskWizard *)> chooseItem(CfgNode *item)
    {
        // The item is captured by value because the function runs after chooseItem has returned.
        // The tree is looked up on the page at that moment, since the choosers show different
        // trees.
        return [item](TaskWizard *chooser) {
            chooseInTree(chooser->currentPage()->findChild<ZAV_TreeViewWidget *>(), item);
            finish(chooser);
        };
    }

    Trigger *trigger(const QString &id) const { return m_handler->getTrigger(id); }
    // A textual snapshot of handler, nodes and action. Comparing two of them finds an unwanted
    // change without naming the places to look at.
    QStringList world() const { return WizardDriver::world(m_handler.get(), m_root.get(), m_action.get()); }

    // The run of a scenario up to its last page; true when that page was reached.
    bool drive(Scenario scenario, TaskWizard *wizard)
    {
        // A script leaves the wizard on its last page without closing it, so that the caller can
        // choose between finish and cancel. A wrong page at the end gives false, which drivenRun
        // reports.
        switch (scenario) {
        case ChooseTimerConditionRate:
            check(wizard, "m_pTimerRadioButton");
            next(wizard);
            choose(widget<QListWidget>(wizard, "m_pTriggerListWidget"), "Shift");
            next(wizard);
            // One Down moves the box one row on from the condition the action starts with, to
            // Night, as expect checks.
            QTest::keyClick(widget<QComboBox>(wizard, "m_pConditionComboBox"), Qt::Key_Down);
            // The typed text equals the display text of an existing rate, so the action has to get
            // S250 and no new subscription.
            type(widget<QComboBox>(wizard, "m_pUpdateRateComboBox"), "250 ms");
            return wizard->currentId() == TaskWizard::ConditionPage;
        case NewIntervalTimerInChoice:
            check(wizard, "m_pTimerRadioButton");
            next(wizard);
            // The entry for a new timer stands in the list among the timers, so its text is taken
            // from the handler rather than repeated here.
            choose(widget<QListWidget>(wizard, "m_pTriggerListWidget"), m_handler->getAddNewTimerString());
            next(wizard);
            type(widget<QLineEdit>(wizard, "m_pTimerIdLineEdit"), "Tick");
            next(wizard);
            check(wizard, "m_pIntervalRadioButton");
            next(wizard);
            type(widget<QSpinBox>(wizard, "m_pIntervalSpinBox"), "500");
            next(wizard);
            // Back on the choice, the new timer chosen.
            if (wizard->currentId() != TaskWizard::TimerChoicePage
                || widget<QListWidget>(wizard, "m_pTriggerListWidget")->currentItem()->text() != "Tick")
                return false;
            // From here the new timer is treated like an existing one that was picked in the list.
            next(wizard);
            return wizard->currentId() == TaskWizard::ConditionPage;
        case EditTimerSettings:
            // The action holds T1, an interval timer, so this wizard type opens directly on the
            // interval page. Two steps lead on to the condition page.
            type(widget<QSpinBox>(wizard, "m_pIntervalSpinBox"), "2000");
            next(wizard);
            next(wizard);
            return wizard->currentId() == TaskWizard::ConditionPage;
        case AddScheduleTimer:
            type(widget<QLineEdit>(wizard, "m_pTimerIdLineEdit"), "Nightly");
            next(wizard);
            check(wizard, "m_pScheduleRadioButton");
            next(wizard);
            type(widget<QLineEdit>(wizard, "m_pScheduleLineEdit"), "22:00");
            // Adding a timer ends on its settings page, whereas the runs that start at the trigger
            // type end on the condition page.
            return wizard->currentId() == TaskWizard::ScheduleTimerPage;
        case EditVariableCondition:
            // drivenRun has given the action Hot beforehand. The new text names another item, so
            // the placeholder has to move from Temperature to Counts.
            type(widget<QLineEdit>(wizard, "m_pConditionLineEdit"), "@PLC1.Line1.Counts@ > 90");
            next(wizard);
            next(wizard);
            return wizard->currentId() == TaskWizard::ConditionPage;
        case AddAdvancedVariableTrigger:
            type(widget<QLineEdit>(wizard, "m_pVariableIdLineEdit"), "Cold");
            // The advanced choice leads to a plain line edit for the condition, the standard one
            // to the editor used in StandardVariableTrigger.
            check(wizard, "m_pAdvancedRadioButton");
            next(wizard);
            next(wizard);
            type(widget<QLineEdit>(wizard, "m_pConditionLineEdit"), "@PLC1.Line1.Temperature@ < 3");
            return wizard->currentId() == TaskWizard::AdvancedVariableConditionPage;
        case ItemTriggerOnOtherItem:
            // The action starts on Counts with S250, so both the item and the rate have to change
            // in this run.
            chooseInTree(wizard->currentPage()->findChild<ZAV_TreeViewWidget *>(), node("PLC1.Line1.Temperature"));
            next(wizard);
            type(widget<QComboBox>(wizard, "m_pUpdateRateComboBox"), m_handler->getTranslatedStandardUpdaterateDisplayInfo());
            return wizard->currentId() == TaskWizard::ConditionPage;
        case ItemTriggerWithNewRate:
            check(wizard, "m_pItemRadioButton");
            next(wizard);
            chooseInTree(wizard->currentPage()->findChild<ZAV_TreeViewWidget *>(), node("PLC1.Line1.Counts"));
            next(wizard);
            // A bare number is accepted as a rate. The file has none of 750, so a subscription
            // named Subscription_750 has to come into being.
            type(widget<QComboBox>(wizard, "m_pUpdateRateComboBox"), "750");
            return wizard->currentId() == TaskWizard::ConditionPage;
        case StandardVariableTrigger: {
            type(widget<QLineEdit>(wizard, "m_pVariableIdLineEdit"), "Cold");
            next(wizard);
            // The click starts the item chooser, which the function from nestedOf fills in and
            // finishes. The following keys rely on the item being in the editor by then.
            click(widget<QPushButton>(wizard, "m_pInsertItemButton"));
            auto *editor = widget<ActionEditor>(wizard, "m_pConditionEditor");
            // Ctrl+End puts the cursor behind the inserted item. Typing " > 5" there gives
            // "@PLC1.Line1.Temperature@ > 5", the text that expect compares.
            QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClicks(editor, " > 5");
            return wizard->currentId() == TaskWizard::VariableConditionPage;
        }
        case CopiedVariableCondition:
            type(widget<QLineEdit>(wizard, "m_pVariableIdLineEdit"), "Cold");
            // Copying happens on the id page, before the condition page is shown. The chooser
            // picks Hot, so its condition has to arrive there and be taken over unedited.
            click(widget<QPushButton>(wizard, "m_pCopyConditionButton"));
            next(wizard);
            return wizard->currentId() == TaskWizard::VariableConditionPage;
        case AdvancedInsertedItem:
            type(widget<QLineEdit>(wizard, "m_pVariableIdLineEdit"), "Cold");
            check(wizard, "m_pAdvancedRadioButton");
            next(wizard);
            next(wizard);
            click(widget<QPushButton>(wizard, "m_pInsertItemButton"));
            // The keys go in where the insertion left the cursor. It has to be behind the item for
            // the result to read "@PLC1.Line1.Counts@ > 1".
            QTest::keyClicks(widget<QLineEdit>(wizard, "m_pConditionLineEdit"), " > 1");
            return wizard->currentId() == TaskWizard::AdvancedVariableConditionPage;
        case NewVariableTriggerInChoice:
            check(wizard, "m_pVariableRadioButton");
            next(wizard);
            choose(widget<QListWidget>(wizard, "m_pTriggerListWidget"), m_handler->getAddNewVariableString());
            next(wizard);
            type(widget<QLineEdit>(wizard, "m_pVariableIdLineEdit"), "Warm");
            check(wizard, "m_pAdvancedRadioButton");
            next(wizard);
            next(wizard);
            type(widget<QLineEdit>(wizard, "m_pConditionLineEdit"), "@PLC1.Line1.Counts@ >= 20");
            next(wizard);
            if (wizard->currentId() != TaskWizard::VariableChoicePage
                || widget<QListWidget>(wizard, "m_pTriggerListWidget")->currentItem()->text() != "Warm")
                return false;
            next(wizard);
            return wizard->currentId() == TaskWizard::ConditionPage;
        }
        // Reached for a value without a case above, which then counts as a page not reached.
        return false;
    }

    // What the choosers started from the scenario's pages do.
    std::function<void(TaskWizard *)> nestedOf(Scenario scenario) const
    {
        // An empty function means that the scenario opens no chooser.
        switch (scenario) {
        case StandardVariableTrigger:
            return chooseItem(node("PLC1.Line1.Temperature"));
        case AdvancedInsertedItem:
            return chooseItem(node("PLC1.Line1.Counts"));
        case CopiedVariableCondition:
            return [](TaskWizard *chooser) {
                // The chooser's entries consist of the id and the condition, so the full line has
                // to be given, not just "Hot".
                choose(widget<QListWidget>(chooser, "m_pTriggerListWidget"), "Hot: @PLC1.Line1.Temperature@ > 80");
                finish(chooser);
            };
        default:
            return {};
        }
    }

    // The wizard type decides the page on which a run opens, so it must fit the first step of the
    // same scenario in drive.
    int wizardTypeOf(Scenario scenario) const
    {
        switch (scenario) {
        case ItemTriggerOnOtherItem:
            return TaskWizard::WizardType_ItemTriggerSettings;
        case EditTimerSettings:
            return TaskWizard::WizardType_TimerTriggerSettings;
        case AddScheduleTimer:
            return TaskWizard::WizardType_AddTimerTrigger;
        case EditVariableCondition:
            return TaskWizard::WizardType_VariableTriggerSettings;
        case AddAdvancedVariableTrigger:
        case StandardVariableTrigger:
        case CopiedVariableCondition:
        case AdvancedInsertedItem:
            return TaskWizard::WizardType_AddVariableTrigger;
        default:
            return TaskWizard::WizardType_TriggerType;
        }
    }

    // The action's trigger after an accepted run, and what the new trigger looks like.
    void expect(Scenario scenario)
    {
        // QCOMPARE and QVERIFY leave just this function when they fail, so the caller has to ask
        // whether the test has failed before it goes on.
        switch (scenario) {
        case ChooseTimerConditionRate:
            QCOMPARE(m_action->getTriggerId(), QString("Shift"));
            QCOMPARE(m_action->getConditionInfo()->getId(), QString("Night"));
            QCOMPARE(m_action->getSubscriptionInfo()->getId(), QString("S250"));
            break;
        case NewIntervalTimerInChoice:
            QCOMPARE(m_action->getTriggerId(), QString("Tick"));
            // A new timer goes behind the ones from the file, and the lists compare the order as
            // well.
            QCOMPARE(m_handler->getTimerIds(false), QStringList({"T1", "Shift", "Tick"}));
            // The suffix is needed because QCOMPARE wants both sides to have the same type, and
            // the interval is unsigned.
            QCOMPARE(trigger("Tick")->getInterval(), 500u);
            break;
        case EditTimerSettings:
            QCOMPARE(m_action->getTriggerId(), QString("T1"));
            QCOMPARE(trigger("T1")->getInterval(), 2000u);
            break;
        case AddScheduleTimer:
            QCOMPARE(m_action->getTriggerId(), QString("Nightly"));
            QCOMPARE(trigger("Nightly")->getTimerKind(), Trigger::TimerKind_Schedule);
            QCOMPARE(trigger("Nightly")->getSchedule(), QString("22:00"));
            break;
        case EditVariableCondition:
            QCOMPARE(m_action->getTriggerId(), QString("Hot"));
            QCOMPARE(qobject_cast<VariableTrigger *>(trigger("Hot"))->getVariableText(), QString("@PLC1.Line1.Counts@ > 90"));
            // The placeholder follows the condition: Counts now has one and Temperature, which Hot
            // used before, none.
            QCOMPARE(m_root->findNode("PLC1.Line1.Counts")->getReferences(NodeReferenceType_VariablePlaceholder).size(), 1);
            QCOMPARE(m_root->findNode("PLC1.Line1.Temperature")->getReferences(NodeReferenceType_VariablePlaceholder).size(), 0);
            break;
        case AddAdvancedVariableTrigger:
            QCOMPARE(m_action->getTriggerId(), QString("Cold"));
            QCOMPARE(m_handler->getVariableTriggerIds(false), QStringList({"Hot", "Cold"}));
            // Two, because Hot keeps its placeholder on Temperature and Cold adds another.
            QCOMPARE(m_root->findNode("PLC1.Line1.Temperature")->getReferences(NodeReferenceType_VariablePlaceholder).size(), 2);
            break;
        case ItemTriggerOnOtherItem:
        case ItemTriggerWithNewRate: {
            const QString item = scenario == ItemTriggerOnOtherItem ? "PLC1.Line1.Temperature" : "PLC1.Line1.Counts";
            const QString subscription = scenario == ItemTriggerOnOtherItem ? "S1000" : "Subscription_750";
            // The trigger id joins item and subscription, for example "PLC1.Line1.Counts" and
            // "Subscription_750" to "PLC1.Line1.Counts_Subscription_750".
            QCOMPARE(m_action->getTriggerId(), item + "_" + subscription);
            auto *reference = dynamic_cast<TriggerReference *>(m_action->getTriggerInterface());
            QVERIFY(reference);
            QCOMPARE(reference->getOwnerNode(), node(item));
            QCOMPARE(m_action->getSubscriptionInfo()->getId(), subscription);
            // The reference and the action have to share one subscription object; with different
            // ones the trigger id would no longer tell the rate of the action.
            QCOMPARE(reference->getSubscriptionInfo(), m_action->getSubscriptionInfo());
            // The old reference went with the old trigger.
            int itemTriggers = 0;
            // Counts over both items, because a run that merely added the new reference would
            // leave the old one behind on the other node.
            for (const char *id : {"PLC1.Line1.Temperature", "PLC1.Line1.Counts"})
                itemTriggers += node(id)->getReferences(NodeReferenceType_ItemTrigger).size();
            QCOMPARE(itemTriggers, 1);
            break;
        }
        case StandardVariableTrigger:
        case CopiedVariableCondition:
        case AdvancedInsertedItem: {
            QCOMPARE(m_action->getTriggerId(), QString("Cold"));
            const QString condition = scenario == StandardVariableTrigger ? "@PLC1.Line1.Temperature@ > 5"
                : scenario == CopiedVariableCondition                    ? "@PLC1.Line1.Temperature@ > 80"
                                                                          : "@PLC1.Line1.Counts@ > 1";
            QCOMPARE(qobject_cast<VariableTrigger *>(trigger("Cold"))->getVariableText(), condition);
            // On Temperature the new placeholder joins the one of Hot, which makes 2. Counts had
            // none, so the inserted item makes 1.
            QCOMPARE(variableReferences(scenario == AdvancedInsertedItem ? "PLC1.Line1.Counts" : "PLC1.Line1.Temperature"),
                     scenario == AdvancedInsertedItem ? 1 : 2);
            break;
        }
        case NewVariableTriggerInChoice:
            QCOMPARE(m_action->getTriggerId(), QString("Warm"));
            QCOMPARE(m_handler->getVariableTriggerIds(false), QStringList({"Hot", "Warm"}));
            QCOMPARE(m_root->findNode("PLC1.Line1.Counts")->getReferences(NodeReferenceType_VariablePlaceholder).size(), 1);
            break;
        }
    }

    // The subscription file as the handler writes it, read back by a second handler.
    QStringList reloadedTriggerIds()
    {
        Error error;
        const QString path = m_dir->filePath("Subscriptions.txt");
        // A failure returns its message as the single entry, so the comparison in the caller fails
        // and shows the reason.
        if (!StatusCode_IsGood(m_handler->saveSubscription(path, error)))
            return {error.getText()};
        // A separate handler, so the ids come from the saved text and not from what m_handler
        // holds in memory.
        TaskHandler reader(m_root.get());
        if (!StatusCode_IsGood(reader.parseSubscription(path, error, false)))
            return {error.getText()};
        return reader.getTimerIds(false) + reader.getVariableTriggerIds(false);
    }

    // Next until Finish shows, then Finish.
    static void finishUntouched(TaskWizard *wizard)
    {
        // The limit of ten steps ends the loop when a page refuses to move on. Without it such a
        // run would hang instead of failing.
        for (int step = 0; step < 10 && !wizard->button(QWizard::FinishButton)->isVisible(); ++step)
            next(wizard);
        finish(wizard);
    }

private slots:
    // Runs once for the whole class, before the first init.
    void initTestCase()
    {
        WizardDriver::quietOffscreenWarnings();
    }

    void init()
    {
        // The order follows the pointers: the handler needs the tree, the action needs conditions,
        // rates and timers parsed by the handler, and the models need the tree again.
        m_root.reset(TaskLibFixture::createAddressSpace());
        QVERIFY(m_root);
        m_handler.reset(new TaskHandler(m_root.get()));
        m_dir.reset(new QTemporaryDir);
        const QString path = m_dir->filePath("Subscriptions.txt");
        QVERIFY(TaskLibFixture::writeFile(path, SubscriptionFile));
        Error error;
        QVERIFY2(StatusCode_IsGood(m_handler->parseSubscription(path, error, false)), qPrintable(error.getText()));
        // An empty id asks the handler for the default condition.
        m_action.reset(new FakeAction(m_handler->getConditionInfoById("")));
        m_action->setSubscriptionInfo(m_handler->getSubscriptionInfo(QString("S1000")));
        // T1 is the common starting point; tests for other trigger kinds replace it before they
        // run the wizard.
        m_action->setTriggerInterface(trigger("T1"));
        // Two models show the same root for different reference types, one for item triggers and
        // one for the placeholders of variable conditions.
        m_itemsModel.reset(new TreeModel("ZAV Namespace", NodeReferenceType_ItemTrigger));
        m_itemsModel->addRootItem(m_root.get());
        m_itemsTree.reset(new ZAV_TreeViewWidget);
        m_itemsTree->init(m_itemsModel.get(), nullptr);
        m_variableModel.reset(new TreeModel("ZAV Namespace", NodeReferenceType_VariablePlaceholder));
        m_variableModel->addRootItem(m_root.get());
        m_variableTree.reset(new ZAV_TreeViewWidget);
        m_variableTree->init(m_variableModel.get(), nullptr);
        // The three choosers are kept ready as the main page does it: one picks an item from the
        // placeholder tree, one picks a variable trigger, and one picks an item for an advanced
        // condition.
        m_itemWizard.reset(new TaskWizard);
        m_itemWizard->setIsUsedInVariable(true);
        m_itemWizard->setWizardType(TaskWizard::WizardType_PlaceholderItem);
        m_itemWizard->initializePlaceholdersTree(m_variableTree.get());
        m_triggerWizard.reset(new TaskWizard);
        m_triggerWizard->setWizardType(TaskWizard::WizardType_VariableTriggerSelection);
        m_triggerWizard->setTaskHandler(m_handler.get());
        m_advancedWizard.reset(new TaskWizard);
        m_advancedWizard->setWizardType(TaskWizard::WizardType_PlaceholderItem);
        m_advancedWizard->setTaskHandler(m_handler.get());
        // This chooser is given the root node instead of a ready tree view, which is why
        // chooseItem looks for the tree on the page itself.
        m_advancedWizard->addRootNode(m_root.get());
        m_errors.clear();
        // Answers message boxes in code, since a real one would wait for a user. The text is
        // recorded and the answer is Ok. The function captures this and is therefore taken back in
        // cleanup.
        CfgMessageBox::SetAnswerHandler([this](const CfgMessageBox::Request &request) {
            m_errors.append(request.text);
            return QMessageBox::Ok;
        });
    }

    void cleanup()
    {
        // Both handlers are static, so they are removed first; a later call would otherwise run a
        // function belonging to a finished test.
        CfgMessageBox::SetAnswerHandler(nullptr);
        TaskWizard::SetExecHandler(nullptr);
        // Users go before what they use: wizards before trees, views before their models, the
        // action before the handler with its timers, and the nodes at the end.
        m_itemWizard.reset();
        m_triggerWizard.reset();
        m_advancedWizard.reset();
        m_itemsTree.reset();
        m_itemsModel.reset();
        m_variableTree.reset();
        m_variableModel.reset();
        m_action.reset();
        m_handler.reset();
        m_root.reset();
    }

    // Crosses 12 scenarios with finish and cancel, which makes 24 rows. Both variants run the same
    // page script, so Cancel is tried after the full set of entries.
    void drivenRun_data()
    {
        QTest::addColumn<Scenario>("scenario");
        QTest::addColumn<bool>("cancel");
        const QList<QPair<const char *, Scenario>> scenarios = {
            {"timer, condition and rate", ChooseTimerConditionRate},
            {"new interval timer", NewIntervalTimerInChoice},
            {"timer settings", EditTimerSettings},
            {"add schedule timer", AddScheduleTimer},
            {"variable condition", EditVariableCondition},
            {"add advanced variable trigger", AddAdvancedVariableTrigger},
            {"new variable trigger", NewVariableTriggerInChoice},
            {"item trigger on another item", ItemTriggerOnOtherItem},
            {"item trigger with a new rate", ItemTriggerWithNewRate},
            {"standard variable trigger", StandardVariableTrigger},
            {"copied variable condition", CopiedVariableCondition},
            {"advanced condition with an inserted item", AdvancedInsertedItem}};
        for (const auto &entry : scenarios) {
            QTest::addRow("%s, finish", entry.first) << entry.second << false;
            QTest::addRow("%s, cancel", entry.first) << entry.second << true;
        }
    }

    // What the user chose lands on the action; Cancel leaves everything as it was.
    void drivenRun()
    {
        QFETCH(Scenario, scenario);
        QFETCH(bool, cancel);
        // These two scenarios need a variable trigger on the action: the first edits it, the
        // second adds another beside it.
        if (scenario == EditVariableCondition || scenario == NewVariableTriggerInChoice)
            m_action->setTriggerInterface(trigger("Hot"));
        if (scenario == ItemTriggerOnOtherItem) {
            // There is no such item trigger yet, so the handler creates it on Counts from the key,
            // which joins item and rate.
            m_action->setTriggerInterface(m_handler->getTimerOrCreateItemTrigger("PLC1.Line1.Counts_S250",
                                                                                 NodeReferenceType_ItemTrigger));
            // The rate has to agree with the S250 in the trigger's key, as the action and its item
            // trigger share a subscription.
            m_action->setSubscriptionInfo(m_handler->getSubscriptionInfo(QString("S250")));
        }
        // Taken after the starting state is complete and before the wizard exists, so it is the
        // state that Cancel must leave.
        const QStringList before = world();
        TaskWizard wizard;
        setUp(wizard);
        // Starts false, so a run in which the page function is not called at all fails as well.
        bool reached = false;
        const int result = run(
            wizard, wizardTypeOf(scenario), m_action.get(),
            [&](TaskWizard *shown) {
                reached = drive(scenario, shown);
                // The local flag cancel hides the driver function of the same name, hence the
                // qualified call below.
                if (cancel)
                    WizardDriver::cancel(shown);
                else
                    finish(shown);
            },
            nestedOf(scenario));
        QVERIFY(reached);
        QCOMPARE(m_errors, QStringList());
        QCOMPARE(result, cancel ? int(QDialog::Rejected) : int(QDialog::Accepted));
        if (cancel) {
            // The choosers, too, may have inserted items or copied conditions by now, and none of
            // that may remain.
            QCOMPARE(world(), before);
            return;
        }
        QVERIFY(wizard.getAnyChanges());
        QCOMPARE(wizard.getAction(), m_action.get());
        expect(scenario);
        // A failed check in expect does not end this function, so it is asked for here.
        if (QTest::currentTestFailed())
            return;
        // What the handler writes reads back.
        QCOMPARE(reloadedTriggerIds(), m_handler->getTimerIds(false) + m_handler->getVariableTriggerIds(false));
    }

    void untouchedRun_data()
    {
        QTest::addColumn<int>("wizardType");
        QTest::addColumn<QString>("trigger");
        QTest::newRow("trigger type, timer") << int(TaskWizard::WizardType_TriggerType) << "T1";
        QTest::newRow("trigger type, variable trigger") << int(TaskWizard::WizardType_TriggerType) << "Hot";
        QTest::newRow("timer settings") << int(TaskWizard::WizardType_TimerTriggerSettings) << "Shift";
        QTest::newRow("variable trigger settings") << int(TaskWizard::WizardType_VariableTriggerSettings) << "Hot";
        // This is a key and not an existing trigger; untouchedRun has the handler create the
        // reference.
        QTest::newRow("item trigger settings") << int(TaskWizard::WizardType_ItemTriggerSettings)
                                               << "PLC1.Line1.Counts_S250";
        QTest::newRow("trigger type, item trigger") << int(TaskWizard::WizardType_TriggerType)
                                                    << "PLC1.Line1.Counts_S250";
    }

    // The pages start from the action, so a run finished without a touch changes nothing.
    void untouchedRun()
    {
        QFETCH(int, wizardType);
        QFETCH(QString, trigger);
        // One call serves all rows: for the id of a timer or variable trigger it gives the
        // existing object, for an item key it makes the reference.
        m_action->setTriggerInterface(m_handler->getTimerOrCreateItemTrigger(trigger, NodeReferenceType_ItemTrigger));
        // Rate and condition differ from the defaults S1000 and Always. A page that started from
        // the defaults instead of the action would show up as a change.
        m_action->setSubscriptionInfo(m_handler->getSubscriptionInfo(QString("S250")));
        m_action->setConditionInfo(m_handler->getConditionInfoById("Night"));
        const QStringList before = world();
        TaskWizard wizard;
        setUp(wizard);
        QCOMPARE(run(wizard, wizardType, m_action.get(), &TestTaskWizard::finishUntouched), int(QDialog::Accepted));
        QCOMPARE(m_errors, QStringList());
        QVERIFY(!wizard.getAnyChanges());
        QCOMPARE(world(), before);
        // The checks a subclass runs before it asks about Cancel agree.
        wizard.checkConditionChanges();
        wizard.checkUpdateRateChanges();
        wizard.checkAllChanges();
        QVERIFY(!wizard.getAnyChanges());
    }

    void newActionGetsItsTrigger_data()
    {
        QTest::addColumn<bool>("itemTrigger");
        QTest::newRow("timer made on the way") << false;
        QTest::newRow("item trigger") << true;
    }

    // A run for a new action (the subclass makes it on Finish): the action gets the trigger,
    // the standard rate (an item trigger's as well) and the default condition.
    void newActionGetsItsTrigger()
    {
        QFETCH(bool, itemTrigger);
        PropertiesWizard wizard;
        setUp(wizard);
        QStringList navigator;
        // A null action marks the run for a new one. The first next inside leaves the extra page
        // for the trigger type.
        const int result = run(wizard, PropertiesWizard::PropertiesType, nullptr, [&](TaskWizard *shown) {
            next(shown);
            if (itemTrigger) {
                // No choice is checked here: for a new action the item trigger is already
                // selected, so next leads to the tree page.
                next(shown);
                chooseInTree(shown->currentPage()->findChild<ZAV_TreeViewWidget *>(), node("PLC1.Line1.Temperature"));
                next(shown);
                finish(shown);
                return;
            }
            check(shown, "m_pTimerRadioButton");
            next(shown);
            choose(widget<QListWidget>(shown, "m_pTriggerListWidget"), m_handler->getAddNewTimerString());
            next(shown);
            // The suggested id and settings are left alone. Three steps go through the id, the
            // timer kind and its settings back to the selection, where the new timer Timer_1 is
            // chosen.
            next(shown);
            next(shown);
            next(shown);
            // Read back on the selection page. The current page is set in bold, and the pages for
            // making a timer are not listed.
            navigator.append(shown->getNavigatorContentByPage(shown->currentId()));
            next(shown);
            finish(shown);
        });
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(m_errors, QStringList());
        // Takes over the action made in accept. Being declared after the wizard, it is deleted
        // before it.
        std::unique_ptr<Action> action(wizard.getAction());
        QVERIFY(action);
        QCOMPARE(action->getTriggerId(), itemTrigger ? QString("PLC1.Line1.Temperature_S1000") : QString("Timer_1"));
        QCOMPARE(action->getConditionInfo(), m_handler->getConditionInfoById(""));
        QCOMPARE(action->getSubscriptionInfo(), m_handler->getDefaultSubscriptionInfo());
        QVERIFY(wizard.getAnyChanges());
        if (itemTrigger) {
            auto *reference = dynamic_cast<TriggerReference *>(action->getTriggerInterface());
            QVERIFY(reference);
            // The action and the reference have to share the default rate object, not just an
            // equal rate.
            QCOMPARE(reference->getSubscriptionInfo(), action->getSubscriptionInfo());
        } else {
            QCOMPARE(navigator, QStringList("<html><body>Trigger Type<br/><b>Timer Selection</b><br/>"
                                            "Condition and Update Rate</body></html>"));
        }
    }

    // Page 3 takes only a readable item; the tree goes back to its owner with the wizard.
    void itemTriggerPage()
    {
        // A guarded pointer, so that the test notices if the wizard deletes the borrowed tree.
        QPointer<ZAV_TreeViewWidget> tree = m_itemsTree.get();
        {
            TaskWizard wizard;
            setUp(wizard);
            int page = 0;
            run(wizard, TaskWizard::WizardType_ItemTriggerSettings, m_action.get(), [&](TaskWizard *shown) {
                // The action holds a timer, so no item is shown at the start.
                QCOMPARE(shown->field("itemTriggerName").toString(), QString());
                // Line1 is not a readable item. The next step has to be refused with one message,
                // and the page number is noted before another item is picked.
                chooseInTree(tree, node("PLC1.Line1"));
                next(shown);
                page = shown->currentId();
                chooseInTree(tree, node("PLC1.Line1.Counts"));
                QCOMPARE(shown->field("itemTriggerName").toString(), QString("PLC1.Line1.Counts"));
                cancel(shown);
            });
            QCOMPARE(page, int(TaskWizard::ItemTriggerPage));
            QCOMPARE(m_errors.size(), 1);
            // The run is over but the wizard still exists, so the tree is still in its hands. It
            // is given back on destruction, after which it has no parent.
            QVERIFY(tree->parent());
        }
        QVERIFY(tree);
        QCOMPARE(tree->parent(), nullptr);
    }

    // The wizard holds its action through a guarded pointer.
    void deletedActionIsNeverTouched()
    {
        TaskWizard wizard;
        wizard.setTaskHandler(m_handler.get());
        // The snapshot leaves out the action, because it no longer exists when the second one is
        // taken.
        const QStringList before = WizardDriver::world(m_handler.get(), m_root.get(), nullptr);
        wizard.setWizardType(TaskWizard::WizardType_TriggerType);
        // Set up by hand instead of through run, so that the action can be deleted between this
        // call and exec.
        wizard.initializeActionData(m_action.get());
        m_action.reset();
        QCOMPARE(wizard.getAction(), nullptr);
        wizard.restart();
        // Replaces the modal loop of exec: the function works the wizard and passes on its result.
        TaskWizard::SetExecHandler([](TaskWizard *shown) {
            finishUntouched(shown);
            return shown->result();
        });
        QCOMPARE(wizard.exec(), int(QDialog::Accepted));
        QCOMPARE(wizard.getAction(), nullptr);
        // With the action gone there is nothing to compare or modify, so an accepted run must not
        // count as a change.
        QVERIFY(!wizard.getAnyChanges());
        QCOMPARE(WizardDriver::world(m_handler.get(), m_root.get(), nullptr), before);
    }

    // Page 1 always has one visible choice checked; its fields tell which.
    void hiddenTriggerTypes()
    {
        TaskWizard wizard;
        wizard.setTaskHandler(m_handler.get());
        // Type 2 is hidden from the start, so the calls below need not hide it.
        QVERIFY(wizard.isTriggerTypeHidden(2));
        wizard.hideTriggerType(1);
        wizard.hideTriggerType(4);
        wizard.hideTriggerType(5);
        // With 1, 2 and 4 hidden, type 5 is the last visible choice, so the request to hide it has
        // no effect.
        QVERIFY(!wizard.isTriggerTypeHidden(5));
        QMap<QString, bool> fields;
        run(wizard, TaskWizard::WizardType_TriggerType, m_action.get(), [&](TaskWizard *shown) {
            // Fields are read while the page is shown. The action holds a timer, but that choice
            // is hidden, so the variable trigger has to be the checked one.
            for (const char *name : {"item", "dataChange", "timer", "variable"})
                fields.insert(name, shown->field(name).toBool());
            cancel(shown);
        });
        const QMap<QString, bool> expected = {{"item", false}, {"dataChange", false}, {"timer", false}, {"variable", true}};
        QCOMPARE(fields, expected);
        QCOMPARE(wizard.getChosenTriggerType(), 5);
    }

    // The messages are fragments and tell which rule refused the id. Timers and variable triggers
    // share one set of ids, so a new timer cannot take the name Hot either.
    void refusedTriggerId_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("message");
        QTest::newRow("used by a timer") << "T1" << "already used";
        QTest::newRow("used by a variable trigger") << "Hot" << "already used";
        // An id of this form would read back as the item trigger for Temperature with S250 and not
        // as a timer.
        QTest::newRow("an item key") << "PLC1.Line1.Temperature_S250" << "names an item";
        QTest::newRow("a bare item id") << "PLC1.Line1.Temperature" << "names an item";
        QTest::newRow("blank in front") << " Tick" << "blank";
        QTest::newRow("empty") << "" << "needs an id";
        // The add-new text is refused even behind another character, since the list entry for a
        // new timer is told by that text.
        QTest::newRow("add-new text") << "x<Add new timer...>" << "add-new";
    }

    // An id the file could not tell apart is refused on page 7, and the run stays there.
    void refusedTriggerId()
    {
        QFETCH(QString, id);
        QFETCH(QString, message);
        TaskWizard wizard;
        wizard.setTaskHandler(m_handler.get());
        int page = 0;
        run(wizard, TaskWizard::WizardType_AddTimerTrigger, m_action.get(), [&](TaskWizard *shown) {
            type(widget<QLineEdit>(shown, "m_pTimerIdLineEdit"), id);
            next(shown);
            // Noted before cancel closes the run, so it is the page on which the refusal left the
            // user.
            page = shown->currentId();
            cancel(shown);
        });
        QCOMPARE(page, int(TaskWizard::NewTimerPage));
        QCOMPARE(m_errors.size(), 1);
        QVERIFY2(m_errors.first().contains(message), qPrintable(m_errors.first()));
    }

    // Finish waits for a rate that reads as milliseconds.
    void unreadableRateHoldsFinish()
    {
        TaskWizard wizard;
        setUp(wizard);
        QList<bool> finishEnabled;
        run(wizard, TaskWizard::WizardType_TriggerType, m_action.get(), [&](TaskWizard *shown) {
            // Two steps lead from the trigger type over the choice, where T1 is selected, to the
            // condition page.
            next(shown);
            next(shown);
            auto *rate = widget<QComboBox>(shown, "m_pUpdateRateComboBox");
            // One text without a number, one with a rate of zero and one that is usable. The
            // button is read after each entry, so it has to follow the typing.
            for (const char *text : {"fast", "0 ms", "300 ms"}) {
                type(rate, text);
                finishEnabled.append(shown->button(QWizard::FinishButton)->isEnabled());
            }
            finish(shown);
        });
        QCOMPARE(finishEnabled, QList<bool>({false, false, true}));
        // The file has no rate of 300, so the accepted text made a new subscription.
        QCOMPARE(m_action->getSubscriptionInfo()->getUpdateRate(), 300u);
    }

    // QWizard resets a page's fields on Back; what the user entered is shown again on Next.
    void backKeepsEntries()
    {
        TaskWizard wizard;
        setUp(wizard);
        QStringList seen;
        run(wizard, TaskWizard::WizardType_TriggerType, m_action.get(), [&](TaskWizard *shown) {
            check(shown, "m_pTimerRadioButton");
            next(shown);
            choose(widget<QListWidget>(shown, "m_pTriggerListWidget"), m_handler->getAddNewTimerString());
            next(shown);
            type(widget<QLineEdit>(shown, "m_pTimerIdLineEdit"), "Tick");
            next(shown);
            check(shown, "m_pIntervalRadioButton");
            next(shown);
            type(widget<QSpinBox>(shown, "m_pIntervalSpinBox"), "500");
            // Two steps back lead from the interval over the timer kind to the id page. The
            // entries on all three are then read while going forward again.
            back(shown);
            back(shown);
            seen << widget<QLineEdit>(shown, "m_pTimerIdLineEdit")->text();
            next(shown);
            // A true field turns into "1" here.
            seen << QString::number(shown->field("intervalTimer").toBool());
            next(shown);
            seen << QString::number(widget<QSpinBox>(shown, "m_pIntervalSpinBox")->value());
            // Two steps lead from the interval over the selection to the condition page, where
            // condition and rate are entered.
            next(shown);
            next(shown);
            QTest::keyClick(widget<QComboBox>(shown, "m_pConditionComboBox"), Qt::Key_Down);
            type(widget<QComboBox>(shown, "m_pUpdateRateComboBox"), "250 ms");
            // One step back to the selection has to show the new timer still chosen, and the next
            // step the condition and rate as entered.
            back(shown);
            seen << widget<QListWidget>(shown, "m_pTriggerListWidget")->currentItem()->text();
            next(shown);
            seen << widget<QComboBox>(shown, "m_pConditionComboBox")->currentText()
                 << widget<QComboBox>(shown, "m_pUpdateRateComboBox")->currentText();
            finish(shown);
        });
        QCOMPARE(m_errors, QStringList());
        // In order: id, interval choice, interval, selected timer, condition and rate. The list
        // shows the condition's text "At night", while the action is checked by its id Night.
        QCOMPARE(seen, QStringList({"Tick", "1", "500", "Tick", "At night", "250 ms"}));
        QCOMPARE(m_action->getTriggerId(), QString("Tick"));
        QCOMPARE(trigger("Tick")->getInterval(), 500u);
        QCOMPARE(m_action->getConditionInfo()->getId(), QString("Night"));
        QCOMPARE(m_action->getSubscriptionInfo()->getId(), QString("S250"));
    }

    void withoutTaskHandler_data()
    {
        QTest::addColumn<int>("wizardType");
        QTest::newRow("trigger type, new timer") << int(TaskWizard::WizardType_TriggerType);
        QTest::newRow("add a timer") << int(TaskWizard::WizardType_AddTimerTrigger);
    }

    // A timer made in a run without task handler has nowhere to go: the action keeps its own.
    void withoutTaskHandler()
    {
        QFETCH(int, wizardType);
        const QStringList before = world();
        // Watches the timer made on the way, to show that it goes with the wizard when no handler
        // takes it.
        QPointer<QObject> made;
        {
            TaskWizard wizard;
            wizard.setTaskHandler(nullptr);
            run(wizard, wizardType, m_action.get(), [&](TaskWizard *shown) {
                for (int step = 0; step < 10 && !shown->button(QWizard::FinishButton)->isVisible(); ++step)
                    next(shown);
                finish(shown);
            });
            // Read while the wizard still exists. It must be a timer of its own and not T1, which
            // belongs to the handler.
            made = wizard.getSelectedTimer();
            QVERIFY(made && made != trigger("T1"));
        }
        QVERIFY(!made);
        QCOMPARE(m_errors, QStringList());
        QCOMPARE(world(), before);
        // The cast gives both sides the same type, which QCOMPARE needs.
        QCOMPARE(m_action->getTriggerInterface(), static_cast<CfgTriggerInterface *>(trigger("T1")));
    }

    // Stepping back from page 17 to 16 drops the draft, unless the sequence is being closed.
    void variableDraftOnStepBack_data()
    {
        QTest::addColumn<bool>("closing");
        QTest::newRow("user steps back") << false;
        QTest::newRow("sequence closed") << true;
    }

    void variableDraftOnStepBack()
    {
        QFETCH(bool, closing);
        // With Hot on the action the run opens on its condition, and one step leads to the list
        // with the entry for a new variable trigger.
        m_action->setTriggerInterface(trigger("Hot"));
        TaskWizard wizard;
        wizard.setTaskHandler(m_handler.get());
        QString shownAgain;
        run(wizard, TaskWizard::WizardType_VariableTriggerSettings, m_action.get(), [&](TaskWizard *shown) {
            next(shown);
            choose(widget<QListWidget>(shown, "m_pTriggerListWidget"), m_handler->getAddNewVariableString());
            next(shown);
            type(widget<QLineEdit>(shown, "m_pVariableIdLineEdit"), "Draft");
            // Tells the wizard before the step back whether the sequence is being closed. It is
            // reset right after, so the step forward is an ordinary one in both rows.
            shown->setIsStandardVariableTriggerWizPgSequence(closing);
            back(shown);
            shown->setIsStandardVariableTriggerWizPgSequence(false);
            next(shown);
            shownAgain = widget<QLineEdit>(shown, "m_pVariableIdLineEdit")->text();
            cancel(shown);
        });
        // A dropped draft shows as a fresh suggestion, VariableTrigger_1; a kept one still has the
        // typed id.
        QCOMPARE(shownAgain, closing ? QString("Draft") : QString("VariableTrigger_1"));
    }

    // The condition a subclass compares with the clone, as copies it may partly delete.
    void conditionBlocksOfSelectedTrigger()
    {
        m_action->setTriggerInterface(trigger("Hot"));
        const QStringList before = world();
        TaskWizard wizard;
        wizard.setTaskHandler(m_handler.get());
        wizard.setWizardType(TaskWizard::WizardType_VariableTriggerSettings);
        wizard.initializeActionData(m_action.get());
        // The condition comes as two blocks in order, the placeholder for Temperature and the text
        // behind it. Serialised they have to give the clone's condition again.
        QMap<int, ActionTextBlock *> blocks = wizard.getVariableTriggerConditionActionTextBlocks();
        QString text;
        QVERIFY(StatusCode_IsGood(TaskHandler::serializeTextStatement(blocks, text)));
        auto *clone = qobject_cast<VariableTrigger *>(wizard.getSelectedVariableTriggerClone());
        // The wizard edits a clone, so the handler's trigger stays as it is until a run is
        // accepted.
        QVERIFY(clone && clone != trigger("Hot"));
        QCOMPARE(text, clone->getVariableText());
        QCOMPARE(text, QString("@PLC1.Line1.Temperature@ > 80"));
        VariableConditionSettings::deleteTextTypeActionTextBlocks(blocks);
        QCOMPARE(blocks.size(), 1);
        QVERIFY(blocks.first()->isPlaceholder());
        // Two again after one was deleted from the first map, so a call hands out new copies and a
        // caller may delete from them freely.
        QCOMPARE(wizard.getVariableTriggerConditionActionTextBlocks().size(), 2);
        QCOMPARE(world(), before);
    }

    // The placeholder-item wizard answers for the handler tied to it.
    void deletedPlaceholdersOfTheEditor()
    {
        TaskWizard wizard;
        wizard.setTaskHandler(m_handler.get());
        wizard.setIsCalculationEnginePlaceholderItemEditor(true);
        ActionEditor editor;
        QMap<int, ActionTextBlock *> blocks;
        Error error;
        // Gives a text block "1 + " and a placeholder block behind it, with the reference
        // registered at Temperature.
        QVERIFY(StatusCode_IsGood(m_handler->parseTextStatement(NodeReferenceType_ExpressionPlaceholder,
                                                                "1 + @PLC1.Line1.Temperature@", blocks, error, true,
                                                                &editor)));
        // The map is sorted by position, so the last entry is the placeholder.
        QPointer<PlaceholderReference> reference = blocks.last()->getPlaceHolderReference();
        editor.setTextBlocks(blocks, nullptr);
        // The editor is the parent and deletes the handler, so the pointer need not be kept.
        // Creating it ties the wizard to this editor.
        new ActionEditorHandler(&editor, &wizard, nullptr, nullptr, &editor);
        editor.moveCursor(QTextCursor::End);
        // With the cursor at the end, a single Backspace removes the whole placeholder, not one
        // character of its text.
        QTest::keyClick(&editor, Qt::Key_Backspace);

        QList<PlaceholderReference *> placeholders;
        // Starts with an entry so that the empty list below shows that the call clears what was
        // passed in.
        QList<WildcardReference *> wildcards = {nullptr};
        wizard.getDeletedPlaceholdersAndWildcards(placeholders, wildcards);
        QCOMPARE(placeholders, QList<PlaceholderReference *>({reference.data()}));
        QVERIFY(wildcards.isEmpty());
        // The reference has already left the node but still exists, since the wizard handed it out
        // above. Clearing the list is what deletes it.
        QVERIFY(!node("PLC1.Line1.Temperature")->hasReferences(NodeReferenceType_ExpressionPlaceholder));
        wizard.clearDeletedPlaceholdersAndWildcards();
        QVERIFY(!reference);
    }

    void helpTopic()
    {
        QList<int> topics;
        // The function holds a reference to the local list and is kept outside this test, so it
        // has to be removed before the list goes out of scope.
        SetOnlineHelpHandler([&](int topic) { topics.append(topic); });
        TaskWizard wizard;
        wizard.setTaskHandler(m_handler.get());
        run(wizard, TaskWizard::WizardType_TimerTriggerSettings, m_action.get(), [](TaskWizard *shown) {
            // Help is pressed on two successive pages, and the topic has to follow the current
            // page. The order in the list shows which press gave which number.
            click(shown->button(QWizard::HelpButton));
            next(shown);
            click(shown->button(QWizard::HelpButton));
            cancel(shown);
        });
        SetOnlineHelpHandler(nullptr);
        QCOMPARE(topics, QList<int>({2088, 2091}));
    }
};

// The wizards and trees are widgets, so a full application object is needed here, not the core
// one.
QTEST_MAIN(TestTaskWizard)
#include "tst_taskwizard.moc"
