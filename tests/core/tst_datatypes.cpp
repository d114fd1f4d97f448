/*
 * Pins the numeric codes, names, ordered type lists and call-text parsing that DataTypes exposes,
 * so a changed code or a reordered list fails here. Apart from the name check, each test is
 * table-driven: a _data slot fills rows, and the slot of the same name runs once per row, fetching
 * the columns and comparing them with the DataTypes result. Expected values are literal numbers
 * rather than constants from the header, so renumbering there cannot slip through. The tests keep
 * no members and do not depend on each other.
 */
#include "core/datatypes.h"

#include <QtTest>

using IntList = QList<int>;

// Qt Test finds the private slots through the meta-object and pairs X_data with X by name, so both
// must be renamed together.
class TestDataTypes : public QObject
{
    Q_OBJECT

private slots:
    void names();
    void compatibility_data();
    void compatibility();
    void sourceTypes_data();
    void sourceTypes();
    void resultTypes_data();
    void resultTypes();
    void conversionCallTypes_data();
    void conversionCallTypes();
};

void TestDataTypes::names()
{
    const QList<QPair<int, QString>> expected = {
        {0, "Any"},   {1, "UI1"},  {2, "I1"},   {3, "UI2"},   {4, "I2"},      {5, "UI4"},     {6, "I4"},
        {8, "UI8"},   {9, "I8"},   {10, "R4"},  {11, "R8"},   {12, "Bool"},   {13, "String"}, {14, "Decimal"},
        {16, "DateTime"},
    };
    // The size check catches additional entries, which the loop below would not notice.
    QCOMPARE(DataTypes::namedDataTypes().size(), expected.size());
    for (const auto &entry : expected) {
        QCOMPARE(DataTypes::dataTypeName(entry.first), entry.second);
        QCOMPARE(DataTypes::dataTypeCode(entry.second), entry.first);
    }
    // Codes in the gaps (7, 15) and outside the range give an empty name instead of a neighbouring
    // one.
    for (int code : {7, 15, 17, 255, -1})
        QCOMPARE(DataTypes::dataTypeName(code), QString());
    // Name lookup is exact: wrong case or a trailing space gives 255, the code for no type.
    for (const char *name : {"", "ui1", "BOOL", "string", "None", "UI1 "})
        QCOMPARE(DataTypes::dataTypeCode(QString::fromLatin1(name)), 255);
}

void TestDataTypes::compatibility_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<IntList>("list");

    // Order matters, since list comparison is element by element. Bool is the one row whose own
    // code is not first: 12 comes just before the closing 13.
    QTest::newRow("Bool") << 12 << IntList{1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 14, 12, 13};
    QTest::newRow("UI1") << 1 << IntList{1, 3, 4, 5, 6, 8, 9, 10, 11, 14, 13};
    QTest::newRow("I1") << 2 << IntList{2, 4, 6, 9, 10, 11, 14, 13};
    QTest::newRow("UI2") << 3 << IntList{3, 5, 6, 8, 9, 10, 11, 14, 13};
    QTest::newRow("I2") << 4 << IntList{4, 6, 9, 10, 11, 14, 13};
    QTest::newRow("UI4") << 5 << IntList{5, 8, 9, 11, 14, 13};
    QTest::newRow("I4") << 6 << IntList{6, 9, 11, 14, 13};
    QTest::newRow("UI8") << 8 << IntList{8, 14, 13};
    QTest::newRow("I8") << 9 << IntList{9, 14, 13};
    QTest::newRow("R4") << 10 << IntList{10, 11, 14, 13};
    QTest::newRow("R8") << 11 << IntList{11, 14, 13};
    QTest::newRow("Decimal") << 14 << IntList{14, 13};
    QTest::newRow("String") << 13 << IntList{13};
    QTest::newRow("Any") << 0 << IntList{};
    QTest::newRow("DateTime") << 16 << IntList{};
    QTest::newRow("none") << 255 << IntList{};
    QTest::newRow("unused 7") << 7 << IntList{};
}

void TestDataTypes::compatibility()
{
    QFETCH(int, code);
    QFETCH(IntList, list);
    QCOMPARE(DataTypes::compatibleDataTypes(code), list);
    // A type without compatible types must have no key in the table at all, not a key with an
    // empty list.
    QCOMPARE(DataTypes::compatibleDataTypesTable().contains(code), !list.isEmpty());
    if (!list.isEmpty())
        QVERIFY(list.contains(code));
}

void TestDataTypes::sourceTypes_data()
{
    QTest::addColumn<int>("operationType");
    QTest::addColumn<IntList>("list");

    QTest::newRow("mathematical") << 0 << IntList{1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 14, 0};
    QTest::newRow("logical") << 1 << IntList{12, 1, 2, 3, 4, 5, 6, 8, 9, 0};
    QTest::newRow("conversion") << 2 << IntList{1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 14, 12, 13, 16};
    // Same codes as a conversion plus 0, but 14 comes after 13 here, so the two lists cannot be
    // shared.
    QTest::newRow("lua engine") << 3 << IntList{1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 16, 0};
    QTest::newRow("string functions") << 5 << IntList{};
}

