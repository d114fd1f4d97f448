/*
 * Replaces the wizard's own page order with a map from each page to its follower, which nextId
 * reads.
 */
#include "harnesswizard.h"

#include <QAbstractButton>
#include <QTest>

void HarnessWizard::runPages(const QList<int>& ids)
{
    if (!page(EndPage))
        setPage(EndPage, new QWizardPage);
    m_next.clear();
    // The ids 23, 24, 25 become 23 to 24, 24 to 25 and 25 to EndPage.
    for (int i = 0; i < ids.size(); ++i)
        m_next.insert(ids[i], i + 1 < ids.size() ? ids[i + 1] : int(EndPage));
    setStartId(ids.value(0, EndPage));
    restart();
    show();
}

int HarnessWizard::nextId() const
{
    return m_next.value(currentId(), -1);
}

bool HarnessWizard::next()
{
    const int before = currentId();
    QTest::mouseClick(button(QWizard::NextButton), Qt::LeftButton);
    return currentId() != before;
}

void HarnessWizard::back()
{
    QTest::mouseClick(button(QWizard::BackButton), Qt::LeftButton);
}
