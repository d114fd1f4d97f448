/*
 * Offers a form for converting the selected source item to another data type, and turns its
 * settings into a conversion call and back. The source type decides which form is built; each
 * change of source removes the old widgets and builds anew, while the user's choices stay in
 * members that fill the next form. Handlers copy every edit into those members, and the call text
 * is built from them alone, not from the widgets. Reading a call back goes the other way: the
 * parsed arguments are put into the widgets, whose handlers update the members.
 */
#include "datatypeconversionoperation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTimeZone>

#include "core/calculationengineconversionexpression.h"
#include "core/datatypes.h"
#include "numbervalidator.h"

#include "ui_datatypeconversionboolform.h"
#include "ui_datatypeconversiondatetimeform.h"
#include "ui_datatypeconversiondecimalform.h"
#include "ui_datatypeconversionmessageform.h"
#include "ui_datatypeconversionnumericform.h"
#include "ui_datatypeconversionstringform.h"

namespace {

// Code 7 is not in the list, so a source with that code is not treated as numeric.
const QList<int> numericSources = {1, 2, 3, 4, 5, 6, 8, 9, 10, 11};

bool isNumericSource(int code)
{
    return numericSources.contains(code);
}

bool isRealSource(int code)
{
    return code == EnumNodeSimpleDataType_R4 || code == EnumNodeSimpleDataType_R8;
}

// Destinations that take a plain number: the integer types, R4, R8 and Decimal.
bool isNumberDestination(int code)
{
    return isNumericSource(code) || code == EnumNodeSimpleDataType_Decimal;
}

QString typeName(int code)
{
    return DataTypes::dataTypeName(code);
}

// A name without code gives 0 here, as the form's own name table does.
int typeCode(const QString& name)
{
    const int code = DataTypes::dataTypeCode(name);
    return code == DataTypes::NoDataType ? EnumNodeSimpleDataType_Any : code;
}

// These lists must spell the types as typeName does: the names are searched in the combo box and
// turned back into codes by typeCode.
const QStringList numericDestinations = {"I1", "UI1", "I2", "UI2", "I4", "UI4", "I8", "UI8",
                                         "R4", "R8", "String", "Decimal", "Bool"};
const QStringList boolDestinations = {"I1", "UI1", "I2", "UI2", "I4", "UI4", "I8", "UI8",
                                      "R4", "R8", "String", "Decimal"};
const QStringList decimalDestinations = {"String"};
const QStringList stringDestinations = {"I1", "UI1", "I2", "UI2", "I4", "UI4", "I8", "UI8",
                                        "R4", "R8", "Bool", "Decimal", "DateTime"};
const QStringList dateTimeDestinations = {"String"};

const QStringList decimalSeparators = {",", "."};
const QStringList thousandsSeparators = {",", "."};
// The formats go into the call exactly as written here and are looked up by the same text when a
// call is read back.
const QStringList dateFormats = {"mm/dd/YYYY", "dd-mm-YYYY", "dd.mm.YYYY",
                                 "dd/mm/YYYY", "YYYY-mm-dd", "mm-dd-YYYY"};
const QStringList timeFormats = {"HH:MM:SS pp", "HH:MM:SS.FFF pp", "HH:MM:SS.FFF", "HH:MM:SS"};
const QStringList timeZones = {"UTC", "Local"};
const QString defaultSourceTrueText = QStringLiteral("1");

const QString boolPrefix = QStringLiteral("boolTo");
const QString dateTimePrefix = QStringLiteral("dateTimeTo");

// Function name of the call from a source family to a destination; empty when the
// family has no such call.
QString conversionFunctionName(int sourceType, int destinationType)
{
    // The source family gives the prefix and the destination gives the rest: an I4 source gives
    // toBool for Bool, and a Bool source gives boolToUI4 for UI4. A pair without a call, such as
    // DateTime to I4, falls through to an empty name. Decimal sources have names for number
    // destinations too, although their form offers only String.
    const QString name = typeName(destinationType);
    if (isNumericSource(sourceType)) {
        if (isNumberDestination(destinationType) || destinationType == EnumNodeSimpleDataType_Bool
            || destinationType == EnumNodeSimpleDataType_String)
            return QStringLiteral("to") + name;
    } else if (sourceType == EnumNodeSimpleDataType_Bool) {
        if (isNumberDestination(destinationType) || destinationType == EnumNodeSimpleDataType_String)
            return boolPrefix + name;
    } else if (sourceType == EnumNodeSimpleDataType_Decimal) {
        if (isNumberDestination(destinationType) || destinationType == EnumNodeSimpleDataType_String)
            return QStringLiteral("decimalTo") + name;
    } else if (sourceType == EnumNodeSimpleDataType_String) {
        if (isNumberDestination(destinationType) || destinationType == EnumNodeSimpleDataType_Bool
            || destinationType == EnumNodeSimpleDataType_DateTime)
            return QStringLiteral("stringTo") + name;
    } else if (sourceType == EnumNodeSimpleDataType_DateTime) {
        if (destinationType == EnumNodeSimpleDataType_String)
            return dateTimePrefix + name;
    }
    return QString();
}

QString trimmedUnquoted(const QString& value)
{
    // Blanks are trimmed before the quotes go, so blanks inside the quotes survive. Single quotes
    // are removed wherever they stand in the text.
    return value.trimmed().remove(QLatin1Char('\''));
}

QString flagText(bool flag)
{
    return flag ? QStringLiteral("true") : QStringLiteral("false");
}

void setChecked(QCheckBox* box, bool checked)
{
    box->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

} // namespace

DatatypeConversionOperation::DatatypeConversionOperation(QWidget* parent)
    : CalculationEngineOperations(parent)
    , m_decimalSeparator(decimalSeparators.first())
    , m_thousandsSeparator(thousandsSeparators.first())
    , m_useThousandsSeparator(false)
    , m_sourceTrueInteger(1)
    , m_sourceTrueReal(1.0)
    , m_sourceTrueText()
    , m_destinationTrue()
    , m_destinationFalse()
    , m_expressionDestinationDataType()
    , m_chosenDestinationDataType()
    , m_pDestinationComboBox(nullptr)
    , m_pDecimalSeparatorComboBox(nullptr)
    , m_pThousandsSeparatorComboBox(nullptr)
    , m_pThousandsSeparatorCheckBox(nullptr)
    , m_pSourceValueLineEdit(nullptr)
    , m_pDateFormatComboBox(nullptr)
    , m_dateFormat(dateFormats.first())
    , m_pTimeFormatComboBox(nullptr)
    , m_pTimeZoneComboBox(nullptr)
    , m_timeFormat(timeFormats.first())
    , m_timeZone(timeZones.first())
    , m_pPreviewLineEdit(nullptr)
    , m_pTDelimiterCheckBox(nullptr)
    , m_pTimeZoneDesignatorCheckBox(nullptr)
    , m_useTDelimiter(false)
    , m_applyTimeZoneDesignator(false)
    , m_pDestinationTrueLineEdit(nullptr)
    , m_pDestinationFalseLineEdit(nullptr)
    , m_pSeparatorFrame(nullptr)
    , m_pSourceValueFrame(nullptr)
    , m_pDestinationValueFrame(nullptr)
    , m_pDateTimeFrame(nullptr)
{
    // The generated forms would otherwise name the palette after the first one.
    setObjectName(QStringLiteral("DatatypeConversionOperation"));
    // NoDataType marks that nothing has been chosen or read back yet.
    m_expressionDestinationDataType.dataType = DataTypes::NoDataType;
    m_expressionDestinationDataType.isArray = false;
    m_chosenDestinationDataType = m_expressionDestinationDataType;

    m_pExpression = new CalculationEngineConversionExpression();
    connect(this, &CalculationEngineOperations::sourceDataTypeChanged, this,
            &DatatypeConversionOperation::sourceDataTypeChangedSlot);
    // The palette calls this itself because a virtual call from the base constructor would still
    // reach the empty base version.
    createOperations();
}

DatatypeConversionOperation::~DatatypeConversionOperation()
{
    delete m_pExpression;
    m_pExpression = nullptr;
}

void DatatypeConversionOperation::sourceDataTypeChangedSlot()
{
    // The whole form is rebuilt even if only the access rights changed; the settings survive
    // because they are kept in members.
    createOperations();
}

void DatatypeConversionOperation::createOperations()
{
    // The old layout must be gone before setupUi runs, since a widget that already has a layout
    // does not take another.
    clearForm();

    const int source = m_sourceDataType.dataType;
    const bool usable = (isNumericSource(source) || source == EnumNodeSimpleDataType_Bool
                         || source == EnumNodeSimpleDataType_Decimal
                         || source == EnumNodeSimpleDataType_String
                         || source == EnumNodeSimpleDataType_DateTime)
        && !m_sourceDataType.isArray && m_sourceAccessRights != NodeAccessRights_WriteOnly;
    if (!usable) {
        // The access rights are tested first, so a write-only array gets the write-only message.
        if (m_sourceAccessRights == NodeAccessRights_WriteOnly)
            createMessageForm(tr("WriteOnly source items are not allowed", "ZAV_STRING_ID_06210"));
        else if (m_sourceDataType.isArray)
            createMessageForm(tr("Array source items are not allowed", "ZAV_STRING_ID_06211"));
        else
            createMessageForm(tr("Please select a valid source item", "ZAV_STRING_ID_06159"));
        return;
    }

    // The last branch needs no test of its own: of the usable types only DateTime is left by then.
    if (isNumericSource(source))
        createNumericForm();
    else if (source == EnumNodeSimpleDataType_Bool)
        createBoolForm();
    else if (source == EnumNodeSimpleDataType_Decimal)
        createDecimalForm();
    else if (source == EnumNodeSimpleDataType_String)
        createStringForm();
    else
        createDateTimeForm();
}

QList<int> DatatypeConversionOperation::getAllowedKeys()
{
    return QList<int>();
}

bool DatatypeConversionOperation::isOperationAtCursor(const QTextCursor&, int*, int*)
{
    return false;
}

bool DatatypeConversionOperation::handleKeyPress(int, ExpressionEditor*)
{
    // Every key counts as handled and changes nothing; the list of allowed keys is empty anyway,
    // as this text is built from the form and not typed.
    return true;
}

bool DatatypeConversionOperation::isOperationAtPosition(const QString&, const int*, int*, int*)
{
    return false;
}

bool DatatypeConversionOperation::evaluateExpression(const QString& expression, int, QString& error)
{
    // The destination type is not used here, and error is written only when the evaluation itself
    // fails.
    if (!m_pExpression)
        return false;
    if (m_pExpression->evaluate(expression))
        return true;
    error = CalculationEngineExpression::stripErrorLocation(m_pExpression->getLastError());
    return false;
}

QString DatatypeConversionOperation::getPlaceholderText(const QString& name, tagNodeDataType)
{
    // The item name Tank gives placeholder("Tank"); the data type does not change the text.
    return QStringLiteral("placeholder(\"%1\")").arg(name, 0, QLatin1Char(' '));
}

int DatatypeConversionOperation::getOperationType()
{
    return OperationType_DatatypeConversion;
}

void DatatypeConversionOperation::clearForm()
{
    if (QLayout* pLayout = layout()) {
        // QFormLayout warns when asked for an item it does not have.
        while (pLayout->count() > 0) {
            QLayoutItem* pItem = pLayout->takeAt(0);
            if (!pItem)
                break;
            // Taking an item out of a layout does not delete its widget, so both are deleted here.
            // For a spacer or a nested layout widget() is null, and deleting null does nothing.
            delete pItem->widget();
            delete pItem;
        }
        delete pLayout;
    }
    // The widgets are deleted, so these pointers must not outlive them. Each form sets only the
    // ones it has, and the null tests in the handlers and in applyParseRule rely on the rest being
    // null.
    m_pDestinationComboBox = nullptr;
    m_pDecimalSeparatorComboBox = nullptr;
    m_pThousandsSeparatorComboBox = nullptr;
    m_pThousandsSeparatorCheckBox = nullptr;
    m_pSourceValueLineEdit = nullptr;
    m_pDateFormatComboBox = nullptr;
    m_pTimeFormatComboBox = nullptr;
    m_pTimeZoneComboBox = nullptr;
    m_pPreviewLineEdit = nullptr;
    m_pTDelimiterCheckBox = nullptr;
    m_pTimeZoneDesignatorCheckBox = nullptr;
    m_pDestinationTrueLineEdit = nullptr;
    m_pDestinationFalseLineEdit = nullptr;
    m_pSeparatorFrame = nullptr;
    m_pSourceValueFrame = nullptr;
    m_pDestinationValueFrame = nullptr;
    m_pDateTimeFrame = nullptr;
}

void DatatypeConversionOperation::createMessageForm(const QString& message)
{
    // The form object only holds pointers and may go out of scope; the widgets belong to the
    // palette. No member pointer is set here, so reading back a call finds no widgets to fill.
    Ui::DatatypeConversionMessageFormUI form;
    form.setupUi(this);
    form.m_pMessageLabel->setText(message);
}

// The generated forms share no base class, so a template reaches their equally named members. A
// form that lacks one of them fails to compile.
template <class Form>
void DatatypeConversionOperation::takeDestinationRows(Form& form)
{
    form.m_pDestinationLabel->setText(tr("Please select the destination data type", "ZAV_STRING_ID_06160"));
    m_pDestinationComboBox = form.m_pDestinationComboBox;
}

template <class Form>
void DatatypeConversionOperation::takeSeparatorGroup(Form& form)
{
    form.m_pDecimalSeparatorLabel->setText(tr("Decimal separator", "ZAV_STRING_ID_06161"));
    form.m_pThousandsSeparatorLabel->setText(tr("1000 separator", "ZAV_STRING_ID_06162"));
    m_pSeparatorFrame = form.m_pSeparatorFrame;
    m_pDecimalSeparatorComboBox = form.m_pDecimalSeparatorComboBox;
    m_pThousandsSeparatorComboBox = form.m_pThousandsSeparatorComboBox;
    m_pThousandsSeparatorCheckBox = form.m_pThousandsSeparatorCheckBox;
}

template <class Form>
void DatatypeConversionOperation::takeSourceValueGroup(Form& form)
{
    form.m_pSourceValueLabel->setText(tr("Source value for true (-1)", "ZAV_STRING_ID_06163"));
    m_pSourceValueFrame = form.m_pSourceValueFrame;
    m_pSourceValueLineEdit = form.m_pSourceValueLineEdit;
}

// Takes only what the string form and the date-time form have in common. The time zone box and the
// two check boxes are set by createDateTimeForm alone and stay null for a string source.
template <class Form>
void DatatypeConversionOperation::takeDateTimeGroup(Form& form)
{
    form.m_pDateFormatLabel->setText(tr("Date format:", "ZAV_STRING_ID_06207"));
    form.m_pTimeFormatLabel->setText(tr("Time format:", "ZAV_STRING_ID_06208"));
    form.m_pPreviewLabel->setText(tr("Preview:", "ZAV_STRING_ID_06209"));
    m_pDateTimeFrame = form.m_pDateTimeFrame;
    m_pDateFormatComboBox = form.m_pDateFormatComboBox;
    m_pTimeFormatComboBox = form.m_pTimeFormatComboBox;
    m_pPreviewLineEdit = form.m_pPreviewLineEdit;
}

void DatatypeConversionOperation::createNumericForm()
{
    Ui::DatatypeConversionNumericFormUI form;
    form.setupUi(this);
    takeDestinationRows(form);
    takeSeparatorGroup(form);
    takeSourceValueGroup(form);

    const int source = m_sourceDataType.dataType;
    // A conversion to the source's own type is not offered: an I4 source loses the entry I4.
    QStringList destinations = numericDestinations;
    destinations.removeAll(typeName(source));
    m_pDestinationComboBox->addItems(destinations);
    // A rebuild (another item, other access rights) keeps a destination read back or chosen.
    selectChosenDestination();

    setupSeparatorGroup();

    m_pSourceValueLineEdit->setValidator(dataTypeValidators.value(source).data());
    // The edit shows the value the call will carry, so a value read back survives the rebuild.
    const QString value = isRealSource(source) ? QString::asprintf("%.5g", m_sourceTrueReal)
                                               : QString::number(m_sourceTrueInteger);
    m_pSourceValueLineEdit->setText(value);
    // The edit is not connected yet, so the members are brought in line by hand. For a real source
    // the number is thereby rounded to what is shown: 3.14159265 appears as 3.1416 and is stored
    // as that.
    storeSourceTrueNumber(value);
    // A string source selected after a numeric one starts again from the default text.
    m_sourceTrueText = defaultSourceTrueText;

    // A group is shown only if buildExpression uses it: separators for a real source to String,
    // the source value for Bool. The lambda is also called once directly, because the signal
    // reports only later changes.
    const auto applyVisibility = [this](const QString& destination) {
        const int source = m_sourceDataType.dataType;
        if (m_pSeparatorFrame)
            m_pSeparatorFrame->setVisible(isRealSource(source) && destination == QLatin1String("String"));
        if (m_pSourceValueFrame)
            m_pSourceValueFrame->setVisible(isNumericSource(source) && destination == QLatin1String("Bool"));
    };
    applyVisibility(m_pDestinationComboBox->currentText());

    connect(m_pDestinationComboBox, &QComboBox::currentTextChanged, this,
            &DatatypeConversionOperation::setChosenDestination);
    connect(m_pDestinationComboBox, &QComboBox::currentTextChanged, this, applyVisibility);
    connectSeparatorGroup();
    connect(m_pSourceValueLineEdit, &QLineEdit::textChanged, this,
            &DatatypeConversionOperation::storeSourceTrueNumber);
}

// Keeps the real and the integer reading side by side, so either kind of source finds its value.
// The text 7 gives 7.0 and 7, the text 2.5 gives 2.5 and 0, and an empty text gives 0 for both.
void DatatypeConversionOperation::storeSourceTrueNumber(const QString& text)
{
    bool ok = false;
    const double real = text.toDouble(&ok);
    m_sourceTrueReal = ok ? real : 0.0;
    const qlonglong integer = text.toLongLong(&ok, 10);
    m_sourceTrueInteger = ok ? integer : 0;
}

void DatatypeConversionOperation::createBoolForm()
{
    Ui::DatatypeConversionBoolFormUI form;
    form.setupUi(this);
    takeDestinationRows(form);
    form.m_pDestinationTrueLabel->setText(tr("Destination value for true (-1)", "ZAV_STRING_ID_06203"));
    form.m_pDestinationFalseLabel->setText(tr("Destination value for false (0)", "ZAV_STRING_ID_06204"));
    m_pDestinationValueFrame = form.m_pDestinationValueFrame;
    m_pDestinationTrueLineEdit = form.m_pDestinationTrueLineEdit;
    m_pDestinationFalseLineEdit = form.m_pDestinationFalseLineEdit;

    m_pDestinationComboBox->addItems(boolDestinations);
    // Remembered because selectChosenDestination replaces a destination this form lacks. If Bool
    // was chosen before, the choice becomes I1, the first entry, and the values for true and false
    // are reset to the defaults of I1.
    const int before = m_chosenDestinationDataType.dataType;
    selectChosenDestination();
    const int destination = m_chosenDestinationDataType.dataType;
    // The edits check their input against the destination from the start.
    setDestinationValueValidators(destination);
    // Values chosen or read back for the kept destination survive a rebuild.
    if (destination == before && !m_destinationTrue.isEmpty() && !m_destinationFalse.isEmpty()) {
        m_pDestinationTrueLineEdit->setText(m_destinationTrue);
        m_pDestinationFalseLineEdit->setText(m_destinationFalse);
    } else {
        applyDestinationValueDefaults(destination);
    }
    m_pDestinationValueFrame->setVisible(true);

    // The stored destination is updated first because the next steps read it. A change of
    // destination always replaces both values, since those of the old type may not fit the new
    // one.
    connect(m_pDestinationComboBox, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        setChosenDestination(text);
        const int destination = m_chosenDestinationDataType.dataType;
        setDestinationValueValidators(destination);
        applyDestinationValueDefaults(destination);
    });
    connect(m_pDestinationTrueLineEdit, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_destinationTrue = text; });
    connect(m_pDestinationFalseLineEdit, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_destinationFalse = text; });
}

