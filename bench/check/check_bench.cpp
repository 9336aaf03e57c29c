// The check and the comparison of a configuration at the image's limits (255 meters, 2040 values, which
// with the four command objects nearly fill the object table), each timed in pairs against reading the
// same configuration's documents (for a comparison, of both sides'). Target: each within 2x the reading.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/check/configuration.hpp"
#include "core/check/configuration_checks.hpp"
#include "core/check/configuration_diff.hpp"
#include "core/check/configuration_view.hpp"

#include "support/paired_timing.hpp"

namespace {

namespace fs = std::filesystem;

struct LargestNetwork {
    static constexpr int Meters = 255;
    static constexpr int Values = 8;
    fs::path dir;

    LargestNetwork() {
        dir =
            fs::temp_directory_path() / ("gatewright-check-bench-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
        write("ParGen.xml",
              "<Par_Gen><BACnet_Type>0</BACnet_Type><BACnet_Desc_Chars_Limit>0</BACnet_Desc_Chars_Limit>"
              "</Par_Gen><!--SW_VERSION = 1.612-->");
        const char* kinds[][4] = {{"0", "2", "19"},  {"2", "2", "80"},  {"6", "2", "48"},  {"8", "2", "135"},
                                  {"12", "1", "62"}, {"13", "1", "62"}, {"20", "3", "95"}, {"0", "7", "95"}};
        std::string net = "<M-Bus_Network>";
        for (int n = 0; n < Meters; ++n) {
            const bool secondary = n >= 250;
            net += "<Nodo Enable_Node=\"1\" ID_Primary=\"" + std::to_string(secondary ? 1 : n) +
                   "\" ID_Secondary=\"" + std::to_string(10000000 + n) + "\" Descrizione=\"Heat meter " +
                   std::to_string(n) +
                   "\" Send_SND_NKE=\"0\" Reset_App=\"0\" Node_State=\"0\" Ident_Num=\"0\" BCDtoINT_IN=\"0\" "
                   "Swap_IN=\"0\" Node_ID_Type=\"" +
                   (secondary ? "1" : "0") +
                   "\" Var_List_Type=\"0\" Cut_After=\"0\" NS_VarType=\"0\" IN_VarType=\"0\">";
            for (int v = 0; v < Values; ++v) {
                const auto& k = kinds[v];
                net += std::string("<Variabile Enable=\"1\" Desc=\"M") + std::to_string(n) + " value " +
                       std::to_string(v) + "\" Type=\"" + k[0] + "\" Fun_Field=\"0\" Dim=\"" + k[1] +
                       "\" Unit=\"0\" StoNumber=\"0\" Tariff=\"0\" VIFE=\"0\" BCDtoINT=\"0\" VIF_ASCII=\"\" "
                       "Length=\"" +
                       (k[1][0] == '7' ? "12" : "0") + "\" Position=\"1\" BACnet_EngUnits=\"" + k[2] +
                       "\" BACnet_DataType=\"0\" Post_Operation=\"0\"/>";
            }
            net += "</Nodo>";
        }
        write("M_Bus.xml", net + "</M-Bus_Network><!--SW_VERSION = 1.612-->");
        std::string rows = "<BACnet_BDT>";
        for (int r = 1; r <= 10; ++r)
            rows += "<row Enable=\"Y\" IP_Address=\"10.0.0." + std::to_string(r) +
                    "\" SubNet_Mask=\"255.255.255.255\" Port=\"47808\" Mnemonic=\"Peer\"/>";
        write("BACnet_BDT.xml", rows + "</BACnet_BDT><!--SW_VERSION = 1.612-->");
    }
    ~LargestNetwork() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void write(const char* name, const std::string& content) const {
        std::ofstream(dir / name, std::ios::binary) << content;
    }
};

const LargestNetwork& network() {
    static const LargestNetwork n;
    return n;
}

// `work` and the reading of the documents timed in pairs, in alternating order, so that both see the same
// machine load. Counters: the median of each side, and the median, smallest and largest ratio.
template <typename Work> void against_reading(benchmark::State& state, Work work, int readings = 1) {
    const fs::path dir = network().dir;
    gw::bench::time_against_floor(
        state, "read",
        [&] {
            for (int r = 0; r < readings; ++r)
                benchmark::DoNotOptimize(gw::read_configuration(dir));
        },
        "work", work);
}

void BM_CheckAgainstReading(benchmark::State& state) {
    const gw::Loaded<gw::Configuration> c = gw::read_configuration(network().dir);
    const std::vector<gw::Finding> first = gw::check_configuration(c.value());
    if (c.failed() || !first.empty()) {
        state.SkipWithError("the network is not a clean one at the image's limits");
        return;
    }
    against_reading(state, [&] { benchmark::DoNotOptimize(gw::check_configuration(c.value())); });
}
BENCHMARK(BM_CheckAgainstReading)->Unit(benchmark::kMillisecond);

// Both sides' views and their comparison, as `diff A B` of two configurations does once they are read.
void BM_DiffAgainstReading(benchmark::State& state) {
    const gw::Loaded<gw::Configuration> a = gw::read_configuration(network().dir);
    const gw::Loaded<gw::Configuration> b = gw::read_configuration(network().dir);
    against_reading(
        state,
        [&] {
            benchmark::DoNotOptimize(
                gw::diff_configurations(gw::document_view(a.value()), gw::document_view(b.value())));
        },
        2);
}
BENCHMARK(BM_DiffAgainstReading)->Unit(benchmark::kMillisecond);

// A bank file on one side: both sides as the device holds them (a build in memory, two inspections).
void BM_DiffWithBankAgainstReading(benchmark::State& state) {
    const gw::Loaded<gw::Configuration> a = gw::read_configuration(network().dir);
    const gw::Loaded<gw::ConfigurationView> bank = gw::device_view(a.value());
    against_reading(
        state,
        [&] {
            benchmark::DoNotOptimize(
                gw::diff_configurations(gw::device_view(a.value()).value(), bank.value()));
        },
        2);
}
BENCHMARK(BM_DiffWithBankAgainstReading)->Unit(benchmark::kMillisecond);

} // namespace
