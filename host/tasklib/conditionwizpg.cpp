/*
 * Lets the user pick the condition and update rate of an action and writes both into the wizard's
 * run state. Loading fills the two boxes from the task handler and selects what the run already
 * holds. Later changes are stored at once, and the rate text is sorted into standard, subscription
 * or custom rate. Whether that text is usable is kept in one flag, which both the completeness
 * test and the page validation read.
 */
#include "conditionwizpg.h"

#include "taskhandler.h"
#include "taskwizardrunstate.h"

#include <configlib/cfgmessagebox.h>

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

ConditionWizPg::ConditionWizPg(TaskWizard *wizard)
    : TaskWizardPage(TaskWizard::ConditionPage, wizard)
    , m_pConditionLabel(new QLabel(this))
    , m_pConditionComboBox(new QComboBox(this))
    , m_pRateLabel(new QLabel(this))
    , m_pRateComboBox(new QComboBox(this))
    , m_pTriggerLabel(new QLabel(this))
{
    m_pConditionComboBox->setObjectName(QStringLiteral("m_pConditionComboBox"));
    m_pRateComboBox->setObjectName(QStringLiteral("m_pUpdateRateComboBox"));
    m_pRateComboBox->setEditable(true);
    // A typed rate stays in the edit field and does not become an entry, so the entries keep the
    // order that storeRate relies on.
    m_pRateComboBox->setInsertPolicy(QComboBox::NoInsert);
    m_pConditionLabel->setBuddy(m_pConditionComboBox);
    m_pRateLabel->setBuddy(m_pRateComboBox);
    m_pTriggerLabel->setWordWrap(true);
    auto *form = new QFormLayout;
    form->addRow(m_pConditionLabel, m_pConditionComboBox);
    form->addRow(m_pRateLabel, m_pRateComboBox);
    content()->addLayout(form);
    content()->addWidget(m_pTriggerLabel);
    content()->addStretch(1);
    connect(m_pConditionComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ConditionWizPg::storeCondition);
    connect(m_pRateComboBox, &QComboBox::currentTextChanged, this, &ConditionWizPg::storeRate);
    retranslate();
}

// A subclass's accept may not look at this page again: Finish waits for a valid rate.
bool ConditionWizPg::isComplete() const
{
    return m_rateValid && taskWizard()->hasChosenTrigger();
}

bool ConditionWizPg::validatePage()
{
    if (m_rateValid)
        return true;
    CfgMessageBox::ShowError(tr("The update rate \"%1\" is no positive number of milliseconds.")
                                 .arg(m_pRateComboBox->currentText()));
    return false;
}

void ConditionWizPg::retranslate()
{
    TaskWizardPage::retranslate();
    m_pConditionLabel->setText(tr("&Condition:"));
    m_pRateLabel->setText(tr("&Update rate:"));
    // The entries hold translated texts too, so a visible page is filled again.
    if (isVisible())
        reload();
}

void ConditionWizPg::load()
{
    TaskHandler *handler = taskHandler();
    const TaskWizard::RunState &run = state();
    m_pConditionComboBox->clear();
    m_pRateComboBox->clear();
    if (handler) {
        // Without a condition in the run, the handler's default is preselected.
        const ConditionInfo *chosen = run.condition ? run.condition.data() : handler->getDefaultConditionInfo();
        for (ConditionInfo *condition : handler->getConditionInfos()) {
            m_pConditionComboBox->addItem(condition->getDisplayName(), condition->getId());
            if (condition == chosen)
                m_pConditionComboBox->setCurrentIndex(m_pConditionComboBox->count() - 1);
        }
        // The standard rate must be the first entry: storeRate takes only an index above 0 as a
        // subscription.
        m_pRateComboBox->addItem(handler->getTranslatedStandardUpdaterateDisplayInfo());
        for (SubscriptionInfo *subscription : handler->getSubscriptionInfos()) {
            // The default subscription gets no entry of its own.
            if (subscription == handler->getDefaultSubscriptionInfo())
                continue;
            m_pRateComboBox->addItem(subscription->getDisplayUpdateRate(), subscription->getId());
            if (run.rateKind == TaskWizard::RunState::SubscriptionRate && subscription == run.subscription)
                m_pRateComboBox->setCurrentIndex(m_pRateComboBox->count() - 1);
        }
        // This comes after the entries, since adding the first one to an empty box makes it
        // current and would replace the text. A custom rate of 750 shows as "750", without a unit,
        // which storeRate accepts.
        if (run.rateKind == TaskWizard::RunState::CustomRate)
            m_pRateComboBox->setEditText(QString::number(run.customRate));
    }
    // The text was just set from the run, so an earlier invalid input no longer counts.
    m_rateValid = true;
    const QString trigger = taskWizard()->hasChosenTrigger() ? QString()
                                                              : tr("The trigger of the action is not chosen yet: go back and choose it.");
    m_pTriggerLabel->setText(trigger);
    emit completeChanged();
}

void ConditionWizPg::storeCondition()
{
    TaskHandler *handler = taskHandler();
    if (m_loading || !handler)
        return;
    state().condition = handler->getConditionInfoById(m_pConditionComboBox->currentData().toString());
}

// The text decides, so a typed rate that equals an entry's text takes that entry.
void ConditionWizPg::storeRate()
{
    TaskHandler *handler = taskHandler();
    if (m_loading || !handler)
        return;
    TaskWizard::RunState &run = state();
    const QString text = m_pRateComboBox->currentText().trimmed();
    const bool wasValid = m_rateValid;
    m_rateValid = true;
    const int index = m_pRateComboBox->findText(text);
    if (text == handler->getTranslatedStandardUpdaterateDisplayInfo()) {
        run.rateKind = TaskWizard::RunState::StandardRate;
    } else if (index > 0) {
        // findText answers -1 for a text that matches no entry, and such a text is read as a
        // number below.
        run.rateKind = TaskWizard::RunState::SubscriptionRate;
        run.subscription = handler->getSubscriptionInfo(m_pRateComboBox->itemData(index).toString());
    } else {
        // The unit is optional: "250 ms" becomes "250 ", is trimmed and gives 250. An empty text,
        // "-5" or "abc" does not convert, and 0 converts but is refused. In these cases the run
        // keeps the rate stored before, and only the flag tells that the shown text is not usable.
        QString number = text;
        number.remove(tr("ms")).remove(QStringLiteral("ms"));
        bool ok = false;
        const unsigned int rate = number.trimmed().toUInt(&ok);
        m_rateValid = ok && rate > 0;
        if (m_rateValid) {
            run.rateKind = TaskWizard::RunState::CustomRate;
            run.customRate = rate;
        }
    }
    // Typing fires this slot for each character, so the wizard is told only when the validity
    // flips.
    if (m_rateValid != wasValid)
        emit completeChanged();
}