void DatatypeConversionOperation::createDecimalForm()
{
    Ui::DatatypeConversionDecimalFormUI form;
    form.setupUi(this);
    takeDestinationRows(form);
    takeSeparatorGroup(form);

    m_pDestinationComboBox->addItems(decimalDestinations);
    // The list has a single entry, so an earlier choice such as I4 is simply replaced by String.
    setChosenDestination(m_pDestinationComboBox->currentText());
    setupSeparatorGroup();
    m_pSeparatorFrame->setVisible(true);

    connect(m_pDestinationComboBox, &QComboBox::currentTextChanged, this,
            &DatatypeConversionOperation::setChosenDestination);
    connect(m_pDestinationComboBox, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (m_pSeparatorFrame)
            m_pSeparatorFrame->setVisible(text == QLatin1String("String"));
    });
    connectSeparatorGroup();
}

void DatatypeConversionOperation::createStringForm()
{
    Ui::DatatypeConversionStringFormUI form;
    form.setupUi(this);
    takeDestinationRows(form);
    takeSeparatorGroup(form);
    takeSourceValueGroup(form);
    takeDateTimeGroup(form);

    m_pDestinationComboBox->addItems(stringDestinations);
    selectChosenDestination();
    setupSeparatorGroup();
    m_pSourceValueLineEdit->setValidator(dataTypeValidators.value(EnumNodeSimpleDataType_String).data());
    // The edit shows the text the call will carry.
    m_pSourceValueLineEdit->setText(m_sourceTrueText.isEmpty() ? defaultSourceTrueText : m_sourceTrueText);
    setupDateTimeGroup();
    applyStringFormVisibility();

    connect(m_pDestinationComboBox, &QComboBox::currentTextChanged, this,
            &DatatypeConversionOperation::setChosenDestination);
    // Must be connected after setChosenDestination: slots run in the order of connection, and this
    // one reads the stored destination instead of the text.
    connect(m_pDestinationComboBox, &QComboBox::currentTextChanged, this,
            &DatatypeConversionOperation::applyStringFormVisibility);
    connectSeparatorGroup();
    connect(m_pSourceValueLineEdit, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_sourceTrueText = text; });
    connectDateTimeGroup();
    updatePreview();
}

