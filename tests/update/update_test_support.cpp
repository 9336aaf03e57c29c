/*
 * Builds the inputs and checks for the updater tests. Byte regions start zero-filled with pieces
 * copied in at offsets, byte comparisons report the first offset that differs, and slices are
 * bounds-checked. Text builders emit the three project documents as XML. Project writes these
 * documents into its temporary directory and then compiles it with the ImageBuilder it keeps,
 * copying each bank into Built under its name.
 */
#include "update_test_support.hpp"

#include <cstdio>
#include <stdexcept>

namespace gw::test {

Bytes region(std::size_t size, std::initializer_list<Piece> pieces) {
    Bytes out(size, 0);
    for (const Piece& p : pieces) {
        // Throws instead of writing past the end; for example, size 4 with a 3-byte piece at
        // offset 2 needs 5 bytes and is refused.
        if (p.offset + p.bytes.size() > size) throw std::out_of_range("piece outside the region");
        std::copy(p.bytes.begin(), p.bytes.end(), out.begin() + static_cast<std::ptrdiff_t>(p.offset));
    }
    return out;
}

::testing::AssertionResult same_bytes(std::span<const std::uint8_t> actual,
                                      std::span<const std::uint8_t> expected) {
    // Only the common prefix is compared first, so a content difference outranks a length
    // difference: actual {1,2} against expected {1,3,4} reports +1.
    const std::size_t n = std::min(actual.size(), expected.size());
    for (std::size_t i = 0; i < n; ++i)
        if (actual[i] != expected[i]) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "first difference at +%zu (0x%zX): 0x%02X, expected 0x%02X", i, i,
                          actual[i], expected[i]);
            return ::testing::AssertionFailure() << buf;
        }
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << actual.size() << " bytes, expected " << expected.size();
    return ::testing::AssertionSuccess();
}

std::span<const std::uint8_t> slice(const Bytes& b, std::size_t offset, std::size_t size) {
    // Written as a subtraction after checking offset, so offset plus size cannot overflow; offset
    // equal to the size gives an empty span.
    if (offset > b.size() || size > b.size() - offset) throw std::out_of_range("slice outside the file");
    return {b.data() + offset, size};
}

namespace {

// Each character is looked at once, so the ampersands this adds are never escaped again.
std::string escape(std::string_view s) {
    std::string out;
    for (char c : s) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

std::string attributes(const Attrs& attrs) {
    std::string out;
    for (const auto& [k, v] : attrs)
        out += " " + k + "=\"" + escape(v) + "\"";
    return out;
}

} // namespace

std::string pargen(const Attrs& elements) {
    std::string out = "<Par_Gen>";
    for (const auto& [k, v] : elements)
        out += "<" + k + ">" + escape(v) + "</" + k + ">";
    // The version comment sits after the closing root tag.
    return out + "</Par_Gen><!--SW_VERSION = 1.612-->";
}

std::string variable(const Attrs& attrs) {
    return "<Variabile" + attributes(attrs) + "/>";
}

std::string node(const Attrs& attrs, const std::vector<std::string>& variables) {
    std::string out = "<Nodo" + attributes(attrs) + ">";
    for (const std::string& v : variables)
        out += v;
    return out + "</Nodo>";
}

std::string network(const std::vector<std::string>& nodes) {
    std::string out = "<M-Bus_Network>";
    for (const std::string& n : nodes)
        out += n;
    return out + "</M-Bus_Network>";
}

std::string bdt(const std::vector<Attrs>& rows) {
    std::string out = "<BACnet_BDT>";
    for (const Attrs& r : rows)
        out += "<row" + attributes(r) + "/>";
    return out + "</BACnet_BDT>";
}

const Bytes& Built::operator[](const std::string& name) const {
    auto it = files.find(name);
    if (it == files.end()) throw std::out_of_range(name + " was not built");
    return it->second;
}

void Project::write(const std::string& name, const std::string& content) const {
    write_file(temp_ / name, content);
}

Built Project::build() {
    Built b;
    b.report = builder_.Compile(temp_.path());
    // Banks are read from the builder only after Compile, and copied so they outlive later builds.
    for (const update::BankFile& f : builder_.banks())
        b.files[std::string(f.name)] = Bytes(f.bytes.begin(), f.bytes.end());
    return b;
}

Built build_project(const std::string& pargen_xml, const std::string& mbus_xml, const std::string& bdt_xml) {
    Project p;
    // Empty text means the document is not written at all, not written as an empty file.
    if (!pargen_xml.empty()) p.write("ParGen.xml", pargen_xml);
    if (!mbus_xml.empty()) p.write("M_Bus.xml", mbus_xml);
    if (!bdt_xml.empty()) p.write("BACnet_BDT.xml", bdt_xml);
    return p.build();
}

} // namespace gw::test
