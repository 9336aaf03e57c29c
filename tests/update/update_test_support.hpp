#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "support/bytes.hpp"
#include "support/temp_dir.hpp"
#include "core/image/image_builder.hpp"

namespace gw::test {

// Bytes placed at offsets of an otherwise zero region.
struct Piece {
    std::size_t offset;
    Bytes bytes;
};
Bytes region(std::size_t size, std::initializer_list<Piece> pieces);

// Compares bytes and names the first offset that differs.
::testing::AssertionResult same_bytes(std::span<const std::uint8_t> actual,
                                      std::span<const std::uint8_t> expected);
std::span<const std::uint8_t> slice(const Bytes& b, std::size_t offset, std::size_t size);

// Document builders. Attributes are written in the given order.
using Attrs = std::vector<std::pair<std::string, std::string>>;
std::string pargen(const Attrs& elements); // <Par_Gen> with one element per entry
std::string variable(const Attrs& attrs);
std::string node(const Attrs& attrs, const std::vector<std::string>& variables);
std::string network(const std::vector<std::string>& nodes);
std::string bdt(const std::vector<Attrs>& rows);

// A configuration directory with the documents given (an empty text: no such document), built once.
struct Built {
    update::BuildReport report;
    std::map<std::string, Bytes> files; // the files the last build would write
    const Bytes& operator[](const std::string& name) const;
};

class Project {
public:
    Project() = default;
    std::filesystem::path dir() const { return temp_.path(); }
    void write(const std::string& name, const std::string& content) const;
    Built build(); // with the builder kept by the project, as the main window keeps it
    update::ImageBuilder& builder() { return builder_; }

private:
    TempDir temp_;
    update::ImageBuilder builder_;
};

Built build_project(const std::string& pargen_xml, const std::string& mbus_xml,
                    const std::string& bdt_xml = "");

} // namespace gw::test
