// The built-in English texts, by the fixed index that windows and language files use; the code names the
// indexes it uses in messages.hpp. Positions that no window of this product uses hold a single blank.
#include "core/lang/language_table.hpp"

namespace gw {

namespace {

// Builds the whole table in one pass, and the indexes it never assigns keep the value from fill.
std::array<std::string_view, LanguageTable::Size> make_table() {
    std::array<std::string_view, LanguageTable::Size> t;
    // The fill runs before the assignments, so each assignment below replaces the blank at its
    // index.
    t.fill(" ");
    // clang-format off

    // Main window
    t[0] = "Begin";
    // A group's indexes need not be consecutive; the main window's texts also sit at 106, 1228,
    // 1277, 1278 and 1919.
    t[1] = "Step 1";
    t[2] = "Step 2";
    t[3] = "Step 3";
    t[4] = "Step 4";
    t[5] = "Step 5";
    t[6] = "Step 6";
    t[7] = "Step 7";
    t[8] = "Step 8";
    // Leading and trailing spaces inside the texts are part of the text and are kept as written.
    t[9] = "None Configuration Opened ";
    t[10] = "Use Step1 to open or create new configuration";
    t[11] = "Opened Configuration of the Converter : ";
    t[12] = "Information";
    t[13] = "Options";
    t[14] = "Close Configurator";
    t[15] = "New Configuration";
    t[16] = "Open Configuration";
    t[17] = "Update Device";
    t[18] = "Error! Project not Valid";
    t[19] = "New Version Available. Click Here for more Details";
    t[20] = "Set Communication";
    t[21] = "The File already exists! Do you want to overwrite the file?";
    t[22] = "Step 9";
    t[106] = "M-Bus";
    t[1228] = "Scan && Decode";
    t[1277] = "BACnet EDE File";
    t[1278] = "M_Bus network configuration already exists for this configuration. Do you want to continue?";
    t[1919] = "Set BDT Access";

    // New Configuration dialog
    t[25] = "Create New Configuration";
    t[26] = "Create New Configuration";
    t[27] = "Name of the new Configuration";
    t[28] = "OK";
    t[29] = "Cancel";
    t[30] = "Error! Name project is not valid";
    t[31] = "Error! Name project is not valid because directory already exists";
    t[32] = "Error! Name Project is not valid";

    // Open Configuration dialog
    t[33] = "Open Configuration";
    t[34] = "Open an Existing Configuration";
    t[35] = "List of Avaliable Configurations";
    t[36] = "OK";
    t[37] = "Cancel";

    // Options window and update check
    t[38] = "Software Options";
    t[39] = "Software Options";
    t[40] = "Language";
    t[41] = "Connection Options";
    t[42] = "Selected Language : ";
    t[43] = "Page ";
    t[44] = " / ";
    t[45] = "Previous";
    t[46] = "Next";
    t[47] = "Enable Internet Connection";
    t[48] = "Check Software Update at Start of Program";
    t[49] = "Check Available Update";
    t[50] = "OK";
    t[51] = "Cancel";
    t[52] = "New Version Available. Click Here for more Details";
    t[53] = "No Update Available";
    t[54] = "Do you want to change the Language from ";
    t[55] = " to ";
    t[56] = "?";

    // Ethernet update window
    t[57] = "Update Firmware from Ethernet (UDP)";
    t[58] = "Insert the IP Address of ";
    t[59] = "Check the Connection the device";
    t[60] = "Ping";
    t[61] = "Cancel";
    t[62] = "Next";
    t[63] = "Update Device Options";
    t[64] = "Firmware";
    t[65] = "Read Firmware when finish";
    t[66] = "Configuration";
    t[67] = "Read Configuration when finish";
    t[68] = "Execute update firmware";
    t[69] = "Device Found!";
    t[70] = "Device Not Found!";
    t[71] = "Error!!! Check the Ip Address";
    t[72] = "Device not found in network";

    // Serial update window
    t[73] = "Update Device by Serial";
    t[74] = "Update Device Using the Serial Port";
    t[75] = "Follow these steps to update from RS232:";
    t[76] = "1 - Turn OFF the Device";
    t[77] = "2 - Use the Dip-Switch to set the Boot Mode";
    t[78] = "3 - Select the COM Port for the Update";
    t[79] = "4 - Turn ON the Device";
    t[80] = "Update COM Ports List";
    t[81] = "Update Device Options";
    t[82] = "Firmware";
    t[83] = "Read Firmware After Write";
    t[84] = "Configuration";
    t[85] = "Read Configuration After Write";
    t[86] = "Cancel";
    t[87] = "Next";
    t[88] = "Execute Update Firmware";
    t[89] = "Error! Select the COM port to use for the Update";

    // Set Communication window
    t[123] = "Set Communication";
    t[124] = "Set Communication Setting";
    t[125] = "OK";
    t[126] = "Cancel";
    t[128] = " BACnet ";
    t[129] = "IP ADDRESS";
    t[130] = "SUBNET Mask";
    t[131] = "GATEWAY";
    t[132] = "Port";
    t[133] = "BACnet Device Name";
    t[134] = "Device Identifier";
    t[135] = " BACnet ";
    t[136] = "Baudrate";
    t[137] = "Parity";
    t[138] = "MAC Address";
    t[139] = "BACnet Device Name";
    t[140] = " BACnet Type ";
    t[141] = "Type";
    t[198] = " M-Bus ";
    t[199] = "Baudrate";
    t[200] = "Parity";
    t[201] = "Cyclic Delay (s)";
    t[202] = "Node State value when slave device is not ";
    t[203] = "present";
    t[204] = "Collapse";
    t[205] = "Expand";
    t[206] = "Error BACnet!! IP Address 1 must be between 0 and 255";
    t[207] = "Error BACnet!! IP Address 2 must be between 0 and 255";
    t[208] = "Error BACnet!! IP Address 3 must be between 0 and 255";
    t[209] = "Error BACnet!! IP Address 4 must be between 0 and 255";
    t[210] = "Error BACnet!! SUBNET Mask 1 must be between 0 and 255";
    t[211] = "Error BACnet!! SUBNET Mask 2 must be between 0 and 255";
    t[212] = "Error BACnet!! SUBNET Mask 3 must be between 0 and 255";
    t[213] = "Error BACnet!! SUBNET Mask 4 must be between 0 and 255";
    t[214] = "Error BACnet!! GATEWAY IP 1 must be between 0 and 255";
    t[215] = "Error BACnet!! GATEWAY IP 2 must be between 0 and 255";
    t[216] = "Error BACnet!! GATEWAY IP 3 must be between 0 and 255";
    t[217] = "Error BACnet!! GATEWAY IP 4 must be between 0 and 255";
    t[218] = "Error BACnet!! PORT must be between 0 and 65535, and different from 10000 and 10001";
    t[220] = "Error BACnet!! Device Identifier must be between 0 and 4194303";
    t[221] = "Error BACnet!! Baudrate must be between 9600 and 115200";
    t[222] = "Error BACnet!! MAC Address must be between 0 and 127";
    t[241] = "Error M-Bus!! Cyclic Delay must be between 0 and 864000 seconds";
    t[242] = "Error M-Bus!! Node State value when slave device is not present must be between 0 and 255";
    t[1049] = "Device Instance";
    t[1050] = "Error BACnet!! Device Instance must be between 0 and 4194303";
    t[1051] = "Max Master";
    t[1052] = "Max Info Frames";
    t[1053] = "Error BACnet!! Max Master must be between 1 and 127";
    t[1054] = "Error BACnet!! Max Info Frames must be between 1 and 100";
    t[1055] = "Network";
    t[1056] = "Error BACnet!! Network must be between 1 and 65534";
    t[1152] = "BACnet description up to 32 chars";
    t[1153] = "BACnet description up to 32 chars";
    t[1920] = "Enable BBMD";
    t[1921] = "Accept FDR";
    t[1981] = " Ethernet ";
    t[1982] = "IP ADDRESS";
    t[1983] = "SUBNET Mask";
    t[1984] = "GATEWAY";
    t[1985] = "Error Ethernet!! IP Address 1 must be between 0 and 255";
    t[1986] = "Error Ethernet!! IP Address 2 must be between 0 and 255";
    t[1987] = "Error Ethernet!! IP Address 3 must be between 0 and 255";
    t[1988] = "Error Ethernet!! IP Address 4 must be between 0 and 255";
    t[1989] = "Error Ethernet!! SubNet Mask 1 must be between 0 and 255";
    t[1990] = "Error Ethernet!! SubNet Mask 2 must be between 0 and 255";
    t[1991] = "Error Ethernet!! SubNet Mask 3 must be between 0 and 255";
    t[1992] = "Error Ethernet!! SubNet Mask 4 must be between 0 and 255";
    t[1993] = "Error Ethernet!! Gateway 1 must be between 0 and 255";
    t[1994] = "Error Ethernet!! Gateway 2 must be between 0 and 255";
    t[1995] = "Error Ethernet!! Gateway 3 must be between 0 and 255";
    t[1996] = "Error Ethernet!! Gateway 4 must be between 0 and 255";
    t[2316] = "Use Fix C Field";
    t[2337] = "Error M-Bus!! Extention TimeOut must be between 0 and 5000 miliseconds";
    t[2338] = "Extention TimeOut ms";
    t[2344] = "Reset Every 24h";

    // Editor windows: leaving with unsaved changes
    t[267] = "Do you want to exit without saving changes?";

    // Engineering unit picker
    t[268] = "Select the BACnet Engineering Unit";
    t[269] = "Select the BACnet Engineering Unit";
    t[270] = "OK";
    t[271] = "Cancel";
    t[272] = "Selected BACnet Engineering Unit";
    t[273] = "Select a New BACnet Engineering Unit";
    t[274] = "Select the Type";
    t[275] = "Select Unit";
    t[276] = "Select Engineering Unit";

    // New Node ID dialog
    t[277] = "New Node ID ";
    t[278] = "New Node ID";
    t[279] = "OK";
    t[280] = "Cancel";
    t[281] = "Select the ID of the New Node";
    t[282] = "Primary ID Node";
    t[283] = "Secondary ID Node";
    t[284] = "Error!! Primary ID Node M-Bus must be between 0 and 255 ";
    t[285] = "Error!! Secondary ID Node M-Bus must be between 0 and 99999999 ";

    // M-Bus network window
    t[286] = "M-Bus Network";
    t[287] = "M-Bus Network";
    t[288] = "OK";
    t[289] = "Cancel";
    t[290] = "Import Network";
    t[291] = "Nodes     ";
    t[292] = "Variables     ";
    t[293] = "Enable Node";
    t[294] = "Description";
    t[295] = "Primary ID Node";
    t[296] = "Secondary ID Node";
    t[297] = "Node State";
    t[298] = "Identification Number";
    t[299] = "Swap Identification Num.";
    t[300] = "Convert BCD in Integer Identification Num. ";
    t[301] = "Send SND_NKE";
    t[302] = "Send Reset App.";
    t[303] = "Valiables List";
    t[304] = "Cut after ";
    t[305] = "frames";
    t[306] = "MODIFY NODE";
    t[307] = "ADD NODE";
    t[308] = "Enable Variable";
    t[309] = "Description";
    t[310] = "Type of Data";
    t[311] = "VIF ASCII String";
    t[312] = "Function Field";
    t[313] = "Dimension (bit)";
    t[314] = "Length(Variable Len)";
    t[315] = "Unit";
    t[316] = "Storage Number";
    t[317] = "Tariff";
    t[318] = "VIFE";
    t[319] = "From BCD to Integer";
    t[320] = "Position";
    t[321] = "BACnet Eng. Unit";
    t[322] = "BACnet Data Type";
    t[323] = "Post Operation";
    t[324] = "MODIFY VARIABLE";
    t[325] = "ADD VARIABLE";
    t[327] = "Error!! Storage Number must be between 0x00000000 and 0xFFFFFFFF ";
    t[328] = "Error!! Tariff must be between 0x00000 and 0xFFFFF ";
    t[329] = "Error!! Length (Variable Len) must be between 0 and 191 ";
    t[330] = "Error!! Variable position must be between 1 and 100 ";
    t[331] = "Error!! Variable BACnet Engineering Units must be between 0 and 65535 ";
    // The escaped quotes become literal quote characters in the message.
    t[332] = "Error!! The Dimension must be \"Variable Length\" if is selected the \"String\" in BACnet Data Type ";
    t[333] = "Error!! Post Operation must be \"None\" for this \"BACnet Data Type\"";
    t[334] = "Error!! Post Operation must be \"None\" for this \"Type of Data\"";
    t[335] = "Error!! Post Operation must be \"None\" for this type of \"VIFE\"";
    t[336] = "Error!! Primary ID Node M-Bus must be between 0 and 255 ";
    t[337] = "Error!! Secondary ID Node M-Bus must be between 0 and 99999999 ";
    t[338] = "Error!! ID Node is already used ";
    t[339] = "Error!! ID Node is already used ";
    t[340] = "Error!! ID Node is already used ";
    t[344] = "Error! Select a Variable";
    t[345] = "Error! Select a Variable from a Node";
    t[346] = "Error! Select a Node";
    t[348] = "Error! Copy a Variable before";
    t[349] = "Error! Select a Node where copy the Variable";
    t[1072] = "Copy Variable";
    t[1073] = "Paste Variable";
    t[1074] = "Copy Node";
    t[1075] = "Paste Node";
    t[1076] = "Delete Items";

    // Table row copy and paste
    t[1041] = "Row Already used. Do you want to overwrite the values?";
    t[1042] = "Error in the Copy values!!! Copy a valid row before Paste it";
    t[1043] = "Error!!! Copy a valid row before Paste it";

    // Scan & Decode window
    t[1300] = "Scan & Decode";
    t[1301] = "SCAN && DECODE";
    t[1302] = "Scan && Decode M-Bus Network";
    t[1303] = "Scan By";
    t[1304] = "Primary Address";
    t[1305] = "Secondary Address";
    t[1306] = "Select Hardware Type";
    t[1307] = "Ethernet";
    t[1308] = "Serial";
    t[1309] = "IP Address";
    t[1311] = "M-Bus Communication Parameters";
    t[1312] = "Baudrate";
    t[1313] = "Parity";
    t[1314] = "Option for Scan ";
    t[1315] = "Send Application Reset";
    t[1316] = "Send SND NKE";
    t[1317] = "Cut After";
    t[1318] = "Scan in Progress...";
    t[1319] = "Number of Slaves";
    t[1320] = "List of Device";
    t[1321] = "Start Scan";
    t[1322] = "Stop Scan";
    t[1323] = "Abort Scan";
    t[1324] = "New Scan";
    t[1325] = "Save Conf.";
    t[1326] = "Another Scan Operation in Progress. Try again when finish";
    t[1327] = "Start Scan By Secondary Address";
    t[1328] = "Finish Scan By Secondary Address";
    t[1329] = "Error! Device Analyzer not found";
    t[1330] = "Configuration saved! To do a new Scan press \"New Scan\" button otherwise press top-right \"X\" to close the page";
    t[1337] = "File XML already exists. Do you want to add to this file?";
    t[1339] = "Save Node Add. Conf.";
    t[1340] = "Use Fix C Field";
    t[1341] = "Check BCD to int if Variable is BCD";
    t[1342] = "Enable Remote Scan (Enlarge TimeOut)";
    t[1343] = "Send Reset Application Byte must be betwwen 0 to 255 or empty";

    // Scan & Decode: limits a scan reached
    t[2440] = "The search by secondary address stopped after ";
    t[2441] = " selections, more than any M-Bus line needs: the answers to the selections do not come from meters. The meters read until then are kept.";
    t[2442] = "The scan stopped after ";
    t[2443] = " meters, more than an M-Bus line carries. The meters read until then are kept.";
    t[2444] = "Meter ";
    t[2445] = " at primary address ";
    t[2446] = ": only its first ";
    t[2447] = " telegrams were read, although it announced more.";
    t[2448] = " values were kept.";
    t[2449] = "... and ";
    t[2450] = " more.";

    // Broadcast Distribution Table window
    t[2100] = "Broadcast Distribution Table Access";
    t[2101] = "Broadcast Distribution Table Access";
    t[2102] = "OK";
    t[2103] = "Cancel";
    t[2104] = "Delete Row";
    t[2105] = "Insert Row";
    t[2106] = "Copy Row";
    t[2107] = "Paste Row";
    t[2108] = "Confirm and save the Broadcast Distribution Table";
    t[2109] = "Exit without save the Broadcast Distribution Table";
    t[2110] = "Delete the selected Row in the table";
    t[2111] = "Insert a Row in the Table";
    t[2112] = "Copy all Fields of the Selected Row";
    t[2113] = "Paste the Copied Fields in the Selected Row";
    t[2114] = "N";
    t[2115] = "Enable";
    t[2116] = "IP Address";
    t[2117] = "SubNet Mask";
    t[2118] = "Port";
    t[2119] = "Mnemonic";
    t[2120] = "Enable/Disable the Row with the Broadcast Distribution Rule";
    t[2121] = "Insert the IP Address of BBMD ";
    t[2122] = "Insert the SubNet Mask of BBMD";
    t[2123] = "Insert the Port of BBMD";
    t[2124] = "Insert a Description of Broadcast Distribution Rule";
    t[2125] = "Error row ";
    t[2126] = "!! IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)";
    t[2127] = "!! SubNet Mask must be a valid Mask (Ex. 255.255.255.0)";
    t[2128] = "!! Port must be between 0 and 65535";
    t[2129] = "Are you sure to delete the Row number ";

    // The program's own texts (2400-2599).
    // BDT window:
    t[2400] = "Rows without an IP Address cannot be saved: ";
    t[2401] = ". Do you want to save the table without them?";
    // Object names that several objects of the device share (M-Bus network window, Update Device)
    t[2420] = "Several BACnet objects of the device have the same name: ";
    t[2421] = "objects";
    t[2422] = " and ";
    t[2423] = " more";
    t[2424] = ". Object names are cut to ";
    t[2425] = " characters; BACnet needs each name once in a device.";
    // The check of a configuration:
    t[2540] = "The document cannot be read: ";
    t[2541] = "Update Device would refuse the configuration: ";
    t[2542] = "Another enabled meter is polled at the same primary address: node ";
    t[2543] = "Another enabled meter has the same identification number: node ";
    t[2544] = "Another wireless meter has the same address: node ";
    t[2545] = "The meter is enabled but none of its variables is: the device does not poll it.";
    t[2546] = "The BACnet units are left at no-units (95); a value of this M-Bus type is usually in ";
    t[2547] = "The program reads the value differently from what the document says: \"";
    t[2548] = "\" is read as ";
    t[2549] = "The value lies outside its list; the window cannot show it: ";
    t[2550] = "The program does not read this element; saves keep it, the device does not get it: ";
    t[2551] = "The program does not read this attribute; saves keep it, the device does not get it: ";
    t[2552] = "The check of the configuration found:";
    t[2553] = "Error";
    t[2554] = "Warning";
    t[2555] = "Further findings (gatewright-cli check lists them all): ";
    t[2556] = "; the document has no BACnet_EngUnits: the network window shows that unit, the device and the EDE file get no-units";
    // Scan & Decode:
    t[2460] = "Address of the converter: ";
    t[2461] = "The network in this file holds ";
    t[2462] = " meter(s): replacing the file deletes them. Replace the whole network?";
    t[2463] = "The file is not an M-Bus network that can be read: replacing it deletes what it holds. Replace it?";
    // Update hand-off:
    t[2480] = "Cannot start the serial updater: ";
    t[2481] = " cannot be passed on its command line.";
    t[2482] = "Error!!! The bank files do not form one set. Press Update Device to build them again. File at fault: ";
    // Capture of a scan, meters sharing an identification number:
    t[2520] = "[SHARED NUMBER: ";
    t[2521] = "] The converter cannot tell these meters apart until one of them is given another identification number.";
    t[2522] = "Save Capture...";
    t[2523] = "Saves every datagram of the last scan with its time, and the meters found as a line the simulator replays";
    t[2524] = "The capture was saved in ";
    t[2525] = "Error! The capture could not be saved: ";
    // M-Bus network window, the meters' table and meter templates:
    t[2560] = "Export...";
    t[2561] = "Import...";
    t[2562] = "Apply as Template...";
    t[2563] = "Meter Template";
    t[2564] = "Copy the variables of this meter onto the meters chosen: ";
    t[2565] = "Select All";
    t[2566] = "Apply these changes? They are saved with OK.";
    t[2567] = "The template cannot be applied:";
    t[2568] = "The template changes nothing.";
    t[2569] = "Take the meters of the table? They are saved with OK.";
    t[2570] = "The table has faults; nothing was imported:";
    t[2571] = "The table changes nothing.";
    t[2572] = "... and ";
    t[2573] = " more.";

    // These entries lie in the program's own range like the groups above, although no group
    // comment heads them.
    t[2500] = "The baud rate must be All, or M-Bus baud rates (300 to 38400) separated by commas.";
    t[2501] = "The extra time-out must be empty or a number of milliseconds from 0 to 60000.";
    t[2502] = "The pace must be empty or a number of milliseconds from 0 to 10000.";
    t[2503] = "All";
    t[2504] = " baud";
    t[2505] = "Extra time-out (ms)";
    t[2506] = "Pace (ms)";
    t[2507] = "mask ";
    t[2508] = "address ";
    t[2509] = " of ";
    t[2510] = " meter(s) found";
    t[2511] = " elapsed";
    t[2512] = "about ";
    t[2513] = " left";
    t[2514] = "Some meters answered at another baud rate than the converter reads its line at (";
    t[2515] = " baud): ";
    t[2516] = " at ";
    t[2517] = ". Re-set these meters, or the line's baud rate, before the converter can read them.";
    // Commissioning report:
    t[2580] = "Report...";
    t[2581] = "Writes the commissioning report of the configuration (HTML or PDF)";
    // clang-format on
    return t;
}

} // namespace

const std::array<std::string_view, LanguageTable::Size>& builtin_english() {
    // The static local is built once, on the first call, and C++ makes that initialisation
    // thread-safe. Every view points at a string literal with static storage, so the returned
    // reference and its views stay valid for the whole run.
    static const auto table = make_table();
    return table;
}

} // namespace gw