void DatatypeConversionOperation::createDateTimeForm()
{
    Ui::DatatypeConversionDateTimeFormUI form;
    form.setupUi(this);
    takeDestinationRows(form);
    takeDateTimeGroup(form);
    form.m_pTimeZoneLabel->setText(tr("Time zone:", "ZAV_STRING_ID_06212"));
    form.m_pTDelimiterCheckBox->setText(
        tr("Use \"T\" de&limiter between date format and time format", "ZAV_STRING_ID_06213"));
    form.m_pTimeZoneDesignatorCheckBox->setText(
        tr("Apply time zone designator (Z or +hh:mm or -hh:mm)", "ZAV_STRING_ID_06214"));
    m_pTimeZoneComboBox = form.m_pTimeZoneComboBox;
    m_pTDelimiterCheckBox = form.m_pTDelimiterCheckBox;
    m_pTimeZoneDesignatorCheckBox = form.m_pTimeZoneDesignatorCheckBox;

    m_pDestinationComboBox->addItems(dateTimeDestinations);
    setChosenDestination(m_pDestinationComboBox->currentText());
    setupDateTimeGroup();
    m_pTimeZoneComboBox->addItems(timeZones);
    m_pTimeZoneComboBox->setCurrentText(m_timeZone);
    setChecked(m_pTDelimiterCheckBox, m_useTDelimiter);
    setChecked(m_pTimeZoneDesignatorCheckBox, m_applyTimeZoneDesignator);
    // The designator can be ticked by the user only together with the T delimiter.
    m_pTimeZoneDesignatorCheckBox->setEnabled(m_useTDelimiter);
    m_pDateTimeFrame->setVisible(true);

    connect(m_pDestinationComboBox, &QComboBox::currentTextChanged, this,
            &DatatypeConversionOperation::setChosenDestination);
    connect(m_pDestinationComboBox, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (m_pDateTimeFrame && text == QLatin1String("String"))
            m_pDateTimeFrame->setVisible(true);
    });
    connectDateTimeGroup();
    connect(m_pTimeZoneComboBox, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        m_timeZone = text;
        updatePreview();
    });
    connect(m_pTDelimiterCheckBox, &QCheckBox::stateChanged, this, [this](int state) {
        if (state == Qt::Checked) {
            m_useTDelimiter = true;
            if (m_pTimeZoneDesignatorCheckBox)
                m_pTimeZoneDesignatorCheckBox->setEnabled(true);
        } else {
            m_useTDelimiter = false;
            // Unticking the box runs its own handler, which clears m_applyTimeZoneDesignator
            // before the preview is updated below.
            if (m_pTimeZoneDesignatorCheckBox) {
                m_pTimeZoneDesignatorCheckBox->setEnabled(false);
                m_pTimeZoneDesignatorCheckBox->setCheckState(Qt::Unchecked);
            }
        }
        updatePreview();
    });
    connect(m_pTimeZoneDesignatorCheckBox, &QCheckBox::stateChanged, this, [this](int state) {
        m_applyTimeZoneDesignator = state == Qt::Checked;
        updatePreview();
    });
    // The boxes were filled before they were connected, so the first preview has to be asked for.
    updatePreview();
}

