<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>CalculationEngineDestReference</name>
    <message>
        <source>Preprocessing Engine - Item Destination    Update rate: %1</source>
        <comment>ZAV_STRING_ID_01531</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CalculationEngineItemDelegate</name>
    <message>
        <source> ms</source>
        <comment>ZAV_STRING_ID_01530</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ms</source>
        <comment>ZAV_STRING_ID_00971</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CalculationEngineTableModel</name>
    <message>
        <source>Action Name</source>
        <comment>ZAV_STRING_ID_05955</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Operation Type</source>
        <comment>ZAV_STRING_ID_05956</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trigger Type</source>
        <comment>ZAV_STRING_ID_05957</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trigger Settings</source>
        <comment>ZAV_STRING_ID_05958</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update Rate</source>
        <comment>ZAV_STRING_ID_05959</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mathematical Functions</source>
        <comment>ZAV_STRING_ID_06141</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logical Functions</source>
        <comment>ZAV_STRING_ID_06142</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datatype Conversions</source>
        <comment>ZAV_STRING_ID_06145</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lua Engine</source>
        <comment>ZAV_STRING_ID_06148</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Binary Functions</source>
        <comment>ZAV_STRING_ID_06143</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>String Functions</source>
        <comment>ZAV_STRING_ID_06144</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Limit Functions</source>
        <comment>ZAV_STRING_ID_06146</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Complex Or Combined Functions</source>
        <comment>ZAV_STRING_ID_06147</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CalculationEngineTaskSettings</name>
    <message>
        <source>File: %1 can not be open.</source>
        <comment>ZAV_STRING_ID_02456</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Internal error.</source>
        <comment>ZAV_STRING_ID_02463</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subscription file can not be open.</source>
        <comment>ZAV_STRING_ID_02464</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line: %1 is an invalid action %3 line: 
%2

</source>
        <comment>ZAV_STRING_ID_02465</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It does not contain enough elements.</source>
        <comment>ZAV_STRING_ID_02413</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The action id is empty - this is not accepted as action id.</source>
        <comment>ZAV_STRING_ID_06058</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duplicate action id: %1 - this is not accepted as action id.</source>
        <comment>ZAV_STRING_ID_06059</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The action state: %1 is not correctly defined.</source>
        <comment>ZAV_STRING_ID_06060</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The condition id: %1 is not correctly defined.</source>
        <comment>ZAV_STRING_ID_06113</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The operation type: %1 is not correctly defined.</source>
        <comment>ZAV_STRING_ID_06061</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The result resolution type: %1 is correctly not defined.</source>
        <comment>ZAV_STRING_ID_06062</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The destination item data type: %1 is correctly not defined.</source>
        <comment>ZAV_STRING_ID_06063</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The destination item data type: %1 as array is not supported.</source>
        <comment>ZAV_STRING_ID_06072</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The destination item support bad attribute: %1 is not correctly defined.</source>
        <comment>ZAV_STRING_ID_06217</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The localization id: %1 is correctly not defined.</source>
        <comment>ZAV_STRING_ID_06065</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The time format: %1 is correctly not defined.</source>
        <comment>ZAV_STRING_ID_06066</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The timestamp format: %1 is correctly not defined (validation message: %2).</source>
        <comment>ZAV_STRING_ID_06067</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The destination item id: %1 is not defined.</source>
        <comment>ZAV_STRING_ID_06026</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Internal error.</source>
        <comment>ZAV_STRING_ID_06027</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The destination item id: %1 contains an undefined subscription: %2.</source>
        <comment>ZAV_STRING_ID_02500</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Internal error.</source>
        <comment>ZAV_STRING_ID_02454</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subscription Id: %1 used in action: %2 is different with the Subscription Id %3 used in associated trigger: %4</source>
        <comment>ZAV_STRING_ID_02455</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DatatypeConversionOperation</name>
    <message>
        <source>WriteOnly source items are not allowed</source>
        <comment>ZAV_STRING_ID_06210</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Array source items are not allowed</source>
        <comment>ZAV_STRING_ID_06211</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please select a valid source item</source>
        <comment>ZAV_STRING_ID_06159</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Destination value for true (-1)</source>
        <comment>ZAV_STRING_ID_06203</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Destination value for false (0)</source>
        <comment>ZAV_STRING_ID_06204</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time zone:</source>
        <comment>ZAV_STRING_ID_06212</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use &quot;T&quot; de&amp;limiter between date format and time format</source>
        <comment>ZAV_STRING_ID_06213</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply time zone designator (Z or +hh:mm or -hh:mm)</source>
        <comment>ZAV_STRING_ID_06214</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExpressionEditor</name>
    <message>
        <source>Invalid placeholder placement</source>
        <comment>ZAV_STRING_ID_06130</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid number at position: </source>
        <comment>ZAV_STRING_ID_06135</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Expression syntax correct</source>
        <comment>ZAV_STRING_ID_06111</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Form</name>
    <message>
        <source>Please select the destination data type</source>
        <comment>ZAV_STRING_ID_06160</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decimal separator</source>
        <comment>ZAV_STRING_ID_06161</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1000 separator</source>
        <comment>ZAV_STRING_ID_06162</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Source value for true (-1)</source>
        <comment>ZAV_STRING_ID_06163</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date format:</source>
        <comment>ZAV_STRING_ID_06207</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time format:</source>
        <comment>ZAV_STRING_ID_06208</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview:</source>
        <comment>ZAV_STRING_ID_06209</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LogicalOperations</name>
    <message>
        <source>For BOOLEAN destination item comparatives operations requested (==, ~=)</source>
        <comment>ZAV_STRING_ID_06137</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LuaEngineOperations</name>
    <message>
        <source>For BOOLEAN destination item comparatives operations requested (==, ~=)</source>
        <comment>ZAV_STRING_ID_06137</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ZAV_CalculationEnginePluginClass</name>
    <message>
        <source>Invalid task file: 
