// The three readers of M_Bus.xml - the network window, the image builder and the EDE export - must see the
// same network: the EDE file lists exactly the objects the images hold, and opening and saving the
// network in the window changes neither.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>

#include "core/bacnet/ede_file.hpp"
#include "core/bacnet/ede_network.hpp"
#include "core/bacnet/ede_rows.hpp"
#include "core/image/bank_inspector.hpp"
#include "core/mbus/network_document.hpp"
#include "support/result_checks.hpp"
#include "update_test_support.hpp"

namespace {

namespace fs = std::filesystem;
using namespace gw::test;
using gw::update::InspectField;
using gw::update::InspectSection;

const fs::path Examples = GW_EXAMPLES_DIR;
const gw::LocalTime Fixed{2024, 2, 7, 9, 5, 3};

const InspectSection& section(const gw::update::BankInspection& bank, std::string_view name) {
    for (const InspectSection& s : bank.sections)
        if (s.name == name) return s;
    ADD_FAILURE() << "no section " << name;
    static const InspectSection none;
    return none;
}

const InspectField* field(const std::vector<InspectField>& fields, std::string_view name) {
    for (const InspectField& f : fields)
        if (f.name == name) return &f;
    return nullptr;
}
std::uint64_t number(const std::vector<InspectField>& fields, std::string_view name) {
    const InspectField* f = field(fields, name);
    return f ? std::get<std::uint64_t>(f->value) : ~0ull;
}
std::string text(const std::vector<InspectField>& fields, std::string_view name) {
    const InspectField* f = field(fields, name);
    return f ? std::get<std::string>(f->value) : "(none)";
}

// One BACnet object as the K310 image and the EDE file each describe it.
struct Object {
    std::string type; // BACnet object type number
    std::string name;
    std::string unit;
    auto operator<=>(const Object&) const = default;
};
void PrintTo(const Object& o, std::ostream* os) {
    *os << o.type << " \"" << o.name << "\" " << o.unit;
}

// What the device gets: the objects of bank3.bin in table order, and its nodes' keys, wired then wireless.
struct Device {
    std::vector<Object> objects;
    std::vector<std::string> node_keys;
};

Device device_of(const Bytes& bank3) {
    const auto inspected = gw::update::inspect_bank("bank3.bin", bank3);
    EXPECT_TRUE(inspected.bank) << inspected.error;
    if (!inspected.bank) return {};
    const auto& bank = *inspected.bank;
    EXPECT_TRUE(bank.problems.empty()) << bank.problems.front();
    Device d;
    const auto& block = section(bank, "parameter block").fields;
    std::vector<std::string> types;
    for (const auto& [count, type] : {std::pair{"Analog_Input_Objects", "0"},
                                      {"DateTime_Objects", "44"},
                                      {"Positive_Integer_Objects", "48"},
                                      {"String_Objects", "40"},
                                      {"Command_Objects", "14"}})
        types.insert(types.end(), number(block, count), type);
    const auto& objects = section(bank, "object table").records;
    EXPECT_EQ(objects.size(), types.size());
    for (std::size_t i = 0; i < objects.size() && i < types.size(); ++i)
        d.objects.push_back(
            {types[i], text(objects[i].fields, "Name"), std::to_string(number(objects[i].fields, "Unit"))});
    for (const auto& node : section(bank, "M-Bus section").records)
        if (node.label.starts_with("node "))
            d.node_keys.push_back((number(node.fields, "ID_Type") == 0 ? "P-" : "S-") +
                                  std::to_string(number(node.fields, "ID")));
    for (const auto& radio : section(bank, "wireless device table").records) {
        char key[16];
        std::snprintf(key, sizeof key, "W-%08llX",
                      static_cast<unsigned long long>(number(radio.fields, "Add")));
        d.node_keys.push_back(key);
    }
    return d;
}

// The same from the rows of the EDE file: objects in table order (by type group, then instance).
Device device_of(const std::vector<gw::EdeObject>& rows) {
    std::map<std::pair<int, long>, Object> ordered;
    const std::vector<std::string> group_order = {"0", "44", "48", "40", "14"};
    Device d;
    for (const auto& r : rows) {
        const auto group =
            std::find(group_order.begin(), group_order.end(), r.ObjectType) - group_order.begin();
        ordered[{static_cast<int>(group), std::stol(r.ObjectInstance)}] = {r.ObjectType, r.ObjectName,
                                                                           r.UnitCode};
        if (r.ObjectType == "14") continue; // the device rows have no node key
        const std::size_t from = r.Keyname.find('_') + 1;
        const std::string key = r.Keyname.substr(from, r.Keyname.find('_', from) - from);
        if (std::find(d.node_keys.begin(), d.node_keys.end(), key) == d.node_keys.end())
            d.node_keys.push_back(key);
    }
    for (auto& [at, object] : ordered)
        d.objects.push_back(std::move(object));
    return d;
}

std::vector<gw::EdeObject> ede_rows(const fs::path& dir) {
    const auto params = gw::read_ede_parameters(dir / "ParGen.xml");
    const auto network = gw::read_ede_network(dir / "M_Bus.xml");
    EXPECT_TRUE(gw::test::succeeded(params));
    EXPECT_TRUE(gw::test::succeeded(network));
    return gw::build_ede_rows(params.value(), network.value());
}

std::string ede_file(const fs::path& dir) {
    return gw::ede_file_text("Plant", ede_rows(dir), Fixed);
}

// Opens the network in the window's model and saves it without an edit, as load and OK do.
void open_and_save(const fs::path& file) {
    const gw::Loaded<gw::NetworkDocument> r = gw::read_network_document(file);
    ASSERT_TRUE(gw::test::succeeded(r));
    ASSERT_TRUE(gw::test::succeeded(gw::write_network_document(file, r->nodes)));
}

TEST(NetworkAgreement, SampleIpSavedFromTheWindowKeepsItsRadioMeterAndEveryFile) {
    Project p;
    for (const char* doc : {"ParGen.xml", "M_Bus.xml", "BACnet_BDT.xml"})
        p.write(doc, read_file(Examples / "sample-ip" / doc));
    const std::string document = read_file(p.dir() / "M_Bus.xml");
    const std::string ede_before = ede_file(p.dir());

    open_and_save(p.dir() / "M_Bus.xml");
    EXPECT_EQ(read_file(p.dir() / "M_Bus.xml"), document);

    const Built b = p.build();
    ASSERT_FALSE(b.report.refusal) << *b.report.refusal;
    EXPECT_EQ(b.report.wired_nodes, 2u);
    EXPECT_EQ(b.report.wireless_nodes, 1u);
    for (const auto& e : fs::directory_iterator(Examples / "sample-ip" / "bin")) {
        if (e.path().extension() != ".bin") continue; // the set's manifest
        const std::string name = e.path().filename().string();
        EXPECT_TRUE(same_bytes(b[name], ascii(read_file(e.path())))) << name;
    }
    const std::string ede_after = ede_file(p.dir());
    EXPECT_EQ(ede_after, ede_before);
    EXPECT_NE(ede_after.find("_W-00BC614E_Radio energy_"), std::string::npos);

    const Device from_images = device_of(b["bank3.bin"]);
    const Device from_ede = device_of(ede_rows(p.dir()));
    EXPECT_EQ(from_ede.objects, from_images.objects);
    EXPECT_EQ(from_ede.node_keys, from_images.node_keys);
}

// Values only a hand-edited file holds: an Enable_Node beyond 32 bits, an MBus_Type that is neither 0 nor 1,
// an Enable of "01". The images decide what each means, and the window and the EDE file follow them.
TEST(NetworkAgreement, HandEditedValuesMeanTheSameToTheWindowTheImagesAndTheEdeFile) {
    const std::string net =
        network({
            node({{"Enable_Node", "4294967297"}, {"ID_Primary", "3"}, {"Descrizione", "Too large"}},
                 {variable(
                     {{"Enable", "1"}, {"Desc", "Lost"}, {"Type", "0"}, {"Fun_Field", "0"}, {"Dim", "2"}})}),
            node(
                {{"Enable_Node", "1"},
                 {"ID_Primary", "9"},
                 {"Descrizione", "Radio two"},
                 {"Node_State", "1"},
                 {"NS_VarType", "1"},
                 {"MBus_Type", "2"},
                 {"wMBus_Add", "439041101"}}, // 0x1A2B3C4D
                {variable(
                     {{"Enable", "01"}, {"Desc", "Hidden"}, {"Type", "0"}, {"Fun_Field", "0"}, {"Dim", "2"}}),
                 variable({{"Enable", "1"},
                           {"Desc", "Radio heat"},
                           {"Type", "0"},
                           {"Fun_Field", "0"},
                           {"Dim", "2"},
                           {"BACnet_EngUnits", "18"}})}),
            node({{"Enable_Node", "1"}, {"ID_Primary", "5"}, {"Descrizione", "Boiler"}, {"Ident_Num", "1"}},
                 {variable({{"Enable", "1"},
                            {"Desc", "Energy"},
                            {"Type", "0"},
                            {"Fun_Field", "0"},
                            {"Dim", "2"},
                            {"BACnet_EngUnits", "18"}}),
                  variable(
                      {{"Enable", "01"}, {"Desc", "Off"}, {"Type", "0"}, {"Fun_Field", "0"}, {"Dim", "2"}}),
                  variable(
                      {{"Enable", "1"}, {"Desc", "Clock"}, {"Type", "20"}, {"Fun_Field", "0"}, {"Dim", "3"}}),
                  variable({{"Enable", "1"},
                            {"Desc", "Serial"},
                            {"Type", "0"},
                            {"Fun_Field", "0"},
                            {"Dim", "7"},
                            {"Length", "8"}})}),
            node({{"Enable_Node", "1"}, {"ID_Primary", "6"}, {"Descrizione", "Only off"}},
                 {variable(
                     {{"Enable", "01"}, {"Desc", "Off"}, {"Type", "0"}, {"Fun_Field", "0"}, {"Dim", "2"}})}),
        }) +
        "<!--SW_VERSION = 1.612-->";
    Project p;
    p.write("ParGen.xml", pargen({{"BACnet_DEV_IDE", "1000"}}));
    p.write("M_Bus.xml", net);

    // The window: the node beyond 32 bits is off, and so is every "01" variable.
    const gw::Loaded<gw::NetworkDocument> window = gw::read_network_document(p.dir() / "M_Bus.xml");
    ASSERT_TRUE(gw::test::succeeded(window));
    std::vector<bool> nodes_on, variables_on;
    std::size_t included = 0;
    for (const gw::Meter& n : window->nodes) {
        nodes_on.push_back(n.Enable);
        bool any = false;
        for (const gw::MeterValue& v : n.values) {
            variables_on.push_back(v.Enable);
            any = any || v.Enable;
        }
        if (n.Enable && any) ++included;
    }
    EXPECT_EQ(nodes_on, (std::vector<bool>{false, true, true, true}));
    EXPECT_EQ(variables_on, (std::vector<bool>{true, false, true, true, false, true, true, false}));

    // The images: the radio meter is wireless, the boiler wired; nothing else.
    const Built b = p.build();
    ASSERT_FALSE(b.report.refusal) << *b.report.refusal;
    EXPECT_EQ(b.report.wired_nodes, 1u);
    EXPECT_EQ(b.report.wireless_nodes, 1u);
    EXPECT_EQ(included, b.report.wired_nodes + b.report.wireless_nodes);

    // The EDE file lists exactly the objects of the images, with the same nodes.
    const Device from_images = device_of(b["bank3.bin"]);
    const Device from_ede = device_of(ede_rows(p.dir()));
    EXPECT_EQ(from_images.node_keys, (std::vector<std::string>{"P-5", "W-1A2B3C4D"}));
    EXPECT_EQ(from_ede.node_keys, from_images.node_keys);
    EXPECT_EQ(from_images.objects, (std::vector<Object>{
                                       {"0", "Energy", "18"},
                                       {"0", "NS_Radio two", "95"},
                                       {"0", "Radio heat", "18"},
                                       {"44", "Clock", "95"},
                                       {"48", "IN_Boiler", "95"},
                                       {"40", "Serial", "95"},
                                       {"14", "Dev1000_ApReS", "95"},
                                       {"14", "Dev1000_Addr", "95"},
                                       {"14", "Dev1000_ExCom", "95"},
                                       {"14", "Dev1000_ResCo", "95"},
                                   }));
    EXPECT_EQ(from_ede.objects, from_images.objects);

    // Saved from the window without an edit, the document holds what the window showed for each value it
    // lacked - for "Serial", an energy value, the unit 18 - and the images and the EDE file still agree;
    // a second save changes nothing.
    open_and_save(p.dir() / "M_Bus.xml");
    const std::string saved = read_file(p.dir() / "M_Bus.xml");
    const Built again = p.build();
    const Device after = device_of(again["bank3.bin"]);
    std::vector<Object> expected = from_images.objects;
    expected[5].unit = "18";
    EXPECT_EQ(after.objects, expected);
    EXPECT_EQ(after.node_keys, from_images.node_keys);
    // The meters are polled as before: a node without Cut_After is still read up to 250 frames.
    EXPECT_TRUE(same_bytes(again["bank1.bin"], b["bank1.bin"]));
    EXPECT_EQ(device_of(ede_rows(p.dir())).objects, after.objects);
    open_and_save(p.dir() / "M_Bus.xml");
    EXPECT_EQ(read_file(p.dir() / "M_Bus.xml"), saved);
}

// A network saved by a scan and confirmed in the window without an edit: every value reaches the device
// with the unit the window showed for it (energy in Wh 18, volume in m3 80), in the images as in the EDE
// file.
TEST(NetworkAgreement, AScanSavedNetworkConfirmedInTheWindowGivesEveryObjectItsUnit) {
    Project p;
    p.write("ParGen.xml", pargen({{"BACnet_DEV_IDE", "1000"}, {"BACnet_Desc_Chars_Limit", "1"}}));
    p.write("M_Bus.xml", read_file(gw::test::fixture("mbus/scan_saved.xml")));
    open_and_save(p.dir() / "M_Bus.xml");
    const Built b = p.build();
    ASSERT_FALSE(b.report.refusal) << *b.report.refusal;
    const Device images = device_of(b["bank3.bin"]);
    EXPECT_EQ(device_of(ede_rows(p.dir())).objects, images.objects);
    std::size_t energy = 0, volume = 0;
    for (const Object& o : images.objects) {
        if (o.name.starts_with("Energy Wh")) {
            ++energy;
            EXPECT_EQ(o.unit, "18") << o.name;
        }
        if (o.name.starts_with("Volume m3")) {
            ++volume;
            EXPECT_EQ(o.unit, "80") << o.name;
        }
    }
    EXPECT_GT(energy, 0u);
    EXPECT_GT(volume, 0u);
}

// ParGen.xml read by the EDE export and by the images: the EDE file names the objects the device has, its
// four command objects included, however the device instance and the variant are written by hand.
TEST(NetworkAgreement, TheEdeFileNamesTheDevicesCommandObjectsForAnyParGen) {
    const auto energy =
        variable({{"Enable", "1"}, {"Desc", "E"}, {"Type", "0"}, {"Fun_Field", "0"}, {"Dim", "2"}});
    Project p;
    p.write("M_Bus.xml", network({node({{"ID_Primary", "5"}, {"Descrizione", "Boiler"}}, {energy})}));
    auto agree = [&](const std::string& pargen_xml) {
        p.write("ParGen.xml", pargen_xml);
        const Built b = p.build();
        EXPECT_FALSE(b.report.refusal) << pargen_xml;
        const std::vector<Object> images = device_of(b["bank3.bin"]).objects;
        EXPECT_EQ(device_of(ede_rows(p.dir())).objects, images) << pargen_xml;
        return images.empty() ? std::string() : images[images.size() - 4].name;
    };

    // A variant without its device instance, a variant the images give no device instance, and a device
    // instance beyond 32 bits, whose name the images cut to 16 characters.
    EXPECT_EQ(agree("<Par_Gen><BACnet_Type>1</BACnet_Type></Par_Gen>"), "Dev0_ApReS");
    EXPECT_EQ(agree(pargen({{"BACnet_Type", "3"}, {"BACnet_DEV_IDE", "1000"}})), "Dev1_ApReS");
    EXPECT_EQ(agree(pargen({{"BACnet_DEV_IDE", "99999999999"}})), "Dev1215752191_Ap");

    for (const char* type : {"", "0", "1", "2", "3", "x"})
        for (const char* instance : {"", "1000", "abc", "99999999999", "-7"})
            for (const char* serial_instance : {"", "77", "4294967295"})
                for (const char* limit : {"", "1"}) {
                    Attrs elements;
                    for (const auto& [name, text] : {std::pair{"BACnet_Type", type},
                                                     {"BACnet_DEV_IDE", instance},
                                                     {"BACnet_Ser_DEV_IDE", serial_instance},
                                                     {"BACnet_Desc_Chars_Limit", limit}})
                        if (*text) elements.emplace_back(name, text);
                    agree(pargen(elements));
                }
}

// An older document's single ID is the address of the node's kind of addressing, for every reader.
TEST(NetworkAgreement, AnOlderDocumentsSingleIdIsTheAddressEverywhere) {
    const auto energy =
        variable({{"Enable", "1"}, {"Desc", "E"}, {"Type", "0"}, {"Fun_Field", "0"}, {"Dim", "2"}});
    Project p;
    p.write("ParGen.xml", pargen({{"BACnet_DEV_IDE", "7"}}));
    p.write("M_Bus.xml",
            network({
                node({{"ID", "12345678"}, {"Node_ID_Type", "1"}, {"Descrizione", "Old"}}, {energy}),
                node({{"ID", "17"}, {"ID_Primary", "99"}, {"Descrizione", "Both"}}, {energy}),
            }));
    const gw::Loaded<gw::NetworkDocument> window = gw::read_network_document(p.dir() / "M_Bus.xml");
    ASSERT_TRUE(gw::test::succeeded(window));
    std::vector<std::string> window_keys;
    for (const gw::Meter& n : window->nodes)
        window_keys.push_back((n.uses_secondary() ? "S-" : "P-") + std::to_string(n.address_in_use()));

    const Built b = p.build();
    ASSERT_FALSE(b.report.refusal) << *b.report.refusal;
    EXPECT_EQ(window_keys, (std::vector<std::string>{"S-12345678", "P-17"}));
    EXPECT_EQ(device_of(b["bank3.bin"]).node_keys, window_keys);
    EXPECT_EQ(device_of(ede_rows(p.dir())).node_keys, window_keys);
}

} // namespace
