#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QPointer>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QVector>

class Action;
class ActionTextBlock;
class QAction;
class QMenu;
class SubscriptionInfo;
class TaskHandler;

// Rich-text editor of an expression kept as ordered text blocks. Placeholder blocks are
// shown by their display name and treated by the cursor as one unit: they can be jumped
// over and deleted only as a whole, and no edit, paste or drop leaves part of one behind.
//
// Ownership: the editor never deletes a block it was given or handed out. Blocks in the
// map of getTextBlocks belong to whoever takes that map (an action) or must be deleted by
// the caller. Text blocks the editor made itself and handed to nobody stay its own: it
// keeps them for reuse when their text is gone and deletes them when it is destroyed.
class ActionEditor : public QTextEdit
{
    Q_OBJECT

public:
    // One piece the caller is about to insert: flag true marks a placeholder.
    struct Placeholder
    {
        bool flag = false;
        QString text;
        int length = 0;
    };

    explicit ActionEditor(QWidget* parent = nullptr);
    ~ActionEditor() override;

    void setTaskHandler(TaskHandler* handler);
    TaskHandler* getTaskHandler() const;
    // A new configuration replaces the old nodes: forget blocks and the action.
    void notifyNewConfigLoaded();
    void retranslateContextMenu();
    // The subscription new placeholder references take: the action's, else the default one.
    SubscriptionInfo* getSubscriptionInfo() const;

    // The expression in order, keys 0, 1, 2, ...; text runs reuse the editor's block objects.
    QMap<int, ActionTextBlock*> getTextBlocks();
    // Plain-text range [start, end) of each block of the last getTextBlocks, in key order.
    QVector<QPair<int, int>> getTextBlockRanges() const;
    // Replaces the content by the blocks in key order; action may be null.
    void setTextBlocks(const QMap<int, ActionTextBlock*>& blocks, Action* action);
    // The action of the last setTextBlocks; null after clear and once the action is gone.
    Action* getAction() const;

    // True when position lies strictly inside a placeholder (flag true: also on its bounds);
    // start and end receive its range when both are given.
    virtual bool isPlaceHolderAtPosition(int position, int* start, int* end, bool flag = false);
    // Removes every placeholder that overlaps [start, end) as a whole; answers how many.
    int removePlaceHolders(int start, int end);
    // Checks that pieces may go in at position (not inside a placeholder).
    bool insertPlaceHoldersAt(int position, const QList<Placeholder>& entries);
    // Format of ordinary text; inserted text with it never joins a placeholder.
    QTextCharFormat getTextCharFormat() const;

public slots:
    // Empties the editor and lets go of its blocks without deleting them.
    void clear();
    // Widens a selection so that no placeholder is cut; moves a bare cursor out of one.
    void selectionChangedHandler();
    void handlePlaceHolderInsertedSlot(ActionTextBlock* block, QTextCursor cursor);

signals:
    // Placeholders that an edit removed from the expression; the blocks are not deleted.
    void placeHoldersDeletedSignal(const QList<ActionTextBlock*>& blocks);
    void actionChanged(bool changed);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool viewportEvent(QEvent* event) override;

    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

    // The unit (placeholder or, through isPlaceHolderAtPosition, a palette token) that the
    // character at index belongs to.
    bool unitAtCharacter(int index, int* start, int* end);
    // Deletes [start, end) after widening it to whole placeholders.
    void removeRange(int start, int end);
    // The blocks as getTextBlocks answers them, for the editor's own use: its own text
    // blocks are not handed over and stay its own.
    QMap<int, ActionTextBlock*> peekTextBlocks();

private:
    struct Span
    {
        int id = 0;
        bool placeholder = false;
        int start = 0;
        QString text;
    };
    struct Entry
    {
        QPointer<ActionTextBlock> block;
        bool placeholder = false;
        QString text; // a placeholder's text as inserted
    };

    // The document's blocks as spans; kept until the next change of the document.
    const QVector<Span>& scan() const;
    bool placeholderSpanAt(int position, bool withBounds, int* start, int* end) const;
    void syncPlaceholders();
    // Forgets the shown blocks; own ones that come back in kept stay in use.
    void releaseBlocks(const QMap<int, ActionTextBlock*>& kept = QMap<int, ActionTextBlock*>());
    // An own block that getTextBlocks handed out or that someone has taken as child.
    bool takenOver(const ActionTextBlock* block) const;
    void insertPlainText(QTextCursor& cursor, const QString& text);
    QTextCharFormat typingFormatAt(int position) const;
    void alignSelection();
    void moveOutOfUnit(QTextCursor& cursor, int direction);
    ActionTextBlock* takeTextObject();
    void createContextMenu();

    QPointer<TaskHandler> m_pTaskHandler;
    QPointer<Action> m_pAction;
    QHash<int, Entry> m_entries;
    QVector<QPair<int, int>> m_lastRanges;
    mutable QVector<Span> m_spans;
    mutable bool m_spansValid = false;
    // Text runs typed fresh, keyed by (id of the placeholder before them, ordinal).
    QHash<QPair<int, int>, QPointer<ActionTextBlock>> m_freshRuns;
    QList<QPointer<ActionTextBlock>> m_created; // text blocks of this editor's own making
    QList<QPointer<ActionTextBlock>> m_spare;   // own text blocks no longer in use
    QList<QPointer<ActionTextBlock>> m_handedOut; // own blocks a getTextBlocks caller may hold
    int m_nextId = 1;
    int m_loading = 0;
    bool m_syncing = false;
    QTextCharFormat m_textFormat;

    QMenu* m_pContextMenu = nullptr;
    QAction* m_pCutAction = nullptr;
    QAction* m_pCopyAction = nullptr;
    QAction* m_pPasteAction = nullptr;
    QAction* m_pDeleteAction = nullptr;
    QAction* m_pSelectAllAction = nullptr;
};
