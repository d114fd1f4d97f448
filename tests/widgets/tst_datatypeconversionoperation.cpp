/*
 * Tests the palette form that composes a conversion call for one source item. A test sets a source
 * type with access rights, which makes the palette build its form, then drives the form's widgets
 * by object name and compares call text, destination type code and visible frames. Other tests go
 * the opposite way and let the palette read an existing call back into its form. The palette
 * delivers a call without its argument, plus the index where the placeholder belongs. Settings are
 * kept while the source changes, so the order of steps within a test matters.
 */
#include "widgets/datatypeconversionoperation.h"
#include "widgets/expressioneditor.h"

#include <tasklib/actiontextblock.h>
#include "widgets/numbervalidator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QTextCursor>
#include <QTimeZone>
#include <QtTest>

#include <memory>

namespace {

// Types are given as plain codes throughout. The tables pair them with names: 5 is UI4, 10 is R4,
// 11 is R8, 12 is Bool, 13 is String, 14 is Decimal and 16 is DateTime.
tagNodeDataType typeOf(int code, bool isArray = false)
{
    tagNodeDataType type;
    type.dataType = code;
    type.isArray = isArray;
    return type;
}

// Keeps the order of the entries, so a comparison with an expected list also checks the order in
// which the form offers them.
QStringList comboItems(const QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// Sets a form widget the way a user would: picks a combo entry, clicks a check box
// into the wanted state, or replaces a line edit's text by typing.
// Actions read "objectName=value"; a check box takes "1" or "0".
bool drive(DatatypeConversionOperation& palette, const QStringList& actions)
{
    // Actions run in the given order, and the first one that cannot be carried out ends the run.
    // Those before it stay in effect, so a caller should stop on false, as the tests do with
    // QVERIFY.
    for (const QString& action : actions) {
        // The first equals sign separates name and value. "m_pDestinationTrueLineEdit=" therefore
        // has an empty value, which is how a test empties a line edit.
        const int equals = action.indexOf(QLatin1Char('='));
        const QString name = action.left(equals);
        const QString value = action.mid(equals + 1);
        // Looked up anew for each action, because a change of source replaces the widgets of the
        // form. The search also finds hidden widgets, so success does not prove that a user could
        // have reached the widget.
        QWidget* widget = palette.findChild<QWidget*>(name);
        if (!widget) {
            qWarning("no widget %s", qPrintable(name));
            return false;
        }
        if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            // The text has to match the whole entry, including its case. A missing entry is an
            // error here and not a silent no-op, otherwise a test would go on with the previous
            // choice.
            const int index = combo->findText(value);
            if (index < 0) {
                qWarning("%s has no entry %s", qPrintable(name), qPrintable(value));
                return false;
            }
            // Qt emits the index change only when the index differs, so choosing the entry that is
            // already current does not run the form's handler.
            combo->setCurrentIndex(index);
        } else if (auto* box = qobject_cast<QCheckBox*>(widget)) {
            // A click toggles, so it is sent only when the state differs from the wanted one. A
            // disabled box ignores the click and drive() still returns true; tests that depend on
            // the state check it afterwards.
            if (box->isChecked() != (value == QLatin1String("1")))
                box->click();
        } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            // Typing instead of setText() sends the value through the validator key by key. The
            // field can therefore end up with less than the value: "-5" typed into an unsigned
            // field leaves "5". An empty value types nothing after the old text is removed.
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(edit, Qt::Key_Backspace);
            QTest::keyClicks(edit, value);
        } else {
            return false;
        }
    }
    return true;
}

// Gives null when there is no widget with that name or when it has another type. The pointer lasts
// only as long as the current form, so it has to be fetched again after a change of source.
template <class T>
T* child(DatatypeConversionOperation& palette, const char* name)
{
    return palette.findChild<T*>(QLatin1String(name));
}

bool shown(DatatypeConversionOperation& palette, const char* frameName)
{
    QFrame* frame = child<QFrame>(palette, frameName);
    // Asks whether the frame is hidden within the palette, independent of whether the window
    // itself is on screen. A frame that does not exist counts as not shown, so a false answer does
    // not tell the two cases apart.
    return frame && frame->isVisibleTo(&palette);
}

// The text the composer page ends up with: the call with the placeholder at the answered index.
QString callWithPlaceholder(DatatypeConversionOperation& palette, const QString& placeholder, int* index = nullptr)
{
    QString text;
    const int at = palette.buildExpression(text);
    if (index)
        *index = at;
    // An empty text means that no call was built, so no placeholder may be put in and the result
    // stays empty. Otherwise the index marks the gap: "toBool(,5)" with index 7 and the
    // placeholder "P" becomes "toBool(P,5)".
    if (!text.isEmpty())
        text.insert(at, placeholder);
    return text;
}

} // namespace

// Qt Test runs a slot once for each row of the slot with the same name and the ending _data, with
// init() before and cleanup() after each run. Every row thus starts with a palette that has no
// source and no remembered settings.
class TestDatatypeConversionOperation : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void messageForm_data();
    void messageForm();
    void destinationList_data();
    void destinationList();
    void buildExpression_data();
    void buildExpression();
    void unusableSourceLeavesText();
    void readBack_data();
    void readBack();
    void readBackDrivesWidgets();
    void groupVisibility_data();
    void groupVisibility();
    void separatorHandlers();
    void boolDestinationValues();
    void settingsOutliveRebuild();
    void preview();
    void previewZoneSign_data();
    void previewZoneSign();
    void paletteInterface();
    void rebuildLeavesOneForm();
    void composesInEditor();

private:
    // Owns the palette and whatever else a test parents to it. The plain pointer below owns
    // nothing and is valid between init() and cleanup() only.
    std::unique_ptr<QWidget> m_window;
    DatatypeConversionOperation* m_palette = nullptr;
};

void TestDatatypeConversionOperation::init()
{
    m_window = std::make_unique<QWidget>();
    m_palette = new DatatypeConversionOperation(m_window.get());
    m_window->show();
}

void TestDatatypeConversionOperation::cleanup()
{
    // Destroying the window destroys the palette with it. The pointer is cleared after that so it
    // does not outlive its object.
    m_window.reset();
    m_palette = nullptr;
}

void TestDatatypeConversionOperation::messageForm_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("isArray");
    QTest::addColumn<int>("accessRights");
    QTest::addColumn<QString>("message");

    QTest::newRow("nothing selected") << 255 << false << 255 << "Please select a valid source item";
    QTest::newRow("type Any") << 0 << false << 3 << "Please select a valid source item";
    QTest::newRow("readable array") << 13 << true << 3 << "Array source items are not allowed";
    // The item is both an array and write-only, and the message is about the access rights. They
    // are therefore judged before the array flag; swapping the two checks in the palette would
    // fail this row.
    QTest::newRow("write-only array") << 13 << true << 1 << "WriteOnly source items are not allowed";
    QTest::newRow("write-only item") << 16 << false << 1 << "WriteOnly source items are not allowed";
}

