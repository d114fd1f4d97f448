/*
 * Takes over the message box handler on construction, logs each request before answering it, and
 * puts the previous handler back on destruction, so nested instances must end in reverse order.
 */
#include "messageanswers.h"

MessageAnswers::MessageAnswers(QMessageBox::StandardButton defaultAnswer)
    : defaultAnswer(defaultAnswer)
{
    m_previous = CfgMessageBox::SetAnswerHandler([this](const CfgMessageBox::Request &request) {
        requests.append(request);
        if (!m_answers.isEmpty())
            return m_answers.takeFirst();
        // The field is read at each call, so a test can change it later.
        return request.kind == CfgMessageBox::Kind::Question ? this->defaultAnswer : QMessageBox::Ok;
    });
}

MessageAnswers::~MessageAnswers()
{
    CfgMessageBox::SetAnswerHandler(m_previous);
}

void MessageAnswers::queue(QMessageBox::StandardButton answer)
{
    m_answers.append(answer);
}

QStringList MessageAnswers::texts() const
{
    QStringList result;
    for (const CfgMessageBox::Request &request : requests)
        result.append(request.text);
    return result;
}
