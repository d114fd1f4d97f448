// One keystroke in a shown expression editor against the checker's bare evaluation of the
// same evaluable text, and the highlighter's pass over the same line.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QTextBlock>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <configlib/cfgdatasource.h>
#include <configlib/cfgitem.h>
#include <configlib/cfgroot.h>
#include <tasklib/actiontextblock.h>
#include <tasklib/placeholderreference.h>

#include "core/calculationenginemathematicalexpression.h"
#include "widgets/expressioneditor.h"
#include "widgets/expressionhighlighter.h"
#include "widgets/mathematicaloperations.h"

namespace {

// Times the rule pass itself, apart from the layout work Qt does after it.
class TimedHighlighter : public ExpressionHighlighter
{
public:
    using ExpressionHighlighter::ExpressionHighlighter;
    // Nanoseconds of the latest block only. Each pass overwrites the value, so it has to be read
    // right after the block was highlighted.
    qint64 lastPass = 0;

protected:
    // Qt calls this for each block it highlights, and also directly from rehighlightBlock(), so
    // the caller finds the new time as soon as that returns.
    void highlightBlock(const QString& text) override
    {
        QElapsedTimer timer;
        timer.start();
        ExpressionHighlighter::highlightBlock(text);
        lastPass = timer.nsecsElapsed();
    }
};

// Sorts its own copy and turns nanoseconds into microseconds. Samples of 1000, 2000 and 3000 give
// 2.0; with 4000 added, the two middle ones give 5000 / 2000 = 2.5. The list must not be empty.
double median(std::vector<qint64> samples)
{
    std::sort(samples.begin(), samples.end());
    const size_t n = samples.size();
    return n % 2 ? samples[n / 2] / 1000.0 : (samples[n / 2 - 1] + samples[n / 2]) / 2000.0;
}

} // namespace

