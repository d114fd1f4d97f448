/*
 * Tests the palette base class through its defaults and signals, and its mouse and drop handling
 * through the mathematical palette, which supplies real labels. Mouse tests show the palette, wait
 * until it is exposed, send input to a label or to the palette and then look at the click signal
 * and at any drag object below the palette. Drop tests send hand-made events straight to the
 * palette and read the verdict from the event itself.
 */
#include <QDrag>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "widgets/calculationengineoperations.h"
#include "widgets/mathematicaloperations.h"

namespace {

// Gives null when no label shows the text. The callers use the result unchecked, so they have to
// ask for a label the palette has, such as "7" or "+".
OperationLabel* labelNamed(QWidget* palette, const QString& text)
{
    for (OperationLabel* label : palette->findChildren<OperationLabel*>()) {
        if (label->text() == text)
            return label;
    }
    return nullptr;
}

} // namespace

class TestCalculationEngineOperations : public QObject
{
    Q_OBJECT

private slots:
    void labelLooksAndCarriesItsOperation()
    {
        OperationLabel label(QStringLiteral("n!"), QStringLiteral(" fact() "));
        QCOMPARE(label.text(), QStringLiteral("n!"));
        QCOMPARE(label.getOperation(), QStringLiteral(" fact() "));
        QVERIFY(!label.parent());
        // The style sheet is compared character by character, so a change of spacing alone fails
        // this check.
        QCOMPARE(label.styleSheet(),
                 QStringLiteral("QPushButton{ background: #3498db; color: #ffffff; padding: 5px 5px 5px 5px; "
                                "border - radius: 6px; } QPushButton:disabled{ background: #888888; color: "
                                "#ffffff; padding: 5px 5px 5px 5px; border - radius: 6px; } "));
    }

    void baseDefaultsAndFormats()
    {
        CalculationEngineOperations base;
        QString error;
        // The base class accepts any expression; a real check comes from a palette that overrides
        // this.
        QVERIFY(base.evaluateExpression(QStringLiteral("anything"), 11, error));
        QVERIFY(base.getAllowedKeys().isEmpty());
        QCOMPARE(base.getOperationType(), 0);
        QCOMPARE(CalculationEngineOperations::getOperationMimeType(),
                 QStringLiteral("application/x-calculation-engine-operation"));
        QCOMPARE(CalculationEngineOperations::getSourceItemMimeType(),
                 QStringLiteral("application/x-calculation-engine-source-item"));
    }

    void sourceDataTypeChange_data()
    {
        QTest::addColumn<int>("dataType");
        QTest::addColumn<bool>("isArray");
        QTest::addColumn<int>("accessRights");
        QTest::addColumn<int>("emitted");

        // 255, no array and 255 are what a new palette already holds, hence no signal. Each
        // further row changes one of the three values alone, to show that each is compared by
        // itself.
        QTest::newRow("start values") << 255 << false << 255 << 0;
        QTest::newRow("only the access rights") << 255 << false << 3 << 1;
        QTest::newRow("only the array flag") << 255 << true << 255 << 1;
        QTest::newRow("only the type") << 11 << false << 255 << 1;
    }

    void sourceDataTypeChange()
    {
        QFETCH(int, dataType);
        QFETCH(bool, isArray);
        QFETCH(int, accessRights);
        QFETCH(int, emitted);

        CalculationEngineOperations palette;
        QSignalSpy spy(&palette, &CalculationEngineOperations::sourceDataTypeChanged);
        tagNodeDataType type;
        type.dataType = dataType;
        type.isArray = isArray;
        palette.setSourceDataType(type, accessRights);
        QCOMPARE(spy.count(), emitted);
        // The same values a second time must not raise the count: the signal reports a change, not
        // a call.
        palette.setSourceDataType(type, accessRights);
        QCOMPARE(spy.count(), emitted);
    }

