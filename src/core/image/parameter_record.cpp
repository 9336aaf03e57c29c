#include "core/image/parameter_record.hpp"

#include <algorithm>

#include "core/image/block_checksum.hpp"

namespace gw::update {

void ParameterRecord::reset() {
    bytes_.fill(0);
    put(0, 4, 125000);
    put(4, 4, 125000);
    put(param::MsTpBaud, 4, 9600);
    put_bytes(param::IpAddress, 4, "\xC0\xA8\x02\xCD"); // 192.168.2.205
    put_bytes(param::SubnetMask, 4, "\xFF\xFF\xFF\x00");
    put_bytes(param::Gateway, 4, "\xFF\xFF\xFF\xFF");
    put(52, 2, 10000);
    put(54, 2, 10001);
    put(56, 2, 10001);
    put(58, 1, 10);
    put(60, 4, 9600);
    put(param::MBusBaud, 4, 2400);
    put(529, 1, 1);
    for (std::size_t i = 532; i <= 539; ++i)
        put(i, 1, 8);
    for (std::size_t i = 559; i <= 562; ++i)
        put(i, 1, 1);
    put(570, 1, 0xBF);
    put(590, 1, 1);
    put(param::WirelessTableAddress, 4, layout::K310WirelessTableAddress);
}

void ParameterRecord::put_bytes(std::size_t offset, std::size_t size, std::string_view data) {
    if (offset >= bytes_.size()) return;
    size = std::min(size, bytes_.size() - offset);
    std::fill_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), size, std::uint8_t{0});
    std::copy_n(data.begin(), std::min(size, data.size()),
                bytes_.begin() + static_cast<std::ptrdiff_t>(offset));
}

void write_parameter_block(ByteWriter& out, const ParameterRecord& record) {
    std::array<std::uint8_t, layout::ParameterBlockSize> block{};
    std::copy(record.bytes().begin(), record.bytes().end(), block.begin());
    seal_block(block);
    out.bytes(std::span<const std::uint8_t>(block));
}

} // namespace gw::update