%1.

</source>
        <comment>ZAV_STRING_ID_05926</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to load the Preprocessing Engine configuration - invalid task configuration file.
Do you want to continue?
</source>
        <comment>ZAV_STRING_ID_06074</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid subscription file: 
%1.

</source>
        <comment>ZAV_STRING_ID_05928</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to load the Preprocessing Engine configuration - invalid subscription configuration file.
Do you want to continue?
</source>
        <comment>ZAV_STRING_ID_06075</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preprocessing Engine</source>
        <comment>ZAV_STRING_ID_06010</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data Processing - Preprocessing Engine.</source>
        <comment>ZAV_STRING_ID_06114</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data Processing - Preprocessing Engine.</source>
        <comment>ZAV_STRING_ID_06011</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No backup of the file could be made (%1). Saving the configuration overwrites the file.</source>
        <comment>ZAV_STRING_ID_91702</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A copy of the file was kept as %1.</source>
        <comment>ZAV_STRING_ID_91701</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ZAV_CalculationEnginePluginGui</name>
    <message>
        <source>Data Processing - Preprocessing Engine</source>
        <comment>ZAV_STRING_ID_05933</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Common part of the subscription file is not valid.

</source>
        <comment>ZAV_STRING_ID_02485</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preprocessing Engine specific part of the subscription file is not valid.

</source>
        <comment>ZAV_STRING_ID_05961</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <comment>ZAV_STRING_ID_05938</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+A</source>
        <comment>ZAV_STRING_ID_05939</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Properties</source>
        <comment>ZAV_STRING_ID_05940</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+P</source>
        <comment>ZAV_STRING_ID_05941</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <comment>ZAV_STRING_ID_05942</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Del</source>
        <comment>ZAV_STRING_ID_05943</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Toggle Action State On/Off</source>
        <comment>ZAV_STRING_ID_06003</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Processing Configuration</source>
        <comment>ZAV_STRING_ID_06004</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modify Trigger Type</source>
        <comment>ZAV_STRING_ID_06078</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modify Trigger Settings</source>
        <comment>ZAV_STRING_ID_06079</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update rate: </source>
        <comment>ZAV_STRING_ID_02333</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Condition: </source>
        <comment>ZAV_STRING_ID_02334</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you really want to delete the selected processing action(s)?</source>
        <comment>ZAV_STRING_ID_06005</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The action(s) %1 could not be deleted.</source>
        <comment>ZAV_STRING_ID_91601</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This will disable the Preprocessing Engine functionality for the local application. Do you want to continue?</source>
        <comment>ZAV_STRING_ID_05947</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <comment>ZAV_STRING_ID_05994</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <comment>ZAV_STRING_ID_05995</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <comment>ZAV_STRING_ID_05996</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modify Trigger Type</source>
        <comment>ZAV_STRING_ID_06076</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modify Trigger Settings</source>
        <comment>ZAV_STRING_ID_06077</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Toggle Action State On/Off</source>
        <comment>ZAV_STRING_ID_05997</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Processing Configuration</source>
        <comment>ZAV_STRING_ID_05998</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Properties</source>
        <comment>ZAV_STRING_ID_05999</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <comment>ZAV_STRING_ID_06000</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <comment>ZAV_STRING_ID_06001</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Toggle Action State On/Off</source>
        <comment>ZAV_STRING_ID_06002</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ms</source>
        <comment>ZAV_STRING_ID_01520</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ZAV_CalculationEnginePluginUIClass</name>
    <message>
        <source>ZAV_DP_CalculationEngine</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data Processing - Processing Engine</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Activate Preprocessing Engine</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Activate the Preprocessing Engine functionality. Define and configure specific preprocessing engine actions.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Custom QTableView object for Preprocessing Engine definitons.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Properties of the selected preprocessing action (Ctrl+P)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+P</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add a new preprocessing action (Ctrl+A)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+A</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Global settings (Ctrl+G)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+G</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete the selected preprocessing action (Del)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Del</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preprocessing Action</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Composed expression (preprocessing operation):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Properties of the selected preprocessing expression (Ctrl+E)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+E</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Destination of preprocessing action:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Destination &amp;Item:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Support Bad Quality:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Properties of the selected preprocessing destination item (Ctrl+D)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+D</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data T&amp;ype:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Access &amp;Rights:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Node Type:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
