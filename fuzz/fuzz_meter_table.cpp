// Any bytes as a meters' table imported into a small network: reading must neither crash nor take a
// table with faults, a table taken must export and import again unchanged, and the table reader must
// read back exactly what its writer writes of the fields it read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/common/csv_table.hpp"
#include "core/mbus/meter_table.hpp"
#include "core/mbus/network_document.hpp"

namespace {

const std::vector<gw::Meter>& network() {
    static const std::vector<gw::Meter> nodes = [] {
        auto r = gw::read_network_text(
            "<M-Bus_Network><Nodo Descrizione=\"Heat\" ID_Primary=\"5\" Vendor=\"x\"><Variabile Enable=\"1\" "
            "Desc=\"Energy\" Type=\"0\" Fun_Field=\"0\" Dim=\"2\"/><Variabile Desc=\"Odd\" Type=\"30\" "
            "Fun_Field=\"0x1\" Dim=\"2\" ModReg=\"7\"/></Nodo><Nodo Descrizione=\"Radio\" ID_Primary=\"7\" "
            "MBus_Type=\"0\" wMBus_Key_1=\"9\"/></M-Bus_Network>",
            "M_Bus.xml");
        return std::move(r).value().nodes;
    }();
    return nodes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const gw::CsvRead read = gw::read_csv(bytes);
    if (read.error.empty() && !read.records.empty()) {
        std::string again;
        for (const gw::CsvRecord& r : read.records)
            gw::append_csv_record(again, r.fields, read.separator);
        const gw::CsvRead reread = gw::read_csv(again);
        if (!reread.error.empty() || reread.records.size() != read.records.size()) std::abort();
        for (std::size_t k = 0; k < read.records.size(); ++k)
            if (reread.records[k].fields != read.records[k].fields) std::abort();
    }

    const gw::MeterTableImport r = gw::import_meter_table(bytes, network());
    if (!r.ok()) {
        if (!r.nodes.empty()) std::abort();
        return 0;
    }
    const gw::MeterTableImport again = gw::import_meter_table(gw::export_meter_table(r.nodes), r.nodes);
    if (!again.ok() || !again.unchanged) std::abort();
    if (!gw::read_network_text(gw::network_xml(r.nodes), "M_Bus.xml").found()) std::abort();
    return 0;
}