// Shows the stored separators, so the form and the call it makes agree after a rebuild.
void DatatypeConversionOperation::setupSeparatorGroup()
{
    m_pDecimalSeparatorComboBox->addItems(decimalSeparators);
    if (!m_decimalSeparator.isEmpty())
        m_pDecimalSeparatorComboBox->setCurrentText(m_decimalSeparator);
    // The decimal separator on show is left out, so the two boxes cannot show the same character:
    // with a comma as decimal separator only the dot remains.
    QStringList thousands = thousandsSeparators;
    thousands.removeAll(m_pDecimalSeparatorComboBox->currentText());
    m_pThousandsSeparatorComboBox->addItems(thousands);
    m_pThousandsSeparatorComboBox->setCurrentText(m_thousandsSeparator);
    setChecked(m_pThousandsSeparatorCheckBox, m_useThousandsSeparator);
}

void DatatypeConversionOperation::connectSeparatorGroup()
{
    connect(m_pDecimalSeparatorComboBox, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        m_decimalSeparator = text;
        if (!m_pThousandsSeparatorComboBox)
            return;
        // Changing the decimal separator from comma to dot leaves the comma as the only thousands
        // separator. Refilling the box selects it, and the handler below stores it.
        QStringList thousands = thousandsSeparators;
        thousands.removeAll(text);
        m_pThousandsSeparatorComboBox->clear();
        m_pThousandsSeparatorComboBox->addItems(thousands);
    });
    connect(m_pThousandsSeparatorComboBox, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        // Clearing the box while it is refilled reports an empty text, which must not replace the
        // stored separator.
        if (!text.isEmpty())
            m_thousandsSeparator = text;
    });
    connect(m_pThousandsSeparatorCheckBox, &QCheckBox::stateChanged, this, [this](int state) {
        // The separator is read from the box because the stored one can differ from it. Both
        // separators start as a comma, but the box then offers only the dot; without this step the
        // call would carry the comma twice.
        if (state == Qt::Checked) {
            m_useThousandsSeparator = true;
            if (m_pThousandsSeparatorComboBox)
                m_thousandsSeparator = m_pThousandsSeparatorComboBox->currentText();
        } else {
            m_useThousandsSeparator = false;
        }
    });
}

