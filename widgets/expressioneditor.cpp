/*
 * Edits a calculation expression made of text and placeholder blocks, with one attached palette of
 * operations deciding which keys count, what is a token and whether the result evaluates. Edits
 * from the keyboard, from inserted operation text or from a change of number notation go through
 * the cursor or the text blocks. The textChanged signal then runs the validation, which writes its
 * verdict to the status label. Placeholders and operation tokens are treated as units: navigation
 * and insertion move the cursor to one of their edges. A palette and a status label must be set
 * before any verdict can appear.
 */
#include "expressioneditor.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTextCursor>

#include <configlib/cfgitem.h>
#include <configlib/openonlinehelp.h>
#include <tasklib/actiontextblock.h>
#include <tasklib/placeholderreference.h>

#include "calculationengineoperations.h"

namespace {

const QString GreenStyle = QStringLiteral("QLabel { background-color : rgb(107, 200, 20); color : white; }");
const QString RedStyle = QStringLiteral("QLabel { background-color : OrangeRed; color : white; }");

// Decimal, hexadecimal, binary: the order in which literals are looked for.
const QRegularExpression& literalPattern(int kind)
{
    // Indexed by the numeric value of EditorNumberFormat, so the order must match Dec, Hex, Bin.
    // The word boundaries keep the kinds apart: in "0x1F" the decimal pattern finds nothing, as
    // the 0 is followed by a word character. Prefixes without digits match too, so that a
    // half-typed "0b" is found and then reported as an invalid number.
    static const QRegularExpression patterns[] = {
        QRegularExpression(QStringLiteral("\\b(\\d*\\.)?\\d+\\b")),
        QRegularExpression(QStringLiteral("\\b0[xX][0-9a-fA-F]*\\b")),
        QRegularExpression(QStringLiteral("\\b0b[01]*\\b")),
    };
    return patterns[kind];
}

// Picks the help topic for F1 from the palette's operation type; a type without its own case gets
// the general default.
int helpTopic(int operationType)
{
    switch (operationType) {
    case 1:
        return 2813;
    case 2:
        return 2821;
    case 3:
        return 2822;
    default:
        return 2809;
    }
}

} // namespace

ExpressionEditor::ExpressionEditor(QWidget* parent)
    : ActionEditor(parent)
    , m_readOnlyMode(false)
    , m_destinationDataType(255)
    , m_evaluationTimedOut(false)
{
    QFont editorFont(QStringLiteral("Courier"));
    editorFont.setFixedPitch(true);
    editorFont.setPointSize(8);
    setFont(editorFont);
    // Connected by name at run time: renaming the slot breaks the validation without a compile
    // error.
    connect(this, SIGNAL(textChanged()), this, SLOT(textChangedValidation()));
}

ExpressionEditor::~ExpressionEditor() = default;

// A null palette is ignored, so the current one stays in place. Replacing a palette cuts all its
// signals to this editor first, otherwise the old one could still convert numbers here.
void ExpressionEditor::setOperations(CalculationEngineOperations* operations)
{
    if (!operations)
        return;
    if (m_pOperations && m_pOperations != operations)
        disconnect(m_pOperations, nullptr, this, nullptr);
    m_pOperations = operations;
    // Not every palette needs to have this signal, so it is looked up by its signature before
    // connecting. The unique connection keeps a second call with the same palette from converting
    // twice per signal.
    if (operations->metaObject()->indexOfSignal("numberFormatChanged(EditorNumberFormat)") >= 0)
        connect(operations, SIGNAL(numberFormatChanged(EditorNumberFormat)), this,
                SLOT(updateNumberToFormat(EditorNumberFormat)), Qt::UniqueConnection);
}

CalculationEngineOperations* ExpressionEditor::getOperations() const
{
    return m_pOperations;
}

// Sets only this editor's own flag, which the key, mouse, context menu and drag-enter handlers
// test. QTextEdit's read-only property is not changed.
void ExpressionEditor::setReadOnlyMode(bool readOnly)
{
    m_readOnlyMode = readOnly;
}

void ExpressionEditor::setStatusLabel(QLabel* label)
{
    if (label)
        m_pStatusLabel = label;
}

// Takes effect at the next validation; the call itself does not start one.
void ExpressionEditor::setDestinationDataType(int dataType)
{
    m_destinationDataType = dataType;
}

