#include "core/image/bank_inspector.hpp"

#include <algorithm>
#include <array>
#include <cstdio>

#include "core/common/encoding.hpp"
#include "core/common/text.hpp"
#include "core/image/block_checksum.hpp"
#include "core/image/byte_writer.hpp"
#include "core/image/image_layout.hpp"

namespace gw::update {

namespace {

using namespace layout;
using Bytes = std::span<const std::uint8_t>;

std::string hex(std::uint64_t v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "0x%llX", static_cast<unsigned long long>(v));
    return buf;
}

// Reads that never leave the file.
struct Reader {
    Bytes b;
    bool has(std::uint64_t off, std::uint64_t n) const { return off <= b.size() && n <= b.size() - off; }
    std::uint64_t le(std::size_t off, unsigned width) const { return get_le(b, off, width); }
    std::uint64_t be32(std::size_t off) const {
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < 4; ++i)
            v = v << 8 | (off + i < b.size() ? b[off + i] : 0);
        return v;
    }
    bool zero(std::size_t off, std::size_t n) const {
        for (std::size_t i = 0; i < n && off + i < b.size(); ++i)
            if (b[off + i]) return false;
        return true;
    }
    // Bytes up to the first zero, at most `max`, each byte a character.
    std::string text(std::size_t off, std::size_t max) const {
        std::string out;
        for (std::size_t i = 0; i < max && off + i < b.size() && b[off + i]; ++i)
            append_utf8(out, b[off + i]);
        return out;
    }
};

enum class Kind { Number, Hex, BigEndian, Ip, Text, ByteList };

struct FieldSpec {
    const char* name;
    std::size_t offset;
    std::size_t size;
    Kind kind = Kind::Number;
};

InspectField read_field(const Reader& r, std::size_t base, const FieldSpec& f) {
    InspectField out;
    out.name = f.name;
    out.offset = base + f.offset;
    out.size = f.size;
    const std::size_t at = base + f.offset;
    switch (f.kind) {
    case Kind::Number:
    case Kind::Hex:
        out.value = r.le(at, static_cast<unsigned>(f.size));
        out.hex = f.kind == Kind::Hex;
        break;
    case Kind::BigEndian:
        out.value = r.be32(at);
        break;
    case Kind::Ip:
        out.value = std::to_string(r.le(at, 1)) + "." + std::to_string(r.le(at + 1, 1)) + "." +
                    std::to_string(r.le(at + 2, 1)) + "." + std::to_string(r.le(at + 3, 1));
        break;
    case Kind::Text:
        out.value = r.text(at, f.size);
        break;
    case Kind::ByteList: {
        std::string list;
        for (std::size_t i = 0; i < f.size; ++i)
            list += (i ? " " : "") + std::to_string(r.le(at + i, 1));
        out.value = list;
        break;
    }
    }
    return out;
}

std::vector<InspectField> read_fields(const Reader& r, std::size_t base, std::span<const FieldSpec> fields) {
    std::vector<InspectField> out;
    out.reserve(fields.size());
    for (const FieldSpec& f : fields)
        out.push_back(read_field(r, base, f));
    return out;
}

