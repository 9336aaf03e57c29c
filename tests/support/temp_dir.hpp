#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace gw::test {

// A fresh directory removed with everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Writes a file (creating its directory) and reads one back, as bytes.
void write_file(const std::filesystem::path& file, std::string_view content);
std::string read_file(const std::filesystem::path& file);

// A file under tests/fixtures.
std::filesystem::path fixture(std::string_view relative);

} // namespace gw::test
