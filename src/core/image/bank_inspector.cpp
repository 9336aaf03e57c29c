/*
 * Lays out a bank file as a BankInspection made of named sections, each with decoded fields and
 * records, plus a list of problem texts. inspect_bank chooses the kind from the upper-cased file
 * name and the exact size, and for BANK1.BIN from the first bytes, then calls one Inspector method
 * for that kind. Those methods share the builders objects, parameter_block_section, mbus_section,
 * mbus_records and bdt, which append sections and read bytes through Reader. Stored addresses
 * become file offsets by subtracting a shift for each section, and they must fall inside their
 * section. A failed check adds a problem and skips only what depends on it.
 */
#include "core/image/bank_inspector.hpp"

#include <algorithm>
#include <array>
#include <cstdio>

#include "core/common/encoding.hpp"
#include "core/common/text.hpp"
#include "core/image/bdt_entry_layout.hpp"
#include "core/image/block_checksum.hpp"
#include "core/image/byte_writer.hpp"
#include "core/image/image_layout.hpp"
#include "core/image/mbus_record_layout.hpp"
#include "core/image/mstp_image_layout.hpp"
#include "core/image/object_record_layout.hpp"
#include "core/image/parameter_block_layout.hpp"

namespace gw::update {

namespace {

using namespace layout;
using Bytes = std::span<const std::uint8_t>;

// Upper-case hex with a 0x prefix; the 24-byte buffer holds the 18 characters of the largest
// 64-bit value plus the terminator.
std::string hex(std::uint64_t v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "0x%llX", static_cast<unsigned long long>(v));
    return buf;
}

// Reads that never leave the file.
struct Reader {
    Bytes b;
    // The test is n <= size - off after off <= size, so off + n is never computed and cannot wrap:
    // with 10 bytes, has(8, 3) is false and has(10, 0) is true.
    bool has(std::uint64_t off, std::uint64_t n) const { return off <= b.size() && n <= b.size() - off; }
    std::uint64_t le(std::size_t off, unsigned width) const { return get_le(b, off, width); }
    // A field of the record at `base`.
    std::uint64_t field(std::size_t base, const Field& f) const {
        // A base at or past the end yields 0 instead of a subspan that would start out of range.
        return base < b.size() ? get_field(b.subspan(base), f) : 0;
    }
    bool zero(std::size_t off, std::size_t n) const {
        // Bytes past the end of the file count as zero, so a record that runs off the end is
        // judged only by the part that exists.
        for (std::size_t i = 0; i < n && off + i < b.size(); ++i)
            if (b[off + i]) return false;
        return true;
    }
    // Bytes up to the first zero, at most `max`, each byte a character.
    std::string text(std::size_t off, std::size_t max) const {
        std::string out;
        // Reading stops at the first zero byte, after max bytes or at the end of the file,
        // whichever comes first.
        for (std::size_t i = 0; i < max && off + i < b.size() && b[off + i]; ++i)
            append_utf8(out, b[off + i]);
        return out;
    }
};

std::string dotted(std::uint64_t a, std::uint64_t b, std::uint64_t c, std::uint64_t d) {
    return std::to_string(a) + "." + std::to_string(b) + "." + std::to_string(c) + "." + std::to_string(d);
}

// Decodes one field of the record at base according to its kind; the reported offset is base +
// f.offset, in file terms.
InspectField read_field(const Reader& r, std::size_t base, const Field& f) {
    InspectField out;
    out.name = std::string(f.name);
    out.offset = base + f.offset;
    out.size = f.size;
    const std::size_t at = base + f.offset;
    switch (f.kind) {
    case FieldKind::Number:
    case FieldKind::Hex:
    case FieldKind::BigEndian:
        out.value = r.field(base, f);
        // The three integer kinds share one read through get_field, and only Hex is flagged for
        // display in hex.
        out.hex = f.kind == FieldKind::Hex;
        break;
    case FieldKind::Ip:
        // Ip prints four separate bytes in file order. IpNumber below reads one 4-byte number and
        // prints its most significant byte first, so a value of 0xC0A80001 gives 192.168.0.1.
        out.value = dotted(r.le(at, 1), r.le(at + 1, 1), r.le(at + 2, 1), r.le(at + 3, 1));
        break;
    case FieldKind::IpNumber: {
        const std::uint64_t v = r.le(at, 4);
        out.value = dotted(v >> 24 & 0xFF, v >> 16 & 0xFF, v >> 8 & 0xFF, v & 0xFF);
        break;
    }
    case FieldKind::Text:
        out.value = r.text(at, f.size);
        break;
    case FieldKind::ByteList: {
        std::string list;
        // Each byte in decimal, separated by single spaces: the bytes 01 02 03 give "1 2 3".
        for (std::size_t i = 0; i < f.size; ++i)
            list += (i ? " " : "") + std::to_string(r.le(at + i, 1));
        out.value = list;
        break;
    }
    }
    return out;
}

std::vector<InspectField> read_fields(const Reader& r, std::size_t base, std::span<const Field> fields) {
    std::vector<InspectField> out;
    out.reserve(fields.size());
    for (const Field& f : fields)
        out.push_back(read_field(r, base, f));
    return out;
}

// Holds the reader and the BankInspection being built. Every caller is done with the reference
// that section() returns before it calls section() again.
class Inspector {
public:
    Inspector(std::string_view file, Bytes bytes) : r_{bytes} {
        bank_.file = std::string(file);
        bank_.size = bytes.size();
    }