void TestDatatypeConversionOperation::messageForm()
{
    QFETCH(int, type);
    QFETCH(bool, isArray);
    QFETCH(int, accessRights);
    QFETCH(QString, message);

    // Start from a usable form so the message replaces it.
    m_palette->setSourceDataType(typeOf(5), 3);
    // Proves that a full form was there, so that the empty lists below mean it was removed and not
    // that it never existed.
    QVERIFY(child<QComboBox>(*m_palette, "m_pDestinationComboBox"));

    m_palette->setSourceDataType(typeOf(type, isArray), accessRights);
    const QList<QLabel*> labels = m_palette->findChildren<QLabel*>();
    // The search covers hidden widgets and ones still waiting for deleteLater(), too. The old form
    // must therefore be gone when setSourceDataType() returns, and exactly one label, the message,
    // may remain.
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first()->text(), message);
    QVERIFY(m_palette->findChildren<QComboBox*>().isEmpty());
    QVERIFY(m_palette->findChildren<QLineEdit*>().isEmpty());
}

// The last column is the type code of the first list entry, which the form selects by itself. For
// UI2 the list starts with I1, hence code 2; for I1 it starts with UI1, hence code 1. In no row
// does the list contain the source's own type.
void TestDatatypeConversionOperation::destinationList_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<QStringList>("destinations");
    QTest::addColumn<int>("chosen");

    QTest::newRow("UI2") << 3
                         << QStringList{"I1", "UI1", "I2", "I4", "UI4", "I8", "UI8", "R4", "R8", "String",
                                        "Decimal", "Bool"}
                         << 2;
    QTest::newRow("I1") << 2
                        << QStringList{"UI1", "I2", "UI2", "I4", "UI4", "I8", "UI8", "R4", "R8", "String",
                                       "Decimal", "Bool"}
                        << 1;
    QTest::newRow("R8") << 11
                        << QStringList{"I1", "UI1", "I2", "UI2", "I4", "UI4", "I8", "UI8", "R4", "String",
                                       "Decimal", "Bool"}
                        << 2;
    QTest::newRow("Bool") << 12
                          << QStringList{"I1", "UI1", "I2", "UI2", "I4", "UI4", "I8", "UI8", "R4", "R8",
                                         "String", "Decimal"}
                          << 2;
    // String is the single choice here and for DateTime, so code 13 is expected without a
    // selection.
    QTest::newRow("Decimal") << 14 << QStringList{"String"} << 13;
    QTest::newRow("String") << 13
                            << QStringList{"I1", "UI1", "I2", "UI2", "I4", "UI4", "I8", "UI8", "R4", "R8",
                                           "Bool", "Decimal", "DateTime"}
                            << 2;
    QTest::newRow("DateTime") << 16 << QStringList{"String"} << 13;
}

void TestDatatypeConversionOperation::destinationList()
{
    QFETCH(int, source);
    QFETCH(QStringList, destinations);
    QFETCH(int, chosen);

    m_palette->setSourceDataType(typeOf(source), 3);
    auto* combo = child<QComboBox>(*m_palette, "m_pDestinationComboBox");
    QVERIFY(combo);
    QCOMPARE(comboItems(combo), destinations);
    QCOMPARE(combo->currentIndex(), 0);
    QCOMPARE(child<QLabel>(*m_palette, "m_pDestinationLabel")->text(),
             QStringLiteral("Please select the destination data type"));

    QString text;
    // Called for its side effect: building the call sets the destination type that the next lines
    // read. The text itself is covered by buildExpression().
    m_palette->buildExpression(text);
    QCOMPARE(m_palette->getExpressionDestinationDataType().dataType, chosen);
    QVERIFY(!m_palette->getExpressionDestinationDataType().isArray);
}

