/*
 * Tests the message box, the error report dialog and the online help call, both with a handler
 * that answers in place of the user and, for the two dialogs, with the real window. A handler
 * receives what would have been shown, and its return value becomes the result of the dialog. For
 * the real windows, pressWhenShown queues a button press before the dialog blocks in exec.
 * Handlers are shared by the whole process, so they are removed after each test.
 */
#include <QtTest>

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>

#include <configlib/cfgmessagebox.h>
#include <configlib/errorreportdialog.h>
#include <configlib/openonlinehelp.h>

namespace {

// Presses a button of the modal dialog that the next exec() opens.
void pressWhenShown(std::function<QAbstractButton *(QWidget *)> find)
{
    // Must be queued before exec, which blocks the caller: the timer fires in the event loop of
    // the dialog, when that is the active modal widget. find is captured by value because this
    // function has returned by then.
    QTimer::singleShot(0, [find] {
        QWidget *dialog = QApplication::activeModalWidget();
        QAbstractButton *button = dialog ? find(dialog) : nullptr;
        if (button)
            button->click();
        else if (dialog)
            dialog->close(); // let the caller's comparison fail instead of hanging
    });
}

} // namespace

class TestMessageBox : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        // The handlers capture local variables of the test that set them, so they must not outlive
        // it. realMessageBox also depends on none being set.
        CfgMessageBox::SetAnswerHandler({});
        ErrorReportDialog::SetAnswerHandler({});
        SetOnlineHelpHandler({});
    }

    void handlerAnswersInPlaceOfTheUser()
    {
        QList<CfgMessageBox::Request> requests;
        CfgMessageBox::SetAnswerHandler([&](const CfgMessageBox::Request &request) {
            requests.append(request);
            return request.kind == CfgMessageBox::Kind::Question ? QMessageBox::Yes
                                                                 : QMessageBox::No;
        });

        QCOMPARE(CfgMessageBox::ShowQuestion("Delete?"), QMessageBox::Yes);
        QCOMPARE(CfgMessageBox::ShowWarning("Types differ", QMessageBox::Yes | QMessageBox::No,
                                            QMessageBox::No),
                 QMessageBox::No);
        CfgMessageBox::ShowError("Name empty");

        QCOMPARE(requests.size(), 3);
        QCOMPARE(requests[0].kind, CfgMessageBox::Kind::Question);
        QCOMPARE(requests[0].text, QString("Delete?"));
        // The question was asked with its text alone, so these are its defaults: Yes and No, with
        // No preselected.
        QCOMPARE(requests[0].buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(requests[0].defaultButton, QMessageBox::No);
        QCOMPARE(requests[1].kind, CfgMessageBox::Kind::Warning);
        QCOMPARE(requests[1].text, QString("Types differ"));
        QCOMPARE(requests[2].kind, CfgMessageBox::Kind::Error);
        QCOMPARE(requests[2].text, QString("Name empty"));
        QCOMPARE(requests[2].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }

    void settingAHandlerAnswersThePreviousOne()
    {
        int firstCalls = 0;
        CfgMessageBox::SetAnswerHandler([&](const CfgMessageBox::Request &) {
            ++firstCalls;
            return QMessageBox::Ok;
        });
        // Setting a handler returns the one it replaces, so a caller can put that back. The
        // question goes to the new handler and the error, after the restore, to the first, which
        // is why firstCalls ends at 1.
        CfgMessageBox::AnswerHandler previous = CfgMessageBox::SetAnswerHandler(
            [](const CfgMessageBox::Request &) { return QMessageBox::No; });
        QVERIFY(previous);
        QCOMPARE(CfgMessageBox::ShowQuestion("?"), QMessageBox::No);
        CfgMessageBox::SetAnswerHandler(previous);
        CfgMessageBox::ShowError("!");
        QCOMPARE(firstCalls, 1);
    }

    // Without a handler the real message box runs and answers the button pressed.
    void realMessageBox()
    {
        QString shownText;
        pressWhenShown([&](QWidget *dialog) -> QAbstractButton * {
            auto *box = qobject_cast<QMessageBox *>(dialog);
            if (!box)
                return nullptr;
            shownText = box->text();
            // Also checks the preselected button: if it is not No, the null makes the helper close
            // the box, and the comparison with Yes fails.
            if (box->defaultButton() != box->button(QMessageBox::No))
                return nullptr;
            return box->button(QMessageBox::Yes);
        });
        QCOMPARE(CfgMessageBox::ShowQuestion("Really?"), QMessageBox::Yes);
        QCOMPARE(shownText, QString("Really?"));
    }

    void errorReportHandler_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("declined") << 0;
        QTest::newRow("accepted") << 1;
    }

    void errorReportHandler()
    {
        QFETCH(int, answer);
        QString seenMessage, seenDetails;
        // Neither dialog type used here is -1, so the check below fails if the handler was not
        // called.
        int seenType = -1;
        ErrorReportDialog::SetAnswerHandler(
            [&](const QString &message, const QString &details, int type) {
                seenMessage = message;
                seenDetails = details;
                seenType = type;
                return answer;
            });
        auto *dialog = new ErrorReportDialog("Continue?", "Invalid task file: \nx.\n\n", 0);
        // With a handler, exec must return its answer without waiting for a user, and result()
        // must agree with it.
        QCOMPARE(dialog->exec(), answer);
        QCOMPARE(dialog->result(), answer);
        QCOMPARE(seenMessage, QString("Continue?"));
        QCOMPARE(seenDetails, QString("Invalid task file: \nx.\n\n"));
        QCOMPARE(seenType, 0);
        delete dialog;
    }

    void realErrorReport_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("result");
        // Type 0 offers a choice, Yes for 1 and No for 0. Type 1 has a Close button instead, which
        // also gives 1.
        QTest::newRow("type 0, yes") << 0 << int(QDialogButtonBox::Yes) << 1;
        QTest::newRow("type 0, no") << 0 << int(QDialogButtonBox::No) << 0;
        QTest::newRow("report, close") << 1 << int(QDialogButtonBox::Close) << 1;
    }

    void realErrorReport()
    {
        QFETCH(int, type);
        QFETCH(int, button);
        QFETCH(int, result);
        ErrorReportDialog dialog("Unable to load.", "details here", type);
        pressWhenShown([button](QWidget *shown) -> QAbstractButton * {
            auto *box = shown->findChild<QDialogButtonBox *>();
            // button() gives null if the dialog has no such button; the helper then closes the
            // dialog, so the test does not hang.
            return box ? box->button(QDialogButtonBox::StandardButton(button)) : nullptr;
        });
        QCOMPARE(dialog.exec(), result);
    }

    void onlineHelp()
    {
        OpenOnlineHelp(2783); // no handler: nothing happens
        QList<int> topics;
        SetOnlineHelpHandler([&](int topic) { topics.append(topic); });
        OpenOnlineHelp(2809);
        OpenOnlineHelp(2822);
        QCOMPARE(topics, QList<int>({2809, 2822}));
        // The call returns the handler it removes, hence the check for true. The topic opened
        // afterwards must not reach the list, which stays at two entries.
        QVERIFY(SetOnlineHelpHandler({}));
        OpenOnlineHelp(1);
        QCOMPARE(topics.size(), 2);
    }
};

// Real widgets are shown, so this needs a full QApplication, unlike tests that can do without a
// GUI.
QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
