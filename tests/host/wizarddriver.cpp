/*
 * Operates a task wizard through simulated mouse and keyboard input and takes text snapshots of
 * what it may have changed. A test calls run, whose drive callback uses the clicking and typing
 * helpers on the current page. A helper that cannot do its work records a test failure and
 * returns, so the callback goes on. Calling world before and after a run gives two lists to
 * compare.
 */
#include "wizarddriver.h"

#include <configlib/basetreemodel.h>
#include <configlib/cfgnodereference.h>
#include <configlib/cfgroot.h>
#include <configlib/conditioninfo.h>
#include <configlib/subscriptioninfo.h>
#include <tasklib/action.h>
#include <tasklib/taskhandler.h>
#include <tasklib/trigger.h>
#include <tasklib/triggerreference.h>
#include <tasklib/variabletrigger.h>
#include <widgetlib/zav_treeviewwidget.h>

#include <QAbstractButton>
#include <QRadioButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTreeView>

namespace WizardDriver {

// Hidden and disabled buttons are refused, because a user could not click them either. The
// navigation helpers below all pass through here.
void click(QWidget *button)
{
    if (!button || !button->isVisible() || !button->isEnabled()) {
        QTest::qFail("button not shown or not enabled", __FILE__, __LINE__);
        return;
    }
    QTest::mouseClick(button, Qt::LeftButton);
}

void next(QWizard *wizard)
{
    click(wizard->button(QWizard::NextButton));
}

void back(QWizard *wizard)
{
    click(wizard->button(QWizard::BackButton));
}

void finish(QWizard *wizard)
{
    click(wizard->button(QWizard::FinishButton));
}

void cancel(QWizard *wizard)
{
    click(wizard->button(QWizard::CancelButton));
}

// Goes through key presses, so validators and change signals work as for a user. A null edit is
// skipped quietly, since widget() has already recorded that failure.
void type(QWidget *edit, const QString &text)
{
    if (!edit)
        return;
    // Combo and spin boxes keep their text in an inner line edit, which gets the keys. A combo box
    // must be editable, or its lineEdit() is null.
    QWidget *target = edit;
    if (auto *combo = qobject_cast<QComboBox *>(edit))
        target = combo->lineEdit();
    else if (auto *spin = qobject_cast<QAbstractSpinBox *>(edit))
        target = spin->findChild<QLineEdit *>();
    target->setFocus();
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(target, Qt::Key_Delete);
    QTest::keyClicks(target, text);
}

bool choose(QListWidget *list, const QString &text)
{
    if (!list)
        return false;
    const QList<QListWidgetItem *> items = list->findItems(text, Qt::MatchExactly);
    if (items.isEmpty()) {
        QTest::qFail(qPrintable(QStringLiteral("no entry %1").arg(text)), __FILE__, __LINE__);
        return false;
    }
    // Scrolling comes first, because the item's rectangle is in viewport coordinates and a click
    // outside the viewport would miss. With duplicate texts the first match is taken.
    list->scrollToItem(items.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(items.first()).center());
    return list->currentItem() == items.first();
}

// A null tree, a model of another type, an unknown node and a hidden tree all end in the same
// failure. True means that the click really made the node current.
bool chooseInTree(ZAV_TreeViewWidget *tree, CfgNode *node)
{
    auto *model = tree ? qobject_cast<BaseTreeModel *>(tree->model()) : nullptr;
    const QModelIndex index = model ? model->getIndexOfNode(node) : QModelIndex();
    if (!index.isValid() || !tree->isVisible()) {
        QTest::qFail("no shown tree with that node", __FILE__, __LINE__);
        return false;
    }
    QTreeView *view = tree->treeView();
    // scrollTo also expands collapsed ancestors. Without it a hidden row has an empty rectangle
    // and nothing to click on.
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(index).center());
    return tree->getCurrentIndex() == index;
}

void check(QWizard *wizard, const char *name)
{
    auto *button = widget<QAbstractButton>(wizard, name);
    if (!button || !button->isVisible() || !button->isEnabled()) {
        QTest::qFail(qPrintable(QStringLiteral("%1 not shown or not enabled").arg(QLatin1String(name))), __FILE__, __LINE__);
        return;
    }
    // On the indicator: a radio button takes clicks on its indicator and text only.
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
    // The click toggles a check box, so one that was already checked ends up unchecked and fails
    // here. A checked radio button stays checked.
    if (!button->isChecked())
        QTest::qFail(qPrintable(QStringLiteral("%1 not checked by the click").arg(QLatin1String(name))), __FILE__, __LINE__);
}