void TestDataTypes::sourceTypes()
{
    QFETCH(int, operationType);
    QFETCH(IntList, list);
    QCOMPARE(DataTypes::allowedSourceDataTypes(operationType), list);
}

void TestDataTypes::resultTypes_data()
{
    QTest::addColumn<int>("operationType");
    QTest::addColumn<int>("destination");
    QTest::addColumn<IntList>("list");

    QTest::newRow("mathematical") << 0 << 255 << IntList{1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 14, 13, 0};
    QTest::newRow("mathematical ignores t") << 0 << 12 << IntList{1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 14, 13, 0};
    QTest::newRow("logical") << 1 << 255 << IntList{12, 1, 2, 3, 4, 5, 6, 8, 9, 13, 0};
    QTest::newRow("lua engine") << 3 << 255 << IntList{12, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 14, 13, 0};
    // A conversion result is the destination followed by its compatibility list, without removing
    // duplicates. For 12 that puts 12 both first and next to last; for 13 it gives 13, 13; for 16,
    // whose list is empty, just 16.
    QTest::newRow("conversion to Bool") << 2 << 12 << IntList{12, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 14, 12, 13};
    QTest::newRow("conversion to String") << 2 << 13 << IntList{13, 13};
    QTest::newRow("conversion to DateTime") << 2 << 16 << IntList{16};
    QTest::newRow("conversion to none") << 2 << 255 << IntList{255};
    // With no result type to offer, the answer is a list holding 255, unlike the source types,
    // where it is an empty list.
    QTest::newRow("binary functions") << 4 << 255 << IntList{255};
    QTest::newRow("complex functions") << 7 << 12 << IntList{255};
    QTest::newRow("negative") << -1 << 255 << IntList{255};
}

void TestDataTypes::resultTypes()
{
    QFETCH(int, operationType);
    QFETCH(int, destination);
    QFETCH(IntList, list);
    QCOMPARE(DataTypes::resultDataTypes(operationType, destination), list);
}

void TestDataTypes::conversionCallTypes_data()
{
    QTest::addColumn<QString>("callText");
    QTest::addColumn<int>("destination");
    QTest::addColumn<int>("source");

    QTest::newRow("boolToString") << "boolToString(placeholder(\"a\"), \"on\", \"off\")" << 13 << 12;
    QTest::newRow("dateTimeToString") << "dateTimeToString(placeholder_str(\"d\"), \"%Y\")" << 13 << 16;
    QTest::newRow("stringToDateTime") << "stringToDateTime(placeholder_str(\"s\"), \"a\", \"b\")" << 16 << 255;
    QTest::newRow("capitals") << "STRINGTOUI8(PLACEHOLDER_STR(\"S\"))" << 8 << 255;
    QTest::newRow("toUI8 is not toI8") << "toUI8(placeholder(\"a\"))" << 8 << 255;
    // The whole text is searched, quoted arguments included: toBool inside the item name wins over
    // the leading toI4, giving 12.
    QTest::newRow("item name decides") << "toI4(placeholder(\"toBoolean\"))" << 12 << 255;
    QTest::newRow("boolToI2") << "boolToI2(placeholder(\"a\"), 1, 0)" << 4 << 12;
    // A string source is not reported: 255 comes back, just as for calls that name no source type.
    QTest::newRow("stringToI2") << "stringToI2(placeholder_str(\"a\"))" << 4 << 255;
    QTest::newRow("decimalToString") << "decimalToString(placeholder(\"a\"), \".\")" << 13 << 255;
    QTest::newRow("stringToBool") << "stringToBool(placeholder_str(\"a\"), \"true\")" << 12 << 255;
    QTest::newRow("toR4") << "toR4(placeholder(\"a\"))" << 10 << 255;
    QTest::newRow("toDecimal") << "toDecimal(placeholder(\"a\"))" << 14 << 255;
    // Matching ignores case, in contrast to the exact name lookup.
    QTest::newRow("lower case") << "booltoui1(x)" << 1 << 12;
    QTest::newRow("empty") << "" << 255 << 255;
    QTest::newRow("no conversion") << "placeholder(\"a\") + 1" << 255 << 255;
}

void TestDataTypes::conversionCallTypes()
{
    QFETCH(QString, callText);
    QFETCH(int, destination);
    QFETCH(int, source);
    QCOMPARE(DataTypes::conversionDestinationDataType(callText), destination);
    QCOMPARE(DataTypes::conversionSourceDataType(callText), source);
}

// Runs without a GUI application; the moc include below is needed because the Q_OBJECT class is
// defined in a source file.
QTEST_GUILESS_MAIN(TestDataTypes)
#include "tst_datatypes.moc"
