/*
 * Builds a modal message box whose buttons depend on the type, and lets a process-wide handler
 * answer in its place. The constructor always builds the widgets; only exec() decides between the
 * handler and the real event loop. The message, details and type are kept as members so that the
 * handler receives the same values the widgets show.
 */
#include "errorreportdialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

ErrorReportDialog::AnswerHandler &answerHandler()
{
    static ErrorReportDialog::AnswerHandler handler;
    return handler;
}

} // namespace

ErrorReportDialog::ErrorReportDialog(const QString &message, const QString &details, int type,
                                     QWidget *parent)
    : QDialog(parent)
    , m_message(message)
    , m_details(details)
    , m_type(type)
{
    setWindowTitle(tr("Error Report"));
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    auto *messageLabel = new QLabel(message, this);
    messageLabel->setWordWrap(true);
    // Plain text keeps a message that contains angle brackets from being rendered as rich text.
    messageLabel->setTextFormat(Qt::PlainText);
    layout->addWidget(messageLabel);

    if (!details.isEmpty()) {
        auto *detailsLabel = new QLabel(tr("Details:"), this);
        auto *detailsEdit = new QPlainTextEdit(details, this);
        detailsEdit->setReadOnly(true);
        detailsEdit->setMinimumSize(480, 160);
        layout->addWidget(detailsLabel);
        layout->addWidget(detailsEdit);
    }

    auto *buttons = new QDialogButtonBox(this);
    if (type == 0) {
        buttons->setStandardButtons(QDialogButtonBox::Yes | QDialogButtonBox::No);
        // No is the default button, so pressing Enter without a choice does not go on.
        buttons->button(QDialogButtonBox::No)->setDefault(true);
    } else {
        buttons->setStandardButtons(QDialogButtonBox::Close);
        // The Close button has the reject role and emits rejected(); tying it to accept() makes
        // that button give 1.
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::accept);
    }
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    if (type == 0)
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

ErrorReportDialog::AnswerHandler ErrorReportDialog::SetAnswerHandler(AnswerHandler handler)
{
    AnswerHandler previous = std::move(answerHandler());
    answerHandler() = std::move(handler);
    return previous;
}

QString ErrorReportDialog::getMessage() const
{
    return m_message;
}

QString ErrorReportDialog::getDetails() const
{
    return m_details;
}

int ErrorReportDialog::getType() const
{
    return m_type;
}

int ErrorReportDialog::exec()
{
    if (answerHandler()) {
        const int answer = answerHandler()(m_message, m_details, m_type);
        // No event loop runs here, so the result is stored by hand to let result() agree with the
        // returned answer.
        setResult(answer);
        return answer;
    }
    return QDialog::exec();
}
