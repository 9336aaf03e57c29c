#pragma once

#include <atomic>

#include "core/scan/scan_transport.hpp"

namespace gw::scan {

// A transport that passes everything through and notes whether the converter confirmed leaving analyzer
// mode after it was last asked to: a converter left in analyzer mode polls no meter, so whoever ends a
// scan must be able to say so.
class AnalyzerExitWatch final : public Transport {
public:
    explicit AnalyzerExitWatch(Transport& inner) : inner_(inner) {}

    // The converter was asked to leave analyzer mode, and did not confirm it since.
    bool exit_unconfirmed() const { return asked_.load() && !confirmed_.load(); }

    Status open() override { return inner_.open(); }
    void close() override { inner_.close(); }
    Status send(const Endpoint& to, std::span<const std::uint8_t> bytes) override;
    std::optional<Received> receive(std::span<std::uint8_t> buffer) override;

private:
    Transport& inner_;
    Endpoint converter_;
    std::atomic<bool> asked_{false};
    std::atomic<bool> confirmed_{false};
};

} // namespace gw::scan