constexpr FieldSpec ParameterFields[] = {
    {"Fixed_0", 0, 4},
    {"Fixed_4", 4, 4},
    {"MSTP_Baudrate", 8, 4},
    {"MSTP_Parity", 12, 4},
    {"IP_Address", 40, 4, Kind::Ip},
    {"Subnet_Mask", 44, 4, Kind::Ip},
    {"Gateway", 48, 4, Kind::Ip},
    {"Fixed_52", 52, 2},
    {"Fixed_54", 54, 2},
    {"Fixed_56", 56, 2},
    {"Fixed_58", 58, 1},
    {"Fixed_59", 59, 1},
    {"Fixed_60", 60, 4},
    {"BACnet_Port", 76, 2},
    {"MSTP_Baudrate_2", 496, 4},
    {"MBus_Baudrate", 508, 4},
    {"MSTP_Parity_Low", 520, 1},
    {"MBus_Parity", 523, 1},
    {"Fixed_529", 529, 1},
    {"Fixed_532_539", 532, 8, Kind::ByteList},
    {"Fixed_559_562", 559, 4, Kind::ByteList},
    {"Wireless_Devices", 564, 1},
    {"Fixed_570", 570, 1, Kind::Hex},
    {"Fixed_590", 590, 1},
    {"Reset_24H", 594, 1},
    {"Wireless_Table_Address", 596, 4, Kind::Hex},
    {"Device_Instance", 636, 4},
    {"Analog_Input_Objects", 640, 4},
    {"DateTime_Objects", 660, 4},
    {"Positive_Integer_Objects", 664, 4},
    {"String_Objects", 668, 4},
    {"Command_Objects", 684, 4},
    {"MSTP_Device_Instance", 712, 4},
    {"MSTP_MAC_Address", 716, 1},
    {"MSTP_Max_Master", 717, 1},
    {"MSTP_Max_Info_Frames", 718, 1},
    {"MSTP_Network", 720, 2},
    {"Fix_C_Field", 728, 4, Kind::Hex},
    {"MBus_Extension_Timeout", 872, 4},
    {"ESP32_Object_Table_Address", 1392, 4, Kind::Hex},
    {"ESP32_MBus_Section_Address", 1396, 4, Kind::Hex},
    {"ESP32_IP_Address", 1628, 4, Kind::Ip},
    {"ESP32_Subnet_Mask", 1632, 4, Kind::Ip},
    {"ESP32_Gateway", 1636, 4, Kind::Ip},
    {"Flags", 1724, 4, Kind::Hex},
    {"BDT_Address", 1744, 4, Kind::Hex},
    {"Device_Name", 1788, 32, Kind::Text},
    {"Checksum", 2044, 4, Kind::Hex},
};

constexpr FieldSpec LegacyParameterFields[] = {
    {"Fixed_0", 0, 4},
    {"Fixed_12", 12, 4},
    {"Fixed_16", 16, 2},
    {"IP_Address", 40, 4, Kind::Ip},
    {"Subnet_Mask", 44, 4, Kind::Ip},
    {"Gateway", 48, 4, Kind::Ip},
    {"Fixed_52", 52, 2},
    {"Fixed_54", 54, 2},
    {"Fixed_56", 56, 2},
    {"Fixed_58", 58, 2},
    {"MBus_Baudrate", 60, 4},
    {"Fixed_64", 64, 2},
    {"MBus_Parity_Code", 66, 2},
    {"Device_Name", 80, 16, Kind::Text},
    {"Fixed_96", 96, 1, Kind::Hex},
    {"BACnet_Port", 104, 2},
    {"Analog_Input_Objects", 132, 4},
    {"DateTime_Objects", 152, 4},
    {"Positive_Integer_Objects", 156, 4},
    {"String_Objects", 160, 4},
    {"Device_Instance", 168, 4},
    {"Command_Objects", 296, 4},
    {"Fixed_333", 333, 1},
    {"Fixed_334", 334, 1},
    {"Fixed_336", 336, 2},
    {"Fixed_616", 616, 4, Kind::Hex},
    {"Checksum", 2044, 4, Kind::Hex},
};

constexpr FieldSpec NodeFields[] = {
    {"ID_Type", 0, 1},
    {"ID", 1, 4, Kind::BigEndian},
    {"Variables", 5, 2},
    {"Add", 7, 4, Kind::Hex},
    {"SND_NKE", 11, 1},
    {"Reset_App", 12, 1},
    {"Node_State", 13, 1, Kind::Hex},
    {"Add_NS", 14, 2},
    {"Ident_Num", 16, 1, Kind::Hex},
    {"Add_IN", 17, 2},
    {"BCDtoINT_IN", 19, 1},
    {"Swap_IN", 20, 1},
    {"Var_Type", 21, 1},
    {"Cut_After", 22, 1},
};