// The call column is written with "P" as its argument, and the test takes the first capital P as
// the expected index. A new row must therefore not use a function name that contains a capital P.
// A row without a destination action relies on the entry the form selects first.
void TestDatatypeConversionOperation::buildExpression_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("destination");
    QTest::addColumn<bool>("evaluates");

    const QString dest = QStringLiteral("m_pDestinationComboBox=");

    // Numeric sources.
    QTest::newRow("UI4 to String") << 5 << QStringList{dest + "String"} << "toString(P)" << 13 << true;
    // Both separator widgets are set and must still have no effect: a whole-number source gives
    // toString() without separators, while source 10 in the next row carries the decimal separator
    // even when nothing but the destination is chosen.
    QTest::newRow("I1 to String ignores separators")
        << 2 << QStringList{dest + "String", "m_pDecimalSeparatorComboBox=.", "m_pThousandsSeparatorCheckBox=1"}
        << "toString(P)" << 13 << true;
    QTest::newRow("to String") << 10 << QStringList{dest + "String"} << "toString(P,\",\")" << 13 << true;
    QTest::newRow("to String with thousands")
        << 10 << QStringList{dest + "String", "m_pDecimalSeparatorComboBox=.", "m_pThousandsSeparatorCheckBox=1"}
        << "toString(P,\".\",\",\")" << 13 << true;
    // Ticking the box is enough. The decimal separator starts as a comma, which leaves the point
    // as the thousands separator.
    QTest::newRow("R8 to String comma and point")
        << 11 << QStringList{dest + "String", "m_pThousandsSeparatorCheckBox=1"} << "toString(P,\",\",\".\")"
        << 13 << true;
    QTest::newRow("UI4 to Bool") << 5 << QStringList{dest + "Bool", "m_pSourceValueLineEdit=5"} << "toBool(P,5)"
                                 << 12 << true;
    QTest::newRow("I8 to Bool negative") << 9 << QStringList{dest + "Bool", "m_pSourceValueLineEdit=-12"}
                                         << "toBool(P,-12)" << 12 << true;
    // The value field starts with 1, so a call to toBool() is complete without typing.
    QTest::newRow("UI1 to Bool default") << 1 << QStringList{dest + "Bool"} << "toBool(P,1)" << 12 << true;
    // A real source writes its value with five significant digits, so 0.1234567 becomes 0.12346.
    // Whole-number sources above pass 5 and -12 on as typed.
    QTest::newRow("R8 to Bool rounded") << 11 << QStringList{dest + "Bool", "m_pSourceValueLineEdit=0.1234567"}
                                        << "toBool(P,0.12346)" << 12 << true;
    // The same five digits apply to large values: 123456 has six digits before the point, so it is
    // rounded and written with an exponent as 1.2346e+05.
    QTest::newRow("to Bool exponent") << 10 << QStringList{dest + "Bool", "m_pSourceValueLineEdit=123456"}
                                         << "toBool(P,1.2346e+05)" << 12 << true;
    QTest::newRow("to Bool minus one") << 10 << QStringList{dest + "Bool", "m_pSourceValueLineEdit=-1"}
                                          << "toBool(P,-1)" << 12 << true;
    QTest::newRow("UI2 to I4") << 3 << QStringList{dest + "I4"} << "toI4(P)" << 6 << true;
    QTest::newRow("I1 to UI8") << 2 << QStringList{dest + "UI8"} << "toUI8(P)" << 8 << true;
    QTest::newRow("R8 to R4") << 11 << QStringList{dest + "R4"} << "toR4(P)" << 10 << true;
    QTest::newRow("R8 to Decimal") << 11 << QStringList{dest + "Decimal"} << "toDecimal(P)" << 14 << true;

    // Bool source.
    QTest::newRow("Bool to String defaults") << 12 << QStringList{dest + "String"}
                                             << "boolToString(P, 'true', 'false')" << 13 << true;
    QTest::newRow("Bool to String on off")
        << 12 << QStringList{dest + "String", "m_pDestinationTrueLineEdit=on", "m_pDestinationFalseLineEdit=off"}
        << "boolToString(P, 'on', 'off')" << 13 << true;
    // One empty value removes both from the call, even though "on" is still in the other field.
    // The shortened call is still built and gets its destination type, but the checker finds no
    // value in it, hence false in the last column.
    QTest::newRow("Bool to String false empty")
        << 12 << QStringList{dest + "String", "m_pDestinationTrueLineEdit=on", "m_pDestinationFalseLineEdit="}
        << "boolToString(P)" << 13 << false;
    // The default for true follows the destination: -1 for I1, I2 and R4, and 1 for the unsigned
    // UI8. The default for false is 0 in all of them.
    QTest::newRow("Bool to I1 at first") << 12 << QStringList{} << "boolToI1(P, -1, 0)" << 2 << true;
    QTest::newRow("Bool to I2") << 12 << QStringList{dest + "I2"} << "boolToI2(P, -1, 0)" << 4 << true;
    QTest::newRow("Bool to UI8") << 12 << QStringList{dest + "UI8"} << "boolToUI8(P, 1, 0)" << 8 << true;
    QTest::newRow("Bool to R4") << 12 << QStringList{dest + "R4"} << "boolToR4(P, -1, 0)" << 10 << true;
    QTest::newRow("Bool to UI4 typed")
        << 12 << QStringList{dest + "UI4", "m_pDestinationTrueLineEdit=7", "m_pDestinationFalseLineEdit=3"}
        << "boolToUI4(P, 7, 3)" << 5 << true;
    // The counterpart with the true value emptied: again both values are left out, although false
    // still holds its default.
    QTest::newRow("Bool to Decimal true empty")
        << 12 << QStringList{dest + "Decimal", "m_pDestinationTrueLineEdit="} << "boolToDecimal(P)" << 14 << false;

    // Decimal source.
    QTest::newRow("Decimal to String") << 14 << QStringList{} << "decimalToString(P,\",\")" << 13 << true;
    // No destination is chosen, because String is the only one a Decimal source offers.
    QTest::newRow("Decimal to String point") << 14 << QStringList{"m_pDecimalSeparatorComboBox=."}
                                             << "decimalToString(P,\".\")" << 13 << true;
    QTest::newRow("Decimal to String with thousands")
        << 14 << QStringList{"m_pThousandsSeparatorCheckBox=1"} << "decimalToString(P,\",\",\".\")" << 13 << true;

    // String source.
    QTest::newRow("String to Bool") << 13 << QStringList{dest + "Bool"} << "stringToBool(P, '1')" << 12 << true;
    QTest::newRow("String to Bool typed") << 13 << QStringList{dest + "Bool", "m_pSourceValueLineEdit=yes"}
                                          << "stringToBool(P, 'yes')" << 12 << true;
    // An emptied field falls back to '1' here and the call still evaluates, unlike the pair of
    // values of a Bool source, where an empty field shortens the call.
    QTest::newRow("String to Bool emptied") << 13 << QStringList{dest + "Bool", "m_pSourceValueLineEdit="}
                                            << "stringToBool(P, '1')" << 12 << true;
    QTest::newRow("String to DateTime") << 13 << QStringList{dest + "DateTime"}
                                        << "stringToDateTime(P, \"mm/dd/YYYY\", \"HH:MM:SS pp\")" << 16 << true;
    QTest::newRow("String to DateTime formats")
        << 13
        << QStringList{dest + "DateTime", "m_pDateFormatComboBox=YYYY-mm-dd", "m_pTimeFormatComboBox=HH:MM:SS.FFF"}
        << "stringToDateTime(P, \"YYYY-mm-dd\", \"HH:MM:SS.FFF\")" << 16 << true;
    // Reading a number from a string carries the decimal separator even when the destination is a
    // whole number such as I1.
    QTest::newRow("String to I1 at first") << 13 << QStringList{} << "stringToI1(P,\",\")" << 2 << true;
    QTest::newRow("String to UI1") << 13 << QStringList{dest + "UI1"} << "stringToUI1(P,\",\")" << 1 << true;
    QTest::newRow("String to R8 with thousands")
        << 13
        << QStringList{dest + "R8", "m_pDecimalSeparatorComboBox=.", "m_pThousandsSeparatorCheckBox=1"}
        << "stringToR8(P,\".\",\",\")" << 11 << true;
    QTest::newRow("String to Decimal") << 13 << QStringList{dest + "Decimal"} << "stringToDecimal(P,\",\")" << 14 << true;

    // DateTime source.
    QTest::newRow("DateTime to String defaults")
        << 16 << QStringList{}
        << "dateTimeToString(P, \"mm/dd/YYYY\", \"HH:MM:SS pp\", \"false\", \"false\", \"UTC\")" << 13 << true;
    // After the two formats come the flag for the T delimiter, the flag for the zone designator
    // and the zone. The T box has to be ticked before the designator box, which is disabled until
    // then and would ignore the click.
    QTest::newRow("DateTime to String options")
        << 16
        << QStringList{"m_pDateFormatComboBox=dd.mm.YYYY", "m_pTimeFormatComboBox=HH:MM:SS",
                       "m_pTimeZoneComboBox=Local", "m_pTDelimiterCheckBox=1", "m_pTimeZoneDesignatorCheckBox=1"}
        << "dateTimeToString(P, \"dd.mm.YYYY\", \"HH:MM:SS\", \"true\", \"true\", \"Local\")" << 13 << true;
    // Both boxes are ticked and then T is cleared. Clearing T must take the designator with it, so
    // both flags read "false" although the designator was never unticked by hand.
    QTest::newRow("DateTime designator needs T")
        << 16 << QStringList{"m_pTDelimiterCheckBox=1", "m_pTimeZoneDesignatorCheckBox=1", "m_pTDelimiterCheckBox=0"}
        << "dateTimeToString(P, \"mm/dd/YYYY\", \"HH:MM:SS pp\", \"false\", \"false\", \"UTC\")" << 13 << true;
}

void TestDatatypeConversionOperation::buildExpression()
{
    QFETCH(int, source);
    QFETCH(QStringList, actions);
    QFETCH(QString, call);
    QFETCH(int, destination);
    QFETCH(bool, evaluates);

    // The source has to come first, since the widgets that drive() looks for belong to the form
    // built here.
    m_palette->setSourceDataType(typeOf(source), 3);
    QVERIFY(drive(*m_palette, actions));

    QString text;
    const int index = m_palette->buildExpression(text);
    QCOMPARE(index, call.indexOf(QLatin1Char('P')));
    // insert() changes text in place, so the comparison is made with the completed call.
    QCOMPARE(text.insert(index, QLatin1Char('P')), call);
    QCOMPARE(m_palette->getExpressionDestinationDataType().dataType, destination);

    // The checker runs the call with the substitute placeholder in it; a call without
    // its values yields nothing there.
    QString evaluable = call;
    // Replaces the one character "P" by the text the palette itself uses for checking. "toI4(P)"
    // becomes "toI4(placeholder("Item"))", which the checker can run without a real item.
    evaluable.replace(index, 1, m_palette->getPlaceholderText(QStringLiteral("Item"), typeOf(source)));
    QString error;
    QCOMPARE(m_palette->evaluateExpression(evaluable, destination, error), evaluates);
    // The error text is compared only for rows that must fail; in this table those are the two
    // Bool calls that lost their values.
    if (!evaluates)
        QCOMPARE(error, QStringLiteral("No value returned"));
}

