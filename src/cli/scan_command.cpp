// gatewright-cli scan: scans the M-Bus line through the converter (or gatewright-sim), printing the
// device-list lines as they arrive, then the result tree or JSON; --save writes M_Bus.xml.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "cli/commands.hpp"
#include "cli/result_output.hpp"
#include "cli/scan_progress_output.hpp"
#include "core/bacnet/ipv4.hpp"
#include "core/comm/pargen_document.hpp"
#include "core/common/atomic_file.hpp"
#include "core/common/parse_int.hpp"
#include "core/common/paths.hpp"
#include "core/lang/language_table.hpp"
#include "core/lang/messages.hpp"
#include "core/project/configuration_files.hpp"
#include "core/scan/analyzer_exit_watch.hpp"
#include "core/scan/baud_list.hpp"
#include "core/scan/capture_files.hpp"
#include "core/scan/device_list.hpp"
#include "core/scan/line_settings.hpp"
#include "core/scan/multi_rate_scan.hpp"
#include "core/scan/off_rate_meters.hpp"
#include "core/scan/scan_engine.hpp"
#include "core/scan/scan_estimate.hpp"
#include "core/scan/scan_request.hpp"
#include "core/scan/scan_save.hpp"
#include "core/scan/scan_thread.hpp"
#include "core/scan/shared_numbers.hpp"
#include "core/scan/sim_time_scale.hpp"
#include "platform/udp_transport.hpp"

namespace gw::cli {

namespace {

namespace fs = std::filesystem;

// CLI11 fills this from add_scan's options, and run_scan reads it once. extra_timeout and pace
// stay text so that make_scan_request validates them and the error messages can quote them as
// typed.
struct ScanArgs {
    std::string ip;
    bool secondary = false;
    std::string baud;   // a rate, rates separated by commas or "all"; none given: the configuration's
                        // line, else 2400
    std::string parity; // likewise, else even
    bool snd_nke = false;
    std::vector<std::string> app_reset; // present: send it; its value: the data byte
    int cut_after = 3;
    std::string fix_c;
    bool remote = false;
    bool hex_digits = false;
    bool json = false;
    std::string save;
    std::string capture; // directory
    bool append = false;
    bool replace = false;
    std::string extra_timeout;
    std::string pace;
    bool quiet = false;
};

// SIGINT, SIGTERM and SIGHUP all stop the scan as Abort does; the first one's number is kept.
constexpr int stop_signals[] = {
    SIGINT,
    SIGTERM,
#ifdef SIGHUP
    SIGHUP,
#endif
};
// The signal handler writes this and the polling loop in run_scan reads it; 0 means no stop
// signal. run_scan resets it to 0 before installing the handlers.
std::atomic<int> interrupted{0};

extern "C" void on_interrupt(int sig) {
    int none = 0;
    // compare_exchange keeps the first signal's number: a later signal finds the value nonzero and
    // leaves it as it is.
    interrupted.compare_exchange_strong(none, sig);
    for (int s : stop_signals) // a second signal ends the program at once
        std::signal(s, SIG_DFL);
}

std::string signal_name(int sig) {
    switch (sig) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
#ifdef SIGHUP
    case SIGHUP:
        return "SIGHUP";
#endif
    default:
        return "signal " + std::to_string(sig);
    }
}

// A user error with its exit status.
struct Failure {
    // status is the exit code: 2 for an option that cannot be used, 1 for a configuration or file
    // problem. run_scan prints the message and returns the status.
    int status;
    std::string message;
};

std::string identification_text(std::uint32_t id) {
    char digits[9];
    // Produces eight uppercase hex digits, zero-padded: 0x1234AB gives "001234AB". Nine bytes
    // leave room for the terminator.
    std::snprintf(digits, sizeof digits, "%08X", static_cast<unsigned>(id));
    return digits;
}

// The converter's address: --ip, else the configuration's ParGen.xml.
std::string converter_address(const ScanArgs& a) {
    // A given --ip takes precedence, and a bad one counts as an option error (status 2). The
    // configuration is then not read at all.
    if (!a.ip.empty()) {
        if (!check_ipv4(a.ip).valid) throw Failure{2, "--ip \"" + a.ip + "\" is not an IPv4 address"};
        return a.ip;
    }
    if (a.save.empty())
        throw Failure{2, "give the converter's address with --ip (or --save a configuration)"};
    const fs::path file = utf8_path(a.save) / ParGenFileName;
    const Loaded<ParGen> pargen = read_pargen(file);
    // A missing ParGen.xml is kept apart from an unreadable one, so that only a missing file
    // suggests --ip.
    if (pargen.absent())
        throw Failure{1,
                      "\"" + path_utf8(file) + "\" does not exist: give the converter's address with --ip"};
    if (pargen.failed()) throw Failure{1, pargen.message()};
    // The address from the configuration's BACnet_IP settings is checked like --ip, but a bad one
    // is a configuration error with status 1.
    const std::string ip = scan::converter_address(pargen->BACnet_IP);
    if (!check_ipv4(ip).valid)
        throw Failure{1, "\"" + path_utf8(file) + "\": the converter's address \"" + ip +
                             "\" is not an IPv4 address"};
    return ip;
}

fs::path network_file(const ScanArgs& a) {
    return utf8_path(a.save) / MBusFileName;
}

// A scan lasts minutes: whatever would stop the save is found before it starts.
void check_save_target(const ScanArgs& a) {
    if (a.save.empty()) return;
    const fs::path dir = utf8_path(a.save);
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) throw Failure{1, "\"" + a.save + "\" is not a configuration directory"};
    const fs::path file = network_file(a);
    // Only --append checks the target as Append. Both --replace and giving neither flag check it
    // as Replace.
    if (const Status st =
            scan::check_save_target(file, a.append ? scan::SaveMode::Append : scan::SaveMode::Replace);
        st.failed())
        throw Failure{1, st.message()};
    if (a.append || a.replace) return;
    // Nobody can be asked here: a network with meters, or what is no network, is replaced only when told to.
    const Loaded<std::size_t> meters = scan::existing_meter_count(file);
    // The file can be written without --append or --replace only if it does not exist or holds a
    // readable network with zero meters. A file that exists but cannot be read as a network counts
    // as holding something.
    if (meters.absent() || (meters.found() && meters.value() == 0)) return;
    throw Failure{1, "\"" + path_utf8(file) + "\" " +
                         (meters.found() ? "already holds " + std::to_string(meters.value()) + " meter(s)"
                                         : "exists and is not an M-Bus network that can be read") +
                         ": give --append to add the meters found, or --replace to replace it"};
}

