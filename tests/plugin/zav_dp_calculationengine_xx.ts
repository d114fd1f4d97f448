<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- A small translation for the language tests; the build turns it into a .qm file beside the
     test program. -->
<TS version="2.1" language="de_DE">
<context>
    <name>ZAV_CalculationEnginePluginClass</name>
    <message>
        <source>Preprocessing Engine</source>
        <comment>ZAV_STRING_ID_06010</comment>
        <translation>Vorverarbeitung [xx]</translation>
    </message>
</context>
<context>
    <name>ZAV_CalculationEnginePluginGui</name>
    <message>
        <source>Data Processing - Preprocessing Engine</source>
        <comment>ZAV_STRING_ID_05933</comment>
        <translation>Datenverarbeitung - Vorverarbeitung [xx]</translation>
    </message>
    <message>
        <source>Update rate: </source>
        <comment>ZAV_STRING_ID_02333</comment>
        <translation>Aktualisierungsrate [xx]: </translation>
    </message>
</context>
<context>
    <name>ZAV_CalculationEnginePluginUIClass</name>
    <message>
        <source>&amp;Activate Preprocessing Engine</source>
        <translation>Vorverarbeitung &amp;aktivieren [xx]</translation>
    </message>
</context>
</TS>
