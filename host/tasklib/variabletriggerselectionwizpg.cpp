/*
 * Lists the offered variable triggers with their conditions and keeps the chosen one in
 * state().selectedVariableTrigger. The page is complete as long as that pointer is set, and
 * completeChanged makes the wizard ask again. Rows and triggers are matched by position in
 * offeredVariableTriggers, both when filling the list and when reading it.
 */
#include "variabletriggerselectionwizpg.h"

#include "taskwizardrunstate.h"
#include "variabletrigger.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

VariableTriggerSelectionWizPg::VariableTriggerSelectionWizPg(TaskWizard *wizard)
    : TaskWizardPage(TaskWizard::VariableTriggerSelectionPage, wizard)
    , m_pExplanation(new QLabel(this))
    , m_pList(new QListWidget(this))
{
    m_pExplanation->setWordWrap(true);
    m_pList->setObjectName(QStringLiteral("m_pTriggerListWidget"));
    content()->addWidget(m_pExplanation);
    content()->addWidget(m_pList, 1);
    connect(m_pList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (m_loading)
            return;
        const QList<Trigger *> triggers = taskWizard()->offeredVariableTriggers();
        // Row -1, no current row, clears the choice and makes the page incomplete.
        state().selectedVariableTrigger = row >= 0 && row < triggers.size() ? triggers.at(row) : nullptr;
        emit completeChanged();
    });
    retranslate();
}

bool VariableTriggerSelectionWizPg::isComplete() const
{
    return state().selectedVariableTrigger;
}

void VariableTriggerSelectionWizPg::retranslate()
{
    TaskWizardPage::retranslate();
    m_pExplanation->setText(tr("Choose a variable trigger."));
}

void VariableTriggerSelectionWizPg::load()
{
    m_pList->clear();
    for (Trigger *trigger : taskWizard()->offeredVariableTriggers()) {
        auto *item = new QListWidgetItem(trigger->getId(), m_pList);
        // A trigger that is not a VariableTrigger keeps its bare id as text.
        if (auto *variable = qobject_cast<VariableTrigger *>(trigger))
            item->setText(tr("%1: %2").arg(trigger->getId(), taskWizard()->conditionTextOf(variable)));
        // The stored choice is marked again when the page is loaded.
        if (trigger == state().selectedVariableTrigger)
            m_pList->setCurrentItem(item);
    }
    // Needed here because the row handler returns before its own signal while m_loading is set.
    emit completeChanged();
}
