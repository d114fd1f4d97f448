#pragma once

#include <tasklib/taskwizard.h>

#include <QStringList>
#include <QtTest>

class Action;
class CfgNode;
class CfgRoot;
class ZAV_TreeViewWidget;
class TaskHandler;
class QListWidget;

// Drives a task wizard the way a user does: clicks and typing on the shown page.
namespace WizardDriver {

// The widget of that object name on the current page; a test failure when there is none.
template <class T>
T *widget(QWizard *wizard, const char *name)
{
    T *found = wizard->currentPage() ? wizard->currentPage()->findChild<T *>(QLatin1String(name)) : nullptr;
    if (!found)
        QTest::qFail(qPrintable(QStringLiteral("no %1 on page %2").arg(QLatin1String(name)).arg(wizard->currentId())),
                     __FILE__, __LINE__);
    return found;
}

void click(QWidget *button);
void next(QWizard *wizard);
void back(QWizard *wizard);
void finish(QWizard *wizard);
void cancel(QWizard *wizard);
// Replaces the text of a line edit, spin box or editable combo box by typing.
void type(QWidget *edit, const QString &text);
// Clicks the list entry with that text.
bool choose(QListWidget *list, const QString &text);
// Clicks the node's row in the tree (its ancestors opened first).
bool chooseInTree(ZAV_TreeViewWidget *tree, CfgNode *node);
// Clicks the radio button or check box of that name on the current page.
void check(QWizard *wizard, const char *name);

// The offscreen platform warns at every size hint of a shown wizard; those lines go.
void quietOffscreenWarnings();

// Runs the wizard of type on the action: drive gets the shown wizard, nested every other
// wizard that shows while it runs (the choosers a page starts); exec's answer.
int run(TaskWizard &wizard, int wizardType, Action *action, const std::function<void(TaskWizard *)> &drive,
        const std::function<void(TaskWizard *)> &nested = {});

// Everything a run may change, one line each: the handler's triggers, subscriptions and
// conditions, the action's trigger, condition and rate, and every node's references.
QStringList world(TaskHandler *handler, CfgRoot *root, Action *action);

}
