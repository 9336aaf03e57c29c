// A language load: the built-in texts, then a full language file of 2600 entries.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "core/lang/language_file.hpp"
#include "core/lang/language_template.hpp"

namespace {

namespace fs = std::filesystem;

// A LANGUAGE directory holding one full language file, removed when the benchmark ends.
class LanguageDir {
public:
    LanguageDir() {
        path_ = fs::temp_directory_path() / ("gatewright-bench-" + std::to_string(std::random_device{}()));
        fs::create_directories(path_);
        // Every entry set, with notes and pilcrows, as a finished translation looks.
        std::string file = "\xEF\xBB\xBF; Italiano\r\n";
        for (int i = 0; i < gw::LanguageTable::Size; ++i)
            file += "STR" + std::to_string(i) + " =\xC2\xB6Testo tradotto numero " + std::to_string(i) +
                    " \xC2\xB6 /#/ nota per il traduttore\r\n";
        std::ofstream(path_ / "Italiano.lng", std::ios::binary) << file;
    }
    ~LanguageDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

void BM_LoadLanguage(benchmark::State& state) {
    LanguageDir dir;
    gw::LanguageTable table;
    for (auto _ : state) {
        benchmark::DoNotOptimize(gw::load_language(table, dir.path(), "Italiano"));
        benchmark::DoNotOptimize(table[2599]);
    }
}
BENCHMARK(BM_LoadLanguage)->Unit(benchmark::kMillisecond);

void BM_LanguageTemplate(benchmark::State& state) {
    const gw::LanguageTable english;
    for (auto _ : state)
        benchmark::DoNotOptimize(gw::language_template(english));
}
BENCHMARK(BM_LanguageTemplate)->Unit(benchmark::kMillisecond);

} // namespace
