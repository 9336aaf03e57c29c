/*
 * Decodes a long-frame reply: a slave's first telegram fills a new ScannedMeter from the fixed
 * header, and the record bytes are then handed, with the last slave's values, to
 * decode_data_records. Header bytes past the end of the telegram read as 0.
 */
#include "core/decoder/slave_telegram.hpp"

#include "core/decoder/data_records.hpp"
#include "core/decoder/manufacturer.hpp"

namespace gw::scan {

std::string identification_text(std::uint32_t identification) {
    constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    for (int shift = 28; shift >= 0; shift -= 4) {
        const unsigned nibble = (identification >> shift) & 0x0F;
        // Leading zero nibbles are skipped only at shifts 8 and above, so at least two digits
        // remain: 0x00012345 gives "12345" and 0 gives "00".
        if (out.empty() && nibble == 0 && shift >= 8) continue;
        out += digits[nibble];
    }
    return out;
}

TelegramResult decode_slave_telegram(ScannedMeterList& slaves, std::span<const std::uint8_t> telegram,
                                     bool first_of_slave, std::string_view decimal_separator) {
    // A short telegram gives zeroed header fields instead of a read past its end.
    auto at = [&](std::size_t i) -> std::uint32_t { return i < telegram.size() ? telegram[i] : 0; };

    if (first_of_slave || slaves.empty()) {
        ScannedMeter& slave = slaves.emplace_back();
        slave.primary_address = static_cast<std::int16_t>(at(offset_a_field));
        const std::size_t id = offset_identification;
        // Four bytes, least significant first; the manufacturer below is two bytes in the same
        // order.
        slave.secondary_address =
            identification_text(at(id) | at(id + 1) << 8 | at(id + 2) << 16 | at(id + 3) << 24);
        slave.manufacturer =
            static_cast<std::int32_t>(at(offset_manufacturer) | at(offset_manufacturer + 1) << 8);
        slave.version = static_cast<std::int32_t>(at(offset_version));
        slave.medium = static_cast<std::int32_t>(at(offset_medium));
        slave.status = static_cast<std::int32_t>(at(offset_status));
        slave.manufacturer_text = manufacturer_letters(static_cast<std::uint16_t>(slave.manufacturer));
    }

    TelegramResult result;
    // The list cannot be empty here, so this is the slave just added or the one from the previous
    // call.
    result.slave_index = slaves.size() - 1;
    // The records run up to the byte before the checksum and the stop byte.
    if (telegram.size() > offset_records + 2) {
        const auto records = telegram.subspan(offset_records, telegram.size() - offset_records - 2);
        result.last_telegram = decode_data_records(slaves.back().values, records, decimal_separator);
    }
    return result;
}

} // namespace gw::scan
