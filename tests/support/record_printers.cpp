/*
 * Prints configuration, meter and scan records for GoogleTest as one "name=[value]" line per
 * field. A private Fields writer chains typed calls onto one stream. Each PrintTo builds one at
 * depth 0, and a meter nests its values at depth 1 under an indexed header. BDT tables print row
 * by row with named columns, and same_table reuses that form to list only the rows that differ.
 */
#include "support/record_printers.hpp"

#include <iomanip>
#include <sstream>
#include <string>

namespace gw {

namespace {

// Writes "name=[value]" entries, one a line, at an indentation.
class Fields {
public:
    // Depth 0 indents two spaces and each level two more; depth 1 gives four. Every entry starts
    // with a newline, so nothing trails the last one.
    Fields(std::ostream* os, int depth) : os_(*os), indent_(2 * depth + 2, ' ') {}

    Fields& add(const char* name, const std::string& value) {
        os_ << "\n" << indent_ << name << "=[" << value << "]";
        return *this;
    }
    template <typename Number> Fields& number(const char* name, Number value) {
        // Going through long long makes enums, bools and one-byte integer types print as digits
        // rather than as characters.
        return add(name, std::to_string(static_cast<long long>(value)));
    }
    Fields& flag(const char* name, bool value) { return add(name, value ? "1" : "0"); }
    Fields& octets(const char* name, const Octets& o) {
        // Joins the four parts with dots into dotted-quad form, e.g. parts 10, 0, 0, 1 give
        // 10.0.0.1.
        return add(name, o[0] + "." + o[1] + "." + o[2] + "." + o[3]);
    }
    Fields& kept(const KeptFromDocument& k) {
        // A record with nothing kept adds no line at all.
        if (k.empty()) return *this;
        // Own texts come first as #attribute "text", then attributes as name="value", then any
        // content, all on one line. For example, one own text "x" on attribute 2 plus an attribute
        // id=7 gives #2 "x" id="7".
        std::string text;
        for (const auto& own : k.own_texts)
            text += "#" + std::to_string(own.attribute) + " \"" + own.text + "\" ";
        for (const auto& [name, value] : k.attributes)
            text += name + "=\"" + value + "\" ";
        if (!k.content.empty()) text += "content \"" + k.content + "\"";
        return add("kept", text);
    }

private:
    // A reference to the caller's stream; each Fields lives only for the chained expression that
    // builds it.
    std::ostream& os_;
    std::string indent_;
};

// Used by the MeterValue printer at depth 0 and by the meter printer at depth 1, where a value's
// fields indent under their Var_List[i] header. Labels are fixed strings, not member names: unit
// prints as Unita.
void print_variable(const MeterValue& v, std::ostream* os, int depth) {
    Fields(os, depth)
        .flag("Enable", v.Enable)
        .add("Description", v.Description)
        .number("Type_Of_Data", v.Type_Of_Data)
        .number("Function_Field", v.Function_Field)
        .number("Dimension", v.Dimension)
        .number("Unita", v.unit)
        .number("Storage_Number", v.Storage_Number)
        .number("Tariff", v.Tariff)
        .number("VIFE", v.VIFE)
        .number("BCDtoINT", v.BCDtoINT)
        .number("Length", v.Length)
        .add("VIF_ASCII", v.VIF_ASCII)
        .number("Position", v.Position)
        .number("BACnet_EngUnit", v.BACnet_EngUnit)
        .number("BACnet_DataType", v.BACnet_DataType)
        .number("Post_Operation", v.Post_Operation)
        .kept(v.kept);
}

} // namespace

// Prints the general parameters in a fixed order. Addresses go through octets, switches print as 0
// or 1, enumerated settings as integers, and text settings as they stand.
void PrintTo(const ParGen& p, std::ostream* os) {
    Fields(os, 0)
        .octets("BACnet_IP", p.BACnet_IP)
        .octets("BACnet_SM", p.BACnet_SM)
        .octets("BACnet_GAT", p.BACnet_GAT)
        .flag("BACnet_EN_GAT", p.BACnet_EN_GAT)
        .add("BACnet_PORT", p.BACnet_PORT)
        .add("BACnet_NAME_STA", p.BACnet_NAME_STA)
        .add("BACnet_DEV_IDE", p.BACnet_DEV_IDE)
        .flag("BACnet_Desc_Chars_Limit", p.BACnet_Desc_Chars_Limit)
        .flag("BACnet_EN_BBMD", p.BACnet_EN_BBMD)
        .flag("BACnet_EN_FDR", p.BACnet_EN_FDR)
        .number("BACnet_Type", p.BACnet_Type)
        .number("BACnet_Ser_Baudrate", p.BACnet_Ser_Baudrate)
        .number("BACnet_Ser_Parity", p.BACnet_Ser_Parity)
        .add("BACnet_Ser_ID", p.BACnet_Ser_ID)
        .add("BACnet_Ser_NAME_STA", p.BACnet_Ser_NAME_STA)
        .add("BACnet_Ser_Max_Master", p.BACnet_Ser_Max_Master)
        .add("BACnet_Ser_Max_Info_Frames", p.BACnet_Ser_Max_Info_Frames)
        .add("BACnet_Ser_DEV_IDE", p.BACnet_Ser_DEV_IDE)
        .add("BACnet_Ser_Network", p.BACnet_Ser_Network)
        .flag("BACnet_Ser_Desc_Chars_Limit", p.BACnet_Ser_Desc_Chars_Limit)
        .octets("Eth2_IP", p.Eth2_IP)
        .octets("Eth2_SM", p.Eth2_SM)
        .octets("Eth2_GAT", p.Eth2_GAT)
        .flag("Eth2_EN_GAT", p.Eth2_EN_GAT)
        .number("Meter_Baud", p.Meter_Baud)
        .number("Meter_Par", p.Meter_Par)
        .add("Meter_Req_Delay", p.Meter_Req_Delay)
        .add("Meter_NS_Error_Code", p.Meter_NS_Error_Code)
        .flag("Enable_Use_Fix_C_Field", p.Enable_Use_Fix_C_Field)
        .number("Use_Fix_C_Field_Value", p.Use_Fix_C_Field_Value)
        .add("Meter_Extention_TimeOut", p.Meter_Extention_TimeOut)
        .flag("Reset_24H", p.Reset_24H);
}

void PrintTo(const KeptFromDocument& k, std::ostream* os) {
    Fields(os, 0).kept(k);
}

void PrintTo(const MeterValue& v, std::ostream* os) {
    print_variable(v, os, 0);
}

// The meter's own fields and kept content come first, then the value count, then each value under
// its "Var_List[i]:" header.
void PrintTo(const Meter& n, std::ostream* os) {
    Fields(os, 0)
        .flag("Enable", n.Enable)
        .add("Description", n.Description)
        .number("Node_ID_Primary", n.Node_ID_Primary)
        .number("Node_ID_Secondary", n.Node_ID_Secondary)
        .number("Send_SNK", n.Send_SNK)
        .number("Reset_App", n.Reset_App)
        .number("Node_State", n.Node_State)
        .number("Ident_Num", n.Ident_Num)
        .number("BCDtoINT_IN", n.BCDtoINT_IN)
        .number("Swap_Ident", n.Swap_Ident)
        .number("Node_ID_Type", n.Node_ID_Type)
        .number("Var_List_Type", n.Var_List_Type)
        .number("Cut_After", n.Cut_After)
        .number("NS_VarType", n.NS_VarType)
        .number("IN_VarType", n.IN_VarType)
        .kept(n.kept)
        .number("Var_List size", n.values.size());
    for (std::size_t i = 0; i < n.values.size(); ++i) {
        *os << "\n  Var_List[" << i << "]:";
        print_variable(n.values[i], os, 1);
    }
}

namespace {

// Names each cell by its position. A cell past the fifth is labelled "?" so a wider row still
// prints all its cells, and an empty row prints nothing.
void print_row(const std::vector<std::string>& row, std::ostream& os) {
    static const char* const columns[] = {"Enable", "IP_Address", "SubNet_Mask", "Port", "Mnemonic"};
    for (std::size_t c = 0; c < row.size(); ++c)
        os << " " << (c < std::size(columns) ? columns[c] : "?") << "=[" << row[c] << "]";
}

} // namespace

// Rows are numbered from 1 in the printout.
void PrintTo(const BdtTable& t, std::ostream* os) {
    for (std::size_t r = 0; r < t.cells.size(); ++r) {
        *os << "\n  row " << r + 1 << ":";
        print_row(t.cells[r], *os);
    }
}

namespace test {

::testing::AssertionResult same_table(const BdtTable& actual, const BdtTable& expected) {
    // Equal tables succeed at once; the report is built only when they differ.
    if (actual.cells == expected.cells) return ::testing::AssertionSuccess();
    std::ostringstream out;
    // Runs to the longer table's length, and a row missing on one side compares as an empty row.
    // For example, actual with 3 rows and expected with 2 reports row 3 with nothing after
    // "expected:".
    for (std::size_t r = 0; r < std::max(actual.cells.size(), expected.cells.size()); ++r) {
        const std::vector<std::string> none;
        const auto& a = r < actual.cells.size() ? actual.cells[r] : none;
        const auto& e = r < expected.cells.size() ? expected.cells[r] : none;
        if (a == e) continue;
        out << "\nrow " << r + 1 << "\n  actual:  ";
        print_row(a, out);
        out << "\n  expected:";
        print_row(e, out);
    }
    return ::testing::AssertionFailure() << "the tables differ:" << out.str();
}

} // namespace test

namespace scan {

// Several labels differ from the member names, e.g. data_field prints as dimension and subunit as
// device. The text fields are converted to std::string before printing.
void PrintTo(const DecodedValue& v, std::ostream* os) {
    Fields(os, 0)
        .number("dimension", v.data_field)
        .number("VIF", v.vif)
        .number("function_fild", v.function_field)
        .number("device", v.subunit)
        .number("type_data", v.type_of_data)
        .number("tarif", v.tariff)
        .number("nbyte", v.data_length)
        .number("storage_number", v.storage_number)
        .number("Type_Data_Vife", v.vife_type)
        .flag("Is_BCD", v.is_bcd)
        .number("value_kind", static_cast<int>(v.value_kind))
        .add("VIFE", v.vife_text)
        .add("DIF", v.dif_text)
        .add("DIFE", v.dife_text)
        .add("totdati", v.data_hex)
        .add("VIF_ASCII", v.vif_ascii)
        .add("ValueStr", v.value_text)
        .add("Desc_Type_Data", std::string(v.type_text))
        .add("FunctionFieldStr", std::string(v.function_field_text))
        .add("DataFieldStr", std::string(v.data_field_text))
        .add("value", [&] {
            // Twenty-one significant digits make values that differ only in their low digits print
            // differently.
            std::ostringstream text;
            text << std::setprecision(21) << v.value;
            return text.str();
        }());
}

// The header fields print one per line. Each value then gets a single summary line with its type
// text, value text, DIF text and VIF as an integer, rather than every DecodedValue field.
void PrintTo(const ScannedMeter& s, std::ostream* os) {
    Fields(os, 0)
        .number("Primary_Addresss", s.primary_address)
        .add("Secondary_Addresss", s.secondary_address)
        .number("Manufacture", s.manufacturer)
        .number("Version", s.version)
        .number("Medium", s.medium)
        .number("Status", s.status)
        .add("descManufacture", s.manufacturer_text)
        .number("List_Var size", s.values.size());
    for (std::size_t i = 0; i < s.values.size(); ++i) {
        *os << "\n  List_Var[" << i << "]: " << s.values[i].type_text << " = " << s.values[i].value_text
            << " (DIF " << s.values[i].dif_text << ", VIF " << static_cast<int>(s.values[i].vif) << ")";
    }
}

} // namespace scan

} // namespace gw