constexpr FieldSpec VariableFields[] = {
    {"Type_Of_Data", 0, 1}, {"Function_Field", 1, 1}, {"Data_Field", 2, 1},
    {"Value_Offset", 3, 2}, {"Unita", 5, 1},          {"Storage_Num", 6, 4},
    {"Tarif", 10, 4},       {"VIFE", 14, 1},          {"BCDtoINT", 15, 1},
    {"Length", 16, 1},      {"Len_VIF_ASCII", 17, 1}, {"Address_VIF_ASCII", 18, 4, Kind::Hex},
    {"Position", 22, 1},    {"Post_Ope", 23, 1},
};

constexpr FieldSpec ObjectFields[] = {
    {"Value_Offset", 0, 4},
    {"Unit", 4, 2},
    {"Size", 6, 1},
    {"Command", 7, 1},
    {"Name_Address", 8, 4, Kind::Hex},
};

constexpr FieldSpec WirelessDeviceFields[] = {
    {"ManID", 0, 2},   {"Add", 2, 4}, {"Ver", 6, 1}, {"DevType", 7, 1}, {"Key", 8, 16, Kind::ByteList},
    {"En_Key", 24, 1},
};

constexpr FieldSpec MBusTrailerFields[] = {
    {"Meter_Baud", 0, 1},          {"Meter_Par", 1, 1}, {"Meter_Req_Delay", 2, 2},
    {"Meter_NS_Error_Code", 4, 1}, {"Nodes", 5, 1},     {"Meter_Req_Delay_32", 6, 4},
};

constexpr FieldSpec MsTpTrailerFields[] = {
    {"New_K310", 0, 1},
    {"BACnet_Ser_Baudrate", 1, 1},
    {"BACnet_Ser_Parity", 2, 1},
    {"BACnet_Ser_ID", 3, 1},
    {"Meter_Baud", 4, 1},
    {"Meter_Par", 5, 1},
    {"Meter_Req_Delay", 6, 2},
    {"Nodes", 8, 1},
    {"Meter_NS_Error_Code", 9, 1},
    {"Analog_Input_Objects", 10, 4},
    {"DateTime_Objects", 30, 4},
    {"Positive_Integer_Objects", 34, 4},
    {"String_Objects", 38, 4},
    {"Device_Name", 42, 16, Kind::Text},
    {"BACnet_Ser_ID_2", 58, 4},
    {"Total_Objects", 62, 4},
};
constexpr std::size_t MsTpTrailerSize = 66;

constexpr FieldSpec MsTpHeaderFields[] = {
    {"Node_Table_Offset", 0, 4},
    {"Object_Records_Offset", 4, 4},
    {"Trailer_Offset", 8, 4},
};

class Inspector {
public:
    Inspector(std::string_view file, Bytes bytes) : r_{bytes} {
        bank_.file = std::string(file);
        bank_.size = bytes.size();
    }

    BankInspection& bank() { return bank_; }
    const Reader& reader() const { return r_; }

    void problem(std::string text) {
        if (bank_.problems.size() < 50) bank_.problems.push_back(std::move(text));
    }

    InspectSection& section(std::string name, std::size_t offset, std::size_t size) {
        InspectSection s;
        s.name = std::move(name);
        s.offset = offset;
        s.size = size;
        bank_.sections.push_back(std::move(s));
        return bank_.sections.back();
    }

