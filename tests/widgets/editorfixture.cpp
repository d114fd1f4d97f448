/*
 * Builds the small address space, the stub palette and the window that editor tests share. The
 * fixture turns a notation string into numbered blocks, whose placeholders reach nodes below data
 * source P through references. The stub palette records the expression it is asked to check and
 * answers with values the test set beforehand. The window wires palette, editor and status label
 * together, so that a click on a label ends as text in the editor. Ownership is split: nodes hang
 * below the root, fixture blocks below the fixture, and parentless editor blocks are freed by the
 * window.
 */
#include "editorfixture.h"

#include <QHBoxLayout>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QtTest>

#include <configlib/cfgdatasource.h>
#include <configlib/cfgitem.h>
#include <configlib/cfgroot.h>
#include <tasklib/actiontextblock.h>
#include <tasklib/placeholderreference.h>

#include "widgets/expressioneditor.h"
#include "widgets/operationlabel.h"

EditorFixture::EditorFixture()
    : root(new CfgRoot)
{
    CfgDataSource* source = new CfgDataSource(QStringLiteral("P"));
    root->addChild(source);
    tagNodeDataType r8;
    r8.dataType = EnumNodeSimpleDataType_R8;
    tagNodeDataType i4;
    i4.dataType = EnumNodeSimpleDataType_I4;
    source->addChild(new CfgItem(QStringLiteral("A"), NodeObjectType_Tag, r8, NodeAccessRights_ReadWrite));
    source->addChild(new CfgItem(QStringLiteral("B"), NodeObjectType_Tag, i4, NodeAccessRights_ReadWrite));
    // A name that ends like a hexadecimal prefix.
    source->addChild(new CfgItem(QStringLiteral("0x"), NodeObjectType_Tag, i4, NodeAccessRights_ReadWrite));
}

EditorFixture::~EditorFixture()
{
    // Blocks first: they are children of the fixture, the references belong to the nodes.
    qDeleteAll(findChildren<ActionTextBlock*>(QString(), Qt::FindDirectChildrenOnly));
    delete root;
}

// Takes the bare item name and adds the source itself, so "0x" is looked up as "P.0x".
CfgItem* EditorFixture::item(const QString& name) const
{
    return root->findItem(QStringLiteral("P.") + name);
}

ActionTextBlock* EditorFixture::placeholder(const QString& itemName)
{
    // The name has to be one of the items added in the constructor, since the node is used without
    // a check. The reference is handed to the node first and then shared with the block.
    CfgItem* node = item(itemName);
    PlaceholderReference* reference = new PlaceholderReference(nullptr, NodeReferenceType_ExpressionPlaceholder);
    node->addReference(reference);
    ActionTextBlock* block = new ActionTextBlock(this);
    block->setPlaceHolderReference(reference);
    return block;
}

// Keys count up from 0 without gaps. For "{A} + 1" the match starts at 0, so no text block
// precedes it: key 0 is the placeholder, last becomes 3, and the rest " + 1" gets key 1. "{A}{B}"
// gives two placeholders with nothing between them, and an empty notation gives an empty map.
QMap<int, ActionTextBlock*> EditorFixture::blocks(const QString& notation)
{
    QMap<int, ActionTextBlock*> result;
    static const QRegularExpression pattern(QStringLiteral("\\{(\\w+)\\}"));
    int key = 0;
    int last = 0;
    QRegularExpressionMatchIterator it = pattern.globalMatch(notation);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        if (match.capturedStart(0) > last)
            result.insert(key++, new ActionTextBlock(notation.mid(last, match.capturedStart(0) - last), this));
        result.insert(key++, placeholder(match.captured(1)));
        last = match.capturedEnd(0);
    }
    if (last < notation.size())
        result.insert(key++, new ActionTextBlock(notation.mid(last), this));
    return result;
}

FakePalette::FakePalette(QWidget* parent)
    : CalculationEngineOperations(parent)
{
}