QString ExpressionEditor::getPlainText() const
{
    return toPlainText();
}

// Extends the base lookup from placeholders to the palette's operation tokens. The limits of a
// token are written only if both pointers are given. Code here that needs placeholders alone calls
// the ActionEditor version explicitly.
bool ExpressionEditor::isPlaceHolderAtPosition(int position, int* start, int* end, bool flag)
{
    if (ActionEditor::isPlaceHolderAtPosition(position, start, end, flag))
        return true;
    if (!m_pOperations)
        return false;
    int s = 0;
    int e = 0;
    if (!m_pOperations->isOperationAtPosition(getPlainText(), &position, &s, &e))
        return false;
    if (start && end) {
        *start = s;
        *end = e;
    }
    return true;
}

// ---- keys -------------------------------------------------------------------------------

void ExpressionEditor::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Tested before the read-only check, so Tab is left to the parent widget in either mode and
    // never reaches the text.
    if (key == Qt::Key_Tab) {
        event->ignore();
        return;
    }
    // Accepting without acting swallows the key, so it does not travel on to the parent widget.
    if (m_readOnlyMode || !m_pOperations) {
        event->accept();
        return;
    }
    if (key == Qt::Key_F1)
        OpenOnlineHelp(helpTopic(m_pOperations->getOperationType()));

    // Copy and paste come before the list of allowed keys, so a palette need not list C or V.
    // Other shortcuts have to pass the list by their plain key.
    if ((key == Qt::Key_C || key == Qt::Key_V) && (event->modifiers() & Qt::ControlModifier)) {
        ActionEditor::keyPressEvent(event);
        return;
    }
    // This also covers Backspace, Delete and the navigation keys: the cases below are reached only
    // if the palette lists them.
    if (!m_pOperations->getAllowedKeys().contains(key)) {
        event->accept();
        return;
    }

    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        if (!deleteLiteralPrefix())
            ActionEditor::keyPressEvent(event);
        event->accept();
        return;
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        navigate(event);
        return;
    default:
        break;
    }

    // The palette has the first say; the base class handles the key only if the palette declines
    // it.
    if (!m_pOperations->handleKeyPress(key, this))
        ActionEditor::keyPressEvent(event);
}

void ExpressionEditor::navigate(QKeyEvent* event)
{
    // The text edit's own movement first (Shift extends the selection), then step out of
    // a placeholder or token it landed in.
    QTextEdit::keyPressEvent(event);

    QTextCursor cursor = textCursor();
    const int position = cursor.position();
    int start = 0;
    int end = 0;
    bool found = ActionEditor::isPlaceHolderAtPosition(position, &start, &end);
    if (!found && m_pOperations)
        found = m_pOperations->isOperationAtCursor(cursor, &start, &end);
    if (!found)
        return;

    // Left goes to the start and Right to the end, so one key press crosses the whole unit. Home,
    // End and the page keys take the nearer edge: in a token from 4 to 10, position 8 goes to 10,
    // while 7, exactly halfway, goes to 4.
    int target = start;
    if (event->key() == Qt::Key_Right)
        target = end;
    else if (event->key() != Qt::Key_Left && (position - start) > (end - start) / 2)
        target = end;
    // Keeping the anchor preserves a selection being extended with Shift.
    cursor.setPosition(target, cursor.hasSelection() ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    setTextCursor(cursor);
    selectionChangedHandler();
}

// Removes a whole hexadecimal or binary literal when the cursor is at its two-character prefix,
// since losing only the "0" or the "x" would leave digits without their notation. For "0x1F"
// starting at 3 this applies at positions 3 to 5; from 6 on the key deletes as usual. Returns
// false when the caller should do the normal deletion.
bool ExpressionEditor::deleteLiteralPrefix()
{
    NumberLiteral literal;
    if (!findNumberAtCursor(&literal) || literal.kind == Dec)
        return false;
    const int position = textCursor().position();
    if (position < literal.start || position > literal.start + 2)
        return false;
    const bool removed = replaceInTextBlocks(literal.start, literal.end, QString());
    QTextCursor cursor = textCursor();
    // Digits in a placeholder's name are no literal: the key deletes as usual, from where it was.
    cursor.setPosition(qMin(removed ? literal.start : position, document()->characterCount() - 1));
    setTextCursor(cursor);
    return removed;
}

// ---- mouse, menu, drag ------------------------------------------------------------------

void ExpressionEditor::mousePressEvent(QMouseEvent* event)
{
    if (m_readOnlyMode) {
        event->accept();
        return;
    }
    ActionEditor::mousePressEvent(event);
    if (m_pOperations) {
        int start = 0;
        int end = 0;
        // The answer is not needed; a palette may react to the clicked position.
        m_pOperations->isOperationAtCursor(textCursor(), &start, &end);
    }
}

void ExpressionEditor::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (m_readOnlyMode) {
        event->accept();
        return;
    }
    ActionEditor::mouseDoubleClickEvent(event);
}