// The line's settings: --baud and --parity, else those of the configuration's ParGen.xml, else 2400 even.
scan::LineSettings line_settings(const ScanArgs& a) {
    scan::LineSettings line;
    // ParGen.xml is read only when --baud or --parity is missing and a configuration is given. If
    // the file is not found, the LineSettings defaults stay.
    if ((a.baud.empty() || a.parity.empty()) && !a.save.empty()) {
        const Loaded<ParGen> pargen = read_pargen(utf8_path(a.save) / ParGenFileName);
        if (pargen.found()) line = scan::line_settings(pargen.value());
    }
    // A list or "all" leaves line.baud alone, because scan_fields passes the list text on instead.
    // A single rate that does not parse keeps the value already in line.
    if (!a.baud.empty() && !scan::names_baud_list(a.baud))
        line.baud = static_cast<std::int32_t>(parse_int(a.baud).value_or(line.baud));
    // An option parity overrides the configured or default one only when parity_from_name returns
    // a value for it.
    if (const auto parity = scan::parity_from_name(a.parity)) line.parity = *parity;
    return line;
}

// The line the configuration's converter reads (ParGen.xml), else 2400 even.
scan::LineSettings configured_line(const ScanArgs& a) {
    // Unlike line_settings, this ignores --baud and --parity: it gives the rate the saved
    // configuration polls at, against which meters found at other rates are checked.
    if (!a.save.empty())
        if (const Loaded<ParGen> pargen = read_pargen(utf8_path(a.save) / ParGenFileName); pargen.found())
            return scan::line_settings(pargen.value());
    return {};
}

