/*
 * Walks the data records of an M-Bus response one by one and appends one TVariable_MBus for each
 * complete record. Each holds its raw header bytes as text and a value decoded by Decode_Quantity.
 * The private Reader keeps a cursor over the data, and every read through it checks the remaining
 * length, so a truncated record ends the walk instead of reading past the end. The function
 * returns false only when the 0x1F marker says more data follows. Every other ending, including a
 * truncated or unsupported record, returns true and keeps the records decoded so far.
 */
#include "scan/data_records.hpp"

#include "common/encoding.hpp"
#include "scan/data_types.hpp"
#include "scan/hex_text.hpp"
#include "scan/quantity.hpp"

namespace gw::scan {

namespace {

// Reads the bytes of one record, refusing to step past the end of the data.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> data) : data_(data) {}

    // Uses >= so that a cursor at the end counts as finished.
    bool at_end() const { return pos_ >= data_.size(); }
    std::size_t remaining() const { return data_.size() - pos_; }

    bool byte(std::uint8_t& out) {
        if (at_end()) return false;
        out = data_[pos_++];
        return true;
    }

    // A count of 0 succeeds with an empty span and leaves the cursor where it is.
    bool bytes(std::size_t count, std::span<const std::uint8_t>& out) {
        if (count > remaining()) return false;
        out = data_.subspan(pos_, count);
        pos_ += count;
        return true;
    }

    // The extension bytes that follow a byte with bit 7 set, while each has bit 7 set; false when
    // they run past the end or past `limit`.
    bool extensions(std::uint8_t lead, std::size_t limit, std::span<const std::uint8_t>& out) {
        // A lead byte without bit 7 reads nothing and gives an empty span. At most `limit` bytes
        // are taken, and the last one must have bit 7 clear. With a limit of 10, a tenth byte that
        // still has bit 7 set fails on the next pass.
        const std::size_t start = pos_;
        bool more = (lead & 0x80) != 0;
        while (more) {
            if (at_end() || pos_ - start == limit) return false;
            more = (data_[pos_++] & 0x80) != 0;
        }
        out = data_.subspan(start, pos_ - start);
        return true;
    }

private:
    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
};

// Takes the bytes in reverse order, so the last byte becomes the first character. Each byte goes
// through append_utf8, so a single byte may become more than one output char.
std::string reversed_characters(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = bytes.size(); i-- > 0;)
        append_utf8(out, bytes[i]);
    return out;
}

} // namespace

bool Decode_Data_Records(std::vector<TVariable_MBus>& vars, std::span<const std::uint8_t> data,
                         std::string_view decimal_separator) {
    Reader in(data);
    std::uint8_t dif = 0;
    // Running out of data between two records ends the walk with true.
    while (in.byte(dif)) {
        if (dif == 0x0F) return true;  // manufacturer-specific data to the end
        if (dif == 0x1F) return false; // the same, and more data follows
        const int df = dif & 0x0F;
        if (df == data_field_special) {
            // Only 0x2F and special-function DIFs with bit 7 set are skipped. Other
            // special-function codes such as 0x3F end the walk.
            if (dif == 0x2F || (dif & 0x80)) continue; // idle filler
            return true;
        }
        if (df == data_field_selection) return true;

        std::span<const std::uint8_t> difes;
        // A DIFE chain that is too long or cut short drops this record and stops.
        if (!in.extensions(dif, max_difes, difes)) return true;

        std::uint8_t vif = 0;
        if (!in.byte(vif)) return true;
        std::span<const std::uint8_t> unit_text;
        // For a plain-text VIF (0x7C, or 0xFC with extensions), a length byte and that many unit
        // characters come before any VIFEs. A length above max_plain_text_unit stops the walk.
        if ((vif & 0x7F) == 0x7C) {
            std::uint8_t length = 0;
            if (!in.byte(length) || length > max_plain_text_unit || !in.bytes(length, unit_text)) return true;
        }
        std::span<const std::uint8_t> vifes;
        if (!in.extensions(vif, max_vifes_per_record, vifes)) return true;
        // Checked only after the VIFEs are consumed, but the walk stops here anyway.
        if ((vif & 0x7F) == 0x7E) return true; // "any VIF" is a readout request, not a value

        // -1 marks a fixed-length field, whose size comes from the data-field table.
        int lvar = -1;
        int count = data_field_bytes(df);
        if (df == data_field_variable) {
            std::uint8_t l = 0;
            if (!in.byte(l)) return true;
            const Lvar layout = lvar_layout(l);
            // LVAR 0xFB to 0xFF gives no size, so the rest of the data cannot be split into
            // records.
            if (layout.kind == LvarKind::Reserved) return true; // its size is unknown
            lvar = l;
            count = layout.bytes;
        }
        std::span<const std::uint8_t> payload;
        if (!in.bytes(static_cast<std::size_t>(count), payload)) return true;

        // The entry is created only after every byte of the record has been read, so a partial
        // record adds nothing to vars.
        TVariable_MBus& var = vars.emplace_back();
        var.Is_BCD = is_bcd_field(df);
        var.DataFieldStr =
            lvar >= 0 ? lvar_text(static_cast<std::uint8_t>(lvar)) : std::string(data_field_text(df));
        var.DIF = dollar_hex(dif);
        var.dimension = static_cast<std::uint8_t>(df);
        var.function_fild = static_cast<std::int16_t>((dif >> 4) & 3);
        // DIF bit 6 is the lowest storage bit. Each DIFE adds four storage bits above it, two
        // tariff bits and one device bit. DIF 0x44 with DIFE 0x12 gives storage 1 | 2<<1 = 5,
        // tariff 1 and device 0.
        var.storage_number = (dif >> 6) & 1;
        for (std::size_t i = 0; i < difes.size(); ++i) {
            var.storage_number |= static_cast<std::int64_t>(difes[i] & 0x0F) << (1 + 4 * i);
            var.tarif |= ((difes[i] >> 4) & 3) << (2 * i);
            var.device = static_cast<std::int16_t>(var.device | ((difes[i] >> 6) & 1) << i);
        }
        var.DIFE = dollar_hex_list(difes);
        var.VIF = vif;
        var.VIF_ASCII = reversed_characters(unit_text);
        var.VIFE = dollar_hex_list(vifes);
        var.totdati = hex_run(payload);
        var.nbyte = count;

        Decode_Quantity(RecordBytes{vif, vifes, payload, df, lvar}, var, decimal_separator);
        var.FunctionFieldStr = function_field_text(var.function_fild);
    }
    return true;
}

} // namespace gw::scan
