// Any bytes handed over as M_Bus.xml, ParGen.xml or BACnet_BDT.xml: reading must not crash, every EDE record
// must keep its eight fields whatever the names hold, and a stored table must read back as it was written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "bacnet/bdt_document.hpp"
#include "bacnet/ede_file.hpp"
#include "bacnet/ede_network.hpp"
#include "bacnet/ede_rows.hpp"

namespace {

// Splits the file as a reader of the format does (double quotes protect ";" and line breaks) and checks
// that every record holds the seven fields and the empty one after the last ";".
void check_records(std::string_view text) {
    std::size_t fields = 1;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"')
                    ++i;
                else
                    quoted = false;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ';') {
            ++fields;
        } else if (c == '\r') {
            if (i + 1 >= text.size() || text[i + 1] != '\n' || fields != 8) std::abort();
            ++i;
            fields = 1;
        } else if (c == '\n') {
            std::abort();
        }
    }
    if (quoted || fields != 1) std::abort(); // the file ends with a complete record
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const auto network = gw::parse_ede_network(bytes);
    const auto params = gw::parse_ede_parameters(bytes);
    const auto rows = gw::build_ede_rows(params.value, network.value);
    if (rows.size() < 4) std::abort();
    check_records(gw::ede_file_text(std::string(bytes.substr(0, 64)), rows, gw::LocalTime{}));

    gw::xml::Document doc = gw::xml::Document::parse(bytes);
    if (doc.loaded()) {
        const gw::BdtTable table = gw::bdt_from_root(doc.root());
        gw::xml::Document back = gw::xml::Document::parse(gw::bdt_document_text(table));
        if (!back.loaded()) std::abort();
        const gw::BdtTable again = gw::bdt_from_root(back.root());
        for (std::size_t r = 0; r < table.stored_rows(); ++r)
            if (again.cells[r] != table.cells[r]) std::abort();
    }
    return 0;
}
