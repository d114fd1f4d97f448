/*
 * Shows an expression as editable text in which a placeholder behaves as one indivisible unit, and
 * turns the text back into an ordered map of blocks. setTextBlocks writes blocks into the document
 * with an id in the character format, m_entries maps that id to its block, and scan reads the
 * formats back as spans for the position queries, syncPlaceholders and peekTextBlocks. A document
 * change makes the spans stale and, outside loading, runs syncPlaceholders, which removes damaged
 * placeholders and reports their blocks. Blocks the editor creates itself are tracked in
 * m_created, m_spare and m_handedOut until someone else owns them; getTextBlocks records that
 * handover, peekTextBlocks does not.
 */
#include "actioneditor.h"

#include "action.h"
#include "actiontextblock.h"
#include "taskhandler.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFragment>

namespace {

// Every character of a loaded or inserted block carries the id of its block entry.
const int BlockIdProperty = QTextFormat::UserProperty + 1;
// Marks the characters of a placeholder. Like the id it sits in the character format, so it moves
// with the text and no positions need updating after an edit.
const int PlaceholderProperty = QTextFormat::UserProperty + 2;

// Keys that only move the caret. keyPressEvent lets QTextEdit carry them out first and then
// corrects where the caret landed.
bool isNavigationKey(int key)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

// QTextCursor::charFormat describes the character before the cursor position, so the character is
// selected and the position ends up at index + 1. The index must be that of an existing character.
QTextCharFormat formatOfCharacter(QTextDocument* document, int index)
{
    QTextCursor cursor(document);
    cursor.setPosition(index);
    cursor.setPosition(index + 1, QTextCursor::KeepAnchor);
    return cursor.charFormat();
}

} // namespace

ActionEditor::ActionEditor(QWidget* parent)
    : QTextEdit(parent)
{
    // Connected before the text edit's own relay, so textChanged() sees a repaired document.
    QTextDocument* doc = new QTextDocument(this);
    // Any change, of text or of format, makes the spans stale.
    connect(doc, &QTextDocument::contentsChange, this, [this]() { m_spansValid = false; });
    // Qt emits contentsChange before contentsChanged, so the spans are already marked stale when
    // syncPlaceholders scans here.
    connect(doc, &QTextDocument::contentsChanged, this, [this]() {
        syncPlaceholders();
        if (!m_loading)
            emit actionChanged(true);
    });
    setDocument(doc);
    // An undo could bring back a placeholder's text after its block was let go.
    doc->setUndoRedoEnabled(false);
    setAcceptRichText(false);
    createContextMenu();
}

// Deletes only blocks from m_created that are neither parented nor handed out. m_handedOut is not
// cleared with the other lists, because takenOver still consults it in the loop.
ActionEditor::~ActionEditor()
{
    // Own blocks nobody was handed have no other owner, whether shown or spare.
    const QList<QPointer<ActionTextBlock>> created = m_created;
    m_entries.clear();
    m_freshRuns.clear();
    m_spare.clear();
    m_created.clear();
    for (const QPointer<ActionTextBlock>& block : created) {
        if (block && !takenOver(block))
            delete block.data();
    }
}

void ActionEditor::setTaskHandler(TaskHandler* handler)
{
    m_pTaskHandler = handler;
}

TaskHandler* ActionEditor::getTaskHandler() const
{
    return m_pTaskHandler;
}

// Lets go of the shown blocks and the action as well as the text, so nothing of the previous
// configuration stays referenced.
void ActionEditor::notifyNewConfigLoaded()
{
    clear();
}

// The actions are created without text; retranslateContextMenu fills it in and can be called again
// for another language. Cut widens the selection first so that a half-selected placeholder is cut
// whole, while Delete leaves that to removeRange.
void ActionEditor::createContextMenu()
{
    m_pContextMenu = new QMenu(this);
    m_pCutAction = m_pContextMenu->addAction(QString(), this, [this]() {
        alignSelection();
        cut();
    });
    m_pCopyAction = m_pContextMenu->addAction(QString(), this, [this]() { copy(); });
    m_pPasteAction = m_pContextMenu->addAction(QString(), this, [this]() { paste(); });
    m_pDeleteAction = m_pContextMenu->addAction(QString(), this, [this]() {
        const QTextCursor cursor = textCursor();
        if (cursor.hasSelection())
            removeRange(cursor.selectionStart(), cursor.selectionEnd());
    });
    m_pContextMenu->addSeparator();
    m_pSelectAllAction = m_pContextMenu->addAction(QString(), this, [this]() { selectAll(); });
    retranslateContextMenu();
}

