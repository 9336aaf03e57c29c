/*
 * Holds the texts of the network window's fixed lists as constant arrays and hands each out as a
 * span, so a code read from the document indexes its entry directly. default_engineering_unit maps
 * a type position (and, for type 19, a VIFE position) to a BACnet unit code, using the same
 * positions as these lists.
 */
#include "core/mbus/network_lists.hpp"

#include <array>

namespace gw {

namespace {

// Position 1, list_code::NodeIdSecondary, selects the secondary address; Meter::uses_secondary
// treats any non-zero code that way.
constexpr std::array<std::string_view, 2> node_id_type = {"Primary ID Node", "Secondary ID Node"};
constexpr std::array<std::string_view, 2> swap_kind = {"None", "Type 1"};
constexpr std::array<std::string_view, 2> var_list_kind = {"By Type", "By Position"};
constexpr std::array<std::string_view, 2> node_state_kind = {"Positive Integer", "Analog Input"};
// Positions 1 and 2 are list_code::FunctionFieldMinimum and FunctionFieldMaximum.
constexpr std::array<std::string_view, 4> function_field = {"Instantaneous Value", "Minimun Value",
                                                            "Maximum Value", "Value During Error State"};
// A stored Dim of 6 is "32 Real", and 7 is list_code::DimVariableLength.
constexpr std::array<std::string_view, 8> dimension = {"8",  "16", "32",      "64",
                                                       "24", "48", "32 Real", "Variable Length"};
constexpr std::array<std::string_view, 11> unit_number = {"0", "1", "2", "3", "4", "5",
                                                          "6", "7", "8", "9", "10"};
// Positions match list_code::DataTypeAnalogInput (0) through DataTypeString (3).
constexpr std::array<std::string_view, 4> bacnet_data_type = {"Analog Input", "DateTime", "Positive Integer",
                                                              "String"};
// Code 0 is list_code::PostOperationNone, codes 1 to 6 divide by 10 to 1000000, 7 to 15 multiply
// by 10 to 1000000000, and 16 to 18 divide by 10000000 to 1000000000.
constexpr std::array<std::string_view, 19> post_operation = {
    "None",          " : 10",       " : 100",       " : 1000",       " : 10000",
    " : 100000",     " : 1000000",  " * 10",        " * 100",        " * 1000",
    " * 10000",      " * 100000",   " * 1000000",   " * 10000000",   " * 100000000",
    " * 1000000000", " : 10000000", " : 100000000", " : 1000000000",
};

// Positions 0 to 18 are analog (list_code::LastAnalogType). 19 defers to the VIFE, 20 is a time
// point, 21 is an ASCII VIF, and 25, "Bus Address", is list_code::LastType.
constexpr std::array<std::string_view, 26> type_of_data = {
    "Energy (Wh)",
    "Energy (J)",
    "Volume (m³)",
    "Mass (Kg)",
    "On Time",
    "Operating Time",
    "Power (W)",
    "Power (J/h)",
    "Volume Flow (m³/h)",
    "Volume Flow Ext. (m³/min)",
    "Volume Flow Ext. (m³/s)",
    "Mass Flow (Kg/h)",
    "Flow Temperature (°C)",
    "Return Temperature (°C)",
    "Temperature Difference (K)",
    "External Temperature (°C)",
    "Pressure (bar)",
    "Averaging Duration ",
    "Actuality Duration",
    "Type of  Data in VIFE",
    "Time Point",
    "VIF is in ASCII",
    "Unit for H.C.A.",
    "Fabrication No",
    "(Enhanced) Identification",
    "Bus Address",
};

// Positions 0 to 125, with 0 being list_code::VifeNotSelected; a VIFE code above 125 has no text
// in this list.
constexpr std::array<std::string_view, 126> vife = {
    "Not Selected",
    "Credit of the nominal local legal currency units",
    "Debit of the nominal local legal currency units",
    "Access Number (transmission count)",
    "Medium (as in fixed header)",
    "Manufacturer (as in fixed header)",
    "Parameter set identification",
    "Model/Version",
    "Hardware Version #",
    "Firmware Version #",
    "Software Version #",
    "Customer Location",
    "Customer",
    "Access Code User",
    "Access Code Operator",
    "Access Code System Operator",
    "Access Code Developer",
    "Password",
    "Error flags (binary)",
    "Error mask",
    "Digital Output (binary)",
    "Digital Input (binary)",
    "Baudrate [Baud]",
    "response delay time [bittimes]",
    "Retry",
    "First storage # for cyclic storage",
    "Last storage # for cyclic storage",
    "Size of storage block",
    "Storage interval [sec(s)..day(s)]",
    "Storage interval month(s)",
    "Storage interval year(s)",
    "Duration since last readout[sec(s)..day(s)]",
    "Start (date/time) of tariff",
    "Duration of tariff (nn=01..11:min to day)",
    "Period of tariff [sec(s) to day(s)]",
    "Period of tariff months(s)",
    "Period of tariff year(s)",
    "dimensionless/ no VIF",
    "Volts ",
    "Ampere",
    "Reset counter",
    "Comulation counter",
    "Control signal",
    "Day of week",
    "Week number",
    "Time point of day change",
    "State of parameter activation",
    "Special supplier information",
    "Duration since last comulation [hour(s)..year(s)]",
    "Operation time battery [hour(s)..year(s)]",
    "Date and time of battery change",
    "Energy MWh",
    "Energy GJ",
    "Volume ",
    "Mass",
    "Volume 0,1 feet^3",
    "Volume 0,1 american gallon",
    "Volume 1 american gallon",
    "Volume flow 0,001 american gallon/min",
    "Volume flow 1 american gallon/min",
    "Volume flow 1 american gallon/h",
    "Power MW",
    "Power GJ/h",
    "Flow Temperature",
    "Return Temperature",
    "Temperature Difference",
    "External Temperature",
    "Cold/Warm Temperature Limit °F",
    "Cold/Worm Temperature Limit °C",
    "Cumul. count max power",
    "per second",
    "per minute",
    "per hour",
    "per day",
    "per week",
    "per month",
    "per year",
    "per revolution/measurement",
    "increment per input pulse on input channel",
    "increment per output pulse on output channel",
    "per liter",
    "per m^3",
    "per kg",
    "per K (Kelvin)",
    "per kWh",
    "per GJ",
    "per kW",
    "per (K*l)(Kelvin*liter) ",
    "per V (Volt)",
    "per A (Ampere)",
    "multiplied by sek",
    "multiplied by sek/V",
    "multiplied by sek/A",
    "start date(/time) of",
    "VIF contains uncorrected unit instead of corrected unit",
    "Accumulation only if positive contributions",
    "Accumulation of abs value only if negative contributions",
    "upper/lower limit value",
    "# of exceeds of lower/upper limit",
    "Date(/time) of begin/end of first/last lower/upper limit exceed",
    "Duration of limit exceed",
    "Duration of first/last",
    "Date(/time) of first/last begin/end",
    "Multiplicative currection factor",
    "Additive correction constant * unit of VIF (offset)",
    "Moltiplicative correction factor: 10^3",
    "future value",
    "next VIFE's and data of this block are manufacturer specific",
    "None",
    "Too many DIFE's",
    "Storage number not implemented",
    "Unit number not implemented",
    "Tariff number not implemented",
    "Function not implemented",
    "Data class not implemented",
    "Data size not implemented",
    "Too many VIFE's",
    "Illegal VIF-Group",
    "Illegal VIF-Exponent",
    "VIF/DIF mismatch",
    "Unimplemented action",
    "No data available (undefined value)",
    "Data overflow",
    "Data underflow",
    "Data error",
    "Premature end of record ",
};

} // namespace

// Each accessor views a namespace-scope constexpr array, so the returned span stays valid for the
// whole program.
ListEntries node_id_types() {
    return node_id_type;
}
ListEntries swap_kinds() {
    return swap_kind;
}
ListEntries var_list_kinds() {
    return var_list_kind;
}
ListEntries node_state_kinds() {
    return node_state_kind;
}
ListEntries function_fields() {
    return function_field;
}
ListEntries dimensions() {
    return dimension;
}
ListEntries unit_numbers() {
    return unit_number;
}
ListEntries bacnet_data_types() {
    return bacnet_data_type;
}
ListEntries post_operations() {
    return post_operation;
}
ListEntries types_of_data() {
    return type_of_data;
}
ListEntries vife_entries() {
    return vife;
}

// Any type not matched below gets list_code::NoUnits. That includes 4, 5, 7, 17, 18, 20 to 25 and
// anything out of range; for example, type 7 "Power (J/h)" returns 95.
std::uint16_t default_engineering_unit(std::int64_t type, std::int64_t vife) {
    // The cases are positions in types_of_data; for example, type 12 "Flow Temperature (°C)"
    // returns 62.
    switch (type) {
    case 0:
        return 18; // watt-hours
    case 1:
        return 16; // joules
    case 2:
        return 80; // cubic-meters
    case 3:
        return 39; // kilograms
    case 6:
        return 47; // watts
    case 8:
        return 135; // cubic-meters-per-hour
    case 9:
        return 165; // cubic-meters-per-minute
    case 10:
        return 85; // cubic-meters-per-second
    case 11:
        return 44; // kilograms-per-hour
    case 12:
    case 13:
    case 15:
        return 62; // degrees-Celsius
    case 14:
        return 63; // degrees-Kelvin
    case 16:
        return 55; // bars
    // Only this type reads `vife`, which is a position in vife_entries; for example, 38 "Volts "
    // returns 5 and 61 "Power MW" returns 49.
    case list_code::TypeInVife:
        // Entries 63 to 67 are the four temperatures and the °F limit; entry 68, the °C limit,
        // returns 62 below.
        if (vife >= 63 && vife <= 67) return 64; // degrees-Fahrenheit
        switch (vife) {
        case 38:
            return 5; // volts
        case 39:
            return 3; // amperes
        case 51:
            return 146; // megawatt-hours
        case 57:
            return 83; // us-gallons
        case 59:
            return 89; // us-gallons-per-minute
        case 60:
            return 192; // us-gallons-per-hour
        case 61:
            return 49; // megawatts
        case 68:
            return 62; // degrees-Celsius
        case 69:
            return 47; // watts
        case 70:
            return 101; // per-second
        case 71:
            return 100; // per-minute
        default:
            // VIFE entries not listed, such as 52 "Energy GJ", get no unit.
            return list_code::NoUnits;
        }
    default:
        return list_code::NoUnits;
    }
}

} // namespace gw