    void parameter_block(std::string name, std::size_t at, std::span<const FieldSpec> fields) {
        InspectSection& s = section(std::move(name), at, ParameterBlockSize);
        s.fields = read_fields(r_, at, fields);
        const std::span<const std::uint8_t, ParameterBlockSize> block(r_.b.data() + at, ParameterBlockSize);
        s.checksum_holds = checksum_holds(block);
        if (!*s.checksum_holds)
            problem(s.name + ": the checksum " + hex(get_le(block, ChecksumOffset, 4)) +
                    " does not hold; the bytes sum to " + hex(block_checksum(block)));
        // Every byte not named is zero.
        std::array<bool, ParameterBlockSize> named{};
        for (const FieldSpec& f : fields)
            for (std::size_t i = 0; i < f.size; ++i)
                named[f.offset + i] = true;
        std::string stray;
        std::size_t count = 0;
        for (std::size_t i = 0; i < ParameterBlockSize; ++i)
            if (!named[i] && block[i] && count++ < 8)
                stray += (stray.empty() ? "" : ", ") + std::to_string(i);
        if (count)
            problem(s.name + ": " + std::to_string(count) + " non-zero bytes outside the named fields (at " +
                    stray + (count > 8 ? ", ..." : "") + ")");
    }

    // Node table, variable table and unit strings. Addresses map to the file as address - shift; every
    // record must lie in [begin, end).
    void mbus_records(InspectSection& s, std::int64_t shift, std::uint64_t table_address, std::size_t nodes,
                      std::size_t begin, std::size_t end) {
        auto to_file = [&](std::uint64_t address, std::uint64_t size, std::size_t& off) {
            const std::int64_t f = static_cast<std::int64_t>(address) - shift;
            if (f < static_cast<std::int64_t>(begin) || static_cast<std::uint64_t>(f) > end ||
                size > end - static_cast<std::uint64_t>(f))
                return false;
            off = static_cast<std::size_t>(f);
            return true;
        };
        std::size_t table = 0;
        if (!to_file(table_address, NodeRecordSize * std::uint64_t(nodes), table)) {
            problem(s.name + ": the node table of " + std::to_string(nodes) + " nodes at " +
                    hex(table_address) + " does not fit the section");
            return;
        }
        const std::size_t variable_budget = (end - begin) / VariableRecordSize;
        std::size_t variables_seen = 0;
        for (std::size_t i = 0; i < nodes; ++i) {
            const std::size_t at = table + i * NodeRecordSize;
            s.records.push_back({"node " + std::to_string(i + 1), at, read_fields(r_, at, NodeFields)});

            const std::uint64_t count = r_.le(at + 5, 2);
            const std::uint64_t add = r_.le(at + 7, 4);
            std::size_t vat = 0;
            if (count == 0) continue;
            if (variables_seen + count > variable_budget || !to_file(add, VariableRecordSize * count, vat)) {
                problem(s.name + ": the " + std::to_string(count) + " variable records of node " +
                        std::to_string(i + 1) + " at " + hex(add) + " do not fit the section");
                return;
            }
            variables_seen += count;
            for (std::uint64_t j = 0; j < count; ++j) {
                const std::size_t v = vat + static_cast<std::size_t>(j) * VariableRecordSize;
                InspectRecord rec{"variable " + std::to_string(i + 1) + "." + std::to_string(j + 1), v,
                                  read_fields(r_, v, VariableFields)};
                const std::uint64_t len = r_.le(v + 17, 1);
                const std::uint64_t address = r_.le(v + 18, 4);
                std::size_t str = 0;
                if (len && !to_file(address, len, str)) {
                    problem(s.name + ": the unit string of variable " + rec.label.substr(9) + " at " +
                            hex(address) + " lies outside the section");
                } else if (len) {
                    std::string unit; // stored last character first
                    for (std::size_t k = len; k > 0; --k)
                        append_utf8(unit, r_.b[str + k - 1]);
                    rec.fields.push_back({"VIF_ASCII", str, static_cast<std::size_t>(len), unit, false});
                }
                s.records.push_back(std::move(rec));
            }
        }
    }

    // The number of nodes of a table, told by where the first node's variables begin.
    std::optional<std::size_t> nodes_before(std::int64_t shift, std::uint64_t table_address,
                                            std::uint64_t end_address) {
        if (end_address == table_address) return 0;
        const std::int64_t f = static_cast<std::int64_t>(table_address) - shift;
        if (f < 0 || !r_.has(static_cast<std::uint64_t>(f) + 7, 4)) return std::nullopt;
        const std::uint64_t first_variable = r_.le(static_cast<std::size_t>(f) + 7, 4);
        if (first_variable <= table_address || (first_variable - table_address) % NodeRecordSize)
            return std::nullopt;
        const std::uint64_t n = (first_variable - table_address) / NodeRecordSize;
        if (n > r_.b.size() / NodeRecordSize) return std::nullopt;
        return static_cast<std::size_t>(n);
    }

