/*
 * Fills the table from data-type code to input validator while static objects are initialised, so
 * the initialiser of a static object in another source file must not rely on it being ready.
 */
#include "numbervalidator.h"

#include <QRegExp>
#include <QRegExpValidator>

namespace {

// The whole input has to match: "-.5" and "12" are acceptable, "5." is only intermediate, and an
// exponent as in "1e5" is invalid.
QSharedPointer<QValidator> realValidator()
{
    return QSharedPointer<QValidator>(new QRegExpValidator(
        QRegExp(QStringLiteral("[-]?\\d*[\\.]?\\d+"), Qt::CaseSensitive, QRegExp::RegExp), nullptr));
}

QSharedPointer<QValidator> boolValidator()
{
    return QSharedPointer<QValidator>(new QRegExpValidator(
        QRegExp(QStringLiteral("(true|false)"), Qt::CaseInsensitive, QRegExp::RegExp), nullptr));
}

QMap<int, QSharedPointer<QValidator>> buildDataTypeValidators()
{
    QMap<int, QSharedPointer<QValidator>> map;
    map.insert(2, QSharedPointer<QValidator>(new NumberValidator<qint8>(nullptr)));
    map.insert(1, QSharedPointer<QValidator>(new NumberValidator<quint8>(nullptr)));
    map.insert(4, QSharedPointer<QValidator>(new NumberValidator<qint16>(nullptr)));
    map.insert(3, QSharedPointer<QValidator>(new NumberValidator<quint16>(nullptr)));
    map.insert(6, QSharedPointer<QValidator>(new NumberValidator<qint32>(nullptr)));
    map.insert(5, QSharedPointer<QValidator>(new NumberValidator<quint32>(nullptr)));
    map.insert(9, QSharedPointer<QValidator>(new NumberValidator<qint64>(nullptr)));
    map.insert(8, QSharedPointer<QValidator>(new NumberValidator<quint64>(nullptr)));
    map.insert(10, realValidator());
    map.insert(11, realValidator());
    map.insert(12, boolValidator());
    // This code is present but holds a null pointer, so a caller has to test the pointer, not just
    // whether the key exists.
    map.insert(13, QSharedPointer<QValidator>());
    map.insert(14, realValidator());
    return map;
}

} // namespace

const QMap<int, QSharedPointer<QValidator>> dataTypeValidators = buildDataTypeValidators();
