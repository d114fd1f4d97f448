/*
 * Checks the validators that number, Boolean and decimal inputs get by data type code. The tests
 * take a validator from the shared table dataTypeValidators by code and feed it text, look at the
 * table itself, and at last attach two of its entries to line edits and type into them. The state
 * a validator returns decides what the edit lets through: Invalid undoes a key press, Intermediate
 * lets an unfinished text stand, and Acceptable marks a complete value.
 */
#include "widgets/numbervalidator.h"

#include <QLineEdit>
#include <QRegExpValidator>
#include <QSet>
#include <QtTest>

// The table columns and QFETCH carry values through QVariant, which needs this enum registered as
// a metatype.
Q_DECLARE_METATYPE(QValidator::State)

class TestNumberValidator : public QObject
{
    Q_OBJECT

private slots:
    void validate_data();
    void validate();
    void argumentsUntouched();
    void table();
    void lineEditTyping();
};

void TestNumberValidator::validate_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QValidator::State>("state");

    const auto I = QValidator::Invalid;
    const auto M = QValidator::Intermediate;
    const auto A = QValidator::Acceptable;

    // A lone minus can still grow into a valid number, so signed types call it Intermediate. For
    // the unsigned types below it is Invalid at once.
    QTest::newRow("I1 lone minus") << 2 << "-" << M;
    QTest::newRow("I1 lone minus with blanks") << 2 << " - " << M;
    QTest::newRow("I1 empty") << 2 << "" << M;
    QTest::newRow("I1 blanks") << 2 << "   " << M;
    QTest::newRow("I1 min") << 2 << "-128" << A;
    QTest::newRow("I1 max") << 2 << "127" << A;
    QTest::newRow("I1 five") << 2 << "5" << A;
    // A value outside the range is Invalid and not Intermediate: one step beyond -128 or 127 is
    // enough.
    QTest::newRow("I1 below") << 2 << "-129" << I;
    QTest::newRow("I1 above") << 2 << "128" << I;
    QTest::newRow("I1 trailing letter") << 2 << "12a" << I;
    QTest::newRow("I1 letters") << 2 << "abc" << I;
    // Blanks around a number are ignored, so " 12 " is read as 12.
    QTest::newRow("UI1 blanks around") << 1 << " 12 " << A;
    QTest::newRow("UI1 empty") << 1 << "" << M;
    QTest::newRow("UI1 lone minus") << 1 << "-" << I;
    QTest::newRow("UI1 max") << 1 << "255" << A;
    QTest::newRow("UI1 above") << 1 << "256" << I;
    QTest::newRow("I2 min") << 4 << "-32768" << A;
    QTest::newRow("I2 below") << 4 << "-32769" << I;
    QTest::newRow("UI2 lone minus") << 3 << "-" << I;
    QTest::newRow("UI2 minus one") << 3 << "-1" << I;
    QTest::newRow("UI2 max") << 3 << "65535" << A;
    QTest::newRow("UI2 above") << 3 << "65536" << I;
    QTest::newRow("I4 min") << 6 << "-2147483648" << A;
    QTest::newRow("I4 above") << 6 << "2147483648" << I;
    QTest::newRow("UI4 max") << 5 << "4294967295" << A;
    QTest::newRow("UI4 above") << 5 << "4294967296" << I;
    // A minus sign alone does not rule out a 32-bit unsigned value: "-0" reads as 0 and is in
    // range. The 64-bit unsigned validator refuses the same text further down.
    QTest::newRow("UI4 minus zero") << 5 << "-0" << A;
    QTest::newRow("I8 max") << 9 << "9223372036854775807" << A;
    QTest::newRow("I8 min") << 9 << "-9223372036854775808" << A;
    // One more than the largest signed 64-bit value, so the text fails to convert and there is no
    // number left to compare with a limit.
    QTest::newRow("I8 above no longer reads") << 9 << "9223372036854775808" << I;
    QTest::newRow("I8 lone minus") << 9 << "-" << M;
    // The 64-bit unsigned type differs from the others here: empty or blank text is Invalid, not
    // Intermediate. The typing test at the end shows what that means in an edit.
    QTest::newRow("UI8 empty") << 8 << "" << I;
    QTest::newRow("UI8 blanks") << 8 << "  " << I;
    QTest::newRow("UI8 zero") << 8 << "0" << A;
    QTest::newRow("UI8 max") << 8 << "18446744073709551615" << A;
    QTest::newRow("UI8 above") << 8 << "18446744073709551616" << I;
    QTest::newRow("UI8 lone minus") << 8 << "-" << I;
    QTest::newRow("UI8 minus one") << 8 << "-1" << I;
    QTest::newRow("UI8 minus zero") << 8 << "-0" << I;
    QTest::newRow("UI8 blanks around") << 8 << " 7 " << A;

    QTest::newRow("Bool true") << 12 << "true" << A;
    QTest::newRow("Bool FALSE") << 12 << "FALSE" << A;
    QTest::newRow("Bool mixed case") << 12 << "TrUe" << A;
    // The beginning of an allowed word is Intermediate, which is what makes it possible to type
    // "false" letter by letter.
    QTest::newRow("Bool prefix") << 12 << "fal" << M;
    QTest::newRow("Bool other word") << 12 << "yes" << I;
    QTest::newRow("R4 signed with point") << 10 << "-1.5" << A;
    QTest::newRow("R4 leading point") << 10 << ".5" << A;
    QTest::newRow("R4 integer") << 10 << "42" << A;
    QTest::newRow("R4 lone minus") << 10 << "-" << M;
    // The pattern demands a digit at the end, so "3." is unfinished, while ".5" is complete
    // because the digits before the point are optional.
    QTest::newRow("R4 trailing point") << 10 << "3." << M;
    QTest::newRow("R4 exponent") << 10 << "1e5" << I;
    QTest::newRow("R4 comma") << 10 << "1,5" << I;
    QTest::newRow("R8 two points") << 11 << "1.2.3" << I;
    QTest::newRow("Decimal signed") << 14 << "-0.25" << A;
    QTest::newRow("Decimal comma") << 14 << "0,25" << I;
}

