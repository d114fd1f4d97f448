/*
 * Acts on the action wizard through its widgets, by clicks and key presses, instead of setting its
 * state from inside. The single steps assume that the page they work on is already current and do
 * not check it. composeNewAction strings them together and compares currentId before the first
 * step and after each Next, so it stops at the first page that does not come.
 */
#include "actionwizarduser.h"

#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <configlib/cfgitem.h>
#include <widgetlib/zav_treeviewwidget.h>

#include "widgets/expressioneditor.h"
#include "wizard/actionexpressioncomposerwizpg.h"
#include "wizard/actionwizard.h"
#include "wizarddriver.h"
#include "wizardfixture.h"

namespace ActionWizardUser {

void addPlaceholder(WizardFixture& fixture, const QString& itemId)
{
    ActionExpressionComposerWizPg* page = fixture.wizard->getExpressionPage();
    clickTreeItem(page->findChild<ZAV_TreeViewWidget*>(QStringLiteral("m_pSourceItemTreeView")),
                  fixture.item(itemId));
    WizardDriver::click(page->findChild<QPushButton*>(QStringLiteral("m_pAddSelectedButton")));
}

void typeExpression(WizardFixture& fixture, const QString& keys)
{
    ExpressionEditor* editor = fixture.wizard->getExpressionPage()->getExpressionEditor();
    editor->setFocus();
    QTest::keyClicks(editor, keys);
}

void chooseDestination(WizardFixture& fixture, const QString& itemId)
{
    clickTreeItem(fixture.destinationTree.view, fixture.item(itemId));
}

bool composeNewAction(WizardFixture& fixture, const QString& source, const QString& destination)
{
    ActionWizard* wizard = fixture.wizard;
    // A wizard that stands elsewhere is turned down before anything is clicked, so its state stays
    // as it was.
    if (wizard->currentId() != ActionWizard::ActionSettingsPage)
        return false;
    WizardDriver::next(wizard);
    if (wizard->currentId() != ActionWizard::ExpressionComposerPage)
        return false;
    // The placeholder goes in before the typing, as "+1" is meant to follow it.
    addPlaceholder(fixture, source);
    typeExpression(fixture, QStringLiteral("+1"));
    WizardDriver::next(wizard);
    if (wizard->currentId() != ActionWizard::DestinationPage)
        return false;
    chooseDestination(fixture, destination);
    WizardDriver::next(wizard);
    if (wizard->currentId() != TaskWizard::TriggerTypePage)
        return false;
    WizardDriver::check(wizard, "m_pTimerRadioButton");
    WizardDriver::next(wizard);
    if (wizard->currentId() != TaskWizard::TimerChoicePage)
        return false;
    WizardDriver::choose(WizardDriver::widget<QListWidget>(wizard, "m_pTriggerListWidget"), QStringLiteral("Timer_1s"));
    WizardDriver::next(wizard);
    // The wizard stays open on the condition page, so the caller can go on from there or cancel.
    return wizard->currentId() == TaskWizard::ConditionPage;
}

} // namespace ActionWizardUser