void ActionEditor::retranslateContextMenu()
{
    m_pCutAction->setText(tr("Cu&t"));
    m_pCopyAction->setText(tr("&Copy"));
    m_pPasteAction->setText(tr("&Paste"));
    m_pDeleteAction->setText(tr("Delete"));
    m_pSelectAllAction->setText(tr("Select All"));
}

// The action's own subscription wins, then the handler's default; without a handler the result is
// null.
SubscriptionInfo* ActionEditor::getSubscriptionInfo() const
{
    if (m_pAction) {
        if (SubscriptionInfo* subscription = m_pAction->getSubscriptionInfo())
            return subscription;
    }
    return m_pTaskHandler ? m_pTaskHandler->getDefaultSubscriptionInfo() : nullptr;
}

QTextCharFormat ActionEditor::getTextCharFormat() const
{
    return m_textFormat;
}

// Splits the document into runs of equal id and placeholder flag, in document order, and caches
// them until the next change. The returned reference points at that cache, so a caller that edits
// the document has to copy the spans or collect its ranges first.
const QVector<ActionEditor::Span>& ActionEditor::scan() const
{
    if (m_spansValid)
        return m_spans;
    QVector<Span>& spans = m_spans;
    spans.clear();
    // Joins fragments that Qt keeps apart although they belong together: "Ta" at 3 and "nk" at 5
    // with the same id become one span "Tank" at 3. Two neighbouring placeholders have different
    // ids and stay separate.
    const auto append = [&spans](int id, bool placeholder, int start, const QString& text) {
        if (!spans.isEmpty()) {
            Span& last = spans.last();
            if (last.id == id && last.placeholder == placeholder && last.start + last.text.size() == start) {
                last.text += text;
                return;
            }
        }
        Span span;
        span.id = id;
        span.placeholder = placeholder;
        span.start = start;
        span.text = text;
        spans.append(span);
    };

    const QTextDocument* doc = document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            append(format.intProperty(BlockIdProperty), format.boolProperty(PlaceholderProperty),
                   fragment.position(), fragment.text());
        }
        // A line break belongs to no fragment, so it gets its own span with id 0. For a first
        // paragraph "ab" the length is 3 and the break sits at 0 + 3 - 1 = 2. The last paragraph's
        // end is left out, as it is not part of the text.
        if (block.next().isValid())
            append(0, false, block.position() + block.length() - 1, QString(QChar::ParagraphSeparator));
    }
    m_spansValid = true;
    return spans;
}

// For a placeholder at 3 to 7, positions 4, 5 and 6 are inside; 3 and 7 count only with
// withBounds. Where two placeholders touch, the shared position yields the first. start and end
// are written only on success.
bool ActionEditor::placeholderSpanAt(int position, bool withBounds, int* start, int* end) const
{
    for (const Span& span : scan()) {
        if (!span.placeholder)
            continue;
        const int s = span.start;
        const int e = span.start + span.text.size();
        // Spans are sorted by start, so no later one can contain the position.
        if (s > position)
            break;
        if ((s < position && position < e) || (withBounds && (position == s || position == e))) {
            *start = s;
            *end = e;
            return true;
        }
    }
    return false;
}

bool ActionEditor::isPlaceHolderAtPosition(int position, int* start, int* end, bool flag)
{
    int s = 0;
    int e = 0;
    if (!placeholderSpanAt(position, flag, &s, &e))
        return false;
    // The bounds are written only when both pointers are given.
    if (start && end) {
        *start = s;
        *end = e;
    }
    return true;
}