void ExpressionEditor::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_readOnlyMode) {
        event->accept();
        return;
    }
    ActionEditor::contextMenuEvent(event);
}

void ExpressionEditor::dragEnterEvent(QDragEnterEvent* event)
{
    // A read-only expression (the conversion call) must not change by a drop either.
    if (m_readOnlyMode) {
        event->ignore();
        return;
    }
    const QMimeData* data = event->mimeData();
    if (data->hasFormat(CalculationEngineOperations::getOperationMimeType())
        || data->hasFormat(CalculationEngineOperations::getSourceItemMimeType())) {
        // The source is null for a drag from another application. A drag started by a child widget
        // of this editor becomes a move, so it is not offered as a copy of its own text.
        QWidget* source = qobject_cast<QWidget*>(event->source());
        if (source && isAncestorOf(source)) {
            event->setDropAction(Qt::MoveAction);
            event->accept();
        } else {
            event->acceptProposedAction();
        }
    } else if (data->hasText()) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void ExpressionEditor::dragMoveEvent(QDragMoveEvent*)
{
}

void ExpressionEditor::dragLeaveEvent(QDragLeaveEvent*)
{
}

void ExpressionEditor::dropEvent(QDropEvent*)
{
}

// ---- insertion --------------------------------------------------------------------------

void ExpressionEditor::insertOperationText(const QString& operation)
{
    if (operation.isEmpty())
        return;
    QString text = operation;
    if (m_pOperations)
        m_pOperations->adjustOperationText(text, this);

    const QString before = getPlainText();
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection()) {
        // The blocks go first, while the selection's positions still fit the document.
        removePlaceHolders(cursor.selectionStart(), cursor.selectionEnd());
        cursor.removeSelectedText();
    }
    {
        // Never split a placeholder, whatever put the cursor there.
        int start = 0;
        int end = 0;
        if (ActionEditor::isPlaceHolderAtPosition(cursor.position(), &start, &end))
            cursor.setPosition(cursor.position() - start > (end - start) / 2 ? end : start);
    }
    const int p = cursor.position();

    const QChar blank(QLatin1Char(' '));
    // Avoids a double blank: inserting " + " at position 2 of "a b" drops the leading blank and
    // gives "a + b". In an empty editor the leading blank is dropped as well.
    if (text.startsWith(blank)
        && (before.isEmpty() || (p == 0 && before.at(0) == blank)
            || (p > 0 && p - 1 < before.size() && before.at(p - 1) == blank)))
        text.remove(0, 1);

    bool atTokenStart = false;
    int start = 0;
    int end = 0;
    bool found = ActionEditor::isPlaceHolderAtPosition(p, &start, &end);
    if (!found && m_pOperations)
        found = m_pOperations->isOperationAtCursor(cursor, &start, &end);
    if (found) {
        // A neighbouring placeholder or token must stay separated by a blank. In front of one the
        // blank goes behind the new text, and the cursor later steps back over it, so that further
        // input continues directly after the inserted text.
        if (p == start) {
            text.append(blank);
            atTokenStart = true;
        } else if (p == end) {
            text.prepend(blank);
        }
    }

    Placeholder entry;
    entry.flag = false;
    entry.text = text;
    entry.length = text.size();
    // Registered as plain text before insertText, because that call emits textChanged and so runs
    // the validation at once.
    insertPlaceHoldersAt(p, QList<Placeholder>() << entry);

    cursor.insertText(text, getTextCharFormat());
    if (atTokenStart)
        cursor.movePosition(QTextCursor::Left);
    setTextCursor(cursor);
    setFocus();
}

