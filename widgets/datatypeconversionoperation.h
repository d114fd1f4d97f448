#pragma once

#include <QString>

#include "calculationengineoperations.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;

// Palette of the Data Type Conversion actions: a small form, rebuilt for every kind of
// source item, whose settings make up one conversion call.
class DatatypeConversionOperation : public CalculationEngineOperations
{
    Q_OBJECT

public:
    explicit DatatypeConversionOperation(QWidget* parent = nullptr);
    ~DatatypeConversionOperation() override;

    void createOperations() override;
    QList<int> getAllowedKeys() override;
    bool isOperationAtCursor(const QTextCursor& cursor, int* start, int* end) override;
    bool handleKeyPress(int key, ExpressionEditor* editor) override;
    bool isOperationAtPosition(const QString& text, const int* position, int* start, int* end) override;
    bool evaluateExpression(const QString& expression, int destinationDataType, QString& error) override;
    QString getPlaceholderText(const QString& name, tagNodeDataType dataType) override;
    int getOperationType() override;

    // Writes the call for the current settings into text; answers where the
    // source placeholder goes (after the first "(", 0 without one).
    int buildExpression(QString& text);
    // Sets the form (and through its handlers the settings) from a call text.
    void setFromExpression(QString expression);
    // Destination type of the call last generated or read back.
    tagNodeDataType getExpressionDestinationDataType() const;

    static int getDestinationDataType(QString callText);
    static int getSourceDataType(QString callText);

public slots:
    void sourceDataTypeChangedSlot();

private:
    void clearForm();
    void createMessageForm(const QString& message);
    void createNumericForm();
    void createBoolForm();
    void createDecimalForm();
    void createStringForm();
    void createDateTimeForm();
    // The family forms share their group widgets' names: each takes one group
    // over, translated, from whichever form has it.
    template <class Form> void takeDestinationRows(Form& form);
    template <class Form> void takeSeparatorGroup(Form& form);
    template <class Form> void takeSourceValueGroup(Form& form);
    template <class Form> void takeDateTimeGroup(Form& form);

    void setupSeparatorGroup();
    void setupDateTimeGroup();
    void connectSeparatorGroup();
    void connectDateTimeGroup();
    // Selects the chosen destination when the combo offers it, else its first entry.
    void selectChosenDestination();
    void setChosenDestination(const QString& name);
    void applyStringFormVisibility();
    // The numeric source value for true, as integer and as real, from the edit's text.
    void storeSourceTrueNumber(const QString& text);
    void applyDestinationValueDefaults(int destinationCode);
    void setDestinationValueValidators(int destinationCode);
    void updatePreview();

    void applyParseRule(int sourceType, int destinationType, const QString& expression);

    QString m_decimalSeparator;
    QString m_thousandsSeparator;
    bool m_useThousandsSeparator;
    qint64 m_sourceTrueInteger;
    double m_sourceTrueReal;
    QString m_sourceTrueText;
    QString m_destinationTrue;
    QString m_destinationFalse;
    tagNodeDataType m_expressionDestinationDataType;
    tagNodeDataType m_chosenDestinationDataType;
    QComboBox* m_pDestinationComboBox;
    QComboBox* m_pDecimalSeparatorComboBox;
    QComboBox* m_pThousandsSeparatorComboBox;
    QCheckBox* m_pThousandsSeparatorCheckBox;
    QLineEdit* m_pSourceValueLineEdit;
    QComboBox* m_pDateFormatComboBox;
    QString m_dateFormat;
    QComboBox* m_pTimeFormatComboBox;
    QComboBox* m_pTimeZoneComboBox;
    QString m_timeFormat;
    QString m_timeZone;
    QLineEdit* m_pPreviewLineEdit;
    QCheckBox* m_pTDelimiterCheckBox;
    QCheckBox* m_pTimeZoneDesignatorCheckBox;
    bool m_useTDelimiter;
    bool m_applyTimeZoneDesignator;
    QLineEdit* m_pDestinationTrueLineEdit;
    QLineEdit* m_pDestinationFalseLineEdit;

    // Option groups of the current form, shown and hidden by the destination.
    QFrame* m_pSeparatorFrame;
    QFrame* m_pSourceValueFrame;
    QFrame* m_pDestinationValueFrame;
    QFrame* m_pDateTimeFrame;
};
