/*
 * Gives tests a scratch directory under the system's temporary directory that lasts as long as a
 * TempDir object, and helpers that write and read whole files as raw bytes and find fixtures under
 * the directory the build names as GW_FIXTURES_DIR.
 */
#include "support/temp_dir.hpp"

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace gw::test {

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::random_device rd;
    std::ostringstream name;
    // Two random values in hex make the name, so test processes running side by side get
    // directories of their own.
    name << "gatewright-test-" << std::hex << rd() << rd();
    path_ = fs::temp_directory_path() / name.str();
    fs::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    // Write and search rights are given back first, since a test that took them away would stop
    // remove_all; errors go to ec so the destructor never throws.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

void write_file(const fs::path& file, std::string_view content) {
    if (file.has_parent_path()) fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::string read_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

fs::path fixture(std::string_view relative) {
    return fs::path(GW_FIXTURES_DIR) / relative;
}

} // namespace gw::test