void DatatypeConversionOperation::setupDateTimeGroup()
{
    m_pDateFormatComboBox->addItems(dateFormats);
    m_pDateFormatComboBox->setCurrentText(m_dateFormat);
    m_pTimeFormatComboBox->addItems(timeFormats);
    m_pTimeFormatComboBox->setCurrentText(m_timeFormat);
}

void DatatypeConversionOperation::connectDateTimeGroup()
{
    connect(m_pDateFormatComboBox, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        m_dateFormat = text;
        updatePreview();
    });
    connect(m_pTimeFormatComboBox, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        m_timeFormat = text;
        updatePreview();
    });
}

// Keeps the earlier destination if the new list still has it; otherwise the member follows the
// box. If I4 was chosen and the source itself becomes I4, that entry is gone, and the choice
// becomes I1, the first in the list.
void DatatypeConversionOperation::selectChosenDestination()
{
    const QString chosen = typeName(m_chosenDestinationDataType.dataType);
    const int index = chosen.isEmpty() ? -1 : m_pDestinationComboBox->findText(chosen);
    if (index >= 0)
        m_pDestinationComboBox->setCurrentIndex(index);
    else
        setChosenDestination(m_pDestinationComboBox->currentText());
}

void DatatypeConversionOperation::setChosenDestination(const QString& name)
{
    m_chosenDestinationDataType.dataType = typeCode(name);
    m_chosenDestinationDataType.isArray = false;
}

