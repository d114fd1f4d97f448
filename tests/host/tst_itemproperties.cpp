/*
 * Compares the lookup of a single key in TaskHandler with its full map of item properties. A key
 * is an item id followed by "_" and a subscription name; the plain id stands for the default
 * subscription. Tests start from a fresh address space and a handler that has read the
 * subscriptions Default and Fast. They then rename or delete a node, or read other subscriptions,
 * and compare again.
 */
#include <QtTest>

#include <memory>

#include "tasklibfixture.h"

#include <configlib/cfgnode.h>
#include <configlib/cfgroot.h>
#include <configlib/error.h>
#include <tasklib/taskhandler.h>

#include <QTemporaryDir>

// The single-key lookup must answer what the whole map answers, also after the tree changed.
class TestItemProperties : public QObject
{
    Q_OBJECT

private:
    // The handler is given a plain pointer to this tree, so the tree must outlive it. The member
    // order ensures that, and cleanup resets in the same order.
    std::unique_ptr<CfgRoot> m_root;
    std::unique_ptr<TaskHandler> m_handler;
    QTemporaryDir m_dir;

    // Walks the keys of the map, so it notices missing or different answers but not a lookup that
    // accepts too much. The tests therefore also try keys that must fail.
    void sameAsMap()
    {
        const QMap<QString, _ItemProperties> all = m_handler->getItemProperties();
        for (auto it = all.cbegin(); it != all.cend(); ++it) {
            _ItemProperties one;
            QVERIFY2(m_handler->findItemProperties(it.key(), one), qPrintable(it.key()));
            QCOMPARE(one.node, it->node);
            QCOMPARE(one.subscriptionId, it->subscriptionId);
        }
    }

    void read(const QString &common)
    {
        const QString path = m_dir.filePath(QStringLiteral("s.txt"));
        QVERIFY(TaskLibFixture::writeFile(path, common));
        Error error;
        QVERIFY2(StatusCode_IsGood(m_handler->parseSubscription(path, error, false)), qPrintable(error.getText()));
    }

private slots:
    void init()
    {
        m_root.reset(TaskLibFixture::createAddressSpace());
        m_handler.reset(new TaskHandler(m_root.get()));
        read(QStringLiteral("DEFAULTS\tDefault\tAlways\t1033\nSUBSCRIPTION\tDefault\t1000\nSUBSCRIPTION\tFast\t250\n"
                            "CONDITION\tAlways\tAlways\n"));
    }

    void cleanup()
    {
        m_handler.reset();
        m_root.reset();
    }

    void answersLikeTheMap()
    {
        sameAsMap();
        _ItemProperties none;
        QVERIFY(!m_handler->findItemProperties(QStringLiteral("PLC1.Line1.Nope_Default"), none));
        QVERIFY(!m_handler->findItemProperties(QString(), none));
    }

    void followsTheTree()
    {
        _ItemProperties item;
        QVERIFY(m_handler->findItemProperties(QStringLiteral("PLC1.Line1.Temperature_Fast"), item));
        CfgNode *node = item.node;

        node->setName(QStringLiteral("Heat"));
        QVERIFY(!m_handler->findItemProperties(QStringLiteral("PLC1.Line1.Temperature_Fast"), item));
        QVERIFY(m_handler->findItemProperties(QStringLiteral("PLC1.Line1.Heat_Fast"), item));
        QCOMPARE(item.node, node);
        sameAsMap();

        // node and item.node dangle after this, so the checks below go by key alone.
        delete node->getParent()->takeChild(node);
        QVERIFY(!m_handler->findItemProperties(QStringLiteral("PLC1.Line1.Heat_Fast"), item));
        sameAsMap();
    }

    void followsTheSubscriptions()
    {
        _ItemProperties item;
        QVERIFY(m_handler->findItemProperties(QStringLiteral("PLC1.Line1.Temperature_Fast"), item));
        // The new file replaces the subscriptions instead of adding to them: Fast is gone, and the
        // id without a suffix now gives the new default, Slow.
        read(QStringLiteral("DEFAULTS\tSlow\tAlways\t1033\nSUBSCRIPTION\tSlow\t5000\nCONDITION\tAlways\tAlways\n"));
        QVERIFY(!m_handler->findItemProperties(QStringLiteral("PLC1.Line1.Temperature_Fast"), item));
        QVERIFY(m_handler->findItemProperties(QStringLiteral("PLC1.Line1.Temperature_Slow"), item));
        QVERIFY(m_handler->findItemProperties(QStringLiteral("PLC1.Line1.Temperature"), item));
        QCOMPARE(item.subscriptionId, QStringLiteral("Slow"));
        sameAsMap();
    }
};

QTEST_GUILESS_MAIN(TestItemProperties)
#include "tst_itemproperties.moc"
