/*
 * Shared behaviour of the wizard's trigger pages: a fixed navigator column beside a content layout
 * that subclasses fill. Entering a page refreshes its title and navigator, then reload() runs the
 * subclass's load() with m_loading set. The remaining methods pass the run state and the adding
 * flags through to the owning wizard.
 */
#include "taskwizardpage.h"

#include "taskwizardrunstate.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TaskWizardPage::TaskWizardPage(int id, TaskWizard *wizard)
    : QWizardPage(wizard)
    , m_id(id)
    , m_pTaskWizard(wizard)
{
    auto *layout = new QHBoxLayout(this);
    m_pNavigatorLabel = new QLabel(this);
    m_pNavigatorLabel->setObjectName(QStringLiteral("m_pWatermarkLabel"));
    m_pNavigatorLabel->setFixedWidth(150);
    m_pNavigatorLabel->setTextFormat(Qt::RichText);
    m_pNavigatorLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pNavigatorLabel->setWordWrap(true);
    layout->addWidget(m_pNavigatorLabel);
    m_pContent = new QVBoxLayout;
    layout->addLayout(m_pContent, 1);
}

int TaskWizardPage::pageId() const
{
    return m_id;
}

void TaskWizardPage::initializePage()
{
    refreshNavigator();
    reload();
}

void TaskWizardPage::cleanupPage()
{
}

void TaskWizardPage::refreshNavigator()
{
    setTitle(m_pTaskWizard->getPageTitleById(m_id));
    m_pNavigatorLabel->setText(m_pTaskWizard->getNavigatorContentByPage(m_id));
}

// Updates the title alone; the navigator text is rebuilt when the page is next entered.
void TaskWizardPage::retranslate()
{
    setTitle(m_pTaskWizard->getPageTitleById(m_id));
}

void TaskWizardPage::clearPage()
{
}

// Raises the same guard that load() runs under, so handlers testing m_loading ignore late widget
// signals. It holds only until a reload().
void TaskWizardPage::detach()
{
    m_loading = true;
}

void TaskWizardPage::load()
{
}

// The guard is a plain flag, not a counter: a reload() called from within load() would clear it
// too early.
void TaskWizardPage::reload()
{
    m_loading = true;
    load();
    m_loading = false;
}

TaskWizard *TaskWizardPage::taskWizard() const
{
    return m_pTaskWizard;
}

TaskWizard::RunState &TaskWizardPage::state() const
{
    return m_pTaskWizard->runState();
}

TaskHandler *TaskWizardPage::taskHandler() const
{
    return m_pTaskWizard->getTaskHandler();
}

QVBoxLayout *TaskWizardPage::content() const
{
    return m_pContent;
}

void TaskWizardPage::setAddingTimer(bool adding)
{
    m_pTaskWizard->m_isAddingTimer = adding;
}

void TaskWizardPage::setAddingVariable(bool adding)
{
    m_pTaskWizard->m_isAddingVariable = adding;
}

bool TaskWizardPage::isAddingTimer() const
{
    return m_pTaskWizard->m_isAddingTimer;
}

bool TaskWizardPage::isAddingVariable() const
{
    return m_pTaskWizard->m_isAddingVariable;
}

// A null chooser gives the same false as a cancelled one. The chooser starts without an action,
// and the caller reads the choice from it afterwards.
bool TaskWizardPage::runChooser(TaskWizard *chooser, int wizardType)
{
    if (!chooser)
        return false;
    chooser->setWizardType(wizardType);
    chooser->initializeActionData(nullptr);
    chooser->restart();
    return chooser->exec() == QDialog::Accepted;
}

void TaskWizardPage::setVariableTriggerName(const QString &name)
{
    m_pTaskWizard->m_variableTriggerName = name;
}