    void leftClickEmitsOnceAndDragsNothing()
    {
        MathematicalOperations palette;
        palette.show();
        QVERIFY(QTest::qWaitForWindowExposed(&palette));
        QSignalSpy clicked(&palette, &CalculationEngineOperations::operationLabelClicked);
        OperationLabel* label = labelNamed(&palette, QStringLiteral("7"));
        QTest::mouseClick(label, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
        // The signal carries the clicked label itself, which a receiver needs to ask for its
        // operation text.
        QCOMPARE(clicked.first().first().value<OperationLabel*>(), label);
        // A QDrag is a child of the object it was started from, so a search below the palette
        // would find one.
        QVERIFY(!palette.findChild<QDrag*>());

        // A disabled label must not emit, so the count stays at 1 from the first click.
        label->setEnabled(false);
        QTest::mouseClick(label, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
    }

    // The platform runs the drag; headless it ends at once without a drop, so the label stays.
    void pressStartsADragOfTheLabel_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QPoint>("press");

        // The two coordinates differ, so a mix-up of x and y would show in the payload. The second
        // row presses the outermost pixel, which must still count as part of the label.
        QTest::newRow("right press on an enabled label") << "7" << true << QPoint(12, 7);
        QTest::newRow("left press on a disabled label, at its corner") << "+" << false << QPoint(0, 0);
    }

    void pressStartsADragOfTheLabel()
    {
        QFETCH(QString, label);
        QFETCH(bool, enabled);
        QFETCH(QPoint, press);

        MathematicalOperations palette;
        palette.show();
        QVERIFY(QTest::qWaitForWindowExposed(&palette));
        QSignalSpy clicked(&palette, &CalculationEngineOperations::operationLabelClicked);
        OperationLabel* button = labelNamed(&palette, label);
        button->setEnabled(enabled);

        if (enabled) {
            QTest::mousePress(button, Qt::RightButton, Qt::NoModifier, press);
        } else {
            // A disabled button takes no press; the window hands it on to the palette.
            const QPoint at = button->mapTo(&palette, press);
            // The event is addressed to the palette, so its position has to be in palette
            // coordinates; the palette must find the label beneath that point by itself.
            QMouseEvent event(QEvent::MouseButtonPress, at, palette.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(&palette, &event);
        }
        // The finished drag is deleted later; it is still there until events are processed.
        QDrag* drag = palette.findChild<QDrag*>();
        QVERIFY(drag);
        QCOMPARE(drag->mimeData()->text(), label);
        // The payload is the press position relative to the label, not to the palette: the first
        // row gives "12 7", the second "0 0".
        QCOMPARE(drag->mimeData()->data(CalculationEngineOperations::getOperationMimeType()),
                 QStringLiteral("%1 %2").arg(press.x()).arg(press.y()).toLatin1());
        QCOMPARE(drag->hotSpot(), press);
        // The picture is measured in device pixels. A label of 40 by 20 on a screen with ratio 2
        // needs a pixmap of 80 by 40.
        QCOMPARE(drag->pixmap().size(), button->size() * button->devicePixelRatioF());
        QVERIFY(button->isVisible());
        // A press that starts a drag must not also count as a click.
        QCOMPARE(clicked.count(), 0);
    }

    void pressBesideTheLabelsStartsNothing()
    {
        MathematicalOperations palette;
        palette.show();
        QVERIFY(QTest::qWaitForWindowExposed(&palette));
        // Row 0, column 5 is the empty cell of the grid.
        QTest::mousePress(&palette, Qt::RightButton, Qt::NoModifier, QPoint(palette.width() - 3, 3));
        // The point lies 3 pixels from the right and top edges, where no label is hit, so there is
        // nothing to drag.
        QVERIFY(!palette.findChild<QDrag*>());
    }

    void dropsFromElsewhereAreAcceptedAsCopies_data()
    {
        QTest::addColumn<bool>("withText");
        QTest::addColumn<Qt::DropActions>("actions");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("with text") << true << Qt::DropActions(Qt::CopyAction | Qt::MoveAction) << true;
        QTest::newRow("without text") << false << Qt::DropActions(Qt::CopyAction | Qt::MoveAction) << false;
        // A move would make the source delete what it dragged here.
        QTest::newRow("move only") << true << Qt::DropActions(Qt::MoveAction) << false;
    }

    void dropsFromElsewhereAreAcceptedAsCopies()
    {
        QFETCH(bool, withText);
        QFETCH(Qt::DropActions, actions);
        QFETCH(bool, accepted);
        MathematicalOperations palette;
        QVERIFY(palette.acceptDrops());
        palette.show();
        QVERIFY(QTest::qWaitForWindowExposed(&palette));
        const int before = palette.findChildren<OperationLabel*>().size();

        QMimeData data;
        if (withText)
            data.setText(QStringLiteral("7"));
        else
            data.setData(QStringLiteral("application/octet-stream"), "x");
        // Shift proposes a move.
        QDragEnterEvent enter(QPoint(1, 1), actions, &data, Qt::LeftButton, Qt::ShiftModifier);
        // Cleared first, so that an accepted event can only be the work of the palette's handler.
        // The event is handled before sendEvent() returns, which lets the next line read the
        // verdict.
        enter.setAccepted(false);
        QCoreApplication::sendEvent(&palette, &enter);
        QCOMPARE(enter.isAccepted(), accepted);

        QDropEvent drop(QPointF(1, 1), actions, &data, Qt::LeftButton, Qt::ShiftModifier);
        // Makes sure a move is really proposed. Without that, the copy action checked below could
        // simply be the proposal taken over.
        QCOMPARE(drop.proposedAction(), Qt::MoveAction);
        drop.setAccepted(false);
        QCoreApplication::sendEvent(&palette, &drop);
        QCOMPARE(drop.isAccepted(), accepted);
        if (accepted)
            QCOMPARE(drop.dropAction(), Qt::CopyAction);
        // An accepted drop must not add or remove a label; the palette takes the data and stays as
        // it is.
        QCOMPARE(palette.findChildren<OperationLabel*>().size(), before);
    }
};

QTEST_MAIN(TestCalculationEngineOperations)
#include "tst_calculationengineoperations.moc"
