/*
 * Builds the byte frames a scan sends to the converter and the M-Bus line, and sorts the answers
 * that come back. Short frames put the C field and address between 0x10 and 0x16, followed by
 * their byte sum. Long frames are left to make_long_frame with a CI byte. Selection masks hold
 * eight digits, with -1 as a wildcard; they are packed into nibbles, a wildcard as F, and
 * matches_mask and mask_identification read that same layout back.
 */
#include "core/scan/scan_frames.hpp"

#include <algorithm>

#include "core/decoder/frame_check.hpp"

namespace gw::scan {

namespace {

// The checksum is c + a cut to one byte: SND_NKE to address 5 gives 10 40 05 45 16, and 0x7B +
// 0xFA = 0x175 is sent as 0x75.
Frame short_frame(std::uint8_t c, std::uint8_t a) {
    return {0x10, c, a, static_cast<std::uint8_t>(c + a), 0x16};
}

// Only the low four bits of a non-negative digit survive, so 12 would come out as C.
std::uint8_t nibble(std::int32_t digit) {
    return digit < 0 ? 0x0F : static_cast<std::uint8_t>(digit & 0x0F);
}

} // namespace

Frame serial_parameters_command(std::int32_t baudrate, Parity parity) {
    Frame f(serial_parameters_prefix.begin(), serial_parameters_prefix.end());
    const auto baud = static_cast<std::uint32_t>(baudrate);
    // Shifts 24, 16, 8 and 0 give four bytes, most significant first: 9600 = 0x2580 is sent as 00
    // 00 25 80.
    for (int shift = 24; shift >= 0; shift -= 8)
        f.push_back(static_cast<std::uint8_t>(baud >> shift));
    f.push_back(',');
    f.push_back(device_code(parity));
    return f;
}

Frame snd_nke(std::uint8_t address) {
    return short_frame(0x40, address);
}

Frame req_ud2(std::uint8_t c_field, std::uint8_t address) {
    return short_frame(c_field, address);
}

Frame application_reset(std::uint8_t c_field, std::uint8_t address, std::int32_t data_byte) {
    std::vector<std::uint8_t> data;
    if (data_byte >= 0) data.push_back(static_cast<std::uint8_t>(data_byte));
    return make_long_frame(c_field, address, 0x50, data);
}

Frame selection(std::uint8_t c_field, const std::array<std::int32_t, 8>& d, const DeviceMask& device) {
    // Device fields are whole bytes, unlike the digits, so their wildcard is 0xFF rather than a
    // nibble F.
    const auto byte = [](std::int32_t v) {
        return v < 0 ? std::uint8_t{0xFF} : static_cast<std::uint8_t>(v);
    };
    // The digit pairs go in reversed order: digits 1 to 8 give the bytes 78 56 34 12.
    const std::uint8_t data[8] = {
        static_cast<std::uint8_t>(nibble(d[6]) << 4 | nibble(d[7])),
        static_cast<std::uint8_t>(nibble(d[4]) << 4 | nibble(d[5])),
        static_cast<std::uint8_t>(nibble(d[2]) << 4 | nibble(d[3])),
        static_cast<std::uint8_t>(nibble(d[0]) << 4 | nibble(d[1])),
        byte(device[0]),
        byte(device[1]),
        byte(device[2]),
        byte(device[3]),
    };
    return make_long_frame(c_field, address_selected, 0x52, data);
}

std::uint8_t req_ud2_c_field(std::int32_t telegram_index, bool fix_c_field, std::uint8_t fix_value) {
    // Any nonzero fixed value gives 0x7B, not only 1; otherwise the index alternates 0x7B, 0x5B,
    // 0x7B from index 0.
    if (fix_c_field) return fix_value == 0 ? 0x5B : 0x7B;
    return telegram_index % 2 == 0 ? 0x7B : 0x5B;
}

std::uint8_t snd_ud_c_field(bool fix_c_field, std::uint8_t fix_value) {
    // 0x53 only when the C field is fixed and its value is 0; every other case gives 0x73.
    return fix_c_field && fix_value == 0 ? 0x53 : 0x73;
}

bool equals_text(std::span<const std::uint8_t> answer, std::string_view text) {
    return answer.size() == text.size() &&
           std::equal(answer.begin(), answer.end(), text.begin(),
                      [](std::uint8_t b, char c) { return b == static_cast<std::uint8_t>(c); });
}

bool is_single_e5(std::span<const std::uint8_t> answer) {
    return answer.size() == 1 && answer[0] == 0xE5;
}

bool is_no_slave(std::span<const std::uint8_t> answer) {
    constexpr std::string_view word = "NO_SLAVE";
    const auto filler = [](std::uint8_t b) { return b == '\r' || b == '\n' || b == 0 || b == ' '; };
    std::size_t begin = 0;
    std::size_t end = answer.size();
    // Filler is trimmed from both ends; an answer made only of filler trims to length 0 and fails
    // the length test.
    while (begin < end && filler(answer[begin]))
        ++begin;
    while (end > begin && filler(answer[end - 1]))
        --end;
    if (end - begin != word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const std::uint8_t b = answer[begin + i];
        // Folds ASCII lower case to upper byte by byte, so "no_slave" matches; the underscore is
        // left as it is.
        const auto upper = static_cast<char>(b >= 'a' && b <= 'z' ? b - ('a' - 'A') : b);
        if (upper != word[i]) return false;
    }
    return true;
}

bool is_no_answer(std::span<const std::uint8_t> answer) {
    return answer.empty() || is_no_slave(answer);
}

bool is_line_answer(std::span<const std::uint8_t> answer) {
    if (is_no_answer(answer)) return true;
    // answer[0] exists here because an empty answer already returned true above.
    const std::uint8_t first = answer[0];
    // E5 is the single-byte acknowledgement, and 68 and 10 start a long and a short frame; a
    // converter text reply starts otherwise.
    return first == 0xE5 || first == 0x68 || first == 0x10;
}

bool matches_mask(std::uint32_t identification, const std::array<std::int32_t, 8>& digits) {
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // Digit i is the nibble at bit 28 - 4i: for 0x12345678, the mask {1,2,-1,-1,-1,-1,-1,-1}
        // matches.
        const auto digit = static_cast<std::int32_t>(identification >> (28 - 4 * i) & 0x0F);
        if (digits[i] >= 0 && digits[i] != digit) return false;
    }
    return true;
}

std::uint32_t mask_identification(const std::array<std::int32_t, 8>& digits) {
    std::uint32_t id = 0;
    for (std::int32_t d : digits)
        id = id << 4 | nibble(d);
    return id;
}

} // namespace gw::scan
