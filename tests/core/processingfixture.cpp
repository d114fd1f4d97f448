/*
 * Builds the small world in which task settings are tested: an address space parsed from JSON, a
 * task handler on top of it, and a core interface that passes this handler on. load() writes a
 * configuration file into the temporary folder and lets first the handler and then the settings
 * read it, so a section can refer to the subscriptions, conditions and timers of the common part.
 * The constructor has already read that part once, so the handler also knows them without load().
 */
#include "processingfixture.h"

#include "core/calculationenginetasksettings.h"

#include <configlib/addressspaceloader.h>
#include <configlib/cfgnode.h>
#include <configlib/cfgroot.h>
#include <configlib/error.h>
#include <tasklib/taskhandler.h>

#include <QFile>

tagEnumStatusCode ProcessingCore::getConfigurationFolderName(QString &name)
{
    name.clear();
    return EnumStatusCode_Bad;
}

tagEnumStatusCode ProcessingCore::getNodeContainer(ZAV_CFG_NodeContainer *&container)
{
    container = nullptr;
    return EnumStatusCode_Bad;
}

tagEnumStatusCode ProcessingCore::registerTaskSettings(TaskSettings *settings)
{
    // Settings offered while no handler is set are accepted with a good status but registered
    // nowhere.
    if (handler)
        handler->registerTaskSettings(settings);
    return EnumStatusCode_Good;
}

tagEnumStatusCode ProcessingCore::getTaskHandler(TaskHandler *&taskHandler)
{
    taskHandler = handler;
    // The status follows the pointer, so a test that clears core.handler sees the refusal.
    return handler ? EnumStatusCode_Good : EnumStatusCode_Bad;
}

ProcessingFixture::ProcessingFixture()
{
    // In "access", 1 is write only (Command), 2 read only (Counts) and 3 both (Temperature). Tests
    // address these items by their joined names, such as PLC1.Line1.Temperature, so renaming one
    // here breaks commonPart() and validFields() too.
    const QByteArray json = R"({ "dataSources": [
  { "name": "PLC1", "children": [
    { "name": "Line1", "kind": "node", "access": 255, "children": [
      { "name": "Temperature", "kind": "tag", "type": "R8", "access": 3 },
      { "name": "Pressure", "kind": "tag", "type": "R4", "access": 3 },
      { "name": "Counts", "kind": "tag", "type": "UI4", "array": true, "access": 2 },
      { "name": "Command", "kind": "tag", "type": "Bool", "access": 1 },
      { "name": "Running", "kind": "tag", "type": "Bool", "access": 2 },
      { "name": "Free", "kind": "tag", "anyType": true, "access": 3 },
      { "name": "Unit", "kind": "property", "type": "String", "access": 2 } ] } ] },
  { "name": "Server1", "children": [
    { "name": "Text", "kind": "tag", "type": "String", "access": 3 },
    { "name": "Result", "kind": "tag", "type": "R8", "access": 3 },
    { "name": "Price", "kind": "tag", "type": "Decimal", "access": 3 },
    { "name": "Stamp", "kind": "tag", "type": "DateTime", "access": 3 } ] } ] })";
    Error error;
    AddressSpaceLoader::loadData(json, QStringLiteral("fixture.json"), root, error);
    Q_ASSERT_X(root, "ProcessingFixture", qPrintable(error.getText()));
    handler = new TaskHandler(root);
    // The core only borrows the handler; the fixture owns and deletes it.
    core.handler = handler;
    const QString path = writeFile(QStringLiteral("common.txt"), commonPart());
    handler->parseSubscription(path, error, false);
}

ProcessingFixture::~ProcessingFixture()
{
    // The handler was built on root, so it goes first, while the nodes still exist.
    delete handler;
    delete root;
}

QString ProcessingFixture::commonPart()
{
    return QStringLiteral("DEFAULTS\tDefault\tAlways\t1033\n"
                          "SUBSCRIPTION\tDefault\t1000\n"
                          "SUBSCRIPTION\tFast\t250\n"
                          "CONDITION\tAlways\tAlways\n"
                          "CONDITION\tRunning\tWhile running\n"
                          "TIMER\tTimer_1s\tinterval\t1000\n"
                          "TIMER\tShift\tschedule\t06:00;14:00\n"
                          "VARIABLE_TRIGGER\tHighTemp\t@PLC1.Line1.Temperature@ > 80\n");
}

QStringList ProcessingFixture::validFields()
{
    // The position gives each field its meaning, so the empty ones must stay. The 15 fields join
    // with 14 tabs, and the line ends in a tab because the last field is empty.
    return {QStringLiteral("PROCESSING"),
            QStringLiteral("A1"),
            QStringLiteral("Active"),
            QStringLiteral("Always"),
            QStringLiteral("MathematicalFunctions"),
            QStringLiteral("@PLC1.Line1.Temperature@ * 2"),
            QStringLiteral("MediumResolution"),
            QStringLiteral("Server1.Result_Default"),
            QStringLiteral("R8"),
            QStringLiteral("DestinationSupportBad_On"),
            QStringLiteral("1033"),
            QStringLiteral("utc"),
            QString(),
            QStringLiteral("Timer_1s"),
            QString()};
}

QString ProcessingFixture::join(const QStringList &fields)
{
    return fields.join(QLatin1Char('\t'));
}

QString ProcessingFixture::writeFile(const QString &name, const QString &text)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    // Repeated calls of load() reuse one file name, so what an earlier section left there has to
    // go.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text.toUtf8());
    return path;
}

tagEnumStatusCode ProcessingFixture::load(CalculationEngineTaskSettings &settings,
                                          const QString &section, Error &error)
{
    // The common part ends with a newline, so the section starts on a line of its own.
    const QString path = writeFile(QStringLiteral("Subscriptions.txt"), commonPart() + section);
    const tagEnumStatusCode status = handler->parseSubscription(path, error, false);
    // If the handler rejects the file, the settings never see it, and error holds what the handler
    // reported.
    if (!StatusCode_IsGood(status))
        return status;
    return settings.loadActionFile(&core, path, error, false);
}

int ProcessingFixture::referenceCount(const QString &itemId, int type) const
{
    CfgNode *node = root->findNode(itemId);
    // -1 tells an unknown item from a known one without references, which gives 0.
    return node ? node->getReferences(static_cast<tagNodeReferenceType>(type)).size() : -1;
}