    void objects(std::string name, std::size_t table, std::size_t capacity, std::size_t names,
                 std::uint64_t names_address) {
        InspectSection& s = section(std::move(name), table, capacity * ObjectRecordSize + NameAreaSize);
        s.fields.push_back({"Records", table, capacity * ObjectRecordSize, std::uint64_t(capacity), false});
        s.fields.push_back({"Name_Area_Address", names, NameAreaSize, names_address, true});
        if (!r_.has(table, capacity * ObjectRecordSize) || !r_.has(names, NameAreaSize)) {
            problem(s.name + ": the table does not fit the file");
            return;
        }
        std::size_t used = 0;
        for (; used < capacity; ++used) {
            const std::size_t at = table + used * ObjectRecordSize;
            if (r_.zero(at, ObjectRecordSize)) break;
            InspectRecord rec{"object " + std::to_string(used), at, read_fields(r_, at, ObjectFields)};
            const std::uint64_t address = r_.le(at + 8, 4);
            if (address < names_address || address - names_address >= NameAreaSize) {
                problem(s.name + ": the name of object " + std::to_string(used) + " at " + hex(address) +
                        " lies outside the name area");
            } else {
                const std::size_t pos = names + static_cast<std::size_t>(address - names_address);
                const auto area_end = r_.b.begin() + static_cast<std::ptrdiff_t>(names + NameAreaSize);
                const auto terminator =
                    std::find(r_.b.begin() + static_cast<std::ptrdiff_t>(pos), area_end, 0);
                if (terminator != area_end) {
                    std::string text = r_.text(pos, NameAreaSize);
                    rec.fields.push_back({"Name", pos, text.size(), std::move(text), false});
                } else {
                    problem(s.name + ": the name of object " + std::to_string(used) + " has no end");
                }
            }
            if (r_.le(at + 12, 4))
                problem(s.name + ": object " + std::to_string(used) + " has non-zero bytes 12-15");
            s.records.push_back(std::move(rec));
        }
        s.fields.push_back({"Objects", table, used * ObjectRecordSize, std::uint64_t(used), false});
        if (!r_.zero(table + used * ObjectRecordSize, (capacity - used) * ObjectRecordSize))
            problem(s.name + ": records follow an empty record");
    }

    // 1024 or 2048 records, told by where the first object's name lies.
    std::size_t object_capacity(std::size_t table, std::uint64_t table_address) {
        const std::uint64_t first_name = r_.le(table + 8, 4) - table_address;
        if (first_name == 0x4000 || first_name == 0x4001) return LimitedObjectRecords;
        if (first_name != 0x8000 && first_name != 0x8001)
            problem("object table: the first name address does not show whether it has 1024 or 2048 records");
        return MaxObjectRecords;
    }

    void wired_section(std::string name, std::size_t at, std::uint32_t base) {
        InspectSection& s = section(std::move(name), at, MBusSectionSize);
        const std::int64_t shift = std::int64_t(base) - std::int64_t(at);
        s.fields.push_back({"Header", at, 1, r_.le(at, 1), true});
        s.fields.push_back({"Node_Table_Address", at + 1, 4, r_.le(at + 1, 4), true});
        s.fields.push_back({"Trailer_Address", at + 5, 4, r_.le(at + 5, 4), true});
        const std::uint64_t table = r_.le(at + 1, 4);
        const std::uint64_t trailer = r_.le(at + 5, 4);
        if (r_.le(at, 1) != 0x20 || table != base + MBusHeaderSize) {
            problem(s.name + ": the header is not that of an M-Bus section");
            return;
        }
        const auto nodes = nodes_before(shift, table, trailer);
        if (!nodes) {
            problem(s.name + ": the node table cannot be read");
            return;
        }
        mbus_records(s, shift, table, *nodes, at, at + MBusSectionSize);
        const std::int64_t t = std::int64_t(trailer) - shift;
        if (t >= std::int64_t(at) && std::uint64_t(t) + 10 <= at + MBusSectionSize) {
            InspectRecord rec{"trailer", static_cast<std::size_t>(t),
                              read_fields(r_, static_cast<std::size_t>(t), MBusTrailerFields)};
            s.records.push_back(std::move(rec));
        } else {
            problem(s.name + ": the trailer at " + hex(trailer) + " lies outside the section");
        }
    }

