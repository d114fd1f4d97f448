/*
 * Turns the three kinds of message into a Request and passes it to one shared show. There an
 * installed answer handler gets the request and its answer is returned as it is; without one, a
 * modal QMessageBox is built. The handler is a single process-wide value kept without a lock.
 */
#include "cfgmessagebox.h"

#include <QApplication>
#include <QCoreApplication>

namespace {

// A function-local static is built on first use, so it exists even for a caller that runs during
// static initialization.
CfgMessageBox::AnswerHandler &answerHandler()
{
    static CfgMessageBox::AnswerHandler handler;
    return handler;
}

} // namespace

CfgMessageBox::AnswerHandler CfgMessageBox::SetAnswerHandler(AnswerHandler handler)
{
    AnswerHandler previous = std::move(answerHandler());
    // Moving from a std::function leaves it unspecified, so this assignment is what gives the
    // stored handler a definite value again.
    answerHandler() = std::move(handler);
    return previous;
}

QMessageBox::StandardButton CfgMessageBox::ShowError(const QString &text)
{
    return show({Kind::Error, text, QMessageBox::Ok, QMessageBox::Ok});
}

QMessageBox::StandardButton CfgMessageBox::ShowWarning(const QString &text,
                                                       QMessageBox::StandardButtons buttons,
                                                       QMessageBox::StandardButton defaultButton)
{
    return show({Kind::Warning, text, buttons, defaultButton});
}

QMessageBox::StandardButton CfgMessageBox::ShowQuestion(const QString &text,
                                                        QMessageBox::StandardButtons buttons,
                                                        QMessageBox::StandardButton defaultButton)
{
    return show({Kind::Question, text, buttons, defaultButton});
}

QMessageBox::StandardButton CfgMessageBox::show(const Request &request)
{
    // An empty std::function tests false, which is how clearing the handler leads back to the
    // dialog.
    if (answerHandler())
        return answerHandler()(request);

    QMessageBox::Icon icon = QMessageBox::Critical;
    QString title = QCoreApplication::translate("CfgMessageBox", "Error");
    if (request.kind == Kind::Warning) {
        icon = QMessageBox::Warning;
        title = QCoreApplication::translate("CfgMessageBox", "Warning");
    } else if (request.kind == Kind::Question) {
        icon = QMessageBox::Question;
        title = QCoreApplication::translate("CfgMessageBox", "Question");
    }
    QMessageBox box(icon, title, request.text, request.buttons, QApplication::activeWindow());
    // With NoButton the choice of the default button is left to Qt.
    if (request.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(request.defaultButton);
    // exec runs a nested event loop: timers and queued signals are handled before it returns.
    const int answer = box.exec();
    return static_cast<QMessageBox::StandardButton>(answer);
}