// Shows the group whose settings the call for the stored destination takes: the text for true, the
// separators or the two formats.
void DatatypeConversionOperation::applyStringFormVisibility()
{
    const int destination = m_chosenDestinationDataType.dataType;
    if (m_pSourceValueFrame)
        m_pSourceValueFrame->setVisible(destination == EnumNodeSimpleDataType_Bool);
    if (m_pSeparatorFrame)
        m_pSeparatorFrame->setVisible(isNumberDestination(destination));
    if (m_pDateTimeFrame)
        m_pDateTimeFrame->setVisible(destination == EnumNodeSimpleDataType_DateTime);
}

void DatatypeConversionOperation::applyDestinationValueDefaults(int destinationCode)
{
    QString trueValue;
    QString falseValue;
    switch (destinationCode) {
    case EnumNodeSimpleDataType_I1:
    case EnumNodeSimpleDataType_I2:
    case EnumNodeSimpleDataType_I4:
    case EnumNodeSimpleDataType_I8:
    case EnumNodeSimpleDataType_R4:
    case EnumNodeSimpleDataType_R8:
    case EnumNodeSimpleDataType_Decimal:
        trueValue = QStringLiteral("-1");
        falseValue = QStringLiteral("0");
        break;
    // An unsigned type cannot hold -1, so true becomes 1 here.
    case EnumNodeSimpleDataType_UI1:
    case EnumNodeSimpleDataType_UI2:
    case EnumNodeSimpleDataType_UI4:
    case EnumNodeSimpleDataType_UI8:
        trueValue = QStringLiteral("1");
        falseValue = QStringLiteral("0");
        break;
    case EnumNodeSimpleDataType_String:
        trueValue = QStringLiteral("true");
        falseValue = QStringLiteral("false");
        break;
    // Other destinations leave the stored values and the edits as they are.
    default:
        return;
    }
    // The members are set directly, so they are right even without edits; setText then only stores
    // the same values again.
    m_destinationTrue = trueValue;
    m_destinationFalse = falseValue;
    if (m_pDestinationTrueLineEdit)
        m_pDestinationTrueLineEdit->setText(trueValue);
    if (m_pDestinationFalseLineEdit)
        m_pDestinationFalseLineEdit->setText(falseValue);
}

void DatatypeConversionOperation::setDestinationValueValidators(int destinationCode)
{
    // The edits do not own the validator, which is shared through the table. A type without an
    // entry gives null, which removes the old validator.
    QValidator* pValidator = dataTypeValidators.value(destinationCode).data();
    if (m_pDestinationTrueLineEdit)
        m_pDestinationTrueLineEdit->setValidator(pValidator);
    if (m_pDestinationFalseLineEdit)
        m_pDestinationFalseLineEdit->setValidator(pValidator);
}

void DatatypeConversionOperation::updatePreview()
{
    if (!m_pDateFormatComboBox || !m_pTimeFormatComboBox || !m_pPreviewLineEdit)
        return;
    // With the format YYYY-mm-dd, the T delimiter, HH:MM:SS and the designator for UTC, the
    // preview reads YYYY-mm-ddTHH:MM:SSZ. It shows the pattern and not a converted time.
    QString text = QStringLiteral("%1%2%3")
                       .arg(m_dateFormat.trimmed(),
                            m_useTDelimiter ? QStringLiteral("T") : QStringLiteral(" "),
                            m_timeFormat.trimmed());
    if (m_applyTimeZoneDesignator) {
        if (m_timeZone.trimmed() == QLatin1String("UTC")) {
            text += QLatin1Char('Z');
        } else {
            // Only the sign of the zone's standard offset matters; daylight saving is not counted.
            const int standardOffset =
                QTimeZone::systemTimeZone().standardTimeOffset(QDateTime::currentDateTimeUtc());
            // An offset of zero counts as plus.
            text += standardOffset >= 0 ? QStringLiteral("+hh:mm") : QStringLiteral("-hh:mm");
        }
    }
    m_pPreviewLineEdit->setText(text);
}