void TestDatatypeConversionOperation::unusableSourceLeavesText()
{
    // Without a usable source the text has to stay as it is. The index 5 is the place right behind
    // the opening bracket of "keep(me)", and with an empty text it is 0, so the caller always gets
    // a position it can insert at.
    QString text = QStringLiteral("keep(me)");
    QCOMPARE(m_palette->buildExpression(text), 5);
    QCOMPARE(text, QStringLiteral("keep(me)"));
    // 255 is the code the palette reports while it has no destination type.
    QCOMPARE(m_palette->getExpressionDestinationDataType().dataType, 255);

    text.clear();
    QCOMPARE(m_palette->buildExpression(text), 0);
    QVERIFY(text.isEmpty());

    // A write-only item still shows the message, whatever its type.
    m_palette->setSourceDataType(typeOf(5), 1);
    QVERIFY(!child<QComboBox>(*m_palette, "m_pDestinationComboBox"));
}

// The rebuilt column holds the call that buildExpression() makes from the form after reading,
// which can differ from the input. It shows both what was understood and which defaults filled the
// gaps.
void TestDatatypeConversionOperation::readBack_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("expression");
    QTest::addColumn<int>("destination");
    QTest::addColumn<QString>("rebuilt");
    // The form keeps what was read back when it is rebuilt, unless it cannot offer the destination.
    QTest::addColumn<bool>("survivesRebuild");

    QTest::newRow("Bool to String") << 12 << "boolToString(P, 'on', 'off')" << 13
                                       << "boolToString(P, 'on', 'off')" << true;
    // Quotes are optional on input and blanks around a value are dropped. The rebuilt call uses
    // the palette's own quoting and spacing.
    QTest::newRow("unquoted values") << 12 << "boolToString(P,yes ,  no)" << 13 << "boolToString(P, 'yes', 'no')" << true;
    QTest::newRow("Bool to UI8") << 12 << "boolToUI8(P, 1, 0)" << 8 << "boolToUI8(P, 1, 0)" << true;
    QTest::newRow("Bool to I4 values") << 12 << "boolToI4(P, 5, 7)" << 6 << "boolToI4(P, 5, 7)" << true;
    // A call without its values is read as one with the defaults for its destination: 1 and 0 for
    // UI8, 'true' and 'false' for String in the next row.
    QTest::newRow("without values") << 12 << "boolToUI8(P)" << 8 << "boolToUI8(P, 1, 0)" << true;
    QTest::newRow("without values to String") << 12 << "boolToString(P)" << 13
                                                  << "boolToString(P, 'true', 'false')" << true;
    QTest::newRow("R4 to String two") << 10 << "toString(P,\".\",\",\")" << 13 << "toString(P,\".\",\",\")" << true;
    QTest::newRow("R8 to String one") << 11 << "toString(P,\".\")" << 13 << "toString(P,\".\")" << true;
    // A semicolon is not among the separators the form offers, so the comma it starts with remains
    // in the rebuilt call.
    QTest::newRow("unknown separator") << 10 << "toString(P,\";\")" << 13 << "toString(P,\",\")" << true;
    QTest::newRow("Decimal to String") << 14 << "decimalToString(P,\".\",\",\")" << 13
                                          << "decimalToString(P,\".\",\",\")" << true;
    QTest::newRow("String to I2") << 13 << "stringToI2(P,\".\")" << 4 << "stringToI2(P,\".\")" << true;
    QTest::newRow("String to UI8 two") << 13 << "stringToUI8(P,\",\",\".\")" << 8 << "stringToUI8(P,\",\",\".\")" << true;
    QTest::newRow("UI4 to Bool") << 5 << "toBool(P,5)" << 12 << "toBool(P,5)" << true;
    QTest::newRow("I2 negative") << 4 << "toBool(P,-3)" << 12 << "toBool(P,-3)" << true;
    QTest::newRow("R8 real") << 11 << "toBool(P,0.5)" << 12 << "toBool(P,0.5)" << true;
    QTest::newRow("String to Bool") << 13 << "stringToBool(P, 'yes')" << 12 << "stringToBool(P, 'yes')" << true;
    QTest::newRow("String to DateTime") << 13 << "stringToDateTime(P, \"dd-mm-YYYY\", \"HH:MM:SS.FFF pp\")" << 16
                                           << "stringToDateTime(P, \"dd-mm-YYYY\", \"HH:MM:SS.FFF pp\")" << true;
    QTest::newRow("DateTime to String")
        << 16 << "dateTimeToString(P, \"dd.mm.YYYY\", \"HH:MM:SS\", \"true\", \"false\", \"Local\")" << 13
        << "dateTimeToString(P, \"dd.mm.YYYY\", \"HH:MM:SS\", \"true\", \"false\", \"Local\")" << true;
    QTest::newRow("with designator")
        << 16 << "dateTimeToString(P, \"YYYY-mm-dd\", \"HH:MM:SS.FFF\", \"true\", \"true\", \"UTC\")" << 13
        << "dateTimeToString(P, \"YYYY-mm-dd\", \"HH:MM:SS.FFF\", \"true\", \"true\", \"UTC\")" << true;
    // With the wrong number of arguments none of them is used. The date format "dd.mm.YYYY" would
    // be valid by itself, yet the rebuilt call has the default "mm/dd/YYYY".
    QTest::newRow("wrong part count") << 16 << "dateTimeToString(P, \"dd.mm.YYYY\")" << 13
                                         << "dateTimeToString(P, \"mm/dd/YYYY\", \"HH:MM:SS pp\", \"false\", "
                                            "\"false\", \"UTC\")" << true;
    // The form of a Decimal source has no I1 entry. The palette keeps the destination it read and
    // repeats the call once, but a rebuild of the form can only go by its list, so this row does
    // not survive one.
    QTest::newRow("no rule, combo lacks name") << 14 << "decimalToI1(P)" << 2 << "decimalToI1(P)" << false;
    QTest::newRow("numeric to number") << 3 << "toI8(P)" << 9 << "toI8(P)" << true;
    // The destination is taken from the function name, so code 4 is known even without a source
    // type. No call can be built, though, because the form shows just its message, hence the empty
    // text.
    QTest::newRow("source told by the name") << 255 << "boolToI2(P, -1, 0)" << 4 << "" << true;
    // Nothing is read from an empty text and the destination becomes 255. Building afterwards goes
    // by the form again, whose first entry is I1.
    QTest::newRow("empty text") << 5 << "" << 255 << "toI1(P)" << true;
}

void TestDatatypeConversionOperation::readBack()
{
    QFETCH(int, source);
    QFETCH(QString, expression);
    QFETCH(int, destination);
    QFETCH(QString, rebuilt);
    QFETCH(bool, survivesRebuild);

    m_palette->setSourceDataType(typeOf(source), 3);
    m_palette->setFromExpression(expression);
    // Read before the call is built, because buildExpression() sets the destination as well. In
    // the row with the empty text this would replace the expected 255 by the code for I1.
    QCOMPARE(m_palette->getExpressionDestinationDataType().dataType, destination);
    QCOMPARE(callWithPlaceholder(*m_palette, QStringLiteral("P")), rebuilt);
    // The expression page stores the item's own access rights next, which rebuilds the form.
    m_palette->setSourceDataType(typeOf(source), 2);
    // The rows marked false are left out of the second comparison, since their destination is
    // missing from the list the rebuilt form selects from.
    if (survivesRebuild)
        QCOMPARE(callWithPlaceholder(*m_palette, QStringLiteral("P")), rebuilt);
}

