/*
 * Turns the rows of the BDT document into the fixed entries of a BdtTable. Each accepted row has
 * its entry cleared, then gets its flag, port and two addresses written through the bdt_entry
 * field table. Addresses pass through address_number, which packs the octets first-octet-high, the
 * form the IpNumber fields hold.
 */
#include "core/image/bdt_image.hpp"

#include <algorithm>
#include <span>

#include "core/bacnet/bdt_schema.hpp"
#include "core/bacnet/ipv4.hpp"
#include "core/common/parse_int.hpp"
#include "core/common/text.hpp"
#include "core/common/xml_document.hpp"
#include "core/image/bdt_entry_layout.hpp"

namespace gw::update {

namespace {

// An address as a 32-bit number whose most significant byte is the first octet; 0 when not valid.
std::uint32_t address_number(pugi::xml_node row, const char* name) {
    const auto text = xml::attr_text(row, name);
    if (!text) return 0;
    const Ipv4Check ip = check_ipv4(*text);
    if (!ip.valid) return 0;
    return std::uint32_t(ip.octets[0]) << 24 | std::uint32_t(ip.octets[1]) << 16 |
           std::uint32_t(ip.octets[2]) << 8 | ip.octets[3];
}

} // namespace

void LoadBdt(BdtTable& table, pugi::xml_node root) {
    std::size_t i = 0;
    // i counts only accepted rows, so a skipped element leaves no gap. A null root has no child,
    // so the loop does not run and every entry keeps what the table held before.
    for (pugi::xml_node row = root.first_child(); row && i < layout::BdtEntries; row = row.next_sibling()) {
        if (!bdt_schema::is_row(row)) continue;
        using namespace bdt_entry;
        const auto entry = std::span(table).subspan(i * Size, Size);
        std::fill(entry.begin(), entry.end(), std::uint8_t{0});
        // The flag is case-insensitive: "y" or "Y" gives 1, and anything else, an absent attribute
        // included, gives 0.
        put_field(entry, Enable, to_upper_ascii(xml::attr_text_or(row, "Enable", "")) == "Y" ? 1 : 0);
        put_field(entry, Port, xml::attr_int_or(row, "Port", 0));
        put_field(entry, IpAddress, address_number(row, "IP_Address"));
        put_field(entry, SubnetMask, address_number(row, "SubNet_Mask"));
        ++i;
    }
}

} // namespace gw::update