// Writes the call with its first argument left out and returns the index just behind the opening
// parenthesis, where that argument belongs. For an I4 source, Bool and the value 5 the text is
// toBool(,5) and the result is 7. If the pair has no call, text stays as it came in, and without a
// parenthesis the result is 0.
int DatatypeConversionOperation::buildExpression(QString& text)
{
    m_expressionDestinationDataType = m_chosenDestinationDataType;
    const int source = m_sourceDataType.dataType;
    const int destination = m_expressionDestinationDataType.dataType;
    const QString name = conversionFunctionName(source, destination);

    if (!name.isEmpty()) {
        // The leading comma separates the missing first argument. With comma and dot both in use,
        // a real source gives toString(,",",".").
        const QString separators = m_useThousandsSeparator
            ? QStringLiteral(",\"%1\",\"%2\"").arg(m_decimalSeparator, m_thousandsSeparator)
            : QStringLiteral(",\"%1\"").arg(m_decimalSeparator);
        // The two values are told apart by position alone, so if one is empty neither is written.
        const bool bothValues = !m_destinationTrue.isEmpty() && !m_destinationFalse.isEmpty();

        if (isNumericSource(source)) {
            if (destination == EnumNodeSimpleDataType_String) {
                text = isRealSource(source) ? name + QLatin1Char('(') + separators + QLatin1Char(')')
                                            : name + QStringLiteral("()");
            } else if (destination == EnumNodeSimpleDataType_Bool) {
                // The same format as in createNumericForm, so the call carries the number that the
                // edit shows after a rebuild.
                const QString value = isRealSource(source) ? QString::asprintf("%.5g", m_sourceTrueReal)
                                                           : QString::number(m_sourceTrueInteger);
                text = name + QStringLiteral("(,") + value + QLatin1Char(')');
            } else {
                text = name + QStringLiteral("()");
            }
        } else if (source == EnumNodeSimpleDataType_Bool) {
            if (!bothValues)
                text = name + QStringLiteral("()");
            else if (destination == EnumNodeSimpleDataType_String)
                text = QStringLiteral("%1(, '%2', '%3')").arg(name, m_destinationTrue, m_destinationFalse);
            else
                text = QStringLiteral("%1(, %2, %3)").arg(name, m_destinationTrue, m_destinationFalse);
        } else if (source == EnumNodeSimpleDataType_Decimal) {
            text = destination == EnumNodeSimpleDataType_String
                ? name + QLatin1Char('(') + separators + QLatin1Char(')')
                : name + QStringLiteral("()");
        } else if (source == EnumNodeSimpleDataType_String) {
            if (destination == EnumNodeSimpleDataType_Bool)
                text = QStringLiteral("%1(, '%2')")
                           .arg(name, m_sourceTrueText.isEmpty() ? defaultSourceTrueText : m_sourceTrueText);
            else if (destination == EnumNodeSimpleDataType_DateTime)
                text = QStringLiteral("%1(, \"%2\", \"%3\")").arg(name, m_dateFormat, m_timeFormat);
            else
                text = name + QLatin1Char('(') + separators + QLatin1Char(')');
        } else {
            // Both flags are written as quoted words, so all five settings are quoted;
            // applyParseRule counts on that when it splits the text.
            text = QStringLiteral("%1(, \"%2\", \"%3\", \"%4\", \"%5\", \"%6\")")
                       .arg(name, m_dateFormat, m_timeFormat, flagText(m_useTDelimiter),
                            flagText(m_applyTimeZoneDesignator), m_timeZone);
        }
    }

    const int parenthesis = text.indexOf(QLatin1Char('('));
    return parenthesis < 0 ? 0 : parenthesis + 1;
}

void DatatypeConversionOperation::setFromExpression(QString expression)
{
    const int destination = getDestinationDataType(expression);
    // The type of the selected item wins, since the form on show was built for it; the call is
    // asked only if that type is NoDataType.
    const int source = m_sourceDataType.dataType != DataTypes::NoDataType ? m_sourceDataType.dataType
                                                                            : getSourceDataType(expression);
    applyParseRule(source, destination, expression);

    if (destination != DataTypes::NoDataType && m_pDestinationComboBox) {
        // For a Bool source applyParseRule may have selected this entry already. Setting the same
        // text again raises no signal, so the values just read are not replaced by defaults.
        m_pDestinationComboBox->setCurrentText(typeName(destination));
        m_chosenDestinationDataType.dataType = destination;
        m_chosenDestinationDataType.isArray = false;
    }
    // Recorded even if no destination was found, so it describes the text that was read and not
    // the choice in the box.
    m_expressionDestinationDataType.dataType = destination;
    m_expressionDestinationDataType.isArray = false;
}