    void bdt(std::size_t at) {
        InspectSection& s = section("BDT table", at, BdtTableSize);
        for (std::size_t i = 0; i < BdtEntries; ++i) {
            const std::size_t e = at + i * BdtEntrySize;
            if (r_.zero(e, BdtEntrySize)) continue;
            InspectRecord rec{"entry " + std::to_string(i + 1), e, {}};
            rec.fields.push_back(read_field(r_, e, {"Enable", 0, 1}));
            rec.fields.push_back(read_field(r_, e, {"Port", 2, 2}));
            for (auto [label, off] :
                 {std::pair{"IP_Address", std::size_t(4)}, std::pair{"SubNet_Mask", std::size_t(8)}}) {
                const std::uint64_t v = r_.le(e + off, 4);
                rec.fields.push_back({label, e + off, 4,
                                      std::to_string(v >> 24 & 0xFF) + "." + std::to_string(v >> 16 & 0xFF) +
                                          "." + std::to_string(v >> 8 & 0xFF) + "." +
                                          std::to_string(v & 0xFF),
                                      false});
            }
            s.records.push_back(std::move(rec));
        }
    }

    void wireless(std::size_t devices_count) {
        InspectSection& area = section("wireless M-Bus area", K310WirelessAreaOffset, WirelessAreaSize);
        const std::size_t n = std::min(devices_count, WirelessDevices);
        mbus_records(area, -std::int64_t(K310WirelessAreaOffset), 0, n, K310WirelessAreaOffset,
                     K310WirelessAreaOffset + WirelessAreaSize);
        InspectSection& table =
            section("wireless device table", K310WirelessTableOffset, WirelessDeviceTableSize);
        for (std::size_t i = 0; i < WirelessDevices; ++i) {
            const std::size_t at = K310WirelessTableOffset + i * WirelessDeviceRecordSize;
            if (r_.zero(at, WirelessDeviceRecordSize)) continue;
            table.records.push_back(
                {"device " + std::to_string(i + 1), at, read_fields(r_, at, WirelessDeviceFields)});
        }
    }

    void k310() {
        bank_.kind = "K310 image";
        const std::size_t capacity = object_capacity(K310ObjectsOffset, K310ObjectTableBase);
        objects("object table", K310ObjectsOffset, capacity, K310ObjectsOffset + capacity * ObjectRecordSize,
                K310ObjectTableBase + capacity * ObjectRecordSize);
        wireless(static_cast<std::size_t>(r_.le(K310ParameterOffset + 564, 1)));
        parameter_block("parameter block", K310ParameterOffset, ParameterFields);
        wired_section("M-Bus section", K310MBusOffset, K310MBusBase);
        bdt(K310BdtOffset);
        check_counts(K310ParameterOffset, 640, {660, 664, 668, 684});
    }

    void esp32_data() {
        bank_.kind = "ESP32 data image";
        const std::size_t capacity = object_capacity(0, Esp32ObjectTableBase);
        objects("object table", 0, capacity, capacity * ObjectRecordSize,
                Esp32ObjectTableBase + capacity * ObjectRecordSize);
        wired_section("M-Bus section", Esp32MBusOffset, Esp32MBusBase);
        bdt(Esp32BdtOffset);
    }

