/*
 * Drives ZAV_TableView with synthesized mouse and context menu events and checks the signals,
 * editors and selections that come out. Each test builds its own shown 6 by 5 table on the stack,
 * attaches signal spies, and then clicks cells by row and column, which the fixture turns into
 * viewport points. The menu tests put a handler in place of the user's choice; that handler
 * belongs to the class and not to one view, so it has to be reset after each test.
 */
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include <widgetlib/zav_tableview.h>

// A shown table of editable cells, set up as the main page's form sets up its action table.
struct ShownTable
{
    // Declared before the view so that it is destroyed after it: setModel does not take ownership,
    // and the view reads the model as long as it lives.
    QStandardItemModel model{6, 5};
    ZAV_TableView view;

    ShownTable()
    {
        for (int row = 0; row < model.rowCount(); ++row) {
            for (int column = 0; column < model.columnCount(); ++column)
                model.setItem(row, column, new QStandardItem(QString("%1/%2").arg(row).arg(column)));
        }
        view.setModel(&model);
        // With DoubleClicked among the triggers a plain item view would open an editor on a double
        // click, so a test that finds none says something about ZAV_TableView.
        view.setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                             | QAbstractItemView::EditKeyPressed);
        view.setSelectionMode(QAbstractItemView::ExtendedSelection);
        view.setSelectionBehavior(QAbstractItemView::SelectRows);
        view.resize(600, 300);
        view.show();
        // The clicks aim at points taken from visualRect, so the window has to be exposed and laid
        // out first.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
    }

    // The point is in viewport coordinates, so events built from it go to view.viewport() and not
    // to the view itself.
    QPoint centre(int row, int column) const
    {
        return view.visualRect(model.index(row, column)).center();
    }

    void click(int row, int column, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(view.viewport(), Qt::LeftButton, modifiers, centre(row, column));
    }

    // What a real double click delivers: press, release, double click, release.
    void doubleClick(int row, int column)
    {
        click(row, column);
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, centre(row, column));
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, centre(row, column));
    }

    // Long enough for the editor that a click on a selected cell schedules.
    static void waitPastDoubleClick() { QTest::qWait(QApplication::doubleClickInterval() + 150); }
};

class TestTableView : public QObject
{
    Q_OBJECT

private slots:
    // The handlers capture locals of their test by reference; one left in place would refer to
    // objects that are gone when the next test runs.
    void cleanup() { ZAV_TableView::SetMenuHandler({}); }

    void doubleClickIsACommandAndOpensNoEditor()
    {
        ShownTable table;
        QSignalSpy properties(&table.view, &ZAV_TableView::propertiesActionSignal);
        QSignalSpy doubleClicked(&table.view, &QAbstractItemView::doubleClicked);
        QSignalSpy activated(&table.view, &QAbstractItemView::activated);

        // First click selects the row, so the double click's first click lands on a selected
        // cell and would schedule an editor.
        table.click(2, 3);
        table.doubleClick(2, 3);
        // An editor from a click on a selected cell opens only after the double click interval.
        // Checked at once, the assertions below would pass with the editor still pending.
        ShownTable::waitPastDoubleClick();

        QCOMPARE(properties.size(), 1);
        QCOMPARE(properties.at(0).at(0).value<QModelIndex>(), table.model.index(2, 3));
        // The double click is reported through propertiesActionSignal alone; the signals of the
        // base class stay silent, so a slot on them would not run a second command.
        QCOMPARE(doubleClicked.size(), 0);
        QCOMPARE(activated.size(), 0);
        QVERIFY(!table.view.indexWidget(table.model.index(2, 3)));
        QVERIFY(!table.view.findChild<QLineEdit *>());

        // The other edit triggers stay: a click on a selected cell still edits it.
        table.click(2, 3);
        ShownTable::waitPastDoubleClick();
        // Also the counterpart of the check above: it shows that findChild does find an editor
        // when one is open.
        QVERIFY(table.view.findChild<QLineEdit *>());
        QCOMPARE(properties.size(), 1);
    }

    void doubleClickBesideTheRowsEmitsNothing()
    {
        ShownTable table;
        // Six rows do not fill 600 pixels, which leaves empty viewport under the last row to click
        // on.
        table.view.resize(600, 600);
        QSignalSpy properties(&table.view, &ZAV_TableView::propertiesActionSignal);
        const QPoint below(20, table.view.viewport()->height() - 5);
        QVERIFY(!table.view.indexAt(below).isValid());
        QTest::mouseDClick(table.view.viewport(), Qt::LeftButton, {}, below);
        QCOMPARE(properties.size(), 0);
    }