int main(int argc, char** argv)
{
    // Has to come before QApplication, which picks its platform while it is constructed. A
    // platform set by the caller is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // An argument below 11, or one that is not a number, gives 11 rounds. The default is odd, so
    // its median is a real sample rather than a mean of two.
    const int rounds = argc > 1 ? qMax(11, atoi(argv[1])) : 501;

    CfgRoot root;
    CfgDataSource* source = new CfgDataSource(QStringLiteral("PLC1"));
    root.addChild(source);
    tagNodeDataType r8;
    r8.dataType = EnumNodeSimpleDataType_R8;
    // Declared after root and therefore destroyed before it, so the blocks it owns go before the
    // tree that holds their references.
    QObject owner;
    QList<ActionTextBlock*> placeholders;
    for (int i = 1; i <= 5; ++i) {
        CfgItem* item = new CfgItem(QStringLiteral("Tag%1").arg(i), NodeObjectType_Tag, r8, NodeAccessRights_ReadWrite);
        source->addChild(item);
        PlaceholderReference* reference = new PlaceholderReference(nullptr, NodeReferenceType_ExpressionPlaceholder);
        item->addReference(reference);
        ActionTextBlock* block = new ActionTextBlock(&owner);
        block->setPlaceHolderReference(reference);
        placeholders << block;
    }

    // Five placeholders ("PLC1.TagN", 9 characters each) in about 200 characters.
    const QStringList texts = {
        QStringLiteral("( "), QStringLiteral(" + 12.5 ) * sqrt( "), QStringLiteral(" ) - log( 100 ) / ( "),
        QStringLiteral(" ^ 2 + 3 ) + mod( "), QStringLiteral(" , 7 ) * cuberoot( 27 ) - fact( 5 ) / ( "),
        QStringLiteral(" + 0x1F + 0x2A ) * nroot( 16 , 4 ) + 2.25 * 10 ^ 3 - 4"),
    };
    // The keys give the order of the blocks in the expression. Texts get the even keys 0 to 10 and
    // placeholders the odd keys 1 to 9, so each placeholder stands between two texts.
    QMap<int, ActionTextBlock*> blocks;
    int key = 0;
    for (int i = 0; i < texts.size(); ++i) {
        blocks.insert(key++, new ActionTextBlock(texts.at(i), &owner));
        if (i < placeholders.size())
            blocks.insert(key++, placeholders.at(i));
    }

    QWidget window;
    QVBoxLayout* layout = new QVBoxLayout(&window);
    MathematicalOperations* palette = new MathematicalOperations;
    ExpressionEditor* editor = new ExpressionEditor;
    QLabel* status = new QLabel;
    layout->addWidget(palette);
    layout->addWidget(editor);
    layout->addWidget(status);
    editor->setStatusLabel(status);
    editor->setOperations(palette);
    // The document becomes the parent of the highlighter and deletes it.
    new ExpressionHighlighter(editor->document());
    window.resize(900, 400);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    editor->setTextBlocks(blocks, nullptr);
    // The expression ends in 4, so a 1 typed at the end makes it 41 and the text stays a complete
    // expression. Typed elsewhere, it would no longer match the evaluable text built below.
    editor->moveCursor(QTextCursor::End);
    editor->setFocus();

    // The evaluable text the keystroke's check sees after typing a "1".
    QString evaluable;
    // Plain blocks are taken as they are, while a placeholder is replaced by the text the palette
    // supplies for its name and the R8 type.
    for (ActionTextBlock* block : editor->getTextBlocks())
        evaluable += block->isPlaceholder() ? palette->getPlaceholderText(block->getDisplayName(), r8) : block->text();
    evaluable += QLatin1Char('1');

    std::vector<qint64> keystroke;
    std::vector<qint64> bare;
    std::vector<qint64> highlight;
    std::vector<qint64> validation;
    std::vector<qint64> plainEdit;
    keystroke.reserve(rounds);
    bare.reserve(rounds);
    highlight.reserve(rounds);

    CalculationEngineMathematicalExpression checker;
    // Holds the text as it is after the keystroke, so the highlighter is timed on the same line.
    // It is a separate document, which keeps this pass out of the editor's own figures.
    QTextDocument line(editor->getPlainText() + QLatin1Char('1'));
    TimedHighlighter* lineHighlighter = new TimedHighlighter(&line);

    // The same keystroke in a bare text edit with the highlighter: what Qt itself costs.
    QTextEdit plain;
    // The layout makes window the parent of this stack object. It is declared after window and so
    // destroyed first, which takes it off the parent's list before window deletes its children.
    layout->addWidget(&plain);
    // Uses the editor's font, so that both widgets lay out the same glyphs.
    plain.setFont(editor->font());
    plain.setPlainText(editor->getPlainText());
    new ExpressionHighlighter(plain.document());
    plain.moveCursor(QTextCursor::End);

    QElapsedTimer timer;
    // All parts are measured once per round, so a busy spell of the machine touches each series
    // instead of spoiling a single one.
    for (int i = 0; i < rounds; ++i) {
        timer.start();
        // Called directly with the text unchanged, to single out the validation's share of a
        // keystroke.
        editor->textChangedValidation();
        validation.push_back(timer.nsecsElapsed());

        timer.start();
        QTest::keyClick(&plain, Qt::Key_1);
        plainEdit.push_back(timer.nsecsElapsed());
        // Runs after the time is taken and restores the text, so each round types into the same
        // expression. The editor is treated the same way below.
        QTest::keyClick(&plain, Qt::Key_Backspace);

        timer.start();
        QTest::keyClick(editor, Qt::Key_1);
        keystroke.push_back(timer.nsecsElapsed());
        QTest::keyClick(editor, Qt::Key_Backspace);
        // Works off what the key events left in the queue, so that it is not charged to the next
        // timed part.
        QCoreApplication::processEvents();

        timer.start();
        checker.evaluate(evaluable);
        bare.push_back(timer.nsecsElapsed());

        // The figure comes from lastPass and not from timer, which leaves out the layout work that
        // follows the rules.
        lineHighlighter->rehighlightBlock(line.firstBlock());
        highlight.push_back(lineHighlighter->lastPass);
    }

    const double keyUs = median(keystroke);
    const double bareUs = median(bare);
    const double highlightUs = median(highlight);
    // Adds one for the typed 1, which the last Backspace has removed again.
    std::printf("expression: %d characters, 5 placeholders, status \"%s\"\n", int(editor->getPlainText().size()) + 1,
                qPrintable(status->text()));
    std::printf("keystroke (key filter, insertion, validation, check, highlighting): median %.1f us\n", keyUs);
    std::printf("bare evaluate of the same evaluable text:                        median %.1f us\n", bareUs);
    // The targets are only printed; missing them does not change the exit code.
    std::printf("ratio keystroke / bare check: %.2f (target <= 3)\n", keyUs / bareUs);
    std::printf("highlighter, 95 rules over the line: median %.1f us, %.2f of the keystroke (target < 0.20)\n",
                highlightUs, highlightUs / keyUs);
    std::printf("  of which validation and status: median %.1f us; the same key in a bare text edit: median %.1f us\n",
                median(validation), median(plainEdit));
    return 0;
}