void TestDatatypeConversionOperation::readBackDrivesWidgets()
{
    m_palette->setSourceDataType(typeOf(16), 3);
    m_palette->setFromExpression(
        QStringLiteral("dateTimeToString(P, \"dd.mm.YYYY\", \"HH:MM:SS\", \"true\", \"false\", \"Local\")"));
    QCOMPARE(child<QComboBox>(*m_palette, "m_pDateFormatComboBox")->currentText(), QStringLiteral("dd.mm.YYYY"));
    QCOMPARE(child<QComboBox>(*m_palette, "m_pTimeFormatComboBox")->currentText(), QStringLiteral("HH:MM:SS"));
    QCOMPARE(child<QComboBox>(*m_palette, "m_pTimeZoneComboBox")->currentText(), QStringLiteral("Local"));
    QVERIFY(child<QCheckBox>(*m_palette, "m_pTDelimiterCheckBox")->isChecked());
    auto* designator = child<QCheckBox>(*m_palette, "m_pTimeZoneDesignatorCheckBox");
    QVERIFY(!designator->isChecked());
    // The designator was read as "false", but it must still be selectable because the T delimiter
    // was read as "true".
    QVERIFY(designator->isEnabled());
    // Date and time are joined by the T, and nothing follows the time because the designator is
    // off.
    QCOMPARE(child<QLineEdit>(*m_palette, "m_pPreviewLineEdit")->text(), QStringLiteral("dd.mm.YYYYTHH:MM:SS"));

    // The new source replaces the form, so the widgets below are looked up again. The designator
    // pointer from above must not be used from here on.
    m_palette->setSourceDataType(typeOf(12), 3);
    m_palette->setFromExpression(QStringLiteral("boolToUI8(P, 1, 0)"));
    QCOMPARE(child<QComboBox>(*m_palette, "m_pDestinationComboBox")->currentText(), QStringLiteral("UI8"));
    QCOMPARE(child<QLineEdit>(*m_palette, "m_pDestinationTrueLineEdit")->text(), QStringLiteral("1"));
    QCOMPARE(child<QLineEdit>(*m_palette, "m_pDestinationFalseLineEdit")->text(), QStringLiteral("0"));

    m_palette->setSourceDataType(typeOf(10), 3);
    m_palette->setFromExpression(QStringLiteral("toString(P,\".\",\",\")"));
    QCOMPARE(child<QComboBox>(*m_palette, "m_pDestinationComboBox")->currentText(), QStringLiteral("String"));
    QCOMPARE(child<QComboBox>(*m_palette, "m_pDecimalSeparatorComboBox")->currentText(), QStringLiteral("."));
    // The point is taken as the decimal separator, so the comma is the one entry left for
    // thousands.
    QCOMPARE(comboItems(child<QComboBox>(*m_palette, "m_pThousandsSeparatorComboBox")), QStringList{","});
    QVERIFY(child<QCheckBox>(*m_palette, "m_pThousandsSeparatorCheckBox")->isChecked());
    QVERIFY(shown(*m_palette, "m_pSeparatorFrame"));

    // A Decimal form offers only String: the combo stays, the call keeps its destination.
    m_palette->setSourceDataType(typeOf(14), 3);
    m_palette->setFromExpression(QStringLiteral("decimalToI1(P)"));
    // The combo shows String although the call just read goes to I1. What the combo displays and
    // the destination of the call can therefore differ until the form is rebuilt.
    QCOMPARE(child<QComboBox>(*m_palette, "m_pDestinationComboBox")->currentText(), QStringLiteral("String"));

    // An empty text leaves the combo alone.
    m_palette->setSourceDataType(typeOf(13), 3);
    QVERIFY(drive(*m_palette, {"m_pDestinationComboBox=R4"}));
    m_palette->setFromExpression(QString());
    QCOMPARE(child<QComboBox>(*m_palette, "m_pDestinationComboBox")->currentText(), QStringLiteral("R4"));
    // The combo still shows R4, but the destination that was read is reset to 255. An empty text
    // thus clears what was read without touching the user's choice.
    QCOMPARE(m_palette->getExpressionDestinationDataType().dataType, 255);
}

// No row shows more than one of the three groups. Separators belong to text conversions of R4,
// Decimal and String sources, the source value to a Bool destination, and the date and time group
// to DateTime on either side. UI4 to String and R4 to I4 need none of them.
void TestDatatypeConversionOperation::groupVisibility_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("destination");
    QTest::addColumn<bool>("separators");
    QTest::addColumn<bool>("sourceValue");
    QTest::addColumn<bool>("dateTime");

    QTest::newRow("to String") << 10 << "String" << true << false << false;
    QTest::newRow("to Bool") << 10 << "Bool" << false << true << false;
    QTest::newRow("to I4") << 10 << "I4" << false << false << false;
    QTest::newRow("UI4 to String") << 5 << "String" << false << false << false;
    QTest::newRow("UI4 to Bool") << 5 << "Bool" << false << true << false;
    QTest::newRow("Decimal to String") << 14 << "String" << true << false << false;
    QTest::newRow("String to Bool") << 13 << "Bool" << false << true << false;
    QTest::newRow("String to UI2") << 13 << "UI2" << true << false << false;
    QTest::newRow("String to Decimal") << 13 << "Decimal" << true << false << false;
    QTest::newRow("String to DateTime") << 13 << "DateTime" << false << false << true;
    QTest::newRow("DateTime to String") << 16 << "String" << false << false << true;
}

void TestDatatypeConversionOperation::groupVisibility()
{
    QFETCH(int, source);
    QFETCH(QString, destination);
    QFETCH(bool, separators);
    QFETCH(bool, sourceValue);
    QFETCH(bool, dateTime);

    m_palette->setSourceDataType(typeOf(source), 3);
    // Pass through another entry first so the handler runs for the wanted one.
    auto* combo = child<QComboBox>(*m_palette, "m_pDestinationComboBox");
    // Goes to the last entry, so that the choice below changes the index. When the wanted entry is
    // the last one, as with DateTime for a String source, this step already runs the handler.
    // Lists with a single entry skip it, and their frames come from building the form alone.
    if (combo->count() > 1)
        QVERIFY(drive(*m_palette, {"m_pDestinationComboBox=" + combo->itemText(combo->count() - 1)}));
    QVERIFY(drive(*m_palette, {"m_pDestinationComboBox=" + destination}));

    QCOMPARE(shown(*m_palette, "m_pSeparatorFrame"), separators);
    QCOMPARE(shown(*m_palette, "m_pSourceValueFrame"), sourceValue);
    QCOMPARE(shown(*m_palette, "m_pDateTimeFrame"), dateTime);

    // A rebuild for the same destination shows the same groups.
    {
        // An array source replaces the form by a message; returning to the plain type builds it
        // anew. The destination remembered from before must lead to the same frames without a
        // change of index by the test.
        m_palette->setSourceDataType(typeOf(source, true), 3);
        m_palette->setSourceDataType(typeOf(source), 3);
        QCOMPARE(shown(*m_palette, "m_pSeparatorFrame"), separators);
        QCOMPARE(shown(*m_palette, "m_pSourceValueFrame"), sourceValue);
        QCOMPARE(shown(*m_palette, "m_pDateTimeFrame"), dateTime);
    }
}

