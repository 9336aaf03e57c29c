// Reading and writing M_Bus.xml for a large site, against pugixml alone parsing and saving the same file.
#include <chrono>
#include <filesystem>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include "core/mbus/network_document.hpp"
#include "sample_network.hpp"

namespace {

namespace fs = std::filesystem;

// Holds a 250-meter site with 20 values per meter as the input, in a directory named by the
// process id, and an out.xml that every benchmark overwrites.
struct SampleFile {
    fs::path dir;
    fs::path in;
    fs::path out;
    SampleFile() {
        dir = fs::temp_directory_path() / ("gw-mbus-bench-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        in = dir / "M_Bus.xml";
        out = dir / "out.xml";
        // A file that could not be written fails each benchmark's read.
        gw::write_network_document(in, gw::bench::sample_network(250, 20)).ignore();
    }
    ~SampleFile() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

// The function-local static writes the file once, on the first call, and shares it among all
// benchmarks; its destructor removes the directory at exit.
const SampleFile& sample() {
    static SampleFile f;
    return f;
}

void BM_PugixmlParseAndSave(benchmark::State& state) {
    const SampleFile& f = sample();
    for (auto _ : state) {
        pugi::xml_document doc;
        // parse_comments keeps comment nodes, which the default flags drop, so they are parsed and
        // saved again like the rest.
        if (!doc.load_file(f.in.c_str(), pugi::parse_default | pugi::parse_comments))
            state.SkipWithError("parse failed");
        // Raw formatting without a declaration writes the nodes only, with no indentation.
        doc.save_file(f.out.c_str(), "", pugi::format_raw | pugi::format_no_declaration);
    }
    // Throughput counts the input file once per iteration, the same measure as
    // BM_NetworkReadAndWrite, so the two rates compare directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs::file_size(f.in)));
}

void BM_NetworkReadAndWrite(benchmark::State& state) {
    const SampleFile& f = sample();
    for (auto _ : state) {
        gw::Loaded<gw::NetworkDocument> r = gw::read_network_document(f.in);
        // The count check catches a read that succeeds but yields a different network from the one
        // written.
        if (!r.ok() || r->nodes.size() != 250) state.SkipWithError("read failed");
        if (gw::write_network_document(f.out, r->nodes).failed()) state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs::file_size(f.in)));
}

// Both, alternating within each iteration, so that the ratio is measured under the same conditions even on a
// busy machine. Counters: each side's mean time and their ratio (target: at most 3).
void BM_RoundTripRatio(benchmark::State& state) {
    const SampleFile& f = sample();
    using clock = std::chrono::steady_clock;
    clock::duration pugixml{}, ours{};
    for (auto _ : state) {
        // Both sides run in the same order in every iteration and add into their own totals.
        const auto t0 = clock::now();
        {
            pugi::xml_document doc;
            doc.load_file(f.in.c_str(), pugi::parse_default | pugi::parse_comments);
            doc.save_file(f.out.c_str(), "", pugi::format_raw | pugi::format_no_declaration);
        }
        // t1 is taken after the scope closes, so destroying the pugixml tree counts toward its
        // side.
        const auto t1 = clock::now();
        gw::Loaded<gw::NetworkDocument> r = gw::read_network_document(f.in);
        if (gw::write_network_document(f.out, r->nodes).failed()) state.SkipWithError("write failed");
        const auto t2 = clock::now();
        pugixml += t1 - t0;
        ours += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["pugixml_ms"] = std::chrono::duration<double, std::milli>(pugixml).count() / n;
    state.counters["ours_ms"] = std::chrono::duration<double, std::milli>(ours).count() / n;
    // The ratio of the totals equals the ratio of the means, because both are divided by the same
    // n. For example, 30 ms against 12 ms gives 2.5, within the target of 3.
    state.counters["ratio"] = std::chrono::duration<double>(ours) / std::chrono::duration<double>(pugixml);
}

// The two halves on their own.
void BM_NetworkRead(benchmark::State& state) {
    const SampleFile& f = sample();
    for (auto _ : state)
        benchmark::DoNotOptimize(gw::read_network_document(f.in));
}

void BM_NetworkWrite(benchmark::State& state) {
    const SampleFile& f = sample();
    // The nodes are read once, outside the loop, so only the write is timed.
    const std::vector<gw::Meter> nodes = gw::read_network_document(f.in)->nodes;
    for (auto _ : state)
        if (gw::write_network_document(f.out, nodes).failed()) state.SkipWithError("write failed");
}

void BM_PugixmlParse(benchmark::State& state) {
    const SampleFile& f = sample();
    for (auto _ : state) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_file(f.in.c_str(), pugi::parse_default | pugi::parse_comments));
    }
}

} // namespace

// The library runs the benchmarks in registration order.
BENCHMARK(BM_PugixmlParseAndSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NetworkReadAndWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoundTripRatio)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NetworkRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NetworkWrite)->Unit(benchmark::kMillisecond);
