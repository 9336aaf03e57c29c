// Building all five images for a network at the object table's full capacity, against pugixml alone
// parsing the same three documents. Target: the build within 3x the parse, the two timed in pairs.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include "core/image/image_builder.hpp"

#include "support/paired_timing.hpp"

namespace {

namespace fs = std::filesystem;

// 2044 variables and the four command objects fill the 2048 records; every group is present.
struct FullNetwork {
    fs::path dir;

    FullNetwork() {
        dir = fs::temp_directory_path() / ("gatewright-bench-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
        write("ParGen.xml",
              "<Par_Gen><BACnet_IP1>192</BACnet_IP1><BACnet_IP2>168</BACnet_IP2><BACnet_IP3>0</BACnet_IP3>"
              "<BACnet_IP4>5</BACnet_IP4><BACnet_SM1>255</BACnet_SM1><BACnet_SM2>255</"
              "BACnet_SM2><BACnet_SM3>255</"
              "BACnet_SM3><BACnet_SM4>0</BACnet_SM4><BACnet_GAT1>192</BACnet_GAT1><BACnet_GAT2>168</"
              "BACnet_GAT2>"
              "<BACnet_GAT3>0</BACnet_GAT3><BACnet_GAT4>1</BACnet_GAT4><BACnet_EN_GAT>1</"
              "BACnet_EN_GAT><BACnet_PORT>"
              "47808</BACnet_PORT><BACnet_NAME_STA>devicename1</BACnet_NAME_STA><BACnet_DEV_IDE>1</"
              "BACnet_DEV_IDE>"
              "<BACnet_Desc_Chars_Limit>0</BACnet_Desc_Chars_Limit><BACnet_EN_BBMD>1</"
              "BACnet_EN_BBMD><BACnet_EN_FDR>0"
              "</BACnet_EN_FDR><BACnet_Type>0</BACnet_Type><BACnet_Ser_Baudrate>3</BACnet_Ser_Baudrate>"
              "<BACnet_Ser_Parity>0</BACnet_Ser_Parity><BACnet_Ser_ID>0</BACnet_Ser_ID><BACnet_Ser_NAME_STA>"
              "devicename1</BACnet_Ser_NAME_STA><BACnet_Ser_Max_Master>1</BACnet_Ser_Max_Master>"
              "<BACnet_Ser_Max_Info_Frames>1</BACnet_Ser_Max_Info_Frames><BACnet_Ser_DEV_IDE>1</"
              "BACnet_Ser_DEV_IDE>"
              "<BACnet_Ser_Network>1</BACnet_Ser_Network><Meter_Baud>0</Meter_Baud><Meter_Par>2</Meter_Par>"
              "<Meter_Req_Delay>100</Meter_Req_Delay><Meter_NS_Error_Code>0</Meter_NS_Error_Code>"
              "<Enable_Use_Fix_C_Field>0</Enable_Use_Fix_C_Field><Use_Fix_C_Field_Value>0</"
              "Use_Fix_C_Field_Value>"
              "<Meter_Extention_TimeOut>0</Meter_Extention_TimeOut><Reset_24H>0</Reset_24H></Par_Gen>"
              "<!--SW_VERSION = 1.612-->");
        std::string net = "<M-Bus_Network>";
        const char* kinds[][3] = {{"0", "2", "0"}, {"20", "3", "0"}, {"21", "2", "0"}, {"0", "7", "8"}};
        for (int n = 0; n < 20; ++n) {
            net += "<Nodo Enable_Node=\"1\" ID_Primary=\"" + std::to_string(n + 1) +
                   "\" ID_Secondary=\"1\" Descrizione=\"Heat meter " + std::to_string(n + 1) +
                   "\" Send_SND_NKE=\"0\" Reset_App=\"0\" Node_State=\"0\" Ident_Num=\"0\" BCDtoINT_IN=\"0\" "
                   "Swap_IN=\"0\" Node_ID_Type=\"0\" Var_List_Type=\"0\" Cut_After=\"0\" NS_VarType=\"0\" "
                   "IN_VarType=\"0\">";
            const int vars = n < 4 ? 103 : 102; // 4 * 103 + 16 * 102 = 2044
            for (int v = 0; v < vars; ++v) {
                const auto& k = kinds[v % 4];
                net +=
                    std::string("<Variabile Enable=\"1\" Desc=\"Value ") + std::to_string(n) + "." +
                    std::to_string(v) + " of the meter\" Type=\"" + k[0] + "\" Fun_Field=\"0\" Dim=\"" +
                    k[1] +
                    "\" Unit=\"0\" StoNumber=\"0\" Tariff=\"0\" VIFE=\"0\" BCDtoINT=\"0\" VIF_ASCII=\"kWh\" "
                    "Length=\"" +
                    k[2] +
                    "\" Position=\"1\" BACnet_EngUnits=\"19\" BACnet_DataType=\"0\" Post_Operation=\"0\"/>";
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
    ~FullNetwork() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void write(const char* name, const std::string& content) const {
        std::ofstream(dir / name, std::ios::binary) << content;
    }
};

const FullNetwork& network() {
    static const FullNetwork n;
    return n;
}

// The bare parse of the three documents the build reads: the floor the build is measured against.
void parse_the_three_documents(const fs::path& dir) {
    for (const char* name : {"ParGen.xml", "M_Bus.xml", "BACnet_BDT.xml"}) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(
            doc.load_file((dir / name).c_str(), pugi::parse_default | pugi::parse_comments));
    }
}

// The build and the parse of the same documents timed in pairs, in alternating order, so that both see
// the same machine load and the same allocator state. Counters: the median of each side, and the median,
// smallest and largest ratio of build to parse over the pairs (target: a median of at most 3).
void BM_BuildAgainstParse(benchmark::State& state) {
    gw::update::ImageBuilder builder;
    const fs::path dir = network().dir;
    const gw::update::BuildReport first = builder.Compile(dir);
    if (first.refusal || first.objects.total() != 2048) {
        state.SkipWithError("the network does not fill the object table");
        return;
    }
    gw::bench::time_against_floor(
        state, "parse", [&] { parse_the_three_documents(dir); }, "build",
        [&] { benchmark::DoNotOptimize(builder.Compile(dir)); });
}
BENCHMARK(BM_BuildAgainstParse)->Unit(benchmark::kMillisecond);

} // namespace