    BankInspection& bank() { return bank_; }
    const Reader& reader() const { return r_; }

    void problem(std::string text) {
        // At most 50 problems are kept; later ones are dropped with no marker.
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

    // The block span is made without a bounds check, so all ParameterBlockSize bytes from at must
    // lie in the file.
    void parameter_block_section(std::string name, std::size_t at, std::span<const Field> fields) {
        InspectSection& s = section(std::move(name), at, ParameterBlockSize);
        s.fields = read_fields(r_, at, fields);
        const std::span<const std::uint8_t, ParameterBlockSize> block(r_.b.data() + at, ParameterBlockSize);
        s.checksum_holds = checksum_holds(block);
        // checksum_holds was set just above, so dereferencing the optional here is valid.
        if (!*s.checksum_holds)
            problem(s.name + ": the checksum " + hex(get_field(block, BlockChecksum)) +
                    " does not hold; the bytes sum to " + hex(block_checksum(block)));
        // Every byte not named is zero.
        std::array<bool, ParameterBlockSize> named{};
        // Marks the bytes covered by any named field; each field must end within the block.
        for (const Field& f : fields)
            for (std::size_t i = 0; i < f.size; ++i)
                named[f.offset + i] = true;
        std::string stray;
        std::size_t count = 0;
        // count includes every stray non-zero byte, but only the first 8 offsets are listed: with
        // 10 stray bytes the text names 8 offsets, adds ", ..." and reports 10.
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
        // f = address - shift is accepted only when [f, f + size) lies within [begin, end); size
        // is compared with end - f so the sum never overflows.
        auto to_file = [&](std::uint64_t address, std::uint64_t size, std::size_t& off) {
            const std::int64_t f = static_cast<std::int64_t>(address) - shift;
            if (f < static_cast<std::int64_t>(begin) || static_cast<std::uint64_t>(f) > end ||
                size > end - static_cast<std::uint64_t>(f))
                return false;
            off = static_cast<std::size_t>(f);
            return true;
        };
        std::size_t table = 0;
        // The table must hold all the nodes; with zero nodes only the table address itself has to
        // map into the section.
        if (!to_file(table_address, node_record::Size * std::uint64_t(nodes), table)) {
            problem(s.name + ": the node table of " + std::to_string(nodes) + " nodes at " +
                    hex(table_address) + " does not fit the section");
            return;
        }
        // Caps the variable records of all nodes together at what the section could hold, so
        // overstated counts end the walk with a problem.
        const std::size_t variable_budget = (end - begin) / variable_record::Size;
        std::size_t variables_seen = 0;
        for (std::size_t i = 0; i < nodes; ++i) {
            const std::size_t at = table + i * node_record::Size;
            s.records.push_back(
                {"node " + std::to_string(i + 1), at, read_fields(r_, at, node_record::Fields)});

            const std::uint64_t count = r_.field(at, node_record::VariableCount);
            const std::uint64_t add = r_.field(at, node_record::FirstVariableAddress);
            std::size_t vat = 0;
            // A node with no variables gets no address check and no variable records.
            if (count == 0) continue;
            if (variables_seen + count > variable_budget ||
                !to_file(add, variable_record::Size * count, vat)) {
                problem(s.name + ": the " + std::to_string(count) + " variable records of node " +
                        std::to_string(i + 1) + " at " + hex(add) + " do not fit the section");
                // Ends the whole walk; records already pushed for earlier nodes, and for this
                // node, stay in the section.
                return;
            }
            variables_seen += count;
            for (std::uint64_t j = 0; j < count; ++j) {
                const std::size_t v = vat + static_cast<std::size_t>(j) * variable_record::Size;
                InspectRecord rec{"variable " + std::to_string(i + 1) + "." + std::to_string(j + 1), v,
                                  read_fields(r_, v, variable_record::Fields)};
                const std::uint64_t len = r_.field(v, variable_record::UnitTextLength);
                const std::uint64_t address = r_.field(v, variable_record::UnitTextAddress);
                std::size_t str = 0;
                // A zero length means there is no unit string, so neither a field nor a problem is
                // added; substr(9) drops the "variable " prefix to leave the i.j number.
                if (len && !to_file(address, len, str)) {
                    problem(s.name + ": the unit string of variable " + rec.label.substr(9) + " at " +
                            hex(address) + " lies outside the section");
                } else if (len) {
                    std::string unit; // stored last character first
                    // Reading from the last byte down reverses the stored order: stored bytes h,
                    // W, k give "kWh".
                    for (std::size_t k = len; k > 0; --k)
                        append_utf8(unit, r_.b[str + k - 1]);
                    rec.fields.push_back({std::string(variable_record::UnitTextName), str,
                                          static_cast<std::size_t>(len), unit, false});
                }
                s.records.push_back(std::move(rec));
            }
        }
    }

    // The number of nodes of a table, told by where the first node's variables begin.
    std::optional<std::size_t> nodes_before(std::int64_t shift, std::uint64_t table_address,
                                            std::uint64_t end_address) {
        // A table that ends where it starts has no nodes, for example when the trailer follows the
        // header directly.
        if (end_address == table_address) return 0;
        const std::int64_t f = static_cast<std::int64_t>(table_address) - shift;
        constexpr Field first = node_record::FirstVariableAddress;
        // Only the first node's variable address is read, so only that field must lie in the file.
        if (f < 0 || !r_.has(static_cast<std::uint64_t>(f) + first.offset, first.size)) return std::nullopt;
        const std::uint64_t first_variable = r_.field(static_cast<std::size_t>(f), first);
        // The first node's variables are taken to start right after the node table, so the
        // distance must be positive and a whole number of node records: 3 × node_record::Size
        // bytes gives 3 nodes.
        if (first_variable <= table_address || (first_variable - table_address) % node_record::Size)
            return std::nullopt;
        const std::uint64_t n = (first_variable - table_address) / node_record::Size;
        // A count that could not fit in the file at all is refused before mbus_records reads
        // anything.
        if (n > r_.b.size() / node_record::Size) return std::nullopt;
        return static_cast<std::size_t>(n);
    }

    // The section is capacity records followed by the name area at file offset names, whose first
    // byte has the address names_address.
    void objects(std::string name, std::size_t table, std::size_t capacity, std::size_t names,
                 std::uint64_t names_address) {
        InspectSection& s = section(std::move(name), table, capacity * object_record::Size + NameAreaSize);
        s.fields.push_back(
            {"Records", table, capacity * object_record::Size, std::uint64_t(capacity), false});
        s.fields.push_back({"Name_Area_Address", names, NameAreaSize, names_address, true});
        // Nothing more is read unless both the records and the name area fit in the file.
        if (!r_.has(table, capacity * object_record::Size) || !r_.has(names, NameAreaSize)) {
            problem(s.name + ": the table does not fit the file");
            return;
        }
        std::size_t used = 0;
        for (; used < capacity; ++used) {
            const std::size_t at = table + used * object_record::Size;
            // The first all-zero record ends the table, so used becomes the number of objects.
            if (r_.zero(at, object_record::Size)) break;
            InspectRecord rec{"object " + std::to_string(used), at,
                              read_fields(r_, at, object_record::Fields)};
            const std::uint64_t address = r_.field(at, object_record::NameAddress);
            // The first comparison keeps the unsigned subtraction from wrapping; names_address +
            // NameAreaSize itself is already outside.
            if (address < names_address || address - names_address >= NameAreaSize) {
                problem(s.name + ": the name of object " + std::to_string(used) + " at " + hex(address) +
                        " lies outside the name area");
            } else {
                const std::size_t pos = names + static_cast<std::size_t>(address - names_address);
                const auto area_end = r_.b.begin() + static_cast<std::ptrdiff_t>(names + NameAreaSize);
                // The name must end with a zero inside the name area; a name with no zero before
                // the end of the area is reported instead of read.
                const auto terminator =
                    std::find(r_.b.begin() + static_cast<std::ptrdiff_t>(pos), area_end, 0);
                if (terminator != area_end) {
                    std::string text = r_.text(pos, NameAreaSize);
                    rec.fields.push_back({"Name", pos, text.size(), std::move(text), false});
                } else {
                    problem(s.name + ": the name of object " + std::to_string(used) + " has no end");
                }
            }
            if (!r_.zero(at + object_record::ReservedOffset,
                         object_record::Size - object_record::ReservedOffset))
                problem(s.name + ": object " + std::to_string(used) + " has non-zero bytes 12-15");
            s.records.push_back(std::move(rec));
        }
        s.fields.push_back({"Objects", table, used * object_record::Size, std::uint64_t(used), false});
        // Every record after the first empty one must be zero; when the table is full the range is
        // empty and the check passes.
        if (!r_.zero(table + used * object_record::Size, (capacity - used) * object_record::Size))
            problem(s.name + ": records follow an empty record");
    }

    // 1024 or 2048 records, told by where the first object's name lies: at byte 1 of the name area
    // after the records, or at byte 0 when it is empty.
    std::size_t object_capacity(std::size_t table, std::uint64_t table_address) {
        // The arithmetic is unsigned: if the name lies below the table address, or before the end
        // of the records, the differences wrap to huge values and the tests below fail.
        const std::uint64_t first_name = r_.field(table, object_record::NameAddress) - table_address;
        const auto first_name_after = [first_name](std::size_t records) {
            // True when the first name starts at byte 0 or 1 of a name area placed after records
            // entries: a first name LimitedObjectRecords × object_record::Size + 1 bytes from the
            // table gives 1 and selects the smaller table.
            return first_name - records * object_record::Size <= 1;
        };
        if (first_name_after(LimitedObjectRecords)) return LimitedObjectRecords;
        // Falls back to the larger table even when neither size matches, after noting the problem.
        if (!first_name_after(MaxObjectRecords))
            problem("object table: the first name address does not show whether it has 1024 or 2048 records");
        return MaxObjectRecords;
    }

    // The header of an M-Bus section at `at`, whose addresses are file offsets plus `shift`, and the
    // records it leads to, all before `end`. Returns where the header puts the trailer; nothing when the
    // records cannot be read.
    std::optional<std::uint64_t> mbus_section(InspectSection& s, const MBusSectionLayout& form,
                                              std::size_t at, std::int64_t shift, std::size_t end) {
        s.fields = read_fields(r_, at, form.header);
        const std::uint64_t table = r_.field(at, form.node_table);
        const std::uint64_t trailer = r_.field(at, form.trailer);
        // The section's own address is the file offset at plus shift.
        const std::uint64_t base = static_cast<std::uint64_t>(std::int64_t(at) + shift);
        // The header must carry the section mark and place its node table right after itself;
        // otherwise nothing more of the section is read.
        if (r_.field(at, section_header::Header) != section_header::Mark ||
            table != base + form.header_size) {
            problem(s.name + ": the header is not that of an M-Bus section");
            return std::nullopt;
        }
        // The trailer address marks the end of the node table, so a trailer right after the header
        // means zero nodes.
        const auto nodes = nodes_before(shift, table, trailer);
        if (!nodes) {
            problem(s.name + ": the node table cannot be read");
            return std::nullopt;
        }
        mbus_records(s, shift, table, *nodes, at, end);
        // Returns the trailer as an address, not a file offset; callers subtract shift themselves.
        return trailer;
    }

    void wired_section(std::string name, std::size_t at, std::uint32_t base) {
        InspectSection& s = section(std::move(name), at, MBusSectionSize);
        // shift makes base the address of file offset at, so an address a maps to at + (a - base).
        const std::int64_t shift = std::int64_t(base) - std::int64_t(at);
        const auto found = mbus_section(s, WiredSection, at, shift, at + MBusSectionSize);
        if (!found) return;
        const std::uint64_t trailer = *found;
        const std::int64_t t = std::int64_t(trailer) - shift;
        // The trailer must start inside the section and end within its MBusSectionSize bytes;
        // otherwise it is only reported.
        if (t >= std::int64_t(at) && std::uint64_t(t) + WiredSection.trailer_size <= at + MBusSectionSize) {
            InspectRecord rec{"trailer", static_cast<std::size_t>(t),
                              read_fields(r_, static_cast<std::size_t>(t),
                                          fields_within(line_trailer::Fields, WiredSection.trailer_size))};
            s.records.push_back(std::move(rec));
        } else {
            problem(s.name + ": the trailer at " + hex(trailer) + " lies outside the section");
        }
    }

    void bdt(std::size_t at) {
        InspectSection& s = section("BDT table", at, BdtTableSize);
        for (std::size_t i = 0; i < BdtEntries; ++i) {
            const std::size_t e = at + i * bdt_entry::Size;
            // Empty entries are skipped, but numbering follows the index, so entries 1 and 3 keep
            // those numbers when entry 2 is empty.
            if (r_.zero(e, bdt_entry::Size)) continue;
            s.records.push_back({"entry " + std::to_string(i + 1), e, read_fields(r_, e, bdt_entry::Fields)});
        }
    }

    void wireless(std::size_t devices_count) {
        InspectSection& area = section("wireless M-Bus area", K310WirelessAreaOffset, WirelessAreaSize);
        const std::size_t n = std::min(devices_count, WirelessDevices);
        // Addresses count from the start of the wireless area: shift is minus its file offset, so
        // the node table at address 0 sits at K310WirelessAreaOffset, and the device count is
        // clamped to WirelessDevices.
        mbus_records(area, -std::int64_t(K310WirelessAreaOffset), 0, n, K310WirelessAreaOffset,
                     K310WirelessAreaOffset + WirelessAreaSize);
        InspectSection& table =
            section("wireless device table", K310WirelessTableOffset, WirelessDeviceTableSize);
        for (std::size_t i = 0; i < WirelessDevices; ++i) {
            const std::size_t at = K310WirelessTableOffset + i * wireless_device_record::Size;
            if (r_.zero(at, wireless_device_record::Size)) continue;
            table.records.push_back(
                {"device " + std::to_string(i + 1), at, read_fields(r_, at, wireless_device_record::Fields)});
        }
    }

    void k310() {
        bank_.kind = "K310 image";
        // objects() must run before check_counts, which reads the Objects field it adds; the name
        // area follows the capacity records both at the file offset and at the address.
        const std::size_t capacity = object_capacity(K310ObjectsOffset, K310ObjectTableBase);
        objects("object table", K310ObjectsOffset, capacity,
                K310ObjectsOffset + capacity * object_record::Size,
                K310ObjectTableBase + capacity * object_record::Size);
        wireless(
            static_cast<std::size_t>(r_.field(K310ParameterOffset, parameter_block::WirelessDeviceCount)));
        parameter_block_section("parameter block", K310ParameterOffset, parameter_block::Fields);
        wired_section("M-Bus section", K310MBusOffset, K310MBusBase);
        bdt(K310BdtOffset);
        // Only the K310 layout compares the parameter block's object counts with the table.
        check_counts(K310ParameterOffset);
    }

    void esp32_data() {
        bank_.kind = "ESP32 data image";
        const std::size_t capacity = object_capacity(0, Esp32ObjectTableBase);
        // The ESP32 data image starts with the object table at file offset 0.
        objects("object table", 0, capacity, capacity * object_record::Size,
                Esp32ObjectTableBase + capacity * object_record::Size);
        wired_section("M-Bus section", Esp32MBusOffset, Esp32MBusBase);
        bdt(Esp32BdtOffset);
    }

    void legacy_ip() {
        bank_.kind = "legacy BACnet/IP image";
        parameter_block_section("legacy parameter block", 0, legacy_block::Fields);
        // The legacy section runs from LegacyMBusOffset to the end of the file with shift 0, so
        // its addresses are file offsets.
        InspectSection& s = section("legacy M-Bus section", LegacyMBusOffset, r_.b.size() - LegacyMBusOffset);
        const auto found = mbus_section(s, LegacySection, LegacyMBusOffset, 0, r_.b.size());
        if (!found) return;
        const std::uint64_t trailer = *found;
        // A trailer offset equal to the file size means no trailer; one that ends exactly at the
        // end of the file is read as a record, and anything else is a problem.
        if (trailer == r_.b.size())
            s.fields.push_back({"Trailer", static_cast<std::size_t>(trailer), 0, std::string("none"), false});
        else if (trailer + LegacySection.trailer_size == r_.b.size())
            s.records.push_back(
                {"trailer", static_cast<std::size_t>(trailer),
                 read_fields(r_, static_cast<std::size_t>(trailer),
                             fields_within(line_trailer::Fields, LegacySection.trailer_size))});
        else
            problem(s.name + ": the trailer offset " + std::to_string(trailer) + " does not end the file");
    }

    void legacy_mstp() {
        bank_.kind = "legacy MS/TP image";
        InspectSection& s = section("header", 0, mstp_header::Size);
        s.fields = read_fields(r_, 0, mstp_header::Fields);
        const std::uint64_t records = r_.field(0, mstp_header::ObjectRecordsOffset);
        const std::uint64_t trailer = r_.field(0, mstp_header::TrailerOffset);
        // records >= header size and trailer >= records + NameAreaSize are tested before trailer -
        // records - NameAreaSize is computed, so that difference cannot wrap; it must then be a
        // whole number of at most MaxObjectRecords records, so 3 × object_record::Size gives 3
        // objects.
        if (records < mstp_header::Size || records % 4 || trailer < records + NameAreaSize ||
            trailer > r_.b.size() || (trailer - records - NameAreaSize) % object_record::Size ||
            (trailer - records - NameAreaSize) / object_record::Size > MaxObjectRecords) {
            problem("header: the object records and the trailer offsets do not fit the file");
            return;
        }
        InspectSection& m = section("M-Bus records", mstp_header::Size,
                                    static_cast<std::size_t>(records) - mstp_header::Size);
        // The node table starts right after the header with shift 0, and the object records bound
        // it from above.
        const auto nodes = nodes_before(0, mstp_header::Size, records);
        if (!nodes)
            problem("M-Bus records: the node table cannot be read");
        else
            mbus_records(m, 0, mstp_header::Size, *nodes, mstp_header::Size,
                         static_cast<std::size_t>(records));

        const std::size_t count =
            static_cast<std::size_t>((trailer - records - NameAreaSize) / object_record::Size);
        // The name area follows the count records, and its address is its file offset plus
        // LegacyMsTpNameBase.
        const std::size_t names = static_cast<std::size_t>(records) + count * object_record::Size;
        objects("object records", static_cast<std::size_t>(records), count, names,
                LegacyMsTpNameBase + names);

        if (trailer == r_.b.size()) {
            section("trailer", static_cast<std::size_t>(trailer), 0)
                .fields.push_back(
                    {"Trailer", static_cast<std::size_t>(trailer), 0, std::string("none"), false});
        } else if (trailer + mstp_trailer::Size == r_.b.size()) {
            const std::size_t at = static_cast<std::size_t>(trailer);
            section("trailer", at, mstp_trailer::Size).fields = read_fields(r_, at, mstp_trailer::Fields);
            const std::uint64_t total = r_.field(at, mstp_trailer::ObjectCount);
            // The trailer's object count must match the number of records derived from the header
            // offsets.
            if (total != count)
                problem("trailer: " + std::string(mstp_trailer::ObjectCount.name) + " " +
                        std::to_string(total) + " but the image has " + std::to_string(count) +
                        " object records");
        } else {
            problem("trailer: the file does not end with the trailer");
        }
    }

    void legacy_objects() {
        bank_.kind = "legacy object table";
        // inspect_bank admits only two sizes, so any size other than the smaller one means the
        // larger table.
        const std::size_t capacity = r_.b.size() == LimitedObjectRecords * object_record::Size + NameAreaSize
                                         ? LimitedObjectRecords
                                         : MaxObjectRecords;
        objects("object table", 0, capacity, capacity * object_record::Size,
                LegacyObjectTableBase + capacity * object_record::Size);
    }

    void esp32_parameters() {
        bank_.kind = "ESP32 parameter block";
        parameter_block_section("parameter block", 0, parameter_block::Fields);
    }

private:
    void check_counts(std::size_t block) {
        using namespace parameter_block;
        std::uint64_t total = 0;
        // Sums the five per-type counts stored in the parameter block at block.
        for (const Field& f :
             {AnalogInputCount, DateTimeCount, PositiveIntegerCount, StringCount, CommandCount})
            total += r_.field(block, f);
        // Every section named "object table" is checked; std::get works because objects() stores
        // the Objects value as a std::uint64_t.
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

// MaxBankFileBytes must equal the largest size any kind accepts, so the early check rejects only
// files that no branch could take.
static_assert(MaxBankFileBytes == std::max({MBusBufferSize, WirelessBufferSize, K310ImageSize, Esp32DataSize,
                                            ParameterBlockSize}));

InspectOutcome inspect_bank(std::string_view file_name, std::span<const std::uint8_t> bytes) {
    InspectOutcome out;
    // Rejected before the name is examined; the outcome then has an empty bank and only the error
    // text.
    if (bytes.size() > MaxBankFileBytes)
        return {{}, size_error(file_name, bytes.size(), "no bank file has more than 196609")};
    // Names are compared after ASCII upper-casing, so bank3.bin and BANK3.BIN are treated alike.
    const std::string name = to_upper_ascii(file_name);
    Inspector in(file_name, bytes);
    const Reader& r = in.reader();
    // Each named kind demands its exact size before its Inspector method runs, which lets those
    // methods read fixed offsets.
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
        if (bytes.size() != LimitedObjectRecords * object_record::Size + NameAreaSize &&
            bytes.size() != MaxObjectRecords * object_record::Size + NameAreaSize)
            return {{}, size_error(file_name, bytes.size(), "a legacy object table has 51200 or 67584")};
        in.legacy_objects();
    } else if (name == "BANK1.BIN") {
        // BANK1.BIN holds one of two layouts, told apart by content. The BACnet/IP mark is tested
        // first, then an MS/TP header whose node table offset equals the header size; a file
        // matching neither is an error.
        if (r.has(0, LegacyMBusOffset + legacy_section_header::Size) &&
            r.field(0, legacy_block::Fixed0) == legacy_block::Mark)
            in.legacy_ip();
        else if (r.has(0, mstp_header::Size + NameAreaSize) &&
                 r.field(0, mstp_header::NodeTableOffset) == mstp_header::Size)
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
    // The inspector is not used after this, so its bank is moved out.
    out.bank = std::move(in.bank());
    return out;
}

} // namespace gw::update
