/*
 * Builds the Ethernet updater's XML parameter file from the update options. ethernet_update_xml
 * first collects one Operation per file to write, into a main-processor list and an ESP32 list,
 * with firmware before configuration in each. It then writes the fixed header, the protection list
 * and both lists, in that order, through append_operation. write_ethernet_update_file hands the
 * finished text to write_file_atomic under the program folder.
 */
#include "core/update/ethernet_update_xml.hpp"

#include <optional>
#include <vector>

#include "core/common/atomic_file.hpp"
#include "core/common/paths.hpp"
#include "core/common/xml_document.hpp"
#include "core/image/bank_placement.hpp"
#include "core/project/configuration_files.hpp"

namespace gw::update {

namespace fs = std::filesystem;

namespace {

// The internal-data write that follows an operation; the ESP32 firmware has none.
struct InternalData {
    // Written as Ope_WID_Address, Ope_WID_Command and Ope_WID_Data, in that order.
    const char* address;
    const char* command;
    const char* data;
};

// One file the updater writes, with the values that differ between operations.
struct Operation {
    const char* protection;
    fs::path file;
    const char* start_address;
    const char* bank_type;
    bool read_back;
    const char* write_css;
    const char* address_css;
    // When empty, the four internal-data elements are left out of that operation altogether.
    std::optional<InternalData> internal_data;
    bool go_to_app_after;
};

// MainData follows the second main firmware image and every main bank file; Esp32Data follows both
// ESP32 bank files; the ESP32 firmware has none.
constexpr InternalData MainData{"0x78300", "0x0B", ""};
constexpr InternalData Esp32Data{"0x07810", "0x02", "0x00, 0x00, 0x00, 0x01"};

// The builder keeps each bank within the room that starts here.
const char* start_of(std::string_view bank) {
    // `bank` must be a bank name that find_placement knows, since its result is used without a
    // check.
    return find_placement(bank)->start_text;
}

const char* flag(bool on) {
    return on ? "1" : "0";
}

std::string file_text(const fs::path& file) {
    // A relative path is resolved against the current working directory before it is normalized.
    fs::path p = file.is_absolute() ? file : fs::absolute(file);
    return path_utf8(p.lexically_normal().make_preferred());
}

// Elements are appended in a fixed order, and those not taken from Operation are the same for
// every file. Ope_IP_Address stays empty, because the device address is written once as
// IP_Address_Dev.
void append_operation(pugi::xml_node operations, const Operation& op) {
    pugi::xml_node o = operations.append_child("Operation");
    auto add = [&](const char* name, std::string_view text) { xml::append_text_element(o, name, text); };
    add("Ope_Protection_Enabled", op.protection);
    add("Ope_GoToBoot_Before", "0");
    add("Ope_GoToApp_Before", "0");
    add("Ope_IP_Address", "");
    add("Ope_Port", "2008");
    add("Ope_Port_Sec", "2007");
    add("Ope_Erase_Memory", "0");
    add("Ope_FileName", file_text(op.file));
    add("Ope_Start_Address", op.start_address);
    add("Ope_Memory_Type", "0");
    add("Ope_Bank_Type", op.bank_type);
    add("Ope_Read_Back", flag(op.read_back));
    add("Ope_Write_CSS", op.write_css);
    add("Ope_Address_CSS", op.address_css);
    add("Ope_Command_CSS", "0x0B");
    if (op.internal_data) {
        add("Ope_Write_Internal_Data", "0");
        add("Ope_WID_Address", op.internal_data->address);
        add("Ope_WID_Command", op.internal_data->command);
        add("Ope_WID_Data", op.internal_data->data);
    }
    add("Ope_GoToApp_After", flag(op.go_to_app_after));
}

} // namespace

std::string ethernet_update_xml(const UpdateOptions& opt, std::string_view ip_address,
                                const UpdateSources& src) {
    const fs::path& master = src.MasterDir;
    const fs::path bin = src.ProjectDir / BankDirName;
    const bool F = opt.Read_Firm;
    const bool C = opt.Read_Conf;
    // After the firmware the converter returns to its application only when no configuration follows.
    const bool G = !opt.Conf;
    // The first main firmware image gets its own internal-data write, which differs from MainData
    // only in its address.
    const InternalData firmware_data{"0x78200", "0x0B", ""};

    std::vector<Operation> main_ops;
    std::vector<Operation> esp32_ops;
    // Writing the firmware gives three operations, two for the main processor and one for the
    // ESP32, each read back when Read_Firm is set.
    if (opt.Firmware) {
        main_ops.push_back(
            {"0x85", master / "sim4011.sim", "0x8000", "1", F, "1", "0x78100", firmware_data, G});
        main_ops.push_back(
            {"0x198, 0x199", master / "Sim4011_K310.sim", "0x8000", "1", F, "1", "0x78100", MainData, G});
        esp32_ops.push_back({"", master / "Sim4011_ESP32.sim", "0x110000", "1", F, "0", "0x78100", {}, G});
    }
    // The configuration adds three main bank files and two ESP32 bank files. Bank1 never returns
    // to the application and the later banks do, so with both boxes checked only Bank2 and Bank3
    // carry GoToApp_After 1.
    if (opt.Conf) {
        main_ops.push_back(
            {"0x85", bin / Bank1FileName, start_of(Bank1FileName), "2", C, "0", "0x50100", MainData, false});
        main_ops.push_back(
            {"0x85", bin / Bank2FileName, start_of(Bank2FileName), "2", C, "0", "0x50100", MainData, true});
        main_ops.push_back({"0x198, 0x199", bin / Bank3FileName, start_of(Bank3FileName), "2", C, "0",
                            "0x50100", MainData, true});
        esp32_ops.push_back({"", bin / Esp32Bank1FileName, start_of(Esp32Bank1FileName), "2", C, "0",
                             "0x50100", Esp32Data, false});
        esp32_ops.push_back({"", bin / Esp32Bank2FileName, start_of(Esp32Bank2FileName), "2", C, "0",
                             "0x50100", Esp32Data, true});
    }

    pugi::xml_document doc;
    pugi::xml_node root = xml::start_document(doc, "Ethernet_Update", false);
    xml::append_text_element(root, "Version", "1000");
    xml::append_text_element(root, "Title", "Gatewright - CFG4011 Ethernet Update");
    xml::append_text_element(root, "IP_Address_Dev", ip_address);
    xml::append_text_element(root, "Application_Port", "10000");
    xml::append_text_element(root, "Boot_Port", "2007");
    xml::append_text_element(root, "Address_Protection", "0x78000");
    pugi::xml_node protections = root.append_child("Protections");
    // Lists once each of the protection codes that the main operations use.
    for (const char* p : {"0x85", "0x198", "0x199"})
        xml::append_text_element(protections, "Protection", p);
    pugi::xml_node operations = root.append_child("Operations");
    for (const Operation& op : main_ops)
        append_operation(operations, op);
    pugi::xml_node esp32 = root.append_child("ESP32");
    // The ESP32 section carries its own protection address, apart from the root's.
    xml::append_text_element(esp32, "Address_Protection", "0x7800");
    pugi::xml_node esp32_operations = esp32.append_child("Operations");
    for (const Operation& op : esp32_ops)
        append_operation(esp32_operations, op);
    return xml::serialize(doc);
}

Status write_ethernet_update_file(const fs::path& program_dir, const UpdateOptions& options,
                                  std::string_view ip_address, const UpdateSources& sources) {
    return write_file_atomic(program_dir / EthernetUpdateFile,
                             ethernet_update_xml(options, ip_address, sources));
}

} // namespace gw::update
