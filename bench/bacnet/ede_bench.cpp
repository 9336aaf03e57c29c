// EDE export of a network at the object table's full capacity: 2048 records less the four device
// objects. Target: under 5 ms for the whole export, file written.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <benchmark/benchmark.h>

#include "core/bacnet/ede_file.hpp"
#include "core/bacnet/ede_network.hpp"
#include "core/bacnet/ede_rows.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int Nodes = 146;
constexpr int VariablesPerNode = 12; // plus node state and identification number: 14 objects per node
static_assert(Nodes * (VariablesPerNode + 2) == 2044);

// As the network window writes it: every attribute, descriptions longer than the 16-character names.
std::string full_network() {
    std::string xml = "<M-Bus_Network>";
    for (int n = 0; n < Nodes; ++n) {
        xml += "<Nodo Enable_Node=\"1\" ID_Primary=\"" + std::to_string(n % 250) + "\" ID_Secondary=\"" +
               std::to_string(10000000 + n) + "\" Descrizione=\"Heat meter staircase " + std::to_string(n) +
               "\" Send_SND_NKE=\"0\" Reset_App=\"0\" Node_State=\"1\" Ident_Num=\"1\" BCDtoINT_IN=\"0\" "
               "Swap_IN=\"0\" Node_ID_Type=\"" +
               std::to_string(n % 2) +
               "\" Var_List_Type=\"0\" Cut_After=\"0\" NS_VarType=\"0\" IN_VarType=\"0\">";
        for (int v = 0; v < VariablesPerNode; ++v) {
            const int type = v == 10   ? 20
                             : v == 11 ? 23
                                       : v; // analog values, a time point, a fabrication number
            xml += "<Variabile Enable=\"1\" Desc=\"Value " + std::to_string(v) + " of meter " +
                   std::to_string(n) + "\" Type=\"" + std::to_string(type) +
                   "\" Fun_Field=\"0\" Dim=\"2\" Unit=\"0\" StoNumber=\"0\" Tariff=\"0\" VIFE=\"0\" "
                   "BCDtoINT=\"0\" "
                   "Length=\"0\" VIF_ASCII=\"\" Position=\"1\" BACnet_EngUnits=\"18\" BACnet_DataType=\"0\" "
                   "Post_Operation=\"0\"/>";
        }
        xml += "</Nodo>";
    }
    return xml + "</M-Bus_Network><!--SW_VERSION = 1.612-->";
}

const std::string ParGen = "<Par_Gen><BACnet_DEV_IDE>4194303</BACnet_DEV_IDE><BACnet_Desc_Chars_Limit>0"
                           "</BACnet_Desc_Chars_Limit><BACnet_Type>0</BACnet_Type></Par_Gen>";

struct Project {
    fs::path dir;
    Project() {
        dir = fs::temp_directory_path() / ("gatewright-bench-ede-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
        std::ofstream(dir / "ParGen.xml", std::ios::binary) << ParGen;
        std::ofstream(dir / "M_Bus.xml", std::ios::binary) << full_network();
    }
    ~Project() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

void BM_EdeExportToFile(benchmark::State& state) {
    Project p;
    const gw::LocalTime t{2024, 2, 7, 9, 5, 3};
    for (auto _ : state) {
        const gw::Status written =
            gw::export_ede("Plant", p.dir / "ParGen.xml", p.dir / "M_Bus.xml", p.dir / "out.csv", t);
        if (written.failed()) state.SkipWithError(written.message().c_str());
    }
    state.counters["objects"] = 2044;
}
BENCHMARK(BM_EdeExportToFile)->Unit(benchmark::kMillisecond);

// The same without the disk: reading both documents, building the rows and the encoded text.
void BM_EdeExportInMemory(benchmark::State& state) {
    const std::string network = full_network();
    const gw::LocalTime t{2024, 2, 7, 9, 5, 3};
    std::size_t rows = 0;
    for (auto _ : state) {
        auto params = gw::parse_ede_parameters(ParGen);
        auto nodes = gw::parse_ede_network(network);
        auto built = gw::build_ede_rows(params.value(), nodes.value());
        rows = built.size();
        benchmark::DoNotOptimize(gw::ede_file_text("Plant", built, t));
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_EdeExportInMemory)->Unit(benchmark::kMillisecond);

} // namespace