// ---- numbers ----------------------------------------------------------------------------

bool ExpressionEditor::findNumberAt(const QString& text, int position, NumberLiteral* literal)
{
    for (int kind = Dec; kind <= Bin; ++kind) {
        QRegularExpressionMatchIterator it = literalPattern(kind).globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            const int start = match.capturedStart(0);
            const int end = match.capturedEnd(0);
            if (start <= position && position <= end) {
                if (literal) {
                    literal->text = match.captured(0);
                    literal->kind = static_cast<EditorNumberFormat>(kind);
                    literal->start = start;
                    literal->end = end;
                }
                return true;
            }
            // Matches come in ascending order, so no later one can contain the position.
            if (start > position)
                break;
        }
    }
    return false;
}

bool ExpressionEditor::findNumberAtCursor(NumberLiteral* literal) const
{
    return findNumberAt(getPlainText(), textCursor().position(), literal);
}

// Converts through an unsigned 64-bit value: "255" becomes "0xFF" or "0b11111111". Fails for
// decimals with a point, for a prefix without digits and for values that do not fit; the result is
// then not written. A null result only tests the text.
bool ExpressionEditor::convertNumber(const QString& text, EditorNumberFormat kind, EditorNumberFormat format,
                                     QString* result)
{
    bool ok = false;
    quint64 value = 0;
    switch (kind) {
    case Dec:
        if (!text.contains(QLatin1Char('.')))
            value = text.toULongLong(&ok, 10);
        break;
    case Hex:
        value = text.toULongLong(&ok, 16);
        break;
    case Bin:
        // The "0b" prefix is cut off so that only binary digits are parsed; for base 16 the
        // conversion accepts "0x" itself.
        value = text.mid(2).toULongLong(&ok, 2);
        break;
    }
    if (!ok)
        return false;
    if (result) {
        switch (format) {
        case Dec:
            *result = QString::number(value);
            break;
        case Hex:
            *result = QStringLiteral("0x") + QString::number(value, 16).toUpper();
            break;
        case Bin:
            *result = QStringLiteral("0b") + QString::number(value, 2);
            break;
        }
    }
    return true;
}

// Rewrites the literal at the cursor in the chosen notation. Without a literal there, or if it
// cannot be converted, the text stays as it is.
void ExpressionEditor::updateNumberToFormat(EditorNumberFormat format)
{
    NumberLiteral literal;
    if (!findNumberAtCursor(&literal) || literal.kind == format)
        return;
    QString converted;
    if (!convertNumber(literal.text, literal.kind, format, &converted))
        return;
    if (replaceInTextBlocks(literal.start, literal.end, converted)) {
        QTextCursor cursor = textCursor();
        // The document counts a final paragraph separator as a character, so the last valid cursor
        // position is the count minus one.
        cursor.setPosition(qMin(literal.start + converted.size(), document()->characterCount() - 1));
        setTextCursor(cursor);
    }
    textChangedValidation();
}

// Replaces a range given in document positions, provided that it lies within a single text block;
// a range in a placeholder is refused. The document is reloaded from the blocks in either case,
// which is why callers have to set the cursor again.
bool ExpressionEditor::replaceInTextBlocks(int start, int end, const QString& replacement)
{
    const QMap<int, ActionTextBlock*> blocks = peekTextBlocks();
    const QVector<QPair<int, int>> ranges = getTextBlockRanges();
    bool replaced = false;
    int index = 0;
    // Blocks and ranges are walked in parallel, so both must have the same order. After the first
    // hit the remaining blocks are passed over, as their ranges describe the text before the
    // change.
    for (auto it = blocks.constBegin(); it != blocks.constEnd() && index < ranges.size(); ++it, ++index) {
        ActionTextBlock* block = it.value();
        const int blockStart = ranges.at(index).first;
        const int blockEnd = ranges.at(index).second;
        if (replaced || !block || !block->isText() || start < 0 || end < 0)
            continue;
        if (start >= blockStart && start <= blockEnd && end >= blockStart && end <= blockEnd) {
            QString text = block->text();
            text.replace(start - blockStart, end - start, replacement);
            block->setText(text);
            replaced = true;
        }
    }
    // Reloaded with its action, so placeholders added later still take the action's subscription.
    Action* action = getAction();
    clear();
    setTextBlocks(blocks, action);
    return replaced;
}

