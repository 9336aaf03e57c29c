// Any bytes as a reply telegram, as the records of a telegram that passed the frame check, and as a
// slave's later telegram: decoding must stay inside the bytes and keep every record's texts sound.
// The streamed outputs must equal what the JSON library writes for the same records and the lines
// of the result tree.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "core/common/encoding.hpp"
#include "core/decoder/data_records.hpp"
#include "core/decoder/frame_check.hpp"
#include "core/decoder/result_json.hpp"
#include "core/decoder/result_texts.hpp"
#include "core/decoder/slave_telegram.hpp"
#include "support/library_json.hpp"

namespace {

using gw::scan::DecodedValue;
using gw::scan::ScannedMeterList;

// Texts that the window and the CLI show or write must be valid UTF-8, and the data text must match
// the byte count.
void check(const DecodedValue& v) {
    if (v.data_hex.size() != 2 * static_cast<std::size_t>(v.data_length)) std::abort();
    if (v.dife_text.size() > 40 || v.vife_text.size() > 40 || v.vif_ascii.size() > 2 * 192) std::abort();
    for (std::string_view text :
         {v.type_text, std::string_view(v.value_text), std::string_view(v.vif_ascii), v.data_field_text})
        if (gw::encode_utf8(gw::decode_utf8(text)) != text) std::abort();
    (void)gw::scan::variable_line(v);
    (void)gw::scan::variable_details(v);
}

using Json = gw::test::LibraryJson;
using gw::test::library_json;

void check_outputs(const gw::scan::ScannedMeter& s, bool complete) {
    gw::scan::OutputBuffer streamed;
    gw::scan::TelegramListJson list(streamed);
    list.begin();
    list.decoded_telegram(s, complete);
    list.invalid_telegram();
    list.end();
    const Json invalid{
        {"valid", false}, {"complete", nullptr}, {"slave", nullptr}, {"variables", Json::array()}};
    const Json document{{"telegrams", Json::array({library_json(s, complete), invalid})}};
    if (streamed.view() != document.dump(2) + "\n") std::abort();

    gw::scan::OutputBuffer tree;
    gw::scan::append_result_tree(tree, s);
    std::string lines = gw::scan::meter_line(s) + "\n";
    for (const auto& v : s.values) {
        lines += "  " + gw::scan::variable_line(v) + "\n";
        for (const auto& detail : gw::scan::variable_details(v))
            lines += "    " + detail + "\n";
    }
    if (tree.view() != lines) std::abort();
}

void check(const ScannedMeterList& slaves) {
    for (const auto& s : slaves) {
        for (const auto& v : s.values)
            check(v);
        check_outputs(s, true);
    }
}

// The bytes in a buffer of exactly their size, so that any read past them is caught.
std::unique_ptr<std::uint8_t[]> exact_copy(std::span<const std::uint8_t> bytes) {
    auto copy = std::make_unique<std::uint8_t[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), copy.get());
    return copy;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);

    // As a whole reply: the frame check, then the first and a later telegram of one slave.
    ScannedMeterList slaves;
    if (gw::scan::is_valid_telegram(input)) {
        gw::scan::decode_slave_telegram(slaves, input, true, ".");
        gw::scan::decode_slave_telegram(slaves, input, false, ",");
        if (slaves.size() != 1) std::abort();
    }

    // As the records of a reply whose checksum holds, which random bytes rarely give.
    std::vector<std::uint8_t> user(12, 0);
    user.insert(user.end(), input.begin(), input.end());
    const auto frame = gw::scan::make_long_frame(0x08, 0x01, 0x72, user);
    const auto exact = exact_copy(frame);
    const std::span<const std::uint8_t> telegram(exact.get(), frame.size());
    if (gw::scan::is_valid_telegram(telegram) != (frame.size() > 21)) std::abort();
    gw::scan::decode_slave_telegram(slaves, telegram, true, ".");
    check(slaves);

    // As the data area itself, ending exactly where the input ends.
    std::vector<DecodedValue> vars;
    gw::scan::decode_data_records(vars, input, "\xD9\xAB");
    for (const auto& v : vars)
        check(v);
    return 0;
}