// The options as the window's fields would hold them.
scan::ScanFields scan_fields(const ScanArgs& a, const std::string& ip, const scan::LineSettings& line) {
    scan::ScanFields f;
    f.type = a.secondary ? scan::ScanType::Secondary : scan::ScanType::Primary;
    f.converter_address = ip;
    // A list or "all" passes through as typed for make_scan_request to expand. A single rate
    // passes as the resolved number, so an empty --baud yields the configured rate or 2400.
    f.baud = scan::names_baud_list(a.baud) ? a.baud : std::to_string(line.baud);
    f.parity = line.parity;
    f.snd_nke = a.snd_nke;
    f.application_reset = !a.app_reset.empty();
    // A reset is requested whenever the vector is nonempty. Its first element is the byte as
    // typed, which make_scan_request validates.
    f.reset_byte = a.app_reset.empty() ? std::string() : a.app_reset.front();
    f.cut_after = std::to_string(a.cut_after);
    f.fixed_c_field = !a.fix_c.empty();
    // 7x maps to 1 and 5x to 0. The value matters only when fixed_c_field is set.
    f.fixed_c_field_value = a.fix_c == "7x" ? 1 : 0;
    f.remote = a.remote;
    f.hex_digits = a.hex_digits;
    f.extra_timeout = a.extra_timeout;
    f.pace = a.pace;
    return f;
}

