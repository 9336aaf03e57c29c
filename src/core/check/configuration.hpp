#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "core/bacnet/bdt_table.hpp"
#include "core/comm/pargen.hpp"
#include "core/common/result.hpp"
#include "core/common/xml_document.hpp"
#include "core/mbus/included_network.hpp"
#include "core/mbus/network_document.hpp"
#include "core/mbus/network_source.hpp"

namespace gw {

// How one document of a configuration was read.
struct DocumentReading {
    LoadState state = LoadState::Missing;
    std::string message; // why it could not be read
};

// A configuration's three documents, each read once, both as parsed (for the readers the images use) and
// as the windows hold them. A document that is missing or cannot be read holds the defaults.
struct Configuration {
    std::filesystem::path dir;

    std::shared_ptr<const xml::Document> pargen_xml = std::make_shared<xml::Document>();
    std::shared_ptr<const xml::Document> network_xml = std::make_shared<xml::Document>();
    DocumentReading pargen_reading, network_reading, bdt_reading;

    // M_Bus.xml read once for every consumer: as the images read it (its nodes are those of
    // network.nodes, in order, when the document could be read), and the nodes the device gets.
    std::shared_ptr<const NetworkSource> network_source = std::make_shared<NetworkSource>();
    std::vector<IncludedMeter> included;

    ParGen pargen;
    NetworkDocument network;
    BdtTable bdt;
};

// Reads the documents of `dir`. Fails, naming the directory, when it is not a directory or holds none of
// the three documents: a mistyped path must not pass for an empty configuration. A document that cannot
// be read does not fail the reading: check_configuration reports it.
Loaded<Configuration> read_configuration(const std::filesystem::path& dir);

} // namespace gw
