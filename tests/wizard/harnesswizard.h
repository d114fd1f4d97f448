#pragma once

#include <QMap>

#include <tasklib/taskwizard.h>

// A task wizard that runs the given pages in the order the test gives, each followed by the
// next one, and one blank page behind them; the buttons are pressed as a user does.
class HarnessWizard : public TaskWizard
{
    Q_OBJECT

public:
    static constexpr int EndPage = 99;

    // ids: the order of the pages already set with setPage.
    void runPages(const QList<int>& ids);
    int nextId() const override;

    // Presses Next; true when the wizard left the page it was on.
    bool next();
    void back();

private:
    QMap<int, int> m_next;
};
