#pragma once

#include <QLabel>
#include <QMap>
#include <QObject>
#include <QString>
#include <QWidget>
#include <QtTest>

#include "widgets/calculationengineoperations.h"

class ActionTextBlock;
class CfgItem;
class CfgRoot;
class ExpressionEditor;

// A tiny address space: data source "P" with the items "A" (R8), "B" (I4) and "0x" (I4), shown
// as "P.A", "P.B" and "P.0x", and blocks built from a short notation: "{A} + 1" is a placeholder of
// item A followed by the text " + 1".
class EditorFixture : public QObject
{
    Q_OBJECT

public:
    EditorFixture();
    ~EditorFixture() override;

    CfgItem* item(const QString& name) const;
    ActionTextBlock* placeholder(const QString& itemName);
    QMap<int, ActionTextBlock*> blocks(const QString& notation);

    CfgRoot* root = nullptr;
};

// A palette with the word "TOK" as token (its bounds included at the cursor, as the
// Logical palette does) and a check whose answer the test chooses.
class FakePalette : public CalculationEngineOperations
{
    Q_OBJECT

public:
    explicit FakePalette(QWidget* parent = nullptr);

    QList<int> getAllowedKeys() override;
    bool isOperationAtCursor(const QTextCursor& cursor, int* start, int* end) override;
    bool handleKeyPress(int key, ExpressionEditor* editor) override;
    bool isOperationAtPosition(const QString& text, const int* position, int* start, int* end) override;
    bool evaluateExpression(const QString& expression, int destinationDataType, QString& error) override;
    QString getPlaceholderText(const QString& name, tagNodeDataType dataType) override;

    bool answer = true;
    QString message;
    QString lastExpression;
    int lastDestination = -1;
};

// What the expression page shows: a palette beside the editor and its status label.
class ComposerWindow : public QWidget
{
    Q_OBJECT

public:
    explicit ComposerWindow(CalculationEngineOperations* palette);
    ~ComposerWindow() override;

    // Clicks the palette's label showing that text; false when there is none.
    bool clickLabel(const QString& text);

    CalculationEngineOperations* palette;
    ExpressionEditor* editor;
    QLabel* status;
};

// A palette of the given kind beside a shown editor, as the expression page shows them.
template <class Palette>
struct PaletteComposer {
    Palette* palette = new Palette;
    ComposerWindow window{palette};
    ExpressionEditor* editor = window.editor;
    QLabel* status = window.status;

    PaletteComposer() { window.show(); }

    // Fails the running test when the palette shows no such label.
    void click(const QString& text)
    {
        if (!window.clickLabel(text))
            QTest::qFail(qPrintable("no label " + text), __FILE__, __LINE__);
    }
};