    void legacy_ip() {
        bank_.kind = "legacy BACnet/IP image";
        parameter_block("legacy parameter block", 0, LegacyParameterFields);
        InspectSection& s = section("legacy M-Bus section", LegacyMBusOffset, r_.b.size() - LegacyMBusOffset);
        const std::size_t at = LegacyMBusOffset;
        s.fields.push_back({"Header", at, 1, r_.le(at, 1), true});
        s.fields.push_back({"Node_Table_Offset", at + 1, 4, r_.le(at + 1, 4), false});
        s.fields.push_back({"Trailer_Offset", at + 5, 4, r_.le(at + 5, 4), false});
        const std::uint64_t table = r_.le(at + 1, 4);
        const std::uint64_t trailer = r_.le(at + 5, 4);
        if (r_.le(at, 1) != 0x20 || table != LegacyMBusOffset + LegacyMBusHeaderSize) {
            problem(s.name + ": the header is not that of an M-Bus section");
            return;
        }
        const auto nodes = nodes_before(0, table, trailer);
        if (!nodes) return problem(s.name + ": the node table cannot be read");
        mbus_records(s, 0, table, *nodes, at, r_.b.size());
        if (trailer == r_.b.size())
            s.fields.push_back({"Trailer", static_cast<std::size_t>(trailer), 0, std::string("none"), false});
        else if (trailer + 6 == r_.b.size())
            s.records.push_back(
                {"trailer", static_cast<std::size_t>(trailer),
                 read_fields(r_, static_cast<std::size_t>(trailer), std::span(MBusTrailerFields, 5))});
        else
            problem(s.name + ": the trailer offset " + std::to_string(trailer) + " does not end the file");
    }

    void legacy_mstp() {
        bank_.kind = "legacy MS/TP image";
        InspectSection& s = section("header", 0, MsTpHeaderSize);
        s.fields = read_fields(r_, 0, MsTpHeaderFields);
        const std::uint64_t records = r_.le(4, 4);
        const std::uint64_t trailer = r_.le(8, 4);
        if (records < MsTpHeaderSize || records % 4 || trailer < records + NameAreaSize ||
            trailer > r_.b.size() || (trailer - records - NameAreaSize) % ObjectRecordSize ||
            (trailer - records - NameAreaSize) / ObjectRecordSize > MaxObjectRecords) {
            problem("header: the object records and the trailer offsets do not fit the file");
            return;
        }
        InspectSection& m =
            section("M-Bus records", MsTpHeaderSize, static_cast<std::size_t>(records) - MsTpHeaderSize);
        const auto nodes = nodes_before(0, MsTpHeaderSize, records);
        if (!nodes)
            problem("M-Bus records: the node table cannot be read");
        else
            mbus_records(m, 0, MsTpHeaderSize, *nodes, MsTpHeaderSize, static_cast<std::size_t>(records));

        const std::size_t count =
            static_cast<std::size_t>((trailer - records - NameAreaSize) / ObjectRecordSize);
        const std::size_t names = static_cast<std::size_t>(records) + count * ObjectRecordSize;
        objects("object records", static_cast<std::size_t>(records), count, names,
                LegacyMsTpNameBase + names);

        if (trailer == r_.b.size()) {
            section("trailer", static_cast<std::size_t>(trailer), 0)
                .fields.push_back(
                    {"Trailer", static_cast<std::size_t>(trailer), 0, std::string("none"), false});
        } else if (trailer + MsTpTrailerSize == r_.b.size()) {
            section("trailer", static_cast<std::size_t>(trailer), MsTpTrailerSize).fields =
                read_fields(r_, static_cast<std::size_t>(trailer), MsTpTrailerFields);
            if (r_.le(trailer + 62, 4) != count)
                problem("trailer: Total_Objects " + std::to_string(r_.le(trailer + 62, 4)) +
                        " but the image has " + std::to_string(count) + " object records");
        } else {
            problem("trailer: the file does not end with the trailer");
        }
    }