// Checks the options before the converter is contacted, then runs the scan on a ScanThread while
// this thread redraws progress and watches for stop signals. Afterwards it writes the capture, the
// results and the saved network, in that order. It returns 0 on success, 2 for an option that
// cannot be used, and 1 for any other failure.
int run_scan(const ScanArgs& a) {
    std::string ip;
    // Each of the three checks throws Failure, and any one of them ends the command before a
    // datagram is sent.
    try {
        ip = converter_address(a);
        check_save_target(a);
        if (!a.capture.empty())
            if (const Status st = scan::check_capture_directory(utf8_path(a.capture)); st.failed())
                throw Failure{1, st.message()};
    } catch (const Failure& f) {
        std::cerr << "error: " << f.message << "\n";
        return f.status;
    }
    const scan::ScanFields fields = scan_fields(a, ip, line_settings(a));
    const auto built = scan::make_scan_request(fields);
    // make_scan_request returns either a request or a fault naming one field. Each field gets its
    // own message, and all of them exit with status 2.
    if (const auto* fault = std::get_if<scan::ScanFieldFault>(&built)) {
        switch (fault->field) {
        case scan::ScanFieldFault::Field::ResetByte:
            std::cerr << "error: --app-reset \"" << fields.reset_byte << "\" must be a byte from 0 to 255\n";
            break;
        case scan::ScanFieldFault::Field::Baud:
            std::cerr << "error: --baud \"" << a.baud
                      << "\" must be a baud rate, rates separated by commas, or all\n";
            break;
        case scan::ScanFieldFault::Field::ExtraTimeout:
            std::cerr << "error: --extra-timeout \"" << a.extra_timeout << "\" must be 0 to "
                      << scan::max_extra_timeout_ms << " ms\n";
            break;
        case scan::ScanFieldFault::Field::Pace:
            std::cerr << "error: --pace \"" << a.pace << "\" must be 0 to " << scan::max_pace_ms << " ms\n";
            break;
        }
        return 2;
    }
    const scan::ScanRequest& request = std::get<scan::ScanRequest>(built);
    // A capture replays one rate's line: a scan over several rates merges meters across its passes.
    if (!a.capture.empty() && request.bauds.size() > 1) {
        std::cerr << "error: --capture takes a scan at one baud rate; capture each rate on its own\n";
        return 2;
    }

    // Progress goes to standard error when standard output carries JSON.
    std::ostream& progress = a.json ? std::cerr : std::cout;
    const LanguageTable texts;
    std::vector<std::uint32_t> collisions;

    scan::ScannedMeterList slaves;
    platform::UdpTransport udp;
    scan::SteadyClock clock(scan::sim_time_scale(ip));
    std::optional<scan::ScanCapture> capture;
    std::optional<scan::CaptureTransport> recorder;
    // With --capture, the CaptureTransport wraps the UDP transport and records into a capture that
    // shares the engine's clock. Declaring capture and recorder before transport and engine makes
    // them outlive both.
    if (!a.capture.empty()) recorder.emplace(udp, capture.emplace(clock));
    // Whichever transport is used is wrapped, so that exit_unconfirmed can be asked once the scan
    // is over.
    scan::AnalyzerExitWatch transport(recorder ? static_cast<scan::Transport&>(*recorder) : udp);
    scan::ScanEngine engine(slaves, transport, clock);
    const std::string capture_started = scan::utc_time_now();
    scan::MultiRateScan line_scan(engine, slaves);
    ScanProgressOutput status_line(std::cerr, ScanProgressOutput::stderr_is_terminal(), a.quiet);
    scan::ScanProgressTracker tracker;
    const auto started = std::chrono::steady_clock::now();
    // Milliseconds since the command started: the time base shared by tracker.begin, pass_started
    // and status.
    const auto now_ms = [&] {
        return static_cast<std::uint64_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
                .count());
    };
    scan::ScanListeners listeners;
    // Each listener forwards one engine event. Progress updates the tracker and prints a
    // device-list line when device_list_line produces one. Collisions are printed at once and kept
    // for the JSON summary.
    listeners.progress = [&](const scan::ScanProgress& p) {
        tracker.progress(p);
        if (auto line = scan::device_list_line(p, texts)) status_line.print_line(progress, *line);
    };
    listeners.selecting = [&](const std::array<std::int32_t, 8>& mask) { tracker.selecting(mask); };
    listeners.collision = [&](std::uint32_t id) {
        collisions.push_back(id);
        status_line.print_line(progress,
                               "ID = " + identification_text(id) +
                                   "\t[COLLISION: more than one meter answers this identification number]");
    };
    // Limits are printed as warnings when they occur. Whether one of them ended the scan is
    // decided afterwards from engine.notices().
    listeners.limit = [&](const scan::ScanNotice& n) {
        std::cerr << "warning: " << scan::scan_notice_text(n, texts) << std::endl;
    };

    // The reset keeps a signal from an earlier run from counting. The previous handlers are kept
    // so they can be restored after the scan.
    interrupted.store(0);
    std::vector<void (*)(int)> previous;
    for (int sig : stop_signals)
        previous.push_back(std::signal(sig, on_interrupt));

    tracker.begin(request, now_ms());
    // With a capture, the listeners are passed through capture->listening before the scan receives
    // them. At each pass the tracker learns the new rate, and a rate heading is printed only when
    // pass.count shows more than one pass.
    line_scan.start(request, capture ? capture->listening(std::move(listeners)) : std::move(listeners),
                    [&](const scan::RatePass& pass) {
                        tracker.pass_started(pass, now_ms());
                        if (pass.count > 1) status_line.print_line(progress, rate_heading(pass.baud));
                    });
    {
        // The scan runs on its own thread while this one polls every 20 ms, redrawing the progress
        // status and turning a stop signal into an abort.
        scan::ScanThread thread([&line_scan] { line_scan.run_once(); });
        thread.set_running(true);
        bool abort_sent = false;
        while (line_scan.scanning()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            status_line.tick(tracker.status(now_ms()));
            // abort_sent makes sure abort is called only once. The loop then waits for the scan to
            // wind down, and during that time a second signal meets SIG_DFL and ends the program.
            if (const int sig = interrupted.load(); sig != 0 && !abort_sent) {
                if (sig == SIGINT)
                    std::cerr << "interrupted: leaving analyzer mode (Ctrl-C again to quit at once)"
                              << std::endl;
                else
                    std::cerr << "interrupted by " << signal_name(sig) << ": leaving analyzer mode ("
                              << signal_name(sig) << " again to quit at once)" << std::endl;
                line_scan.abort();
                abort_sent = true;
            }
        }
    }
    status_line.finish();
    // When installing a handler failed, std::signal returned SIG_ERR; the default handler is
    // restored in its place.
    for (std::size_t i = 0; i < previous.size(); ++i)
        std::signal(stop_signals[i], previous[i] == SIG_ERR ? SIG_DFL : previous[i]);

    // Whatever came of the scan, failures included, is what a capture is for.
    if (capture) {
        const fs::path dir = utf8_path(a.capture);
        if (const Status st =
                scan::write_capture(dir, *capture, slaves, scan::capture_header(request, capture_started));
            st.failed()) {
            std::cerr << "error: " << st.message() << "\n";
            return 1;
        }
        std::cerr << "capture written to \"" << path_utf8(dir) << "\"\n";
    }

    // A failed scan prints the transport's error if there is one, else the analyzer-mode message
    // with its translated text. No results are printed.
    if (engine.result() == scan::ScanEngine::Failed) {
        std::cerr << "error: "
                  << (engine.transport_error().empty()
                          ? "the converter at " + ip +
                                " did not confirm analyzer mode or the serial parameters (" +
                                texts[msg::ScanAnalyzerNotFound] + ")"
                          : engine.transport_error())
                  << "\n";
        return 1;
    }

    // Meters sharing an identification number are listed on the progress stream in both text and
    // JSON modes. In JSON they appear again under shared_numbers, found by their index into
    // slaves.
    const auto shared = scan::shared_numbers(slaves);
    for (const auto& s : shared)
        progress << scan::shared_number_line(s, slaves, texts) << std::endl;

    if (a.json) {
        ScanJsonSummary summary;
        for (const auto& s : shared) {
            std::vector<std::string> addresses;
            for (std::size_t i : s.meters)
                addresses.push_back(scan::full_secondary_address(slaves[i]));
            summary.shared_numbers.emplace_back(s.identification, std::move(addresses));
        }
        summary.scan = a.secondary ? "secondary" : "primary";
        // An interrupted scan still prints its JSON, marked as interrupted, before the command
        // fails further down.
        summary.interrupted = interrupted.load() != 0;
        for (auto id : collisions)
            summary.collisions.push_back(identification_text(id));
        const auto ignored = engine.ignored();
        summary.foreign = ignored.foreign;
        summary.oversize = ignored.oversize;
        summary.late = ignored.late;
        // bauds is filled only after a scan over several rates, so JSON from a single-rate scan
        // has no baud keys.
        if (line_scan.several_rates()) summary.bauds = line_scan.bauds();
        write_scan_json(std::cout, slaves, summary);
    } else if (line_scan.several_rates()) {
        write_trees_by_rate(std::cout, slaves, line_scan.bauds());
    } else {
        write_slave_trees(std::cout, slaves);
    }
    std::cout.flush();

    const auto ignored = engine.ignored();
    // Late datagrams are not mentioned in this line; only the JSON's ignored_datagrams reports
    // them.
    if (ignored.foreign || ignored.oversize)
        std::cerr << "ignored " << ignored.foreign << " datagram(s) from other senders and "
                  << ignored.oversize << " longer than an answer can be\n";

    // A converter left in analyzer mode polls none of its meters.
    const std::string still_analyzing = transport.exit_unconfirmed()
                                            ? "the converter at " + ip +
                                                  " did not confirm leaving analyzer mode: it may still be "
                                                  "relaying frames instead of polling "
                                                  "its meters"
                                            : std::string();
    // An interrupted scan prints what was found, never saves, and returns 1, and it still gives
    // the analyzer-mode warning.
    if (interrupted.load() != 0) {
        std::cerr << "error: scan interrupted after " << slaves.size() << " slave(s)"
                  << (a.save.empty() ? "" : "; nothing saved") << "\n";
        if (!still_analyzing.empty()) std::cerr << "error: " << still_analyzing << "\n";
        return 1;
    }
    // A limit that ended the scan left part of the line unscanned: as when interrupted.
    const auto& notices = engine.notices();
    // ends_scan tells limits that stopped the scan from limits it went past; only the first kind
    // blocks the save.
    if (std::any_of(notices.begin(), notices.end(), [](const auto& n) { return scan::ends_scan(n.limit); })) {
        std::cerr << "error: scan ended at a limit after " << slaves.size() << " slave(s)"
                  << (a.save.empty() ? "" : "; nothing saved") << "\n";
        return 1;
    }
    int status = 0;
    // A converter still in analyzer mode sets the exit status to 1 but does not stop the save.
    if (!still_analyzing.empty()) {
        std::cerr << "error: " << still_analyzing << "\n";
        status = 1;
    }
    if (!a.save.empty()) {
        const fs::path file = network_file(a);
        const Status saved =
            scan::save_scanned_network(file, a.append ? scan::SaveMode::Append : scan::SaveMode::Replace,
                                       slaves, {}, scan::save_options(fields));
        if (saved.failed()) {
            std::cerr << "error: " << saved.message() << "\n";
            return 1;
        }
        if (!slaves.empty())
            std::cerr << (a.append ? "added " : "saved ") << slaves.size() << " slave(s) to \""
                      << path_utf8(file) << "\"\n";
        else
            std::cerr << "no slave found: \"" << path_utf8(file) << "\" left as it was\n";
        // After a scan over several rates, the meters that scan::off_rate_meters picks against the
        // configured line's rate are reported in a warning.
        if (line_scan.several_rates()) {
            const std::int32_t line_baud = configured_line(a).baud;
            const auto off = scan::off_rate_meters(slaves, line_scan.bauds(), line_baud);
            if (!off.empty()) std::cerr << "warning: " << scan::off_rate_text(off, line_baud, texts) << "\n";
        }
    }
    return status;
}

} // namespace

