/*
 * Offers the kinds of trigger as radio buttons whose group ids are the trigger type numbers, so a
 * choice goes into the run state without conversion. The constructor builds button, map entry and
 * wizard field from one table. load goes the other way and checks the button of the stored type.
 */
#include "triggertypewizpg.h"

#include "taskwizardrunstate.h"

#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

TriggerTypeWizPg::TriggerTypeWizPg(TaskWizard *wizard)
    : TaskWizardPage(TaskWizard::TriggerTypePage, wizard)
    , m_pExplanation(new QLabel(this))
    , m_pGroup(new QButtonGroup(this))
{
    m_pExplanation->setWordWrap(true);
    content()->addWidget(m_pExplanation);
    // A new choice needs a row here and a text in retranslate. There the buttons are looked up by
    // the same numbers and used without a null check, so the constructor calls it only after the
    // loop.
    const struct {
        int type;
        const char *field;
        const char *name;
    } choices[] = {{CfgTriggerInterface::TriggerType_Item, "item", "m_pItemRadioButton"},
                   {2, "dataChange", "m_pDataChangeRadioButton"},
                   {CfgTriggerInterface::TriggerType_IntervalTimer, "timer", "m_pTimerRadioButton"},
                   {CfgTriggerInterface::TriggerType_Variable, "variable", "m_pVariableRadioButton"}};
    for (const auto &choice : choices) {
        auto *button = new QRadioButton(this);
        button->setObjectName(QLatin1String(choice.name));
        m_pGroup->addButton(button, choice.type);
        m_buttons.insert(choice.type, button);
        content()->addWidget(button);
        registerField(QLatin1String(choice.field), button);
    }
    content()->addStretch(1);
    connect(m_pGroup, &QButtonGroup::idToggled, this, [this](int type, bool on) {
        // A change toggles two buttons: going from 1 to 4 reports 1 off and 4 on, and only the
        // second is stored.
        if (on && !m_loading)
            state().triggerType = type;
    });
    retranslate();
}

void TriggerTypeWizPg::setTypeVisible(int triggerType, bool visible)
{
    // An unknown type is ignored. Hiding a button neither unchecks it nor changes the stored type.
    if (QRadioButton *button = m_buttons.value(triggerType))
        button->setVisible(visible);
}

void TriggerTypeWizPg::retranslate()
{
    TaskWizardPage::retranslate();
    m_pExplanation->setText(tr("Choose what triggers the action."));
    m_buttons.value(CfgTriggerInterface::TriggerType_Item)->setText(tr("&Item trigger: a data change of an item"));
    m_buttons.value(2)->setText(tr("&Data change trigger"));
    m_buttons.value(CfgTriggerInterface::TriggerType_IntervalTimer)->setText(tr("&Timer trigger"));
    m_buttons.value(CfgTriggerInterface::TriggerType_Variable)->setText(tr("&Variable trigger: a condition over items"));
}

void TriggerTypeWizPg::load()
{
    // A stored type without a button leaves the checked button as it is.
    if (QRadioButton *button = m_buttons.value(state().triggerType))
        button->setChecked(true);
}