void TestDatatypeConversionOperation::separatorHandlers()
{
    m_palette->setSourceDataType(typeOf(10), 3);
    // These two pointers stay valid to the end of the test because the source type does not change
    // again.
    auto* decimal = child<QComboBox>(*m_palette, "m_pDecimalSeparatorComboBox");
    auto* thousands = child<QComboBox>(*m_palette, "m_pThousandsSeparatorComboBox");
    QCOMPARE(comboItems(decimal), (QStringList{",", "."}));
    // The thousands list holds one entry, the separator that is not used for decimals, so the two
    // can never be the same.
    QCOMPARE(comboItems(thousands), QStringList{"."});
    QVERIFY(!child<QCheckBox>(*m_palette, "m_pThousandsSeparatorCheckBox")->isChecked());

    QVERIFY(drive(*m_palette, {"m_pDestinationComboBox=String", "m_pDecimalSeparatorComboBox=."}));
    QCOMPARE(comboItems(thousands), QStringList{","});
    // The comma is in the thousands list but not in the call: it is added only once the check box
    // is ticked.
    QCOMPARE(callWithPlaceholder(*m_palette, "P"), QStringLiteral("toString(P,\".\")"));

    QVERIFY(drive(*m_palette, {"m_pThousandsSeparatorCheckBox=1"}));
    QCOMPARE(callWithPlaceholder(*m_palette, "P"), QStringLiteral("toString(P,\".\",\",\")"));

    // Switching the decimal separator back refills the thousands list with the other one.
    QVERIFY(drive(*m_palette, {"m_pDecimalSeparatorComboBox=,"}));
    QCOMPARE(comboItems(thousands), QStringList{"."});
    // The box stayed ticked while the list was refilled, so the call takes the new thousands
    // separator along without a further click.
    QCOMPARE(callWithPlaceholder(*m_palette, "P"), QStringLiteral("toString(P,\",\",\".\")"));

    QVERIFY(drive(*m_palette, {"m_pThousandsSeparatorCheckBox=0"}));
    // Clearing the box removes the second separator and leaves the decimal one as it was.
    QCOMPARE(callWithPlaceholder(*m_palette, "P"), QStringLiteral("toString(P,\",\")"));
}

void TestDatatypeConversionOperation::boolDestinationValues()
{
    m_palette->setSourceDataType(typeOf(12), 3);
    auto* trueEdit = child<QLineEdit>(*m_palette, "m_pDestinationTrueLineEdit");
    auto* falseEdit = child<QLineEdit>(*m_palette, "m_pDestinationFalseLineEdit");
    QVERIFY(shown(*m_palette, "m_pDestinationValueFrame"));
    QCOMPARE(trueEdit->text(), QStringLiteral("-1"));
    QCOMPARE(falseEdit->text(), QStringLiteral("0"));
    // I1 is selected first, and its validator is the shared one stored under code 2. The
    // comparison is by pointer, so a separate validator with the same range would not pass.
    QCOMPARE(trueEdit->validator(), dataTypeValidators.value(2).data());

    QVERIFY(drive(*m_palette, {"m_pDestinationComboBox=String"}));
    QCOMPARE(trueEdit->text(), QStringLiteral("true"));
    QCOMPARE(falseEdit->text(), QStringLiteral("false"));
    // Words must be allowed for a String destination. A number validator left over from I1 would
    // refuse the letters of "true" or "on".
    QVERIFY(!trueEdit->validator());
    QVERIFY(!falseEdit->validator());

    QVERIFY(drive(*m_palette, {"m_pDestinationComboBox=UI8"}));
    // Choosing another destination replaces both values by its defaults; the words from String
    // would not be valid numbers for UI8.
    QCOMPARE(trueEdit->text(), QStringLiteral("1"));
    QCOMPARE(falseEdit->text(), QStringLiteral("0"));
    QCOMPARE(falseEdit->validator(), dataTypeValidators.value(8).data());
    // The unsigned field takes no sign.
    QVERIFY(drive(*m_palette, {"m_pDestinationTrueLineEdit=-5"}));
    // The validator refuses the minus sign as it is typed, and the digit after it is accepted.
    QCOMPARE(trueEdit->text(), QStringLiteral("5"));

    QVERIFY(drive(*m_palette, {"m_pDestinationComboBox=R4"}));
    QCOMPARE(trueEdit->text(), QStringLiteral("-1"));
    QCOMPARE(falseEdit->text(), QStringLiteral("0"));

    // After a rebuild the kept String destination still takes words.
    QVERIFY(drive(*m_palette, {"m_pDestinationComboBox=String"}));
    // From here on trueEdit and falseEdit point into a form that has been replaced. The steps
    // below go through drive(), which finds the new fields by name.
    m_palette->setSourceDataType(typeOf(12, true), 3);
    m_palette->setSourceDataType(typeOf(12), 3);
    QCOMPARE(child<QComboBox>(*m_palette, "m_pDestinationComboBox")->currentText(), QStringLiteral("String"));
    // Letters get into the fields only if the rebuilt form left them without a number validator,
    // so this checks more than the text of the combo.
    QVERIFY(drive(*m_palette, {"m_pDestinationTrueLineEdit=on", "m_pDestinationFalseLineEdit=off"}));
    QCOMPARE(callWithPlaceholder(*m_palette, "P"), QStringLiteral("boolToString(P, 'on', 'off')"));
}

