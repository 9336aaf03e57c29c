/*
 * Reads a configuration directory into one Configuration, after first checking that the path is a
 * directory and that it holds at least one of ParGen.xml, M_Bus.xml and the BDT document. Each
 * document is then loaded once, and its load state and message are kept in the matching
 * DocumentReading. The parsed M_Bus.xml is held in a shared pointer, so the NetworkSource, the
 * included meters and the network document all read the same nodes.
 */
#include "core/check/configuration.hpp"

#include "core/bacnet/bdt_document.hpp"
#include "core/comm/pargen_document.hpp"
#include "core/common/paths.hpp"
#include "core/project/configuration_files.hpp"

namespace gw {

namespace fs = std::filesystem;

namespace {

// Copies only the state and message, so the reading stays valid after the loaded value is moved
// away.
template <typename T> DocumentReading reading_of(const Loaded<T>& loaded) {
    return {loaded.state(), loaded.message()};
}

} // namespace

Loaded<Configuration> read_configuration(const fs::path& dir) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec))
        return Loaded<Configuration>::failure("\"" + path_utf8(dir) + "\" is not a configuration directory");
    bool has_document = false;
    for (std::string_view doc : {ParGenFileName, MBusFileName, BdtFileName})
        has_document = has_document || fs::exists(dir / doc, ec);
    if (!has_document)
        return Loaded<Configuration>::failure("\"" + path_utf8(dir) +
                                              "\" is not a configuration directory: it holds none of "
                                              "ParGen.xml, M_Bus.xml, BACnet_BDT.xml");
    Configuration c;
    c.dir = dir;

    Loaded<xml::Document> pargen = xml::Document::load(dir / ParGenFileName);
    c.pargen_reading = reading_of(pargen);
    // This must run before the move on the next line, which takes the parsed document out of
    // `pargen`.
    if (pargen.found()) c.pargen = pargen_from(pargen->root());
    if (pargen.found()) c.pargen_xml = std::make_shared<xml::Document>(std::move(pargen.value()));

    Loaded<xml::Document> network = xml::Document::load(dir / MBusFileName);
    if (network.found()) {
        // The source views the parsed document, which moves into its place without moving its nodes.
        auto parsed = std::make_shared<xml::Document>(std::move(network.value()));
        // The source is built on the root only after the document sits in its shared pointer, so
        // it views the document at its final address.
        c.network_source = std::make_shared<NetworkSource>(parsed->root());
        c.network_xml = std::move(parsed);
        c.included = included_network(*c.network_source);
        Loaded<NetworkDocument> nodes =
            read_network_parsed(*c.network_xml, *c.network_source, path_utf8(dir / MBusFileName));
        c.network_reading = reading_of(nodes);
        if (nodes.found()) c.network = std::move(nodes.value());
    } else {
        // When the file did not load, the reading is the file's own missing or failed state.
        c.network_reading = reading_of(network);
    }

    Loaded<BdtTable> bdt = read_bdt(dir / BdtFileName);
    c.bdt_reading = reading_of(bdt);
    // Unlike the other two documents, the BDT value is moved in whatever its state.
    c.bdt = std::move(bdt.value());
    // Succeeds even when every document failed: those failures are left to check_configuration to
    // report.
    return Loaded<Configuration>::read(std::move(c));
}

} // namespace gw