void quietOffscreenWarnings()
{
    // Static, because a lambda converted to a handler function can capture nothing, yet has to
    // reach the former handler to pass other messages on.
    static QtMessageHandler previous = nullptr;
    previous = qInstallMessageHandler([](QtMsgType kind, const QMessageLogContext &context, const QString &text) {
        if (!text.contains(QLatin1String("does not support propagateSizeHints")) && previous)
            previous(kind, context, text);
    });
}

int run(TaskWizard &wizard, int wizardType, Action *action, const std::function<void(TaskWizard *)> &drive,
        const std::function<void(TaskWizard *)> &nested)
{
    wizard.setWizardType(wizardType);
    wizard.initializeActionData(action);
    wizard.restart();
    // The handler is shared by all task wizards, so choosers opened by a page arrive here too and
    // are told apart by address. Without a nested callback they are not driven and just return
    // their current result.
    const TaskWizard::ExecHandler previous = TaskWizard::SetExecHandler([&](TaskWizard *shown) {
        if (shown == &wizard)
            drive(shown);
        else if (nested)
            nested(shown);
        return shown->result();
    });
    const int result = wizard.exec();
    // The lambda refers to locals of this call, so it must be replaced before they go. Putting the
    // former handler back also lets runs be nested.
    TaskWizard::SetExecHandler(previous);
    return result;
}

namespace {

void collectReferences(CfgNode *node, QStringList &lines)
{
    QStringList kinds;
    // The address is included so that a reference replaced by another of the same type still
    // shows. Two references of type 2 at 0x10 and 0x20 on node X give "references X: 2@10 2@20".
    for (CfgNodeReference *reference : node->getReferences())
        kinds.append(QStringLiteral("%1@%2").arg(reference->getType()).arg(quintptr(reference), 0, 16));
    if (!kinds.isEmpty())
        lines.append(QStringLiteral("references %1: %2").arg(node->getItemId(true), kinds.join(QLatin1Char(' '))));
    for (CfgNode *child : node->getChildren())
        collectReferences(child, lines);
}

}

QStringList world(TaskHandler *handler, CfgRoot *root, Action *action)
{
    QStringList lines;
    for (Trigger *timer : handler->getTimers()) {
        lines.append(QStringLiteral("timer %1 %2 %3 %4")
                         .arg(timer->getId())
                         .arg(timer->getTimerKind())
                         .arg(timer->getInterval())
                         .arg(timer->getSchedule()));
    }
    for (VariableTrigger *trigger : handler->getVariableTriggers()) {
        QString condition;
        TaskHandler::serializeTextStatement(trigger->getTextBlocks(), condition);
        // All three texts are filled in by one arg call, so a "%1" inside a condition is not taken
        // for a place marker.
        lines.append(QStringLiteral("variable %1 %2 / %3").arg(trigger->getId(), trigger->getVariableText(), condition));
    }
    for (SubscriptionInfo *subscription : handler->getSubscriptionInfos())
        lines.append(QStringLiteral("subscription %1 %2").arg(subscription->getId()).arg(subscription->getUpdateRate()));
    for (ConditionInfo *condition : handler->getConditionInfos())
        lines.append(QStringLiteral("condition %1").arg(condition->getId()));
    if (action) {
        // The trigger is written as an address, reached by a cast from its interface to QObject,
        // with 0 for none. The rate field holds the subscription's id, while the rate itself is in
        // the subscription line.
        lines.append(QStringLiteral("action trigger %1 %2 %3, condition %4, rate %5")
                         .arg(action->getTriggerType())
                         .arg(action->getTriggerId())
                         .arg(quintptr(dynamic_cast<QObject *>(action->getTriggerInterface())), 0, 16)
                         .arg(action->getConditionInfo() ? action->getConditionInfo()->getId() : QString())
                         .arg(action->getSubscriptionInfo() ? action->getSubscriptionInfo()->getId() : QString()));
    }
    collectReferences(root, lines);
    return lines;
}

}