void TestDatatypeConversionOperation::settingsOutliveRebuild()
{
    // A String source with DateTime destination: the Bool form does not offer it and starts at I1.
    m_palette->setSourceDataType(typeOf(13), 3);
    // The source value is typed while Bool is chosen, then the destination moves on to DateTime.
    // Both the word "ja" and the formats must be remembered through the sources that follow.
    QVERIFY(drive(*m_palette, {"m_pDestinationComboBox=Bool", "m_pSourceValueLineEdit=ja",
                               "m_pDestinationComboBox=DateTime", "m_pDateFormatComboBox=dd/mm/YYYY",
                               "m_pTimeFormatComboBox=HH:MM:SS"}));
    m_palette->setSourceDataType(typeOf(12), 3);
    QCOMPARE(child<QComboBox>(*m_palette, "m_pDestinationComboBox")->currentText(), QStringLiteral("I1"));
    // The remembered "ja" belongs to the source value of a String and must not appear among the
    // destination values of a Bool source, which start with the I1 defaults.
    QCOMPARE(callWithPlaceholder(*m_palette, "P"), QStringLiteral("boolToI1(P, -1, 0)"));

    // The date and time formats come back in the DateTime form, the flags from there reach the String form.
    m_palette->setSourceDataType(typeOf(16), 3);
    QCOMPARE(child<QComboBox>(*m_palette, "m_pDateFormatComboBox")->currentText(), QStringLiteral("dd/mm/YYYY"));
    QCOMPARE(child<QComboBox>(*m_palette, "m_pTimeFormatComboBox")->currentText(), QStringLiteral("HH:MM:SS"));
    QVERIFY(drive(*m_palette, {"m_pTimeZoneComboBox=Local", "m_pTDelimiterCheckBox=1"}));

    m_palette->setSourceDataType(typeOf(13), 3);
    // A String source has no String entry, so the choice of the DateTime form cannot be kept and
    // the list starts at I1 again.
    QCOMPARE(child<QComboBox>(*m_palette, "m_pDestinationComboBox")->currentText(), QStringLiteral("I1"));
    QVERIFY(drive(*m_palette, {"m_pDestinationComboBox=DateTime"}));
    // The formats were chosen in the first String form, and the T comes from the box ticked in the
    // DateTime form. The preview combines them although this form has no such box.
    QCOMPARE(child<QLineEdit>(*m_palette, "m_pPreviewLineEdit")->text(), QStringLiteral("dd/mm/YYYYTHH:MM:SS"));
    // The word typed at the start has passed through a Bool and a DateTime source, and returns
    // even while the destination is not Bool.
    QCOMPARE(child<QLineEdit>(*m_palette, "m_pSourceValueLineEdit")->text(), QStringLiteral("ja"));
    QVERIFY(drive(*m_palette, {"m_pDestinationComboBox=Bool"}));
    QCOMPARE(callWithPlaceholder(*m_palette, "P"), QStringLiteral("stringToBool(P, 'ja')"));

    m_palette->setSourceDataType(typeOf(16), 3);
    QCOMPARE(child<QComboBox>(*m_palette, "m_pTimeZoneComboBox")->currentText(), QStringLiteral("Local"));
    QVERIFY(child<QCheckBox>(*m_palette, "m_pTDelimiterCheckBox")->isChecked());
    QVERIFY(child<QCheckBox>(*m_palette, "m_pTimeZoneDesignatorCheckBox")->isEnabled());

    // Separators: the rebuilt form shows what the call will carry.
    m_palette->setSourceDataType(typeOf(11), 3);
    QVERIFY(drive(*m_palette, {"m_pDestinationComboBox=String", "m_pDecimalSeparatorComboBox=.",
                               "m_pThousandsSeparatorCheckBox=1"}));
    // From R8 to R4: both are real types whose toString() takes separators, so the settings have
    // to carry over.
    m_palette->setSourceDataType(typeOf(10), 3);
    QCOMPARE(child<QComboBox>(*m_palette, "m_pDecimalSeparatorComboBox")->currentText(), QStringLiteral("."));
    QCOMPARE(child<QComboBox>(*m_palette, "m_pThousandsSeparatorComboBox")->currentText(), QStringLiteral(","));
    QVERIFY(child<QCheckBox>(*m_palette, "m_pThousandsSeparatorCheckBox")->isChecked());
    QVERIFY(drive(*m_palette, {"m_pDestinationComboBox=String"}));
    QCOMPARE(callWithPlaceholder(*m_palette, "P"), QStringLiteral("toString(P,\".\",\",\")"));

    // The numeric destination and source value stay; an integer source shows the value it carries.
    QVERIFY(drive(*m_palette, {"m_pDestinationComboBox=Bool", "m_pSourceValueLineEdit=2.5"}));
    // The value 2.5 is entered with an R4 source and has to come back unchanged for R8 below.
    QCOMPARE(callWithPlaceholder(*m_palette, "P"), QStringLiteral("toBool(P,2.5)"));
    m_palette->setSourceDataType(typeOf(11), 3);
    QCOMPARE(child<QComboBox>(*m_palette, "m_pDestinationComboBox")->currentText(), QStringLiteral("Bool"));
    QCOMPARE(child<QLineEdit>(*m_palette, "m_pSourceValueLineEdit")->text(), QStringLiteral("2.5"));
    QVERIFY(shown(*m_palette, "m_pSourceValueFrame"));
    QCOMPARE(callWithPlaceholder(*m_palette, "P"), QStringLiteral("toBool(P,2.5)"));
    // Replaced by a whole number before the change to UI4, so the same value can be shown by a
    // real and by a whole-number source.
    QVERIFY(drive(*m_palette, {"m_pSourceValueLineEdit=7"}));
    m_palette->setSourceDataType(typeOf(5), 3);
    QCOMPARE(child<QLineEdit>(*m_palette, "m_pSourceValueLineEdit")->text(), QStringLiteral("7"));
    QCOMPARE(callWithPlaceholder(*m_palette, "P"), QStringLiteral("toBool(P,7)"));
}

void TestDatatypeConversionOperation::preview()
{
    m_palette->setSourceDataType(typeOf(16), 3);
    auto* preview = child<QLineEdit>(*m_palette, "m_pPreviewLineEdit");
    auto* designator = child<QCheckBox>(*m_palette, "m_pTimeZoneDesignatorCheckBox");
    QVERIFY(preview->isReadOnly());
    QCOMPARE(preview->text(), QStringLiteral("mm/dd/YYYY HH:MM:SS pp"));
    // The designator can be chosen only together with the T delimiter, which is off in a new form.
    QVERIFY(!designator->isEnabled());

    QVERIFY(drive(*m_palette, {"m_pTDelimiterCheckBox=1"}));
    QVERIFY(designator->isEnabled());
    QCOMPARE(preview->text(), QStringLiteral("mm/dd/YYYYTHH:MM:SS pp"));
    QVERIFY(drive(*m_palette, {"m_pTimeZoneDesignatorCheckBox=1"}));
    // The zone starts as UTC, for which the designator is the letter Z. A local zone gives a
    // signed offset instead, as previewZoneSign() checks.
    QCOMPARE(preview->text(), QStringLiteral("mm/dd/YYYYTHH:MM:SS ppZ"));
    QVERIFY(drive(*m_palette, {"m_pTimeFormatComboBox=HH:MM:SS.FFF", "m_pDateFormatComboBox=YYYY-mm-dd"}));
    QCOMPARE(preview->text(), QStringLiteral("YYYY-mm-ddTHH:MM:SS.FFFZ"));

    QVERIFY(drive(*m_palette, {"m_pTDelimiterCheckBox=0"}));
    QVERIFY(!designator->isEnabled());
    // Clearing T does more than disable the designator box: it also unticks it, so the preview
    // loses the Z and gets its blank back between date and time.
    QVERIFY(!designator->isChecked());
    QCOMPARE(preview->text(), QStringLiteral("YYYY-mm-dd HH:MM:SS.FFF"));

    // The String form has no check boxes but uses the stored flags.
    QVERIFY(drive(*m_palette, {"m_pTDelimiterCheckBox=1", "m_pTimeZoneDesignatorCheckBox=1"}));
    m_palette->setSourceDataType(typeOf(13), 3);
    QVERIFY(drive(*m_palette, {"m_pDestinationComboBox=DateTime"}));
    // This form shows the T and the Z from the flags stored by the DateTime form, together with
    // the formats chosen there.
    QCOMPARE(child<QLineEdit>(*m_palette, "m_pPreviewLineEdit")->text(), QStringLiteral("YYYY-mm-ddTHH:MM:SS.FFFZ"));
}

// Only the sign depends on the zone; "hh:mm" stays in the preview as a pattern. Tokyo lies east of
// UTC and New York west of it all year round, so the result does not depend on the date of the
// run. An offset of zero takes the plus sign.
void TestDatatypeConversionOperation::previewZoneSign_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("designator");

    QTest::newRow("east") << QByteArray("Asia/Tokyo") << "+hh:mm";
    QTest::newRow("west") << QByteArray("America/New_York") << "-hh:mm";
    QTest::newRow("at UTC") << QByteArray("UTC") << "+hh:mm";
}

