#pragma once

#include <QString>

class WizardFixture;

// What a user does on the action wizard's own pages.
namespace ActionWizardUser {

// Page 24: clicks the item in the source tree and the add button.
void addPlaceholder(WizardFixture& fixture, const QString& itemId);
// Page 24: types into the expression editor.
void typeExpression(WizardFixture& fixture, const QString& keys);
// Page 25: clicks the item in the destination tree.
void chooseDestination(WizardFixture& fixture, const QString& itemId);
// A new action from page 23 to page 11: the proposed name, the placeholder of source with
// " + 1", the destination, then the timer "Timer_1s". False when a page did not come.
bool composeNewAction(WizardFixture& fixture, const QString& source = QStringLiteral("PLC1.Line1.Temperature"),
                      const QString& destination = QStringLiteral("Server1.Result"));

}
