#include "core/decoder/data_records.hpp"

#include <algorithm>
#include <array>
#include <new>

#include "core/common/encoding.hpp"
#include "core/decoder/data_types.hpp"
#include "core/decoder/hex_text.hpp"
#include "core/decoder/quantity.hpp"

namespace gw::scan {

namespace {

// Reads the bytes of one record, refusing to step past the end of the data.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> data) : data_(data) {}

    bool at_end() const { return pos_ >= data_.size(); }
    std::size_t remaining() const { return data_.size() - pos_; }

    bool byte(std::uint8_t& out) {
        if (at_end()) return false;
        out = data_[pos_++];
        return true;
    }

    bool bytes(std::size_t count, std::span<const std::uint8_t>& out) {
        if (count > remaining()) return false;
        out = data_.subspan(pos_, count);
        pos_ += count;
        return true;
    }

    // The extension bytes that follow a byte with bit 7 set, while each has bit 7 set; false when
    // they run past the end or past `limit`.
    bool extensions(std::uint8_t lead, std::size_t limit, std::span<const std::uint8_t>& out) {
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

void append_reversed_characters(std::string& out, std::span<const std::uint8_t> bytes) {
    out.reserve(out.size() + bytes.size());
    for (std::size_t i = bytes.size(); i-- > 0;)
        append_utf8(out, bytes[i]);
}

} // namespace

namespace {

// The parts of one record, all inside the data.
struct RecordLayout {
    std::uint8_t dif = 0;
    std::span<const std::uint8_t> difes;
    std::uint8_t vif = 0;
    std::span<const std::uint8_t> unit_text;
    std::span<const std::uint8_t> vifes;
    int lvar = -1;
    std::span<const std::uint8_t> payload;
};

enum class Step { Record, Skip, End, MoreFollows };

Step next_record(Reader& in, RecordLayout& r) {
    if (!in.byte(r.dif)) return Step::End;
    const std::uint8_t dif = r.dif;
    if (dif == 0x0F) return Step::End;         // manufacturer-specific data to the end
    if (dif == 0x1F) return Step::MoreFollows; // the same, and more data follows
    const int df = dif & 0x0F;
    // DIF 0x8F..0xFF: a record of its own (DIFEs, VIF, VIFEs) that carries no data and is not stored.
    const bool without_data = df == data_field_special && (dif & 0x80) != 0;
    if (df == data_field_special && !without_data) return dif == 0x2F ? Step::Skip : Step::End;
    if (df == data_field_selection) return Step::End;

    if (!in.extensions(dif, max_difes, r.difes)) return Step::End;
    if (!in.byte(r.vif)) return Step::End;
    r.unit_text = {};
    if ((r.vif & 0x7F) == 0x7C) {
        std::uint8_t length = 0;
        if (!in.byte(length) || length > max_plain_text_unit || !in.bytes(length, r.unit_text))
            return Step::End;
    }
    if (!in.extensions(r.vif, max_vifes_per_record, r.vifes)) return Step::End;
    if (without_data) return Step::Skip;          // before the VIF's own rule: even "any VIF" is skipped
    if ((r.vif & 0x7F) == 0x7E) return Step::End; // "any VIF" is a readout request, not a value

    r.lvar = -1;
    int count = data_field_bytes(df);
    if (df == data_field_variable) {
        std::uint8_t l = 0;
        if (!in.byte(l)) return Step::End;
        const Lvar layout = lvar_layout(l);
        if (layout.kind == LvarKind::Reserved) return Step::End; // its size is unknown
        r.lvar = l;
        count = layout.bytes;
    }
    return in.bytes(static_cast<std::size_t>(count), r.payload) ? Step::Record : Step::End;
}

void emit(const RecordLayout& r, DecodedValue& var, std::string_view decimal_separator) {
    const int df = r.dif & 0x0F;
    append_hex_run(var.data_hex, r.payload);
    var.data_length = static_cast<std::int32_t>(r.payload.size());
    var.is_bcd = is_bcd_field(df);
    var.data_field_text = r.lvar >= 0 ? lvar_text(static_cast<std::uint8_t>(r.lvar)) : data_field_text(df);
    assign_dollar_hex(var.dif_text, r.dif);
    var.data_field = static_cast<std::uint8_t>(df);
    var.function_field = static_cast<std::int16_t>((r.dif >> 4) & 3);
    var.storage_number = (r.dif >> 6) & 1;
    for (std::size_t i = 0; i < r.difes.size(); ++i) {
        var.storage_number |= static_cast<std::int64_t>(r.difes[i] & 0x0F) << (1 + 4 * i);
        var.tariff |= ((r.difes[i] >> 4) & 3) << (2 * i);
        var.subunit = static_cast<std::int16_t>(var.subunit | ((r.difes[i] >> 6) & 1) << i);
    }
    append_dollar_hex_list(var.dife_text, r.difes);
    var.vif = r.vif;
    if (!r.unit_text.empty()) append_reversed_characters(var.vif_ascii, r.unit_text);
    append_dollar_hex_list(var.vife_text, r.vifes);

    decode_quantity(RecordBytes{r.vif, r.vifes, r.payload, df, r.lvar}, var, decimal_separator);
    var.function_field_text = function_field_text(var.function_field);
}

} // namespace

bool decode_data_records(std::vector<DecodedValue>& vars, std::span<const std::uint8_t> data,
                         std::string_view decimal_separator) {
    // The records are found first, so that the list grows once (moving the large records around
    // would cost more than decoding them) and each record is parsed once. A long frame holds at most
    // 126 records; should longer data come, the records beyond the cache are parsed again.
    union Slot { // left unfilled until a layout is parsed into it: zeroing the whole cache would cost more
        Slot() {}
        RecordLayout layout;
    };
    std::array<Slot, 128> found;
    std::size_t records = 0;
    RecordLayout beyond; // a record past the cache
    Reader in(data);
    Step end = Step::End;
    for (;;) {
        // Parsed in place: a copy made just after the parse would stall on the stores it reads.
        RecordLayout& r = records < found.size() ? *::new (&found[records].layout) RecordLayout : beyond;
        const Step s = next_record(in, r);
        if (s == Step::Record) {
            ++records;
        } else if (s != Step::Skip) {
            end = s;
            break;
        }
    }

    if (vars.capacity() < vars.size() + records)
        vars.reserve(std::max(vars.size() + records, 2 * vars.capacity()));
    const std::size_t cached = std::min(records, found.size());
    for (std::size_t i = 0; i < cached; ++i)
        emit(found[i].layout, vars.emplace_back(), decimal_separator);
    if (records > cached) {
        Reader again(data);
        std::size_t seen = 0;
        for (Step s = next_record(again, beyond); s == Step::Record || s == Step::Skip;
             s = next_record(again, beyond))
            if (s == Step::Record && seen++ >= cached) emit(beyond, vars.emplace_back(), decimal_separator);
    }
    return end != Step::MoreFollows;
}

} // namespace gw::scan