// ---- validation -------------------------------------------------------------------------

bool ExpressionEditor::isEvaluationTimedOut() const
{
    return m_evaluationTimedOut;
}

// Checks in three steps, from cheap to costly: placement of placeholders, then number literals,
// then evaluation by the palette. The first failure ends it with its message in error. Without a
// palette the answer is false and no message is added at the last step.
bool ExpressionEditor::validateExpression(QString& error)
{
    m_evaluationTimedOut = false;
    const QMap<int, ActionTextBlock*> blocks = peekTextBlocks();

    bool afterPlaceholder = false;
    for (ActionTextBlock* block : blocks) {
        if (!block)
            continue;
        if (block->isPlaceholder()) {
            if (afterPlaceholder) {
                error = tr("Invalid placeholder placement", "ZAV_STRING_ID_06130");
                return false;
            }
            afterPlaceholder = true;
        } else {
            // Dots and blanks do not separate placeholders: two of them with only " . " between
            // are still rejected, whereas an operator between them resets the flag.
            QString filler = block->text();
            filler.remove(QLatin1Char('.'));
            if (!filler.trimmed().isEmpty())
                afterPlaceholder = false;
        }
    }

    const QString plain = getPlainText();
    for (int kind = Dec; kind <= Bin; ++kind) {
        QRegularExpressionMatchIterator it = literalPattern(kind).globalMatch(plain);
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            const QString literal = match.captured(0);
            bool ok = false;
            if (kind == Dec && literal.contains(QLatin1Char('.'))) {
                literal.toDouble(&ok);
            } else if (kind == Dec) {
                // An integer has to fit into 64 unsigned bits: 18446744073709551615 passes, one
                // more is reported with its position.
                literal.toULongLong(&ok, 10);
            } else {
                QString decimal;
                if (convertNumber(literal, static_cast<EditorNumberFormat>(kind), Dec, &decimal))
                    decimal.toULongLong(&ok, 10);
            }
            if (!ok) {
                error = tr("Invalid number at position: ", "ZAV_STRING_ID_06135")
                        + QString::number(match.capturedStart(0));
                return false;
            }
        }
    }

    QString evaluable;
    for (ActionTextBlock* block : blocks) {
        if (!block)
            continue;
        if (!block->isPlaceholder()) {
            evaluable += block->text();
            continue;
        }
        if (!m_pOperations)
            continue;
        PlaceholderReference* reference = block->getPlaceHolderReference();
        CfgItem* item = reference ? qobject_cast<CfgItem*>(reference->getOwnerNode()) : nullptr;
        if (!item)
            continue;
        // The palette supplies text that stands for the item's data type, so the expression can be
        // evaluated without the item itself. A placeholder whose item cannot be resolved adds
        // nothing.
        evaluable += m_pOperations->getPlaceholderText(block->getDisplayName(), item->getDataType());
    }

    if (!m_pOperations)
        return false;
    return m_pOperations->checkExpression(evaluable, m_destinationDataType, error, m_evaluationTimedOut);
}

// Shows the verdict in the status label. The return value is true on every path and says nothing
// about validity.
bool ExpressionEditor::textChangedValidation()
{
    if (!m_pOperations)
        return true;
    QString error;
    const bool valid = validateExpression(error);
    // Tested after the validation, so the timeout state is updated even without a label.
    if (!m_pStatusLabel)
        return true;
    QString text;
    const QString* style = &GreenStyle;
    // A timeout counts as valid: its message is shown, but in the green style.
    if (valid && error.contains(QLatin1String("Evaluation timeout"))) {
        text = error;
    } else if (!valid) {
        text = error;
        style = &RedStyle;
    } else {
        text = tr("Expression syntax correct", "ZAV_STRING_ID_06111");
    }
    // Setting a style sheet polishes the label again, so only a change is set.
    if (m_pStatusLabel->text() != text)
        m_pStatusLabel->setText(text);
    if (m_pStatusLabel->styleSheet() != *style)
        m_pStatusLabel->setStyleSheet(*style);
    m_pStatusLabel->setVisible(true);
    return true;
}