// Registers the scan options into a shared ScanArgs, which run_scan reads when the subcommand
// runs. CLI11 checks the baud, parity, cut-after and fix-c values at parse time. It also ties
// --hex-digits to --secondary, and both --append and --replace to --save.
Command add_scan(CLI::App& cli) {
    Command c;
    c.app = cli.add_subcommand("scan", "scans the M-Bus line through the converter for its meters");
    auto a = std::make_shared<ScanArgs>();
    c.app->add_option("--ip", a->ip, "the converter's IPv4 address (default: the --save configuration's)");
    auto* secondary = c.app->add_flag("--secondary", a->secondary,
                                      "scan by secondary address (default: primary addresses 0-250)");
    c.app
        ->add_option("--baud", a->baud,
                     "M-Bus baud rate, or several separated by commas, or all (300,2400,9600), scanned one "
                     "after the other (default: the --save configuration's line, else 2400)")
        ->check(CLI::Validator(
            [](std::string& v) -> std::string {
                // A list or "all" must parse as a baud list. A single value must be an integer
                // from 1 to 38400 that is an M-Bus rate; a value that fails to parse becomes 0 and
                // is rejected. Returning an empty string accepts the value.
                const bool ok = scan::names_baud_list(v) ? scan::parse_baud_list(v).has_value()
                                                         : scan::is_mbus_baud(static_cast<std::int32_t>(
                                                               parse_int_in(v, 1, 38400).value_or(0)));
                return ok ? std::string()
                          : "\"" + v +
                                "\" is none of 300, 600, 1200, 2400, 4800, 9600, 19200, 38400, a list "
                                "of them separated by commas, or all";
            },
            "RATE[,RATE...]|all"));
    c.app
        ->add_option("--parity", a->parity,
                     "none, even or odd (default: the --save configuration's line, else even)")
        ->check(CLI::IsMember({"none", "even", "odd"}));
    c.app->add_flag("--snd-nke", a->snd_nke, "send SND_NKE to each slave before reading it");
    c.app->add_option("--app-reset", a->app_reset, "send an application reset, with this data byte if given")
        ->expected(0, 1);
    c.app->add_option("--cut-after", a->cut_after, "most telegrams read from one slave (default 3)")
        ->check(CLI::Range(0, 250));
    c.app->add_option("--fix-c", a->fix_c, "a fixed C field, 5x or 7x, instead of toggling the FCB")
        ->check(CLI::IsMember({"5x", "7x"}));
    c.app->add_flag("--remote", a->remote, "enlarge every time-out by 10 s for a remote converter");
    c.app
        ->add_flag("--hex-digits", a->hex_digits,
                   "the secondary scan tries the digits A to E as well, for numbers that are not BCD")
        ->needs(secondary);
    c.app->add_option("--extra-timeout", a->extra_timeout,
                      "milliseconds (0-60000) added to every time-out, for slow adapters and long lines");
    c.app->add_option("--pace", a->pace,
                      "milliseconds (0-10000) before every request instead of 500 (primary) or 800 "
                      "(secondary), for lines tried at that pace");
    c.app->add_flag("-q,--quiet", a->quiet, "print no progress line on standard error");
    c.app->add_flag("--json", a->json, "print the result as JSON (the progress lines go to standard error)");
    c.app->add_option("--capture", a->capture,
                      "write every datagram, timestamped, and the meters' telegrams as a line description "
                      "for gatewright-sim into DIR (a new or empty directory, or an earlier capture)");
    auto* save = c.app->add_option("--save", a->save,
                                   "write the slaves found into PROJECT_DIR/M_Bus.xml (a new file, or one "
                                   "whose network holds no meter; else give --append or --replace)");
    auto* append = c.app->add_flag("--append", a->append, "add them to the existing M_Bus.xml")->needs(save);
    // --replace excludes --append, and both need --save, whose target run_scan checks before
    // scanning.
    c.app->add_flag("--replace", a->replace, "replace the existing M_Bus.xml and the meters it holds")
        ->needs(save)
        ->excludes(append);
    c.run = [a] { return run_scan(*a); };
    return c;
}

} // namespace gw::cli