void DatatypeConversionOperation::applyParseRule(int source, int destination, const QString& expression)
{
    const bool numberSource = isNumericSource(source) || source == EnumNodeSimpleDataType_Decimal;

    const auto setBoolValues = [this](const QRegularExpressionMatch& match) {
        m_pDestinationTrueLineEdit->setText(trimmedUnquoted(match.captured(QStringLiteral("trueval"))));
        m_pDestinationFalseLineEdit->setText(trimmedUnquoted(match.captured(QStringLiteral("falseval"))));
    };

    if (source == EnumNodeSimpleDataType_Bool) {
        if (!m_pDestinationComboBox || !m_pDestinationTrueLineEdit || !m_pDestinationFalseLineEdit)
            return;
        if (destination == EnumNodeSimpleDataType_String) {
            // boolToString(P, 'T', 'F')
            static const QRegularExpression pattern(
                QStringLiteral("boolToString.*,(?<trueval>.*),(?<falseval>.*)\\)"));
            // The leading part takes as much as it can, so the last two commas separate the
            // values. From boolToString(P, 'yes', 'no') the groups hold the quoted words with a
            // blank in front, which become yes and no.
            const QRegularExpressionMatch match = pattern.match(expression);
            if (!match.hasMatch())
                return;
            // The destination comes before the values, because its handler fills both edits with
            // the defaults of the new type.
            m_pDestinationComboBox->setCurrentText(QStringLiteral("String"));
            setBoolValues(match);
        } else {
            // boolToUI4(P, T, F): the name tells the destination
            static const QRegularExpression pattern(
                QStringLiteral("boolTo(.*)\\(.*,(?<trueval>.*),(?<falseval>.*)\\)"));
            const QRegularExpressionMatch match = pattern.match(expression);
            if (!match.hasMatch())
                return;
            m_pDestinationComboBox->setCurrentText(match.captured(1));
            setBoolValues(match);
        }
        return;
    }

    const auto applySeparators = [this, &expression]() {
        // The separators are the quoted arguments.
        const QStringList parts = expression.split(QLatin1Char('"'), Qt::KeepEmptyParts);
        // One quoted argument splits the text into three parts, two give five. In
        // stringToR8(P,",",".") the separators are parts 1 and 3; with any other number of parts
        // nothing is changed.
        if (parts.size() == 3) {
            if (m_pDecimalSeparatorComboBox)
                m_pDecimalSeparatorComboBox->setCurrentText(parts.at(1));
        } else if (parts.size() == 5) {
            if (!m_pDecimalSeparatorComboBox || !m_pThousandsSeparatorComboBox || !m_pThousandsSeparatorCheckBox)
                return;
            // The order matters: the decimal box refills the thousands box, so it must be set
            // first, and ticking the check box reads the thousands separator that is selected by
            // then.
            m_pDecimalSeparatorComboBox->setCurrentText(parts.at(1));
            m_pThousandsSeparatorComboBox->setCurrentText(parts.at(3));
            m_pThousandsSeparatorCheckBox->setCheckState(Qt::Checked);
        }
    };

    if (numberSource) {
        if (destination == EnumNodeSimpleDataType_String) {
            applySeparators();
        } else if (destination == EnumNodeSimpleDataType_Bool) {
            // toBool(P,N), the value taken as written
            static const QRegularExpression pattern(QStringLiteral("toBool\\((.*),(?<trueval>.*)\\)"));
            if (!m_pSourceValueLineEdit)
                return;
            // From toBool(P,5) the edit gets 5, and its handler stores it as a real and as an
            // integer.
            const QRegularExpressionMatch match = pattern.match(expression);
            if (match.hasMatch())
                m_pSourceValueLineEdit->setText(match.captured(QStringLiteral("trueval")));
        }
    } else if (source == EnumNodeSimpleDataType_String) {
        if (destination == EnumNodeSimpleDataType_Bool) {
            // stringToBool(P, 'text')
            static const QRegularExpression pattern(QStringLiteral("ToBool\\((.*),\\s*(?<trueval>.*)\\)"));
            if (!m_pSourceValueLineEdit)
                return;
            // From stringToBool(P, 'yes') the edit gets yes without the quotes, and its handler
            // stores it as the text for true.
            const QRegularExpressionMatch match = pattern.match(expression);
            if (match.hasMatch())
                m_pSourceValueLineEdit->setText(trimmedUnquoted(match.captured(QStringLiteral("trueval"))));
        } else if (destination == EnumNodeSimpleDataType_DateTime) {
            // stringToDateTime(P, "date", "time")
            if (!m_pDateFormatComboBox || !m_pTimeFormatComboBox)
                return;
            const QStringList parts = expression.split(QLatin1Char('"'), Qt::KeepEmptyParts);
            // Two quoted formats give five parts; any other number leaves the boxes as they are.
            if (parts.size() != 5)
                return;
            m_pDateFormatComboBox->setCurrentText(parts.at(1));
            m_pTimeFormatComboBox->setCurrentText(parts.at(3));
        } else if (isNumberDestination(destination)) {
            applySeparators();
        }
    } else if (source == EnumNodeSimpleDataType_DateTime && destination == EnumNodeSimpleDataType_String) {
        // dateTimeToString(P, "date", "time", "T", "designator", "zone")
        if (!m_pDateFormatComboBox || !m_pTimeFormatComboBox || !m_pTimeZoneComboBox || !m_pTDelimiterCheckBox
            || !m_pTimeZoneDesignatorCheckBox)
            return;
        // Five quoted arguments give eleven parts, with the arguments at the odd places: date,
        // time, T flag, designator flag and zone at 1, 3, 5, 7 and 9. Empty parts are kept so that
        // an empty argument does not shift the ones behind it.
        const QStringList parts = expression.split(QLatin1Char('"'), Qt::KeepEmptyParts);
        if (parts.size() != 11)
            return;
        m_pDateFormatComboBox->setCurrentText(parts.at(1));
        m_pTimeFormatComboBox->setCurrentText(parts.at(3));
        m_pTimeZoneComboBox->setCurrentText(parts.at(9));
        // The T box goes first, because clearing it also unticks the designator box, which is then
        // set from its own argument.
        setChecked(m_pTDelimiterCheckBox, parts.at(5).contains(QLatin1String("true")));
        setChecked(m_pTimeZoneDesignatorCheckBox, parts.at(7).contains(QLatin1String("true")));
    }
}

// The type belongs to the call last built or read back. A new choice in the combo box shows up
// here only after the next buildExpression.
tagNodeDataType DatatypeConversionOperation::getExpressionDestinationDataType() const
{
    return m_expressionDestinationDataType;
}

int DatatypeConversionOperation::getDestinationDataType(QString callText)
{
    // The type is found from the call text alone; setFromExpression takes NoDataType to mean that
    // there is none.
    return DataTypes::conversionDestinationDataType(callText);
}

int DatatypeConversionOperation::getSourceDataType(QString callText)
{
    return DataTypes::conversionSourceDataType(callText);
}