    void selectionSignalsCarryTheRows()
    {
        ShownTable table;
        QSignalSpy selection(&table.view, &ZAV_TableView::selectionChangedSignal);

        table.click(1, 2);
        table.click(4, 0, Qt::ControlModifier);
        // Only a lower bound, as the number of emissions per click is not fixed here; what counts
        // is the content of the last one.
        QVERIFY(selection.size() >= 2);
        const QModelIndexList rows = selection.last().at(0).value<QModelIndexList>();
        // The clicks hit columns 2 and 0, yet each selected row is reported by its index in column
        // 0.
        QCOMPARE(rows, (QModelIndexList{table.model.index(1, 0), table.model.index(4, 0)}));
        QCOMPARE(table.view.selectedRowCount(), 2);

        // A control click on another cell of a selected row takes the whole row out again: rows 1
        // and 4 become row 4.
        table.click(1, 4, Qt::ControlModifier);
        QCOMPARE(selection.last().at(0).value<QModelIndexList>(),
                 QModelIndexList{table.model.index(4, 0)});

        table.view.clearSelection();
        QVERIFY(selection.last().at(0).value<QModelIndexList>().isEmpty());
        QCOMPARE(table.view.selectedRowCount(), 0);
    }

    void rowsAreCountedOnceHoweverTheyWereSelected()
    {
        ShownTable table;
        // Selecting through the selection model bypasses SelectRows, so partly selected rows and
        // overlapping ranges can arise that clicks would not give.
        QItemSelectionModel *selection = table.view.selectionModel();
        // Single cells and overlapping row ranges, as a program may select them.
        selection->select(table.model.index(1, 2), QItemSelectionModel::Select);
        selection->select(table.model.index(1, 3), QItemSelectionModel::Select);
        selection->select(QItemSelection(table.model.index(1, 0), table.model.index(3, 4)),
                          QItemSelectionModel::Select);
        selection->select(QItemSelection(table.model.index(3, 0), table.model.index(4, 4)),
                          QItemSelectionModel::Select);
        // The selections touch row 1 twice, then rows 1 to 3, then 3 to 4. Counted once each, that
        // is 1, 2, 3 and 4.
        QCOMPARE(table.view.selectedRowCount(), 4);
        QCOMPARE(table.view.selectedRowIndexes(),
                 (QModelIndexList{table.model.index(1, 0), table.model.index(2, 0),
                                  table.model.index(3, 0), table.model.index(4, 0)}));
        // A span is a pair of first and last row, both inclusive. Taking row 2 out of {1, 4} below
        // splits it into {1, 1} and {3, 4}.
        QCOMPARE(table.view.selectedRowSpans(), (QList<QPair<int, int>>{{1, 4}}));
        selection->select(QItemSelection(table.model.index(2, 0), table.model.index(2, 4)),
                          QItemSelectionModel::Deselect);
        QCOMPARE(table.view.selectedRowSpans(), (QList<QPair<int, int>>{{1, 1}, {3, 4}}));

        table.view.selectAll();
        QCOMPARE(table.view.selectedRowCount(), table.model.rowCount());
    }

    void contextMenuShowsTheActionsWithSeparators()
    {
        ShownTable table;
        table.click(3, 1);
        QSignalSpy asked(&table.view, &ZAV_TableView::contextMenuSignal);
        QAction add("Add"), remove("Delete"), toggle("Toggle");
        QSignalSpy removed(&remove, &QAction::triggered);
        QStringList shown;
        // The handler receives the filled menu and returns the chosen action, so no popup waits
        // for a user. The null entry in the list passed below arrives here as a separator.
        ZAV_TableView::SetMenuHandler([&](QMenu &menu) -> QAction * {
            for (QAction *action : menu.actions())
                shown.append(action->isSeparator() ? QString("|") : action->text());
            return &remove;
        });
        // The view only asks for a menu; the receiver supplies the actions. The connection is
        // direct, so everything has happened when sendEvent returns.
        connect(&table.view, &ZAV_TableView::contextMenuSignal, &table.view,
                [&] { table.view.displayContextMenuSlot({&add, &remove, nullptr, &toggle}); });

        QContextMenuEvent event(QContextMenuEvent::Mouse, table.centre(3, 1),
                                table.view.viewport()->mapToGlobal(table.centre(3, 1)));
        QApplication::sendEvent(table.view.viewport(), &event);

        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.at(0).at(0).value<QModelIndexList>(), QModelIndexList{table.model.index(3, 0)});
        QCOMPARE(shown, (QStringList{"Add", "Delete", "|", "Toggle"}));
        QCOMPARE(removed.size(), 1);
    }

    void aDisabledOrForeignChoiceTriggersNothing()
    {
        ShownTable table;
        QAction inMenu("In menu"), other("Other");
        QSignalSpy inMenuTriggered(&inMenu, &QAction::triggered);
        QSignalSpy otherTriggered(&other, &QAction::triggered);
        inMenu.setEnabled(false);
        ZAV_TableView::SetMenuHandler([&](QMenu &) { return &inMenu; });
        table.view.displayContextMenuSlot({&inMenu});
        // This action is enabled, so only its absence from the list given to the slot keeps it
        // from being triggered.
        ZAV_TableView::SetMenuHandler([&](QMenu &) { return &other; });
        table.view.displayContextMenuSlot({&inMenu});
        QCOMPARE(inMenuTriggered.size(), 0);
        QCOMPARE(otherTriggered.size(), 0);
    }
};

// Widgets need the QApplication that this macro creates. The moc include has to follow because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestTableView)
#include "tst_tableview.moc"
