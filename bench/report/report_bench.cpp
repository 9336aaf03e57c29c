// The commissioning report of a large site, 250 meters of 20 values each, against reading its three
// documents through the program's readers. Target: the report (model and HTML text) under one second;
// the two are timed in pairs, so that the ratio shows what the report adds to the reading whatever the
// load of the machine.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/bacnet/bdt_document.hpp"
#include "core/common/xml_document.hpp"
#include "core/lang/language_table.hpp"
#include "core/mbus/included_network.hpp"
#include "core/mbus/network_source.hpp"
#include "core/report/report_html.hpp"
#include "core/report/report_model.hpp"

#include "support/paired_timing.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int Meters = 250;
constexpr int ValuesPerMeter = 20;

struct LargeSite {
    fs::path dir;

    LargeSite() {
        dir =
            fs::temp_directory_path() / ("gatewright-bench-report-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
        write("ParGen.xml",
              "<Par_Gen><BACnet_DEV_IDE>4001</BACnet_DEV_IDE><BACnet_NAME_STA>Plant room</BACnet_NAME_STA>"
              "<BACnet_Desc_Chars_Limit>1</BACnet_Desc_Chars_Limit><BACnet_EN_BBMD>1</BACnet_EN_BBMD>"
              "<BACnet_Type>0</BACnet_Type><Meter_Baud>3</Meter_Baud></Par_Gen>"
              "<!--SW_VERSION = 1.612-->");
        std::string net = "<M-Bus_Network>";
        for (int n = 0; n < Meters; ++n) {
            net += "<Nodo Enable_Node=\"" + std::string(n % 25 == 24 ? "0" : "1") + "\" ID_Primary=\"" +
                   std::to_string(n % 250 + 1) + "\" ID_Secondary=\"" + std::to_string(20000000 + n) +
                   "\" Descrizione=\"Apartment " + std::to_string(n) +
                   " heat &amp; water\" Send_SND_NKE=\"0\" Reset_App=\"0\" Node_State=\"1\" Ident_Num=\"1\" "
                   "BCDtoINT_IN=\"0\" Swap_IN=\"0\" Node_ID_Type=\"" +
                   std::to_string(n % 2) +
                   "\" Var_List_Type=\"0\" Cut_After=\"2\" NS_VarType=\"0\" IN_VarType=\"0\">";
            for (int v = 0; v < ValuesPerMeter; ++v) {
                const int type = v == 18 ? 20 : v == 19 ? 23 : v % 12;
                net +=
                    "<Variabile Enable=\"1\" Desc=\"W\xC3\xA4rme value " + std::to_string(v) +
                    " of apartment " + std::to_string(n) + "\" Type=\"" + std::to_string(type) +
                    "\" Fun_Field=\"0\" Dim=\"2\" Unit=\"0\" StoNumber=\"0\" Tariff=\"0\" VIFE=\"0\" "
                    "BCDtoINT=\"0\" "
                    "VIF_ASCII=\"\" Length=\"0\" Position=\"1\" BACnet_EngUnits=\"19\" BACnet_DataType=\"0\" "
                    "Post_Operation=\"3\"/>";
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
    ~LargeSite() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void write(const char* name, const std::string& content) const {
        std::ofstream(dir / name, std::ios::binary) << content;
    }
};

const LargeSite& site() {
    static const LargeSite s;
    return s;
}

// What every step does before its own work: the three documents through their readers.
void read_the_documents(const fs::path& dir) {
    const auto pargen = gw::xml::Document::load(dir / "ParGen.xml");
    const auto mbus = gw::xml::Document::load(dir / "M_Bus.xml");
    benchmark::DoNotOptimize(gw::included_network(gw::NetworkSource(mbus->root())));
    benchmark::DoNotOptimize(gw::read_bdt(dir / "BACnet_BDT.xml"));
    benchmark::DoNotOptimize(pargen->root());
}

std::size_t report(const fs::path& dir) {
    const auto r = gw::report::build_report(dir, "Large site", gw::LocalTime{}, gw::LanguageTable());
    return r.found() ? gw::report::report_html(r.value()).size() : 0;
}

// Counters: the median of each side (target: report_ms under 1000), and the median ratio of the report to
// the reading over the pairs.
void BM_ReportAgainstReading(benchmark::State& state) {
    const fs::path dir = site().dir;
    if (report(dir) == 0) {
        state.SkipWithError("the report was not made");
        return;
    }
    gw::bench::time_against_floor(
        state, "read", [&] { read_the_documents(dir); }, "report",
        [&] { benchmark::DoNotOptimize(report(dir)); });
    state.counters["values"] = Meters * ValuesPerMeter;
}
BENCHMARK(BM_ReportAgainstReading)->Unit(benchmark::kMillisecond);

} // namespace
