#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QWizardPage>

class CalculationEngineAction;
class Ui_ActionOverviewWizPgUI;

// Page 23 of the action wizard: the action's name, state and operation type.
class ActionOverviewWizPg : public QWizardPage
{
    Q_OBJECT

public:
    explicit ActionOverviewWizPg(QWidget* parent = nullptr);
    ~ActionOverviewWizPg() override;

    bool validatePage() override;

    QString getPageTitle() const;
    void retranslate();
    void setWatermarkLabelText(const QString& text);
    // action is null for a new one; actionNames are the ids of all actions, its own included.
    void setActionData(CalculationEngineAction* action, const QStringList& actionNames);
    void setOperationTypeEditable(bool editable);

    QString getActionName() const;
    bool getActionState() const;
    int getOperationType() const;
    // "Action_%1" with the lowest number from 1 that no other action uses.
    QString createDefaultActionName() const;

private:
    void showOperationType();
    static QString extraOperationTypeText(int type);

    Ui_ActionOverviewWizPgUI* m_ui;
    QString m_actionName;
    // The ids of the other actions; the edited action's own id is left out, so renaming
    // there and back is never taken for a clash with itself.
    QSet<QString> m_otherActionIds;
    bool m_actionState = false;
    bool m_simulationMode = false;
    int m_operationType = 0;
};
