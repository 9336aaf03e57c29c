#pragma once

// What a window needs to run in a benchmark without a person: questions answered No or Cancel, file
// dialogs cancelled, no program or page opened. An error box means the benchmark's input is broken.

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/program_launcher.hpp"
#include "platform/prompts.hpp"

namespace gw::bench {

struct SilentPrompts final : Prompts {
    void error(const std::string&) override { std::abort(); }
    void information(const std::string&) override {}
    bool warning_yes_no(const std::string&, Answer) override { return false; }
    bool confirm_yes_no(const std::string&, Answer) override { return false; }
    Answer confirm_yes_no_cancel(const std::string&, Answer) override { return Answer::Cancel; }
    std::optional<std::filesystem::path> save_file(const std::filesystem::path&,
                                                   const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::filesystem::path> open_file(const std::filesystem::path&,
                                                   const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::filesystem::path> choose_directory(const std::filesystem::path&) override {
        return std::nullopt;
    }
};

struct NoLauncher final : ProgramLauncher {
    Status start(const std::filesystem::path&, const std::string&, bool, int) override { return {}; }
};

struct NoUrls final : UrlOpener {
    void open(const std::string&) override {}
};

} // namespace gw::bench
