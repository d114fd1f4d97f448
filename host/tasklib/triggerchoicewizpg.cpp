/*
 * Serves two wizard pages with one list, for timers or for variable triggers, told apart by the
 * page id. load makes one row per offered trigger, in the order of offered(), and puts the add-new
 * row last. store turns the current row back into a trigger by its position, so both rely on
 * offered() giving the same order. The result goes to the run state as a selected trigger or an
 * adding flag, which validatePage then reads.
 */
#include "triggerchoicewizpg.h"

#include "taskhandler.h"
#include "taskwizardrunstate.h"

#include <configlib/cfgmessagebox.h>

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace {
const int AddNewRole = Qt::UserRole + 1;
}

TriggerChoiceWizPg::TriggerChoiceWizPg(int id, TaskWizard *wizard)
    : TaskWizardPage(id, wizard)
    , m_pExplanation(new QLabel(this))
    , m_pList(new QListWidget(this))
{
    m_pExplanation->setWordWrap(true);
    m_pList->setObjectName(QStringLiteral("m_pTriggerListWidget"));
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    content()->addWidget(m_pExplanation);
    content()->addWidget(m_pList, 1);
    // While m_loading is set, row changes caused by clearing and filling the list do not overwrite
    // the stored choice.
    connect(m_pList, &QListWidget::currentRowChanged, this, [this]() {
        if (!m_loading)
            store();
    });
    retranslate();
}

bool TriggerChoiceWizPg::isTimerPage() const
{
    return pageId() == TaskWizard::TimerChoicePage;
}

QList<Trigger *> TriggerChoiceWizPg::offered() const
{
    return isTimerPage() ? taskWizard()->offeredTimers() : taskWizard()->offeredVariableTriggers();
}

bool TriggerChoiceWizPg::validatePage()
{
    // Neither holds when no row is current, since store then writes null and false.
    const bool adding = isTimerPage() ? isAddingTimer() : isAddingVariable();
    const Trigger *selected = isTimerPage() ? state().selectedTimer : state().selectedVariableTrigger;
    if (adding || selected)
        return true;
    CfgMessageBox::ShowError(isTimerPage() ? tr("Choose a timer.") : tr("Choose a variable trigger."));
    return false;
}

void TriggerChoiceWizPg::retranslate()
{
    TaskWizardPage::retranslate();
    m_pExplanation->setText(isTimerPage() ? tr("Choose the timer that triggers the action, or add a new one.")
                                          : tr("Choose the variable trigger of the action, or add a new one."));
    // The add-new entry and the tooltips hold translated text, so a visible list is built again.
    if (isVisible())
        reload();
}

void TriggerChoiceWizPg::load()
{
    m_pList->clear();
    const Trigger *selected = isTimerPage() ? state().selectedTimer : state().selectedVariableTrigger;
    const bool adding = isTimerPage() ? isAddingTimer() : isAddingVariable();
    int row = -1;
    for (Trigger *trigger : offered()) {
        auto *item = new QListWidgetItem(trigger->getId(), m_pList);
        item->setToolTip(trigger->getTooltipText());
        if (trigger == selected)
            row = m_pList->count() - 1;
    }
    TaskHandler *handler = taskHandler();
    auto *addNew = new QListWidgetItem(m_pList);
    addNew->setText(handler ? (isTimerPage() ? handler->getAddNewTimerString() : handler->getAddNewVariableString())
                            : (isTimerPage() ? tr("<Add new timer...>") : tr("<Add new variable trigger...>")));
    addNew->setData(AddNewRole, true);
    // No offered trigger is the selected one. With three triggers the count is 4: the row becomes
    // 3, the add-new entry, when adding, otherwise 0, the first trigger. With no triggers the
    // count is 1 and row 0 is the add-new entry itself.
    if (row < 0)
        row = adding || m_pList->count() == 1 ? m_pList->count() - 1 : 0;
    // Entering the page settles the choice, also when the user takes the proposal.
    m_pList->setCurrentRow(row);
    // Called directly, because the row handler skips store while m_loading is set.
    store();
}

void TriggerChoiceWizPg::store()
{
    const int row = m_pList->currentRow();
    const QList<Trigger *> triggers = offered();
    // With two triggers, rows 0 and 1 are triggers and row 2 is the add-new entry. Row -1, no
    // current row, gives neither.
    const bool addNew = row >= triggers.size();
    Trigger *trigger = row >= 0 && row < triggers.size() ? triggers.at(row) : nullptr;
    if (isTimerPage()) {
        state().selectedTimer = trigger;
        setAddingTimer(addNew);
    } else {
        state().selectedVariableTrigger = trigger;
        setAddingVariable(addNew);
    }
}