void TestDatatypeConversionOperation::previewZoneSign()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, designator);

    const QByteArray saved = qgetenv("TZ");
    qputenv("TZ", zone);
    // Some platforms do not take their zone from TZ. The rows would then test the zone of the
    // machine, so they are skipped there.
    if (QTimeZone::systemTimeZoneId() != zone) {
        qputenv("TZ", saved);
        QSKIP("the platform does not take the zone from TZ");
    }

    // The form is built after TZ has been changed, so the preview is made with the zone of this
    // row.
    m_palette->setSourceDataType(typeOf(16), 3);
    QVERIFY(drive(*m_palette, {"m_pTimeZoneComboBox=Local", "m_pTDelimiterCheckBox=1",
                               "m_pTimeZoneDesignatorCheckBox=1"}));
    const QString text = child<QLineEdit>(*m_palette, "m_pPreviewLineEdit")->text();
    // A null array means that TZ was not set at all. It is then removed again, since setting it to
    // an empty value would not be the same state.
    if (saved.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", saved);
    // Compared only after TZ has been put back, because a failed QCOMPARE leaves the function at
    // once and the changed zone would reach the tests that follow.
    QCOMPARE(text, "mm/dd/YYYYTHH:MM:SS pp" + designator);
}

void TestDatatypeConversionOperation::paletteInterface()
{
    // A fresh palette has no source yet.
    const QList<QLabel*> labels = m_palette->findChildren<QLabel*>();
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first()->text(), QStringLiteral("Please select a valid source item"));
    QVERIFY(qobject_cast<QFormLayout*>(m_palette->layout()));

    QVERIFY(m_palette->getAllowedKeys().isEmpty());
    // The answer true marks the key as handled, so the editor does not type it. That works without
    // an editor because the palette does nothing with the key.
    QVERIFY(m_palette->handleKeyPress(Qt::Key_A, nullptr));
    int start = -1;
    int end = -1;
    // This palette has no tokens of its own in the text. Both searches report nothing and, as the
    // -1 below shows, leave the start value alone.
    QVERIFY(!m_palette->isOperationAtCursor(QTextCursor(), &start, &end));
    const int position = 1;
    QVERIFY(!m_palette->isOperationAtPosition(QStringLiteral("abc"), &position, &start, &end));
    QCOMPARE(start, -1);
    QCOMPARE(m_palette->getOperationType(), 2);
    // The type given here, an array of String, leaves no trace in the text: the name alone is
    // quoted inside the call.
    QCOMPARE(m_palette->getPlaceholderText(QStringLiteral("Dev.Item"), typeOf(13, true)),
             QStringLiteral("placeholder(\"Dev.Item\")"));

    QString error = QStringLiteral("untouched");
    // A successful check must leave the caller's error text alone, which is why it starts with a
    // recognisable word.
    QVERIFY(m_palette->evaluateExpression(QStringLiteral("toI4(placeholder(\"x\"))"), 6, error));
    QCOMPARE(error, QStringLiteral("untouched"));
    // The bracket is never closed, so the check has to fail with a message; that message must not
    // show the "[string" prefix of the chunk it was run as.
    QVERIFY(!m_palette->evaluateExpression(QStringLiteral("toI4("), 6, error));
    QVERIFY(!error.isEmpty());
    QVERIFY2(!error.contains(QLatin1String("[string")), qPrintable(error));
}

void TestDatatypeConversionOperation::rebuildLeavesOneForm()
{
    // Passes through the forms of different sources and through the message for 255, then ends
    // with a String source, so that a form is also built after the message.
    const QList<int> sources = {5, 12, 14, 13, 16, 10, 255, 13};
    for (int source : sources)
        m_palette->setSourceDataType(typeOf(source), 3);
    // Widgets left over from an earlier source would be found under the same object name and make
    // the count larger than 1. That would also let drive() act on the wrong widget.
    QCOMPARE(m_palette->findChildren<QComboBox*>(QStringLiteral("m_pDestinationComboBox")).size(), 1);
    QCOMPARE(m_palette->findChildren<QFrame*>(QStringLiteral("m_pDateTimeFrame")).size(), 1);
    // Rebuilding must not touch the palette's own name, and it has to leave a layout without
    // margins behind.
    QCOMPARE(m_palette->objectName(), QStringLiteral("DatatypeConversionOperation"));
    QVERIFY(m_palette->layout());
    QCOMPARE(m_palette->layout()->contentsMargins(), QMargins());
}

// The composer page's road: the read-only editor takes the generated call and
// the palette's checker judges it; typed keys change nothing.
void TestDatatypeConversionOperation::composesInEditor()
{
    auto* editor = new ExpressionEditor(m_window.get());
    auto* status = new QLabel(m_window.get());
    editor->setOperations(m_palette);
    editor->setStatusLabel(status);
    // Read-only mode blocks typing but not insertOperationText(), through which the call arrives.
    editor->setReadOnlyMode(true);
    editor->show();

    m_palette->setSourceDataType(typeOf(11), 3);
    QVERIFY(drive(*m_palette, {"m_pDestinationComboBox=Bool", "m_pSourceValueLineEdit=0.5"}));
    QString text;
    const int index = m_palette->buildExpression(text);
    // The index refers to the text without its argument, so the placeholder is inserted before the
    // text is handed over. The editor then receives one complete call.
    editor->insertOperationText(text.insert(index, QStringLiteral("placeholder(\"Item\")")));
    QCOMPARE(editor->getPlainText(), QStringLiteral("toBool(placeholder(\"Item\"),0.5)"));
    QString error;
    // The editor passes the expression on to the palette set above and writes the outcome to the
    // status label, which the next line reads.
    QVERIFY2(editor->validateExpression(error), qPrintable(error));
    QCOMPARE(status->text(), QStringLiteral("Expression syntax correct"));

    // Neither typed characters nor Backspace may alter the call, so the text is compared in full
    // afterwards.
    QTest::keyClicks(editor, "x+1");
    QTest::keyClick(editor, Qt::Key_Backspace);
    QCOMPARE(editor->getPlainText(), QStringLiteral("toBool(placeholder(\"Item\"),0.5)"));

    // Even with typing allowed, the palette lets no key through.
    editor->setReadOnlyMode(false);
    QTest::keyClicks(editor, "x1");
    QCOMPARE(editor->getPlainText(), QStringLiteral("toBool(placeholder(\"Item\"),0.5)"));

    // The editor's text blocks go to whoever takes them, as an action would.
    const auto takeBlocks = [editor]() { qDeleteAll(editor->getTextBlocks()); };
    takeBlocks();

    // A Decimal source's number call yields nothing in the checker.
    editor->clear();
    m_palette->setSourceDataType(typeOf(14), 3);
    m_palette->setFromExpression(QStringLiteral("decimalToI1(P)"));
    // The string still holds the previous call with its placeholder, so it is emptied before the
    // palette writes into it.
    text.clear();
    const int at = m_palette->buildExpression(text);
    editor->insertOperationText(text.insert(at, QStringLiteral("placeholder(\"Item\")")));
    QVERIFY(!editor->validateExpression(error));
    // The label shows the checker's own message. The call can be read back and built, yet it gives
    // no value when run.
    QCOMPARE(status->text(), QStringLiteral("No value returned"));
    // Frees the blocks made for the second call, too; the lambda asks the editor for its current
    // blocks each time it runs.
    takeBlocks();
}

QTEST_MAIN(TestDatatypeConversionOperation)
#include "tst_datatypeconversionoperation.moc"
