<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>ActionDestinationWizPg</name>
    <message>
        <source>Destination Definition</source>
        <comment>ZAV_STRING_ID_06006</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <comment>ZAV_STRING_ID_06035</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <comment>ZAV_STRING_ID_06036</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address Space - Root Node</source>
        <comment>ZAV_STRING_ID_06037</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <comment>ZAV_STRING_ID_06038</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <comment>ZAV_STRING_ID_06039</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address Space - Root Node</source>
        <comment>ZAV_STRING_ID_06040</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <comment>ZAV_STRING_ID_06041</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <comment>ZAV_STRING_ID_06042</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data Source - Root Node</source>
        <comment>ZAV_STRING_ID_06043</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <comment>ZAV_STRING_ID_06044</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <comment>ZAV_STRING_ID_06045</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data items of type &apos;Data Source - Root Node&apos; cannot be uses for a preprocessing destination item.
Please select a corresponding data item of type &apos;Tag&apos; or &apos;Node with Value&apos;.</source>
        <comment>ZAV_STRING_ID_06029</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data items of type &apos;Node&apos; cannot be uses for a preprocessing destination item.
Please select a corresponding data item of type &apos;Tag&apos; or &apos;Node with Value&apos;.</source>
        <comment>ZAV_STRING_ID_06030</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data items of type &apos;Property&apos; cannot be uses for a preprocessing destination item.
Please select a corresponding data item of type &apos;Tag&apos; or &apos;Node with Value&apos;.</source>
        <comment>ZAV_STRING_ID_06031</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selected data item cannot be uses for a preprocessing destination item.
&apos;Writable&apos; access rights is mandatory, please select a corresponding data item.</source>
        <comment>ZAV_STRING_ID_06032</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selected data item cannot be uses for a preprocessing destination item.
&apos;Arrays&apos; are not supported, please select a corresponding data item.</source>
        <comment>ZAV_STRING_ID_06033</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selected data item cannot be used as preprocessing destination item. Please select a different item.</source>
        <comment>ZAV_STRING_ID_06034</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comparative operations (==, ~=) needed for BOOLEAN destination item</source>
        <comment>ZAV_STRING_ID_06136</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The data type of selected item is different than the data type of defined expression result - this could generate issues at serialization time.
Do you want to continue using the selected item as preprocessing destination item?</source>
        <comment>ZAV_STRING_ID_06057</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ActionDestinationWizPgUI</name>
    <message>
        <source>WizardPage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Destination Definition</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Create or select the destination item. The result of the expression composer will be written into this item.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address Space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select an existing data item from the tree below or manually define the corresponding destination item. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selected Processing Item</source>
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
        <source>&amp;Data Type:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Access &amp;Rights:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Node &amp;Type:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ActionExpressionComposerWizPg</name>
    <message>
        <source>Source</source>
        <comment>ZAV_STRING_ID_01534</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ZAV Namespace</source>
        <comment>ZAV_STRING_ID_06068</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preprocessing Expression Composer</source>
        <comment>ZAV_STRING_ID_06007</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data item cannot be used for a preprocessing placeholder item.</source>
        <comment>ZAV_STRING_ID_06080</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The field for the action text is empty.
Do you really want to continue?</source>
        <comment>ZAV_STRING_ID_01470</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The item of the placeholder &quot;%1&quot; no longer exists.
Please update the item placeholder(s).</source>
        <comment>ZAV_STRING_ID_91401</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid expression syntax: 
</source>
        <comment>ZAV_STRING_ID_06112</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>One of  the selected data sources are not readable.
Please update the item placeholder(s).</source>
        <comment>ZAV_STRING_ID_06158</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Source placeholder(s) contains unsupported data types:
</source>
        <comment>ZAV_STRING_ID_06082</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ActionExpressionComposerWizPgUI</name>
    <message>
        <source>WizardPage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preprocessing Expression Composer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Specify the applied operations and its operands.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Item Selection for Expressin Composer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert Item or Operation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Expression</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Currently composed expression (processing operation)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ActionOverviewWizPg</name>
    <message>
        <source>Action Settings</source>
        <comment>ZAV_STRING_ID_06138</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Changing the operation type for an action which already defined the composed expression or destination item is not allowed.</source>
        <comment>ZAV_STRING_ID_06110</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid action name. Defined action name: &quot;%1&quot; already used other action definition - this operation is not allowed.</source>
        <comment>ZAV_STRING_ID_01388</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Action name can&apos;t be empty</source>
        <comment>ZAV_STRING_ID_06205</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid action name. The name must not hold a tab, a line break or another control character - please remove it.</source>
        <comment>ZAV_STRING_ID_91301</comment>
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
    <name>ActionOverviewWizPgUI</name>
    <message>
        <source>WizardPage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Action Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Specify the action settings of the actual preprocessing action.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Action Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Specify the name of configured processing action. The name should be unique throughout the entire configuration.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Action Name:          </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Specify the state of configured processing action.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Action State:            </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Simulation Mode:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Operation Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Specify the operation type of configured processing action.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Operation Type:      </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mathematical Functions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logical Functions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data Type Conversion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lua Engine</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ActionWizard</name>
    <message>
        <source>Preprocessing Engine Wizard</source>
        <comment>ZAV_STRING_ID_06009</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The action cannot be created: the configuration offers no place for preprocessing actions or no default condition.</source>
        <comment>ZAV_STRING_ID_91402</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This action is no preprocessing action and cannot be changed here.</source>
        <comment>ZAV_STRING_ID_91403</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please select the destination item of the preprocessing action.</source>
        <comment>ZAV_STRING_ID_91404</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please select the trigger of the preprocessing action.</source>
        <comment>ZAV_STRING_ID_91405</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid action name. Defined action name: &quot;%1&quot; already used other action definition - this operation is not allowed.</source>
        <comment>ZAV_STRING_ID_01388</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to cancel this wizard? (All changed data will be lost.)</source>
        <comment>ZAV_STRING_ID_01472</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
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
    <message>
        <source>ZAV Namespace</source>
        <comment>ZAV_STRING_ID_05931</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ZAV Namespace</source>
        <comment>ZAV_STRING_ID_05932</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ZAV Namespace</source>
        <comment>ZAV_STRING_ID_06046</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ZAV Namespace</source>
        <comment>ZAV_STRING_ID_06069</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ZAV Namespace</source>
        <comment>ZAV_STRING_ID_05948</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ZAV Namespace</source>
        <comment>ZAV_STRING_ID_05949</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ZAV Namespace</source>
        <comment>ZAV_STRING_ID_05950</comment>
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
