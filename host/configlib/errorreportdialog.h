#pragma once

#include <functional>

#include <QDialog>
#include <QString>

// Reports an error with its details. Type 0 asks whether to go on: accepting (1) goes on,
// declining (0) does not; any other type only informs and is accepted when closed.
// A test installs an answer handler, which then gives the result of exec().
class ErrorReportDialog : public QDialog
{
    Q_OBJECT
public:
    using AnswerHandler =
        std::function<int(const QString &message, const QString &details, int type)>;

    ErrorReportDialog(const QString &message, const QString &details, int type,
                      QWidget *parent = nullptr);

    // An empty handler brings the real dialog back. Answers the handler it replaces.
    static AnswerHandler SetAnswerHandler(AnswerHandler handler);

    QString getMessage() const;
    QString getDetails() const;
    int getType() const;

public slots:
    int exec() override;

private:
    QString m_message;
    QString m_details;
    int m_type;
};