QList<int> FakePalette::getAllowedKeys()
{
    QList<int> keys = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp,
                       Qt::Key_PageDown, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Plus, Qt::Key_Space};
    for (int key = Qt::Key_0; key <= Qt::Key_9; ++key)
        keys << key;
    return keys;
}

bool FakePalette::isOperationAtCursor(const QTextCursor& cursor, int* start, int* end)
{
    const QString text = cursor.document()->toPlainText();
    const int position = cursor.position();
    for (int index = text.indexOf(QLatin1String("TOK")); index >= 0;
         index = text.indexOf(QLatin1String("TOK"), index + 1)) {
        // Both ends count as a hit. In "1TOK2" the token starts at 1, so positions 1 to 4 match
        // while 0 and 5 do not. Between two adjoining tokens the left one is reported.
        if (index <= position && position <= index + 3) {
            *start = index;
            *end = index + 3;
            return true;
        }
    }
    return false;
}

bool FakePalette::handleKeyPress(int key, ExpressionEditor* editor)
{
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        editor->insertOperationText(QString::number(key - Qt::Key_0));
    else if (key == Qt::Key_Plus)
        editor->insertOperationText(QStringLiteral(" + "));
    else
        return false; // Space goes to the editor's own typing
    return true;
}

bool FakePalette::isOperationAtPosition(const QString& text, const int* position, int* start, int* end)
{
    for (int index = text.indexOf(QLatin1String("TOK")); index >= 0;
         index = text.indexOf(QLatin1String("TOK"), index + 1)) {
        // Here the ends are excluded, unlike at the cursor: in "1TOK2" just positions 2 and 3 lie
        // inside the token.
        if (index < *position && *position < index + 3) {
            // A caller that needs no bounds may pass null for them and still gets the answer.
            if (start && end) {
                *start = index;
                *end = index + 3;
            }
            return true;
        }
    }
    return false;
}

bool FakePalette::evaluateExpression(const QString& expression, int destinationDataType, QString& error)
{
    lastExpression = expression;
    lastDestination = destinationDataType;
    // Without a message the caller's error text stays as it was, even when the answer is false.
    if (!message.isEmpty())
        error = message;
    return answer;
}

QString FakePalette::getPlaceholderText(const QString& name, tagNodeDataType dataType)
{
    return QStringLiteral("ph(%1:%2)").arg(name).arg(dataType.dataType);
}

ComposerWindow::ComposerWindow(CalculationEngineOperations* operations)
    : palette(operations)
    , editor(new ExpressionEditor)
    , status(new QLabel)
{
    QVBoxLayout* layout = new QVBoxLayout(this);
    // The palette may be null; the window then holds editor and status alone, and clickLabel()
    // returns false.
    if (palette)
        layout->addWidget(palette);
    layout->addWidget(editor);
    layout->addWidget(status);
    status->hide();
    editor->setStatusLabel(status);
    if (palette) {
        editor->setOperations(palette);
        // The expression page inserts a clicked label's operation text.
        connect(palette, &CalculationEngineOperations::operationLabelClicked, editor,
                [this](OperationLabel* label) { editor->insertOperationText(label->getOperation()); });
    }
    resize(400, 300);
}

ComposerWindow::~ComposerWindow()
{
    // Text blocks the editor made for typed text have no owner but the expression.
    for (ActionTextBlock* block : editor->getTextBlocks()) {
        // A block with a parent, such as one from the fixture, is freed by that parent; deleting
        // it here as well would free it twice.
        if (block && !block->parent())
            delete block;
    }
    editor->clear();
}

bool ComposerWindow::clickLabel(const QString& text)
{
    if (!palette)
        return false;
    for (OperationLabel* label : palette->findChildren<OperationLabel*>()) {
        // The first label with this text wins. The result tells that a label was found and
        // clicked, not that the click changed the editor.
        if (label->text() == text) {
            QTest::mouseClick(label, Qt::LeftButton);
            return true;
        }
    }
    return false;
}
