#include "bacnet/bdt_table.hpp"

#include "bacnet/ipv4.hpp"
#include "common/parse_int.hpp"
#include "common/text.hpp"

namespace gw {

BdtTable::BdtTable() : cells(Rows, std::vector<std::string>{"Y", "", "", "", ""}) {
    static_assert(Enable == 0 && Columns == 5, "the reset row lists every column");
}

std::size_t BdtTable::stored_rows() const {
    std::size_t n = 0;
    while (n < Rows && !trim_view(cells[n][IP_Address]).empty())
        ++n;
    return n;
}

std::optional<BdtError> Controllo_dati(const BdtTable& table) {
    for (std::size_t r = 0; r < BdtTable::Rows; ++r) {
        const int row = static_cast<int>(r) + 1;
        if (trim_view(table.at(r, BdtTable::IP_Address)).empty()) continue;
        if (to_upper_ascii(table.at(r, BdtTable::Enable)) != "Y") continue;
        if (!check_ipv4(table.at(r, BdtTable::IP_Address)).valid) return BdtError{row, 2126};
        if (!check_ipv4(table.at(r, BdtTable::SubNet_Mask)).valid) return BdtError{row, 2127};
        const std::int64_t port = parse_int_or(table.at(r, BdtTable::Port), -1);
        if (port < 0 || port > 65535) return BdtError{row, 2128};
    }
    return std::nullopt;
}

} // namespace gw