    void legacy_objects() {
        bank_.kind = "legacy object table";
        const std::size_t capacity = r_.b.size() == LimitedObjectRecords * ObjectRecordSize + NameAreaSize
                                         ? LimitedObjectRecords
                                         : MaxObjectRecords;
        objects("object table", 0, capacity, capacity * ObjectRecordSize,
                LegacyObjectTableBase + capacity * ObjectRecordSize);
    }

    void esp32_parameters() {
        bank_.kind = "ESP32 parameter block";
        parameter_block("parameter block", 0, ParameterFields);
    }

private:
    void check_counts(std::size_t block, std::size_t first, std::initializer_list<std::size_t> others) {
        std::uint64_t total = r_.le(block + first, 4);
        for (std::size_t o : others)
            total += r_.le(block + o, 4);
        for (const InspectSection& s : bank_.sections)
            if (s.name == "object table")
                for (const InspectField& f : s.fields)
                    if (f.name == "Objects" && std::get<std::uint64_t>(f.value) != total)
                        problem("parameter block: the object counts add up to " + std::to_string(total) +
                                " but the table has " + std::to_string(std::get<std::uint64_t>(f.value)) +
                                " records");
    }

    Reader r_;
    BankInspection bank_;
};

std::string size_error(std::string_view name, std::size_t size, const char* expected) {
    return std::string(name) + ": " + std::to_string(size) + " bytes, but " + expected;
}

} // namespace

static_assert(MaxBankFileBytes == std::max({MBusBufferSize, WirelessBufferSize, K310ImageSize, Esp32DataSize,
                                            ParameterBlockSize}));

InspectOutcome inspect_bank(std::string_view file_name, std::span<const std::uint8_t> bytes) {
    InspectOutcome out;
    if (bytes.size() > MaxBankFileBytes)
        return {{}, size_error(file_name, bytes.size(), "no bank file has more than 196609")};
    const std::string name = to_upper_ascii(file_name);
    Inspector in(file_name, bytes);
    const Reader& r = in.reader();
    if (name == "BANK3.BIN") {
        if (bytes.size() != K310ImageSize)
            return {{}, size_error(file_name, bytes.size(), "a K310 image has 165880")};
        in.k310();
    } else if (name == "BANK1_ESP32.BIN") {
        if (bytes.size() != ParameterBlockSize)
            return {{}, size_error(file_name, bytes.size(), "an ESP32 parameter block has 2048")};
        in.esp32_parameters();
    } else if (name == "BANK2_ESP32.BIN") {
        if (bytes.size() != Esp32DataSize)
            return {{}, size_error(file_name, bytes.size(), "an ESP32 data image has 131064")};
        in.esp32_data();
    } else if (name == "BANK2.BIN") {
        if (bytes.size() != LimitedObjectRecords * ObjectRecordSize + NameAreaSize &&
            bytes.size() != MaxObjectRecords * ObjectRecordSize + NameAreaSize)
            return {{}, size_error(file_name, bytes.size(), "a legacy object table has 51200 or 67584")};
        in.legacy_objects();
    } else if (name == "BANK1.BIN") {
        if (r.has(0, LegacyMBusOffset + LegacyMBusHeaderSize) && r.le(0, 4) == 250000)
            in.legacy_ip();
        else if (r.has(0, MsTpHeaderSize + NameAreaSize) && r.le(0, 4) == MsTpHeaderSize)
            in.legacy_mstp();
        else
            return {{},
                    std::string(file_name) +
                        ": neither a legacy BACnet/IP image (a 2048-byte block starting with "
                        "250000, then the M-Bus section) nor a legacy MS/TP image (starting with 12)"};
    } else {
        return {
            {},
            std::string(file_name) +
                ": not a bank file name (bank1.bin, bank2.bin, bank3.bin, bank1_ESP32.bin, bank2_ESP32.bin)"};
    }
    out.bank = std::move(in.bank());
    return out;
}

} // namespace gw::update
