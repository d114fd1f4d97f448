/*
 * Gives the operation palettes their common behaviour: neutral defaults for the virtual
 * operations, the source item's type and the dragging of labels. Setting a new source type emits a
 * signal on which a palette can rebuild itself, and clicks on labels are passed on as one signal
 * of the palette. A press on a label starts a drag that carries its text and grab point; the drop
 * handlers then choose between copy and move, and the drag's result decides whether the label is
 * hidden.
 */
#include "calculationengineoperations.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QTextCursor>
#include <QWindow>
#include <cmath>

#include "core/calculationengineexpression.h"

CalculationEngineOperations::CalculationEngineOperations(QWidget* parent)
    : QWidget(parent)
    , m_pExpression(nullptr)
    , m_sourceDataType()
    , m_sourceAccessRights(NodeAccessRights_NoAccess)
{
    m_sourceDataType.dataType = EnumNodeSimpleDataType_None;
    m_sourceDataType.isArray = false;
    // A label dropped back onto its own palette ends as a move and hides.
    setAcceptDrops(true);
}

CalculationEngineOperations::~CalculationEngineOperations() = default;

void CalculationEngineOperations::createOperations()
{
}

QList<int> CalculationEngineOperations::getAllowedKeys()
{
    return QList<int>();
}

bool CalculationEngineOperations::isOperationAtCursor(const QTextCursor&, int*, int*)
{
    return false;
}

bool CalculationEngineOperations::handleKeyPress(int, ExpressionEditor*)
{
    return false;
}

bool CalculationEngineOperations::isOperationAtPosition(const QString&, const int*, int*, int*)
{
    return false;
}

// The default accepts any text and leaves error alone, so a palette that checks nothing needs no
// override.
bool CalculationEngineOperations::evaluateExpression(const QString&, int, QString&)
{
    return true;
}

QString CalculationEngineOperations::getPlaceholderText(const QString&, tagNodeDataType)
{
    return QString();
}

void CalculationEngineOperations::adjustOperationText(QString&, ExpressionEditor*)
{
}

int CalculationEngineOperations::getOperationType()
{
    return 0;
}

bool CalculationEngineOperations::checkExpression(const QString& expression, int destinationDataType,
                                                  QString& error, bool& timedOut)
{
    // The flag is cleared first, or a time-out from an earlier check would be reported for this
    // one.
    if (m_pExpression)
        m_pExpression->clearTimedOut();
    const bool valid = evaluateExpression(expression, destinationDataType, error);
    timedOut = m_pExpression && m_pExpression->hasTimedOut();
    return valid;
}

// Call this once for a set of labels: a second call would add a second connection, and one click
// would then be emitted twice.
void CalculationEngineOperations::connectOperationLabels()
{
    for (const QSharedPointer<OperationLabel>& label : qAsConst(m_operationLabels)) {
        OperationLabel* pLabel = label.data();
        if (!pLabel)
            continue;
        connect(pLabel, &QPushButton::clicked, this, [this, pLabel]() {
            emit operationLabelClicked(pLabel);
        });
    }
}

void CalculationEngineOperations::setSourceDataType(tagNodeDataType dataType, int accessRights)
{
    if (dataType.dataType == m_sourceDataType.dataType && dataType.isArray == m_sourceDataType.isArray
        && accessRights == m_sourceAccessRights)
        return;
    // Both members are stored before the signal, because slots read them to build their form.
    m_sourceDataType = dataType;
    m_sourceAccessRights = accessRights;
    emit sourceDataTypeChanged();
}

QString CalculationEngineOperations::getOperationMimeType()
{
    return QStringLiteral("application/x-calculation-engine-operation");
}

QString CalculationEngineOperations::getSourceItemMimeType()
{
    return QStringLiteral("application/x-calculation-engine-source-item");
}

void CalculationEngineOperations::mousePressEvent(QMouseEvent* event)
{
    OperationLabel* label = qobject_cast<OperationLabel*>(childAt(event->pos()));
    if (!label)
        return;

    // The grab point relative to the label: a press at (52, 30) on a label at (40, 20) gives (12,
    // 10), sent as "12 10".
    const QPoint hotSpot = event->pos() - label->pos();

    QMimeData* mimeData = new QMimeData;
    mimeData->setText(label->text());
    mimeData->setData(getOperationMimeType(),
                      QString::number(hotSpot.x()).toLatin1() + ' ' + QString::number(hotSpot.y()).toLatin1());

    qreal dpr = 1.0;
    if (QWidget* w = window()) {
        if (QWindow* handle = w->windowHandle())
            dpr = handle->devicePixelRatio();
        else
            dpr = w->devicePixelRatioF();
    }
    // The pixmap is sized in device pixels to stay sharp: an 80 by 24 label at a ratio of 1.5
    // needs 120 by 36.
    QPixmap pixmap(qRound(label->width() * dpr), qRound(label->height() * dpr));
    pixmap.setDevicePixelRatio(dpr);
    label->render(&pixmap);

    QDrag* drag = new QDrag(this);
    drag->setMimeData(mimeData);
    drag->setPixmap(pixmap);
    drag->setHotSpot(hotSpot);

    // The drag runs its own event loop, in which the label may be deleted; the guarded pointer is
    // then null.
    QPointer<OperationLabel> guard(label);
    if (drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction) == Qt::MoveAction && guard)
        guard->close();
}

void CalculationEngineOperations::dragEnterEvent(QDragEnterEvent* event)
{
    acceptDrag(event);
}

void CalculationEngineOperations::dropEvent(QDropEvent* event)
{
    // Nothing is moved or created: a label dropped on its own palette stays hidden.
    acceptDrag(event);
}

void CalculationEngineOperations::acceptDrag(QDropEvent* event)
{
    if (!event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    // Only a drag from this same palette becomes a move, which makes mousePressEvent close the
    // label.
    if (event->source() == this) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else if (event->possibleActions() & Qt::CopyAction) {
        // The palette keeps nothing of a foreign drop: as a move it would
        // delete, say, the expression text dragged here from the editor.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}
