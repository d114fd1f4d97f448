#pragma once

#include <functional>

#include <QMessageBox>
#include <QString>

// The configurator's message boxes. They are modal; a test installs an answer handler, which
// then answers in place of the user and no dialog is shown.
class CfgMessageBox
{
public:
    enum class Kind { Error, Warning, Question };

    struct Request {
        Kind kind;
        QString text;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton;
    };
    using AnswerHandler = std::function<QMessageBox::StandardButton(const Request &request)>;

    // An empty handler brings the real dialogs back. Answers the handler it replaces.
    static AnswerHandler SetAnswerHandler(AnswerHandler handler);

    static QMessageBox::StandardButton ShowError(const QString &text);
    static QMessageBox::StandardButton
    ShowWarning(const QString &text,
                QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton
    ShowQuestion(const QString &text,
                 QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
                 QMessageBox::StandardButton defaultButton = QMessageBox::No);

private:
    static QMessageBox::StandardButton show(const Request &request);
};
