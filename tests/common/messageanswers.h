#pragma once

#include <configlib/cfgmessagebox.h>

#include <QList>
#include <QMessageBox>
#include <QStringList>

// Answers the message boxes in place of the user while it lives, and keeps every request.
// Queued answers go first; then questions get the default answer, errors and warnings Ok.
class MessageAnswers
{
public:
    explicit MessageAnswers(QMessageBox::StandardButton defaultAnswer = QMessageBox::Cancel);
    ~MessageAnswers();

    void queue(QMessageBox::StandardButton answer);
    QStringList texts() const;

    QList<CfgMessageBox::Request> requests;
    QMessageBox::StandardButton defaultAnswer;

private:
    QList<QMessageBox::StandardButton> m_answers;
    CfgMessageBox::AnswerHandler m_previous;
};