// Finds the unit that a deletion of the character at index has to take as a whole. Index -1, as
// from Backspace at the start, and the closing paragraph end give false.
bool ActionEditor::unitAtCharacter(int index, int* start, int* end)
{
    if (index < 0 || index >= document()->characterCount() - 1)
        return false;
    for (const Span& span : scan()) {
        if (span.placeholder && span.start <= index && index < span.start + span.text.size()) {
            *start = span.start;
            *end = span.start + span.text.size();
            return true;
        }
    }
    // Palette tokens answer only for positions strictly inside them.
    for (int position : {index, index + 1}) {
        // A character lies between positions index and index + 1, and both are tried because a
        // token's edge does not count as inside. For a token at 3 to 7, character 3 is found
        // through position 4 and character 6 through position 6.
        int s = -1;
        int e = -1;
        if (isPlaceHolderAtPosition(position, &s, &e) && s <= index && index < e) {
            *start = s;
            *end = e;
            return true;
        }
    }
    return false;
}

// Removes each placeholder the range overlaps, in full, and returns how many there were. An empty
// range removes only a placeholder that strictly contains the position; merely touching an edge is
// not enough.
int ActionEditor::removePlaceHolders(int start, int end)
{
    const int lo = qMin(start, end);
    const int hi = qMax(start, end);
    QVector<QPair<int, int>> ranges;
    for (const Span& span : scan()) {
        if (!span.placeholder)
            continue;
        const int s = span.start;
        const int e = span.start + span.text.size();
        if ((s < hi && e > lo) || (lo == hi && s < lo && lo < e))
            ranges.append(qMakePair(s, e));
    }
    if (ranges.isEmpty())
        return 0;
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    // Goes from back to front, so a removal does not shift the ranges still to come. The edit
    // block makes it one change, so syncPlaceholders runs once, after the last removal.
    for (int i = ranges.size() - 1; i >= 0; --i) {
        cursor.setPosition(ranges.at(i).first);
        cursor.setPosition(ranges.at(i).second, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    cursor.endEditBlock();
    return ranges.size();
}

bool ActionEditor::insertPlaceHoldersAt(int position, const QList<Placeholder>& entries)
{
    Q_UNUSED(entries)
    if (position < 0 || position > document()->characterCount() - 1)
        return false;
    int s = 0;
    int e = 0;
    return !placeholderSpanAt(position, false, &s, &e);
}

// Brings entries and text back in line after an edit. If "Tank" at 3 has become "Tan", its entry
// is erased, the remaining three characters are removed and its block is reported. The signal
// comes last, when the document and m_entries agree again.
void ActionEditor::syncPlaceholders()
{
    if (m_syncing || m_loading)
        return;
    // Removing the leftovers below changes the document and calls this method again; the flag ends
    // that inner call at once.
    m_syncing = true;

    const QVector<Span> spans = scan(); // a copy: the repair below changes the document
    QSet<int> seen;
    QVector<QPair<int, int>> broken;
    for (const Span& span : spans) {
        if (!span.placeholder)
            continue;
        const auto it = m_entries.constFind(span.id);
        // Whole means a known id, seen for the first time, with exactly the recorded text. Text
        // inserted in the middle leaves two spans with the same id, neither of them matching, so
        // both are removed.
        const bool whole = it != m_entries.constEnd() && it->placeholder && !seen.contains(span.id)
                           && span.text == it->text;
        if (whole)
            seen.insert(span.id);
        else
            broken.append(qMakePair(span.start, span.text.size()));
    }

    QList<ActionTextBlock*> deleted;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->placeholder && !seen.contains(it.key())) {
            if (it->block)
                deleted.append(it->block.data());
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }

    // What is left of a cut placeholder goes too: the expression never keeps half of one.
    if (!broken.isEmpty()) {
        QTextCursor cursor(document());
        cursor.beginEditBlock();
        for (int i = broken.size() - 1; i >= 0; --i) {
            cursor.setPosition(broken.at(i).first);
            cursor.setPosition(broken.at(i).first + broken.at(i).second, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        }
        cursor.endEditBlock();
    }
    m_syncing = false;

    if (!deleted.isEmpty())
        emit placeHoldersDeletedSignal(deleted);
}

// Reuses a spare block if one is still alive, else creates one without parent and records it in
// m_created, which is how the destructor finds it.
ActionTextBlock* ActionEditor::takeTextObject()
{
    while (!m_spare.isEmpty()) {
        QPointer<ActionTextBlock> block = m_spare.takeLast();
        if (block)
            return block.data();
    }
    ActionTextBlock* block = new ActionTextBlock(QString(), nullptr);
    m_created.append(block);
    return block;
}

bool ActionEditor::takenOver(const ActionTextBlock* block) const
{
    // Own blocks are made without parent: one that has a parent now was taken by an action.
    return block->parent() || m_handedOut.contains(const_cast<ActionTextBlock*>(block));
}

// As peekTextBlocks, but marks the editor's own blocks in the result as handed out. From then on
// the destructor leaves them alone and releaseBlocks does not make them spare.
QMap<int, ActionTextBlock*> ActionEditor::getTextBlocks()
{
    const QMap<int, ActionTextBlock*> result = peekTextBlocks();
    for (ActionTextBlock* block : result) {
        if (m_created.contains(block) && !m_handedOut.contains(block))
            m_handedOut.append(block);
    }
    return result;
}

// Builds the blocks from the current text with keys 0, 1, ... in reading order. Repeated calls on
// unchanged text give the same block objects: loaded text is found by its id, new text through
// m_freshRuns. The text of existing blocks is updated in place, so this is more than a read.
QMap<int, ActionTextBlock*> ActionEditor::peekTextBlocks()
{
    // Must come before the scan, so that the spans hold only whole placeholders with an entry.
    syncPlaceholders();
    const QVector<Span> spans = scan();

    QMap<int, ActionTextBlock*> result;
    m_lastRanges.clear();
    int key = 0;
    QSet<int> usedIds;
    QSet<QPair<int, int>> usedFresh;
    int precedingPlaceholder = 0;
    int ordinal = 0;
    QVector<Span> run;

    const auto isTextEntry = [this](int id) {
        if (id == 0)
            return false;
        const auto it = m_entries.constFind(id);
        return it != m_entries.constEnd() && !it->placeholder && it->block;
    };

    // Turns the spans collected between two placeholders into text blocks, one for each stretch of
    // equal id.
    const auto flushRun = [&]() {
        if (run.isEmpty())
            return;
        // New characters carry no id: they belong to the text before them, or after them
        // at the start of a run.
        QVector<int> ids(run.size(), 0);
        // Ids 0, 5, 0, 7 become 0, 5, 5, 7 in this forward pass, and the leading 0 then takes the
        // first id found, giving 5, 5, 5, 7. Line breaks have id 0 and so join their text the same
        // way. A run without any id stays at 0 and forms a single new block.
        int last = 0;
        for (int i = 0; i < run.size(); ++i) {
            ids[i] = isTextEntry(run.at(i).id) ? run.at(i).id : last;
            last = ids[i];
        }
        int first = 0;
        for (int id : qAsConst(ids)) {
            if (id) {
                first = id;
                break;
            }
        }
        for (int i = 0; i < ids.size() && ids.at(i) == 0; ++i)
            ids[i] = first;

        for (int i = 0; i < run.size();) {
            QString text;
            int j = i;
            while (j < run.size() && ids.at(j) == ids.at(i)) {
                text += run.at(j).text;
                ++j;
            }
            ActionTextBlock* block = nullptr;
            const int id = ids.at(i);
            // An id can turn up a second time when a placeholder was inserted into the middle of a
            // loaded text. The first part keeps the block and the later part gets a new one, as
            // one block cannot stand at two keys.
            if (id && !usedIds.contains(id)) {
                block = m_entries.value(id).block.data();
                usedIds.insert(id);
            } else {
                // New text is recognised by the placeholder before it (0 at the start) and its
                // number within the run. In an empty editor, text, placeholder with id 1, text
                // gives the keys (0, 0) and (1, 0).
                const QPair<int, int> freshKey(precedingPlaceholder, ordinal++);
                block = m_freshRuns.value(freshKey).data();
                if (!block) {
                    block = takeTextObject();
                    m_freshRuns.insert(freshKey, block);
                }
                usedFresh.insert(freshKey);
            }
            if (!block->isText() || block->text() != text)
                block->setText(text);
            result.insert(key++, block);
            // Added together with each result entry, so the range at index i belongs to block key
            // i.
            m_lastRanges.append(qMakePair(run.at(i).start, run.at(i).start + text.size()));
            i = j;
        }
        run.clear();
    };

    for (const Span& span : spans) {
        if (!span.placeholder) {
            run.append(span);
            continue;
        }
        flushRun();
        const auto it = m_entries.constFind(span.id);
        // If the block was destroyed elsewhere, the placeholder is skipped without using up a key
        // or a range.
        if (it != m_entries.constEnd() && it->block) {
            result.insert(key++, it->block.data());
            m_lastRanges.append(qMakePair(span.start, span.start + span.text.size()));
        }
        precedingPlaceholder = span.id;
        ordinal = 0;
    }
    flushRun();

    // Blocks whose text is gone: own ones are kept for reuse (a caller takes the blocks of
    // the expression as it ends, not of text the user has since removed), given ones are
    // let go.
    const auto retire = [this](ActionTextBlock* block) {
        if (!block || !m_created.contains(block) || m_spare.contains(block))
            return;
        if (block->parent()) {
            m_created.removeAll(block); // an action took it
            m_handedOut.removeAll(block);
            return;
        }
        // Taken off the handed-out list, since a spare block must count as the editor's own again
        // to be reused or deleted.
        m_handedOut.removeAll(block);
        m_spare.append(block);
    };
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        // Only text entries are dropped here; placeholder entries are removed by syncPlaceholders,
        // which also reports them.
        if (!it->placeholder && !usedIds.contains(it.key())) {
            retire(it->block.data());
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_freshRuns.begin(); it != m_freshRuns.end();) {
        if (!usedFresh.contains(it.key())) {
            retire(it->data());
            it = m_freshRuns.erase(it);
        } else {
            ++it;
        }
    }
    return result;
}

// Describes the last getTextBlocks or peekTextBlocks call, so later edits are not reflected. Empty
// after the blocks were released.
QVector<QPair<int, int>> ActionEditor::getTextBlockRanges() const
{
    return m_lastRanges;
}

void ActionEditor::releaseBlocks(const QMap<int, ActionTextBlock*>& kept)
{
    m_lastRanges.clear();
    m_entries.clear();
    m_freshRuns.clear();
    // Own blocks: shown again when they come back, let go when someone was handed them,
    // else spare.
    const QList<ActionTextBlock*> back = kept.values();
    QList<QPointer<ActionTextBlock>> created;
    QList<QPointer<ActionTextBlock>> spare;
    QList<QPointer<ActionTextBlock>> handedOut;
    for (const QPointer<ActionTextBlock>& block : qAsConst(m_created)) {
        if (!block)
            continue;
        // Asked while m_handedOut still has its old content; the three lists are replaced only
        // after the loop.
        const bool given = takenOver(block);
        if (back.contains(block.data())) {
            created.append(block);
            if (given)
                handedOut.append(block);
        } else if (!given) {
            created.append(block);
            spare.append(block);
        }
    }
    m_created = created;
    m_spare = spare;
    m_handedOut = handedOut;
    m_pAction = nullptr;
}

void ActionEditor::clear()
{
    // While the counter is above zero, the change handler neither syncs nor emits actionChanged,
    // so clearing does not report placeholders as deleted by the user.
    ++m_loading;
    releaseBlocks();
    QTextEdit::clear();
    --m_loading;
    setCurrentCharFormat(m_textFormat);
}

Action* ActionEditor::getAction() const
{
    return m_pAction;
}

// Replaces the whole content. The blocks go to releaseBlocks too, so that own blocks coming back
// are not listed as spare and given out a second time. The action is set after that call, which
// resets it.
void ActionEditor::setTextBlocks(const QMap<int, ActionTextBlock*>& blocks, Action* action)
{
    ++m_loading;
    releaseBlocks(blocks);
    QTextEdit::clear();
    m_pAction = action;

    QTextCursor cursor(document());
    cursor.beginEditBlock();
    for (auto it = blocks.constBegin(); it != blocks.constEnd(); ++it) {
        ActionTextBlock* block = it.value();
        if (!block)
            continue;
        // Ids are not reused, so characters can never match the entry of a different block.
        const int id = m_nextId++;
        Entry entry;
        entry.block = block;
        if (block->isPlaceholder()) {
            // A placeholder whose item is gone still shows, so saving loses nothing.
            QString text = block->text();
            if (text.isEmpty())
                text = block->getItemKey();
            // The shown text must not be empty: a placeholder without characters would have no
            // span, and the next sync would count it as deleted.
            if (text.isEmpty())
                text = QStringLiteral("?");
            entry.placeholder = true;
            entry.text = text;
            QTextCharFormat format = m_textFormat;
            format.setBackground(QColor(0xd6, 0xe4, 0xf0));
            format.setProperty(BlockIdProperty, id);
            format.setProperty(PlaceholderProperty, true);
            cursor.insertText(text, format);
        } else {
            QTextCharFormat format = m_textFormat;
            format.setProperty(BlockIdProperty, id);
            cursor.insertText(block->text(), format);
        }
        // A text block with empty text gets an entry but no characters, so the next peekTextBlocks
        // drops that entry.
        m_entries.insert(id, entry);
    }
    // The grouped insertion is reported to the change handler here, so m_loading may only be
    // lowered afterwards.
    cursor.endEditBlock();
    --m_loading;
    setTextCursor(cursor);
    emit actionChanged(true);
}

// Inserts a placeholder at the cursor, replacing any selection; a null cursor or one of another
// document falls back to the editor's own. Unlike on loading, a block with neither text nor item
// key is ignored. The block is not added to m_created, so the editor does not delete it.
void ActionEditor::handlePlaceHolderInsertedSlot(ActionTextBlock* block, QTextCursor cursor)
{
    if (!block || isReadOnly())
        return;
    QString text = block->text();
    if (text.isEmpty())
        text = block->getItemKey();
    if (text.isEmpty())
        return;

    if (cursor.isNull() || cursor.document() != document())
        cursor = textCursor();
    if (cursor.hasSelection()) {
        const int start = cursor.selectionStart();
        removeRange(start, cursor.selectionEnd());
        cursor = textCursor();
    }
    moveOutOfUnit(cursor, 0);

    const int id = m_nextId++;
    Entry entry;
    entry.block = block;
    entry.placeholder = true;
    entry.text = text;
    // The entry must exist before its text is inserted, or syncPlaceholders would remove the text
    // as unknown. It must also come after the selection was removed, as that sync would erase an
    // entry that has no text yet.
    m_entries.insert(id, entry);

    QTextCharFormat format = m_textFormat;
    format.setBackground(QColor(0xd6, 0xe4, 0xf0));
    format.setProperty(BlockIdProperty, id);
    format.setProperty(PlaceholderProperty, true);
    cursor.insertText(text, format);

    QTextCursor after(document());
    after.setPosition(cursor.position());
    setTextCursor(after);
    setFocus();
}

// Takes the format of the character before, else after, so that typed text gets the id of its
// neighbour and extends that block. A placeholder's format is never passed on; between two
// placeholders the plain format applies.
QTextCharFormat ActionEditor::typingFormatAt(int position) const
{
    QTextDocument* doc = document();
    if (position > 0) {
        const QTextCharFormat before = formatOfCharacter(doc, position - 1);
        if (!before.boolProperty(PlaceholderProperty))
            return before;
    }
    if (position < doc->characterCount() - 1) {
        const QTextCharFormat after = formatOfCharacter(doc, position);
        if (!after.boolProperty(PlaceholderProperty))
            return after;
    }
    return m_textFormat;
}

// Leaves the cursor behind the inserted text; the callers then make it the editor's cursor.
void ActionEditor::insertPlainText(QTextCursor& cursor, const QString& text)
{
    if (cursor.hasSelection())
        cursor.removeSelectedText();
    cursor.insertText(text, typingFormatAt(cursor.position()));
}

// Cursor moves and selections respect placeholders only; palette tokens are the
// subclass's business, and the editor makes them atomic only for deletion.
void ActionEditor::moveOutOfUnit(QTextCursor& cursor, int direction)
{
    const int position = cursor.position();
    int start = 0;
    int end = 0;
    if (!ActionEditor::isPlaceHolderAtPosition(position, &start, &end))
        return;
    // A negative direction goes to the start, a positive one to the end, and 0 to the nearer edge,
    // with a tie going to the start. For a placeholder at 3 to 7, position 5 goes to 3 and
    // position 6 to 7.
    int target = start;
    if (direction > 0)
        target = end;
    else if (direction == 0 && position - start > (end - start) / 2)
        target = end;
    cursor.setPosition(target, cursor.hasSelection() ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
}

// Widens the selection to whole placeholders: 5 to 9 with a placeholder at 3 to 7 becomes 3 to 9.
// Anchor and caret keep their sides, so extending with Shift goes on in the same direction.
void ActionEditor::alignSelection()
{
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return;
    const bool forward = cursor.anchor() <= cursor.position();
    int lo = cursor.selectionStart();
    int hi = cursor.selectionEnd();
    int start = 0;
    int end = 0;
    if (ActionEditor::isPlaceHolderAtPosition(lo, &start, &end))
        lo = start;
    if (ActionEditor::isPlaceHolderAtPosition(hi, &start, &end))
        hi = end;
    if (lo == cursor.selectionStart() && hi == cursor.selectionEnd())
        return;
    cursor.setPosition(forward ? lo : hi);
    cursor.setPosition(forward ? hi : lo, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void ActionEditor::selectionChangedHandler()
{
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection()) {
        alignSelection();
        return;
    }
    const int position = cursor.position();
    moveOutOfUnit(cursor, 0);
    if (cursor.position() != position)
        setTextCursor(cursor);
}

// Accepts the ends in either order and widens them to whole placeholders. An empty range inside a
// placeholder removes all of it.
void ActionEditor::removeRange(int start, int end)
{
    int lo = qMin(start, end);
    int hi = qMax(start, end);
    int s = 0;
    int e = 0;
    if (ActionEditor::isPlaceHolderAtPosition(lo, &s, &e))
        lo = s;
    if (ActionEditor::isPlaceHolderAtPosition(hi, &s, &e))
        hi = e;
    QTextCursor cursor(document());
    cursor.setPosition(lo);
    cursor.setPosition(hi, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    setTextCursor(cursor);
}

void ActionEditor::keyPressEvent(QKeyEvent* event)
{
    if (isReadOnly() || event == QKeySequence::Copy) {
        QTextEdit::keyPressEvent(event);
        return;
    }

    const int key = event->key();
    if (isNavigationKey(key)) {
        // The change in position gives the direction. With a placeholder at 3 to 7, Left from 7
        // lands on 6 and goes on to 3; Right from 3 lands on 4 and goes on to 7.
        const int before = textCursor().position();
        QTextEdit::keyPressEvent(event);
        QTextCursor cursor = textCursor();
        moveOutOfUnit(cursor, cursor.position() - before);
        setTextCursor(cursor);
        return;
    }

    QTextCursor cursor = textCursor();
    if (cursor.hasSelection()) {
        alignSelection();
        // textCursor returns a copy, so it is fetched again after the selection was widened.
        cursor = textCursor();
    } else if (!(event->modifiers() & Qt::ControlModifier)) {
        int start = 0;
        int end = 0;
        const int position = cursor.position();
        // With the caret at 7 behind a placeholder at 3 to 7, Backspace looks at character 6 and
        // removes 3 to 7. Delete looks at the character after the caret instead.
        if (key == Qt::Key_Backspace && unitAtCharacter(position - 1, &start, &end)) {
            removeRange(start, end);
            event->accept();
            return;
        }
        if (key == Qt::Key_Delete && unitAtCharacter(position, &start, &end)) {
            removeRange(start, end);
            event->accept();
            return;
        }
        moveOutOfUnit(cursor, 0);
        setTextCursor(cursor);
    }

    const QString text = event->text();
    // Return, Enter and Tab are named because their characters do not count as printable.
    const bool typing = !text.isEmpty()
                        && (text.at(0).isPrint() || key == Qt::Key_Return || key == Qt::Key_Enter
                            || key == Qt::Key_Tab);
    if (typing && !(event->modifiers() & Qt::ControlModifier)) {
        // Removed first, so that typingFormatAt looks at the characters that will really surround
        // the new one.
        if (cursor.hasSelection()) {
            cursor.removeSelectedText();
            setTextCursor(cursor);
        }
        // Otherwise text typed right behind a placeholder would take its format. "Tank" would read
        // "Tankx", no longer match its entry, and be removed whole by syncPlaceholders.
        setCurrentCharFormat(typingFormatAt(cursor.position()));
    }
    QTextEdit::keyPressEvent(event);
}

// QTextEdit places the caret first, then it is corrected; the other two mouse handlers do the
// same. A selection dragged to the middle of a placeholder is widened when the button is released.
void ActionEditor::mousePressEvent(QMouseEvent* event)
{
    QTextEdit::mousePressEvent(event);
    selectionChangedHandler();
}

void ActionEditor::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTextEdit::mouseDoubleClickEvent(event);
    selectionChangedHandler();
}

void ActionEditor::mouseReleaseEvent(QMouseEvent* event)
{
    QTextEdit::mouseReleaseEvent(event);
    selectionChangedHandler();
}

// The enabled states are worked out each time the menu opens. A read-only editor still offers Copy
// and Select All.
void ActionEditor::contextMenuEvent(QContextMenuEvent* event)
{
    const bool selection = textCursor().hasSelection();
    m_pCutAction->setEnabled(selection && !isReadOnly());
    m_pCopyAction->setEnabled(selection);
    m_pPasteAction->setEnabled(!isReadOnly() && canPaste());
    m_pDeleteAction->setEnabled(selection && !isReadOnly());
    m_pSelectAllAction->setEnabled(!document()->isEmpty());
    m_pContextMenu->exec(event->globalPos());
    event->accept();
}

void ActionEditor::dragEnterEvent(QDragEnterEvent* event)
{
    if (!isReadOnly() && event->mimeData()->hasText())
        event->acceptProposedAction();
    else
        event->ignore();
}

void ActionEditor::dragMoveEvent(QDragMoveEvent*)
{
}

void ActionEditor::dragLeaveEvent(QDragLeaveEvent*)
{
}

// The text is inserted by viewportEvent after this call, so running QTextEdit's drop handling here
// as well would insert it twice.
void ActionEditor::dropEvent(QDropEvent*)
{
}

// Drag moves and drops run the subclass's handler first and then the editor's own
// handling, so a subclass may watch them without taking the insertion over.
bool ActionEditor::viewportEvent(QEvent* event)
{
    // Returning true keeps QTextEdit from handling these events itself. Drag enter is not listed
    // and reaches dragEnterEvent by the default path.
    switch (event->type()) {
    case QEvent::DragMove: {
        auto* move = static_cast<QDragMoveEvent*>(event);
        dragMoveEvent(move);
        if (!isReadOnly() && move->mimeData()->hasText())
            move->acceptProposedAction();
        else
            move->ignore();
        return true;
    }
    case QEvent::DragLeave:
        dragLeaveEvent(static_cast<QDragLeaveEvent*>(event));
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        dropEvent(drop);
        if (isReadOnly() || !drop->mimeData()->hasText()) {
            drop->ignore();
            return true;
        }
        QTextCursor cursor = cursorForPosition(drop->pos());
        moveOutOfUnit(cursor, 0);
        insertPlainText(cursor, drop->mimeData()->text());
        setTextCursor(cursor);
        setFocus();
        // Always a copy: the source keeps what was dragged.
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        return true;
    }
    default:
        return QTextEdit::viewportEvent(event);
    }
}

// Only plain text leaves the editor, without ids or placeholder marks, so a copied placeholder
// comes back as ordinary text. The caller takes ownership of the data.
QMimeData* ActionEditor::createMimeDataFromSelection() const
{
    QMimeData* data = new QMimeData;
    data->setText(textCursor().selection().toPlainText());
    return data;
}

bool ActionEditor::canInsertFromMimeData(const QMimeData* source) const
{
    return !isReadOnly() && source && source->hasText();
}

// Pasted text is always ordinary text: it never lands inside a placeholder and never
// takes a placeholder's format.
void ActionEditor::insertFromMimeData(const QMimeData* source)
{
    if (!canInsertFromMimeData(source))
        return;
    // Widened before the removal, so a partly selected placeholder is replaced as a whole.
    alignSelection();
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection())
        cursor.removeSelectedText();
    moveOutOfUnit(cursor, 0);
    insertPlainText(cursor, source->text());
    setTextCursor(cursor);
}
