/*
 * Runs the network edits made from outside the window. Export only reads the document. Import and
 * template each check their input, then take the lock, read the document, compute new nodes and
 * write them back with the frame the read returned. Failures come back in the outcome's status,
 * and the import or plan stays in the outcome even when nothing is written.
 */
#include "core/mbus/network_edits.hpp"

#include "core/common/document_lock.hpp"
#include "core/common/file_read.hpp"
#include "core/common/paths.hpp"
#include "core/mbus/network_document.hpp"

namespace gw {

// Only reads, so it takes no lock; a document that fails to read passes its failure on unchanged.
Loaded<std::string> export_meters(const std::filesystem::path& network_file, char separator) {
    const Loaded<NetworkDocument> doc = read_network_document(network_file);
    if (doc.failed()) return Loaded<std::string>::failure(doc);
    return Loaded<std::string>::read(export_meter_table(doc->nodes, separator));
}

namespace {

// Reads the network to edit it; unless only a preview is asked for, `lock` holds the document from the read
// to the write, as a save of it meanwhile would otherwise be lost.
Loaded<NetworkDocument> read_to_edit(const std::filesystem::path& network_file, bool dry_run,
                                     DocumentLock& lock) {
    // A dry run skips the lock entirely; a failed acquire ends the edit before the document is
    // read.
    if (!dry_run)
        if (Status locked = lock.acquire(network_file); locked.failed())
            return Loaded<NetworkDocument>::failure(locked.message());
    return read_network_document(network_file);
}

} // namespace

MeterImportOutcome import_meters(const std::filesystem::path& network_file,
                                 const std::filesystem::path& table_file, bool dry_run) {
    MeterImportOutcome out;
    const Loaded<std::string> table = read_file(table_file);
    // Not found covers two cases: a read error, which keeps its own status, and a missing file,
    // which gets a message naming it.
    if (!table.found()) {
        out.status = table.failed() ? table.status()
                                    : Status::failure("\"" + path_utf8(table_file) + "\" does not exist");
        return out;
    }
    // Declared in the caller so that it outlives read_to_edit and still holds the document across
    // the write below.
    DocumentLock lock;
    const Loaded<NetworkDocument> doc = read_to_edit(network_file, dry_run, lock);
    if (doc.failed()) {
        out.status = doc.status();
        return out;
    }
    out.table = import_meter_table(table.value(), doc->nodes);
    // A table at fault returns with an ok status; the fault is in out.table, and nothing is
    // written.
    if (!out.table.ok() || out.table.unchanged || dry_run) return out;
    out.status = write_network_document(network_file, out.table.nodes, doc->frame);
    out.written = out.status.ok();
    return out;
}

TemplateOutcome apply_template(const std::filesystem::path& network_file, std::size_t from,
                               const std::string& to, bool dry_run) {
    TemplateOutcome out;
    DocumentLock lock;
    const Loaded<NetworkDocument> doc = read_to_edit(network_file, dry_run, lock);
    if (doc.failed()) {
        out.status = doc.status();
        return out;
    }
    const std::size_t count = doc->nodes.size();
    // Meter numbers count from 1: with 12 meters, 0 and 13 are both refused with "(1 to 12)".
    if (from < 1 || from > count) {
        out.status = Status::failure("--from: " + std::to_string(from) +
                                     " is not a meter of the network (1 to " + std::to_string(count) + ")");
        return out;
    }
    std::string error;
    const auto targets = parse_meter_numbers(to, count, error);
    if (!targets) {
        out.status = Status::failure("--to: " + error);
        return out;
    }
    // Converts the 1-based meter number to the zero-based index into nodes.
    out.plan = plan_template(doc->nodes, from - 1, *targets);
    if (!out.plan.ok() || !out.plan.changes_anything() || dry_run) return out;
    out.status = write_network_document(network_file, out.plan.nodes, doc->frame);
    out.written = out.status.ok();
    return out;
}

} // namespace gw
