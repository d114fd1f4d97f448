#pragma once

#include <QList>
#include <QMessageBox>

#include <configlib/cfgmessagebox.h>

// Answers every message box in place of the user and keeps what was asked; warnings and
// questions get the answer the test sets. Removes its handler when it goes.
class MessageRecorder
{
public:
    MessageRecorder();
    ~MessageRecorder();

    QList<CfgMessageBox::Request> requests;
    QMessageBox::StandardButton answer = QMessageBox::No;
};
