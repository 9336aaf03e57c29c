#pragma once

// The language-table indexes of the texts the code shows, by what each text says or is for. The indexes
// are fixed: language files address their texts by them (builtin_english.cpp holds the English ones).
// Several windows have texts that read alike ("OK", "Cancel", "Error!! ID Node is already used "); each
// keeps its own index, so that a translation may word them differently.
//
// 2400-2599 are the program's own texts, beyond those of the language files written for earlier
// programs: 2400-2419 the BDT window, 2420-2439 object names shared in a device, 2440-2459 limits a scan
// reached, 2460-2479 Scan & Decode, 2480-2499 the update hand-off, 2500-2519 scans over several baud rates,
// 2520-2539 the capture of a scan and meters sharing an identification number, 2540-2559 the check of a
// configuration, 2560-2579 the meters' table and meter templates, 2580-2599 the commissioning report.
namespace gw::msg {

// Main window
inline constexpr int MainBegin = 0;
inline constexpr int MainStep1 = 1;
inline constexpr int MainStep2 = 2;
inline constexpr int MainStep3 = 3;
inline constexpr int MainStep4 = 4;
inline constexpr int MainStep5 = 5;
inline constexpr int MainStep6 = 6;
inline constexpr int MainStep7 = 7;
inline constexpr int MainStep8 = 8;
inline constexpr int MainStep9 = 22;
inline constexpr int MainNoConfiguration = 9;
inline constexpr int MainNoConfigurationHint = 10;
inline constexpr int MainOpenedConfiguration = 11;
inline constexpr int MainInformation = 12;
inline constexpr int MainOptions = 13;
inline constexpr int MainCloseConfigurator = 14;
inline constexpr int MainNewConfiguration = 15;
inline constexpr int MainOpenConfiguration = 16;
inline constexpr int MainUpdateDevice = 17;
inline constexpr int MainProjectNotValid = 18;
inline constexpr int MainNewVersionLink = 19;
inline constexpr int MainSetCommunication = 20;
inline constexpr int MainOverwriteFile = 21;
inline constexpr int MainMBusNetwork = 106;
inline constexpr int MainScanDecode = 1228;
inline constexpr int MainEdeFile = 1277;
inline constexpr int MainNetworkExistsContinue = 1278;
inline constexpr int MainBdtAccess = 1919;

// New Configuration
inline constexpr int NewConfigTitle = 25;
inline constexpr int NewConfigSubject = 26;
inline constexpr int NewConfigNameLabel = 27;
inline constexpr int NewConfigOk = 28;
inline constexpr int NewConfigCancel = 29;
inline constexpr int NewConfigCannotCreate = 30;
inline constexpr int NewConfigDirectoryExists = 31;
inline constexpr int NewConfigNameNotValid = 32;

// Open Configuration
inline constexpr int OpenConfigTitle = 33;
inline constexpr int OpenConfigSubject = 34;
inline constexpr int OpenConfigListLabel = 35;
inline constexpr int OpenConfigOk = 36;
inline constexpr int OpenConfigCancel = 37;

// Software Options and the update check
inline constexpr int OptionsTitle = 38;
inline constexpr int OptionsSubject = 39;
inline constexpr int OptionsLanguageTab = 40;
inline constexpr int OptionsConnectionTab = 41;
inline constexpr int OptionsSelectedLanguage = 42;
inline constexpr int OptionsPage = 43;   // "Page ", the page, OptionsPageOf, the page count
inline constexpr int OptionsPageOf = 44; // " / "
inline constexpr int OptionsPrevious = 45;
inline constexpr int OptionsNext = 46;
inline constexpr int OptionsEnableInternet = 47;
inline constexpr int OptionsCheckUpdateAtStart = 48;
inline constexpr int OptionsCheckUpdateNow = 49;
inline constexpr int OptionsOk = 50;
inline constexpr int OptionsCancel = 51;
inline constexpr int OptionsNewVersionLink = 52;
inline constexpr int OptionsNoUpdate = 53;
// "Do you want to change the Language from ", the language in use, " to ", the one picked, "?"
inline constexpr int OptionsChangeLanguageFrom = 54;
inline constexpr int OptionsChangeLanguageTo = 55;
inline constexpr int OptionsChangeLanguageEnd = 56;

// Update over Ethernet
inline constexpr int EthUpdateTitle = 57;
inline constexpr int EthUpdateAddressLabel = 58;
inline constexpr int EthUpdateCheckLabel = 59;
inline constexpr int EthUpdatePing = 60;
inline constexpr int EthUpdateCancel = 61;
inline constexpr int EthUpdateNext = 62;
inline constexpr int EthUpdateOptions = 63;
inline constexpr int EthUpdateFirmware = 64;
inline constexpr int EthUpdateReadFirmware = 65;
inline constexpr int EthUpdateConfiguration = 66;
inline constexpr int EthUpdateReadConfiguration = 67;
inline constexpr int EthUpdateExecute = 68;
inline constexpr int EthUpdateDeviceFound = 69;
inline constexpr int EthUpdateDeviceNotFound = 70;
inline constexpr int EthUpdateCheckAddress = 71;
inline constexpr int EthUpdateCheckFirst = 72; // Next before the converter answered

// Update over a serial port
inline constexpr int SerUpdateTitle = 73;
inline constexpr int SerUpdateSubject = 74;
inline constexpr int SerUpdateStepsIntro = 75;
inline constexpr int SerUpdateStepTurnOff = 76;
inline constexpr int SerUpdateStepBootMode = 77;
inline constexpr int SerUpdateStepSelectPort = 78;
inline constexpr int SerUpdateStepTurnOn = 79;
inline constexpr int SerUpdateListPorts = 80;
inline constexpr int SerUpdateOptions = 81;
inline constexpr int SerUpdateFirmware = 82;
inline constexpr int SerUpdateReadFirmware = 83;
inline constexpr int SerUpdateConfiguration = 84;
inline constexpr int SerUpdateReadConfiguration = 85;
inline constexpr int SerUpdateCancel = 86;
inline constexpr int SerUpdateNext = 87;
inline constexpr int SerUpdateExecute = 88;
inline constexpr int SerUpdateNoPort = 89;

// Update hand-off, the program's own (2480-2499)
// "Cannot start the serial updater: ", the refused part in quotes, " cannot be passed on its command line."
inline constexpr int SerialUpdaterRefusedStart = 2480;
inline constexpr int SerialUpdaterRefusedEnd = 2481;
inline constexpr int BankSetMismatch = 2482; // the file at fault follows

// Commissioning report, the program's own (2580-2599)
inline constexpr int MainReport = 2580;     // the main window's button
inline constexpr int MainReportHint = 2581; // its hint

// Set Communication
inline constexpr int CommTitle = 123;
inline constexpr int CommSubject = 124;
inline constexpr int CommOk = 125;
inline constexpr int CommCancel = 126;
inline constexpr int CommBacnetIpGroup = 128;
inline constexpr int CommIpAddress = 129;
inline constexpr int CommSubnetMask = 130;
inline constexpr int CommGateway = 131;
inline constexpr int CommPort = 132;
inline constexpr int CommDeviceName = 133;
inline constexpr int CommDeviceIdentifier = 134;
inline constexpr int CommBacnetSerialGroup = 135;
inline constexpr int CommSerialBaudrate = 136;
inline constexpr int CommSerialParity = 137;
inline constexpr int CommMacAddress = 138;
inline constexpr int CommSerialDeviceName = 139;
inline constexpr int CommBacnetTypeGroup = 140;
inline constexpr int CommType = 141;
inline constexpr int CommMBusGroup = 198;
inline constexpr int CommMBusBaudrate = 199;
inline constexpr int CommMBusParity = 200;
inline constexpr int CommCyclicDelay = 201;
inline constexpr int CommNodeStateValue = 202;    // first line of the label
inline constexpr int CommNodeStateValueEnd = 203; // its second line
inline constexpr int CommCollapse = 204;
inline constexpr int CommExpand = 205;
inline constexpr int CommIpOctet1Range = 206;
inline constexpr int CommIpOctet2Range = 207;
inline constexpr int CommIpOctet3Range = 208;
inline constexpr int CommIpOctet4Range = 209;
inline constexpr int CommSubnetOctet1Range = 210;
inline constexpr int CommSubnetOctet2Range = 211;
inline constexpr int CommSubnetOctet3Range = 212;
inline constexpr int CommSubnetOctet4Range = 213;
inline constexpr int CommGatewayOctet1Range = 214;
inline constexpr int CommGatewayOctet2Range = 215;
inline constexpr int CommGatewayOctet3Range = 216;
inline constexpr int CommGatewayOctet4Range = 217;
inline constexpr int CommPortRange = 218;
inline constexpr int CommDeviceIdentifierRange = 220;
inline constexpr int CommSerialBaudrateRange = 221;
inline constexpr int CommMacAddressRange = 222;
inline constexpr int CommCyclicDelayRange = 241;
inline constexpr int CommNodeStateValueRange = 242;
inline constexpr int CommDeviceInstance = 1049;
inline constexpr int CommDeviceInstanceRange = 1050;
inline constexpr int CommMaxMaster = 1051;
inline constexpr int CommMaxInfoFrames = 1052;
inline constexpr int CommMaxMasterRange = 1053;
inline constexpr int CommMaxInfoFramesRange = 1054;
inline constexpr int CommNetwork = 1055;
inline constexpr int CommNetworkRange = 1056;
inline constexpr int CommLongDescriptions = 1152;
inline constexpr int CommSerialLongDescriptions = 1153;
inline constexpr int CommEnableBbmd = 1920;
inline constexpr int CommAcceptFdr = 1921;
inline constexpr int CommEthernetGroup = 1981;
inline constexpr int CommEthernetIpAddress = 1982;
inline constexpr int CommEthernetSubnetMask = 1983;
inline constexpr int CommEthernetGateway = 1984;
inline constexpr int CommEthernetIpOctet1Range = 1985;
inline constexpr int CommEthernetIpOctet2Range = 1986;
inline constexpr int CommEthernetIpOctet3Range = 1987;
inline constexpr int CommEthernetIpOctet4Range = 1988;
inline constexpr int CommEthernetSubnetOctet1Range = 1989;
inline constexpr int CommEthernetSubnetOctet2Range = 1990;
inline constexpr int CommEthernetSubnetOctet3Range = 1991;
inline constexpr int CommEthernetSubnetOctet4Range = 1992;
inline constexpr int CommEthernetGatewayOctet1Range = 1993;
inline constexpr int CommEthernetGatewayOctet2Range = 1994;
inline constexpr int CommEthernetGatewayOctet3Range = 1995;
inline constexpr int CommEthernetGatewayOctet4Range = 1996;
inline constexpr int CommUseFixedCField = 2316;
inline constexpr int CommExtensionTimeoutRange = 2337;
inline constexpr int CommExtensionTimeout = 2338;
inline constexpr int CommResetEvery24h = 2344;

// Every editor window: leaving with unsaved changes
inline constexpr int ExitWithoutSaving = 267;

// BACnet engineering unit picker
inline constexpr int UnitPickerTitle = 268;
inline constexpr int UnitPickerSubject = 269;
inline constexpr int UnitPickerOk = 270;
inline constexpr int UnitPickerCancel = 271;
inline constexpr int UnitPickerSelected = 272;
inline constexpr int UnitPickerNewUnitGroup = 273;
inline constexpr int UnitPickerType = 274;
inline constexpr int UnitPickerUnit = 275;
inline constexpr int UnitPickerSelect = 276;

// New Node ID
inline constexpr int NewNodeIdTitle = 277;
inline constexpr int NewNodeIdSubject = 278;
inline constexpr int NewNodeIdOk = 279;
inline constexpr int NewNodeIdCancel = 280;
inline constexpr int NewNodeIdPrompt = 281;
inline constexpr int NewNodeIdPrimary = 282;
inline constexpr int NewNodeIdSecondary = 283;
inline constexpr int NewNodeIdPrimaryRange = 284;
inline constexpr int NewNodeIdSecondaryRange = 285;
inline constexpr int NewNodeIdInUse = 338;

// M-Bus network window
inline constexpr int NetworkTitle = 286;
inline constexpr int NetworkSubject = 287;
inline constexpr int NetworkOk = 288;
inline constexpr int NetworkCancel = 289;
inline constexpr int NetworkImport = 290;
inline constexpr int NetworkNodesTab = 291;
inline constexpr int NetworkVariablesTab = 292;
inline constexpr int NetworkSelectVariable = 344;
inline constexpr int NetworkSelectVariableOfNode = 345;
inline constexpr int NetworkSelectNode = 346;
inline constexpr int NetworkCopyVariableFirst = 348;
inline constexpr int NetworkSelectNodeToPasteInto = 349;
inline constexpr int NetworkCopyVariable = 1072;
inline constexpr int NetworkPasteVariable = 1073;
inline constexpr int NetworkCopyNode = 1074;
inline constexpr int NetworkPasteNode = 1075;
inline constexpr int NetworkDeleteItems = 1076;
// The program's own (2560-2579): the meters' table and meter templates
inline constexpr int NetworkExportTable = 2560;
inline constexpr int NetworkImportTable = 2561;
inline constexpr int NetworkApplyTemplate = 2562;
inline constexpr int TemplateTargetsTitle = 2563;
inline constexpr int TemplateTargetsPrompt = 2564; // the source meter's label follows
inline constexpr int TemplateSelectAll = 2565;
inline constexpr int TemplateApplyQuestion = 2566;
inline constexpr int TemplateRefused = 2567;
inline constexpr int TemplateNoChange = 2568;
inline constexpr int TableImportQuestion = 2569;
inline constexpr int TableFaults = 2570;
inline constexpr int TableNoChange = 2571;
inline constexpr int MoreLines = 2572; // "... and ", the count, MoreLinesEnd
inline constexpr int MoreLinesEnd = 2573;
// Its node page
inline constexpr int NodeEnable = 293;
inline constexpr int NodeDescription = 294;
inline constexpr int NodePrimaryId = 295;
inline constexpr int NodeSecondaryId = 296;
inline constexpr int NodeState = 297;
inline constexpr int NodeIdentificationNumber = 298;
inline constexpr int NodeSwapIdentification = 299;
inline constexpr int NodeIdentificationBcdToInteger = 300;
inline constexpr int NodeSendSndNke = 301;
inline constexpr int NodeSendResetApp = 302;
inline constexpr int NodeVariablesList = 303;
inline constexpr int NodeCutAfter = 304;
inline constexpr int NodeFrames = 305;
inline constexpr int NodeModify = 306;
inline constexpr int NodeAdd = 307;
inline constexpr int NodePrimaryIdRange = 336;
inline constexpr int NodeSecondaryIdRange = 337;
inline constexpr int NodeIdUsedBySelected = 339; // by the node whose variable is selected
inline constexpr int NodeIdUsedByOther = 340;
// Its variable page
inline constexpr int VariableEnable = 308;
inline constexpr int VariableDescription = 309;
inline constexpr int VariableTypeOfData = 310;
inline constexpr int VariableVifAscii = 311;
inline constexpr int VariableFunctionField = 312;
inline constexpr int VariableDimension = 313;
inline constexpr int VariableLength = 314;
inline constexpr int VariableUnit = 315;
inline constexpr int VariableStorageNumber = 316;
inline constexpr int VariableTariff = 317;
inline constexpr int VariableVife = 318;
inline constexpr int VariableBcdToInteger = 319;
inline constexpr int VariablePosition = 320;
inline constexpr int VariableEngUnit = 321;
inline constexpr int VariableBacnetDataType = 322;
inline constexpr int VariablePostOperation = 323;
inline constexpr int VariableModify = 324;
inline constexpr int VariableAdd = 325;
inline constexpr int VariableStorageNumberRange = 327;
inline constexpr int VariableTariffRange = 328;
inline constexpr int VariableLengthRange = 329;
inline constexpr int VariablePositionRange = 330;
inline constexpr int VariableEngUnitRange = 331;
inline constexpr int VariableStringNeedsVariableLength = 332;
inline constexpr int VariableNoPostOperationForDataType = 333;
inline constexpr int VariableNoPostOperationForTypeOfData = 334;
inline constexpr int VariableNoPostOperationForVife = 335;

// Object names that several objects of the device share (M-Bus network window, Update Device), the
// program's own (2420-2439)
inline constexpr int SharedNamesLead = 2420;
inline constexpr int SharedNamesObjects = 2421;
inline constexpr int SharedNamesAnd = 2422;
inline constexpr int SharedNamesMore = 2423;
inline constexpr int SharedNamesCutTo = 2424;
inline constexpr int SharedNamesCutToEnd = 2425;

// The check of a configuration (gatewright-cli check, Update Device), the program's own (2540-2559)
inline constexpr int CheckDocumentUnreadable = 2540;
inline constexpr int CheckImageRefused = 2541;
inline constexpr int CheckSamePrimaryAddress = 2542;
inline constexpr int CheckSameIdentificationNumber = 2543;
inline constexpr int CheckSameWirelessAddress = 2544;
inline constexpr int CheckNoEnabledVariable = 2545;
inline constexpr int CheckUnitsLeftAtNoUnits = 2546;
inline constexpr int CheckReadDifferently = 2547;
inline constexpr int CheckReadAs = 2548;
inline constexpr int CheckOutsideList = 2549;
inline constexpr int CheckUnknownElement = 2550;
inline constexpr int CheckUnknownAttribute = 2551;
inline constexpr int CheckFindingsLead = 2552;
inline constexpr int CheckError = 2553;
inline constexpr int CheckWarning = 2554;
inline constexpr int CheckMoreFindings = 2555;
inline constexpr int CheckUnitsMissing = 2556;

// Copy and paste of table rows
inline constexpr int PasteRowInUse = 1041;
inline constexpr int PasteBadClipboard = 1042;
inline constexpr int PasteNothingCopied = 1043;

// Scan & Decode
inline constexpr int ScanTitle = 1300;
inline constexpr int ScanCode = 1301; // in the title panel, where other windows show the software code
inline constexpr int ScanSubject = 1302;
inline constexpr int ScanBy = 1303;
inline constexpr int ScanByPrimary = 1304;
inline constexpr int ScanBySecondary = 1305;
inline constexpr int ScanHardwareType = 1306;
inline constexpr int ScanHardwareEthernet = 1307;
inline constexpr int ScanHardwareSerial = 1308;
inline constexpr int ScanIpAddress = 1309;
inline constexpr int ScanLineParameters = 1311;
inline constexpr int ScanBaudrate = 1312;
inline constexpr int ScanParity = 1313;
inline constexpr int ScanOptions = 1314;
inline constexpr int ScanSendAppReset = 1315;
inline constexpr int ScanSendSndNke = 1316;
inline constexpr int ScanCutAfter = 1317;
inline constexpr int ScanInProgress = 1318;
inline constexpr int ScanSlaveCount = 1319; // heads the result once the scan has finished
inline constexpr int ScanDeviceList = 1320;
inline constexpr int ScanStart = 1321;
inline constexpr int ScanStop = 1322;
inline constexpr int ScanAbort = 1323;
inline constexpr int ScanNew = 1324;
inline constexpr int ScanSave = 1325;
inline constexpr int ScanAnotherInProgress = 1326;
inline constexpr int ScanSecondaryStarted = 1327;
inline constexpr int ScanSecondaryFinished = 1328;
inline constexpr int ScanAnalyzerNotFound = 1329;
inline constexpr int ScanSaved = 1330;
inline constexpr int ScanAddToFile = 1337;
inline constexpr int ScanSaveNodeAddresses = 1339;
inline constexpr int ScanUseFixedCField = 1340;
inline constexpr int ScanCheckBcd = 1341;
inline constexpr int ScanRemote = 1342;
inline constexpr int ScanResetByteRange = 1343;
// Limits a scan reached, the program's own (2440-2459)
inline constexpr int ScanLimitSelections = 2440; // the count, then ScanLimitSelectionsEnd
inline constexpr int ScanLimitSelectionsEnd = 2441;
inline constexpr int ScanLimitSlaves = 2442; // the count, then ScanLimitSlavesEnd
inline constexpr int ScanLimitSlavesEnd = 2443;
// "Meter ", its number, " at primary address ", its address, ": only its first ", the count, then
// " telegrams were read..." or " values were kept."
inline constexpr int ScanLimitMeter = 2444;
inline constexpr int ScanLimitAtPrimaryAddress = 2445;
inline constexpr int ScanLimitOnlyItsFirst = 2446;
inline constexpr int ScanLimitTelegramsEnd = 2447;
inline constexpr int ScanLimitValuesEnd = 2448;
// "... and ", the count of notices not shown, ScanLimitAndMoreEnd
inline constexpr int ScanLimitAndMore = 2449;
inline constexpr int ScanLimitAndMoreEnd = 2450;
// The program's own (2460-2479)
inline constexpr int ScanConverterAddress = 2460;
// "The network in this file holds ", the meter count, " meter(s): replacing the file deletes them..."
inline constexpr int ScanReplaceNetwork = 2461;
inline constexpr int ScanReplaceNetworkEnd = 2462;
inline constexpr int ScanReplaceUnreadable = 2463;
// The capture of a scan and meters sharing a number (2520-2539). "ID = ", the number, a tab,
// ScanSharedNumber, the meters' full secondary addresses, ScanSharedNumberEnd.
inline constexpr int ScanSharedNumber = 2520;
inline constexpr int ScanSharedNumberEnd = 2521;
inline constexpr int ScanSaveCapture = 2522;
inline constexpr int ScanSaveCaptureHint = 2523;
// ScanCaptureSaved and the directory; ScanCaptureFailed and the reason.
inline constexpr int ScanCaptureSaved = 2524;
inline constexpr int ScanCaptureFailed = 2525;

// Broadcast Distribution Table
inline constexpr int BdtTitle = 2100;
inline constexpr int BdtSubject = 2101;
inline constexpr int BdtOk = 2102;
inline constexpr int BdtCancel = 2103;
inline constexpr int BdtDeleteRow = 2104;
inline constexpr int BdtInsertRow = 2105;
inline constexpr int BdtCopyRow = 2106;
inline constexpr int BdtPasteRow = 2107;
inline constexpr int BdtOkHint = 2108;
inline constexpr int BdtCancelHint = 2109;
inline constexpr int BdtDeleteRowHint = 2110;
inline constexpr int BdtInsertRowHint = 2111;
inline constexpr int BdtCopyRowHint = 2112;
inline constexpr int BdtPasteRowHint = 2113;
inline constexpr int BdtNumberColumn = 2114;
inline constexpr int BdtEnableColumn = 2115;
inline constexpr int BdtIpAddressColumn = 2116;
inline constexpr int BdtSubnetMaskColumn = 2117;
inline constexpr int BdtPortColumn = 2118;
inline constexpr int BdtMnemonicColumn = 2119;
inline constexpr int BdtEnableHint = 2120;
inline constexpr int BdtIpAddressHint = 2121;
inline constexpr int BdtSubnetMaskHint = 2122;
inline constexpr int BdtPortHint = 2123;
inline constexpr int BdtMnemonicHint = 2124;
inline constexpr int ErrorInRow = 2125; // "Error row ": the row of any table check, then its message
inline constexpr int BdtIpAddressInvalid = 2126;
inline constexpr int BdtSubnetMaskInvalid = 2127;
inline constexpr int BdtPortRange = 2128;
inline constexpr int BdtDeleteRowQuestion = 2129;
// The program's own (2400-2419): the rows, then BdtRowsWithoutAddressEnd
inline constexpr int BdtRowsWithoutAddress = 2400;
inline constexpr int BdtRowsWithoutAddressEnd = 2401;
// Scans over several baud rates, their pace and progress (2500-2519)
inline constexpr int ScanBaudListInvalid = 2500;
inline constexpr int ScanExtraTimeoutRange = 2501;
inline constexpr int ScanPaceRange = 2502;
inline constexpr int ScanAllBauds = 2503; // the baud box's choice
inline constexpr int ScanBaudSuffix = 2504;
inline constexpr int ScanExtraTimeoutLabel = 2505;
inline constexpr int ScanPaceLabel = 2506;
// The progress line: ScanProgressMask and the mask, or ScanProgressAddress, the address, ScanProgressOf
// and 250; then the count and ScanProgressFound, the time and ScanProgressElapsed, and ScanProgressLeft,
// the time, ScanProgressLeftEnd.
inline constexpr int ScanProgressMask = 2507;
inline constexpr int ScanProgressAddress = 2508;
inline constexpr int ScanProgressOf = 2509;
inline constexpr int ScanProgressFound = 2510;
inline constexpr int ScanProgressElapsed = 2511;
inline constexpr int ScanProgressLeft = 2512;
inline constexpr int ScanProgressLeftEnd = 2513;
// ScanOffRate, the line's rate, ScanOffRateList, then each meter, ScanOffRateAt and its rates, and
// ScanOffRateEnd.
inline constexpr int ScanOffRate = 2514;
inline constexpr int ScanOffRateList = 2515;
inline constexpr int ScanOffRateAt = 2516;
inline constexpr int ScanOffRateEnd = 2517;

} // namespace gw::msg