void TestNumberValidator::validate()
{
    QFETCH(int, code);
    QFETCH(QString, input);
    QFETCH(QValidator::State, state);

    const QSharedPointer<QValidator> validator = dataTypeValidators.value(code);
    // The lookup gives a null pointer for a code without a validator, so this check has to come
    // before the call.
    QVERIFY(validator);
    int pos = input.size();
    QCOMPARE(validator->validate(input, pos), state);
}

void TestNumberValidator::argumentsUntouched()
{
    // QValidator hands text and cursor position over by reference and allows changes to both. This
    // validator must judge only, even when it refuses the text.
    NumberValidator<qint16> validator;
    QString input = QStringLiteral(" 12x");
    int pos = 2;
    QCOMPARE(validator.validate(input, pos), QValidator::Invalid);
    QCOMPARE(input, QStringLiteral(" 12x"));
    QCOMPARE(pos, 2);

    QString fixed = QStringLiteral(" 99 ");
    // Blanks count as acceptable input, so fixup has no reason to trim them and leaves the text
    // alone.
    validator.fixup(fixed);
    QCOMPARE(fixed, QStringLiteral(" 99 "));
    QVERIFY(!validator.parent());
}

void TestNumberValidator::table()
{
    // The comparison depends on order, so the codes must come out ascending. Code 7 is not among
    // them.
    QCOMPARE(dataTypeValidators.keys(), (QList<int>{1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14}));
    // Code 13 is in the table with a null validator. The value alone looks the same as for the
    // unknown codes 0 and 16, and only contains tells them apart.
    QVERIFY(dataTypeValidators.contains(13));
    QVERIFY(!dataTypeValidators.value(13));
    QVERIFY(!dataTypeValidators.value(16));
    QVERIFY(!dataTypeValidators.value(0));
    // Asked after value(16), this also shows that looking up an unknown code adds no entry.
    QVERIFY(!dataTypeValidators.contains(16));

    QSet<QValidator *> objects;
    for (const QSharedPointer<QValidator> &validator : dataTypeValidators) {
        if (validator) {
            // The shared pointer owns the validator. A QObject parent would be a second owner and
            // would delete it as well.
            QVERIFY(!validator->parent());
            objects.insert(validator.data());
        }
    }
    // 13 codes less the null entry for 13 leave 12 different addresses, so no two codes share an
    // object.
    QCOMPARE(objects.size(), 12);

    const auto *r4 = qobject_cast<QRegExpValidator *>(dataTypeValidators.value(10).data());
    const auto *r8 = qobject_cast<QRegExpValidator *>(dataTypeValidators.value(11).data());
    const auto *dec = qobject_cast<QRegExpValidator *>(dataTypeValidators.value(14).data());
    const auto *boolean = qobject_cast<QRegExpValidator *>(dataTypeValidators.value(12).data());
    QVERIFY(r4 && r8 && dec && boolean);
    QVERIFY(r4 != r8);
    // Equal expressions in separate objects: the line above has already ruled out that both codes
    // point to one validator.
    QCOMPARE(r4->regExp(), r8->regExp());
    QCOMPARE(r4->regExp().pattern(), QStringLiteral("[-]?\\d*[\\.]?\\d+"));
    QCOMPARE(dec->regExp(), r4->regExp());
    QCOMPARE(r4->regExp().caseSensitivity(), Qt::CaseSensitive);
    QCOMPARE(boolean->regExp().pattern(), QStringLiteral("(true|false)"));
    QCOMPARE(boolean->regExp().caseSensitivity(), Qt::CaseInsensitive);
}

// What a user sees: an I1 edit refuses the digit that would leave the range,
// and an unsigned 64-bit edit refuses to drop its last digit.
void TestNumberValidator::lineEditTyping()
{
    QLineEdit signedEdit;
    // setValidator does not take ownership, and the table's own shared pointer keeps the object
    // alive for as long as the edit uses it.
    signedEdit.setValidator(dataTypeValidators.value(2).data());
    QTest::keyClicks(&signedEdit, "-128");
    QCOMPARE(signedEdit.text(), QStringLiteral("-128"));
    QVERIFY(signedEdit.hasAcceptableInput());
    // The text would become "-1289", which is below -128 and therefore Invalid, so the edit drops
    // the key.
    QTest::keyClick(&signedEdit, Qt::Key_9);
    QCOMPARE(signedEdit.text(), QStringLiteral("-128"));
    // Deleting passes through "-12", "-1", "-" and the empty text. The last two are merely
    // Intermediate, which is enough for the edit to allow them.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(&signedEdit, Qt::Key_Backspace);
    QCOMPARE(signedEdit.text(), QString());

    QLineEdit unsignedEdit;
    unsignedEdit.setValidator(dataTypeValidators.value(8).data());
    // The minus is refused on its own, and the 7 then arrives in an empty edit.
    QTest::keyClicks(&unsignedEdit, "-7");
    QCOMPARE(unsignedEdit.text(), QStringLiteral("7"));
    // Removing the 7 would leave an empty text, which is Invalid for this type, so the edit keeps
    // the digit.
    QTest::keyClick(&unsignedEdit, Qt::Key_Backspace);
    QCOMPARE(unsignedEdit.text(), QStringLiteral("7"));
}

QTEST_MAIN(TestNumberValidator)
#include "tst_numbervalidator.moc"
