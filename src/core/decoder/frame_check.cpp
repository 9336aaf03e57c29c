/*
 * Computes the modulo-256 sum of M-Bus long frames, checks replies against it and wraps user data
 * into long frames. Both checking and building sum from the C field (offset 4) through the last
 * data byte, so a frame built here passes the check.
 */
#include "core/decoder/frame_check.hpp"

#include <array>

namespace gw::scan {

std::uint8_t frame_sum(std::span<const std::uint8_t> bytes) {
    // Sixteen bytes at a time into separate lanes (the sum is modulo 256 anyway): a loop of fixed
    // length that the compiler turns into vector additions.
    std::array<std::uint8_t, 16> lanes{};
    std::size_t i = 0;
    // Only whole blocks of 16 go through the lanes. With 37 bytes, two blocks are summed here and
    // the last 5 bytes are added in the tail loop below.
    for (; i + lanes.size() <= bytes.size(); i += lanes.size())
        for (std::size_t k = 0; k < lanes.size(); ++k)
            lanes[k] = static_cast<std::uint8_t>(lanes[k] + bytes[i + k]);
    unsigned sum = 0;
    // Each lane wrapped at 256, and the final 8-bit cast wraps again, so the result equals the
    // plain modulo-256 sum.
    for (std::uint8_t lane : lanes)
        sum += lane;
    for (; i < bytes.size(); ++i)
        sum += bytes[i];
    return static_cast<std::uint8_t>(sum);
}

bool is_valid_telegram(std::span<const std::uint8_t> reply) {
    const std::size_t n = reply.size();
    if (n <= 21) return false;
    if (reply[0] != 0x68 || reply[3] != 0x68 || reply[1] != reply[2] || reply[n - 1] != 0x16) return false;
    // The checksum covers n - 6 bytes: everything except the four header bytes, the checksum byte
    // and the stop byte.
    return reply[n - 2] == frame_sum(reply.subspan(4, n - 6));
}

std::vector<std::uint8_t> make_long_frame(std::uint8_t c, std::uint8_t a, std::uint8_t ci,
                                          std::span<const std::uint8_t> user_data) {
    // L counts C, A and CI plus the user data.
    const auto l = static_cast<std::uint8_t>(user_data.size() + 3);
    std::vector<std::uint8_t> frame{0x68, l, l, 0x68, c, a, ci};
    frame.reserve(user_data.size() + 9);
    frame.insert(frame.end(), user_data.begin(), user_data.end());
    frame.push_back(frame_sum(std::span(frame).subspan(4)));
    frame.push_back(0x16);
    return frame;
}

} // namespace gw::scan
