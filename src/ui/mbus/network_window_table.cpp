// The network window's meters table (Export..., Import...) and meter templates: the core's, applied to
// the records the window holds, which OK saves.
#include <QTreeView>

#include "core/common/file_read.hpp"
#include "core/common/output_file.hpp"
#include "core/mbus/meter_table.hpp"
#include "core/mbus/meter_template.hpp"
#include "ui/mbus/network_tree_model.hpp"
#include "ui/mbus/network_window.hpp"
#include "ui/mbus/template_targets_dialog.hpp"

namespace gw {

namespace {

constexpr const char* table_filter = "CSV File (*.csv)|*.csv";
constexpr std::size_t max_lines_shown = 30;

} // namespace

void MBusNetworkWindow::export_table_clicked() {
    // The dialog starts in the project directory; a cancel returns nothing, and the write's
    // outcome is reported either way.
    const auto chosen = ctx_.prompts.save_file(ctx_.state.ProjectDir, table_filter);
    if (!chosen) return;
    ctx_.prompts.report(write_output_file(*chosen, export_meter_table(model_->nodes())));
}

void MBusNetworkWindow::import_table_clicked() {
    const auto chosen = ctx_.prompts.open_file(ctx_.state.ProjectDir, table_filter);
    if (!chosen) return;
    // A file that cannot be read is reported and the import stops there.
    const Loaded<std::string> bytes = read_file(*chosen);
    if (!ctx_.prompts.report(bytes)) return;
    // The import is worked out against a copy's worth of result; the model is untouched until
    // take_nodes.
    const MeterTableImport r = import_meter_table(bytes.value(), model_->nodes());
    const LanguageTable& texts = ctx_.state.LanguageTable;
    if (!r.ok()) {
        std::string faults;
        // Every problem is joined, but only the first 30 lines reach the message.
        for (const TableProblem& p : r.problems)
            faults += problem_text(p, texts) + "\n";
        ctx_.prompts.error(text(msg::TableFaults) + "\n" + first_lines(faults, max_lines_shown, texts));
        return;
    }
    // A table matching the current meters ends with a notice and no question.
    if (r.unchanged) {
        ctx_.prompts.information(text(msg::TableNoChange));
        return;
    }
    // The summary is cut to 30 lines before the question, whose default is No.
    if (!ctx_.prompts.confirm_yes_no(first_lines(import_summary(r), max_lines_shown, texts) + "\n" +
                                         text(msg::TableImportQuestion),
                                     Answer::No))
        return;
    take_nodes(r.nodes);
}

void MBusNetworkWindow::apply_template_clicked() {
    if (Sel_Node < 0) {
        ctx_.prompts.error(text(msg::NetworkSelectNode));
        return;
    }
    // Made once on first use, parented to this window, then reused with its state refreshed by
    // preset.
    if (!template_targets_) template_targets_ = new TemplateTargetsDialog(ctx_, this);
    // Sel_Node was checked non-negative above, so the cast cannot wrap.
    template_targets_->preset(model_->nodes(), static_cast<std::size_t>(Sel_Node));
    if (template_targets_->show_modal() != QDialog::Accepted) return;
    apply_template(static_cast<std::size_t>(Sel_Node), template_targets_->chosen());
}

void MBusNetworkWindow::apply_template(std::size_t from, const std::vector<std::size_t>& targets) {
    if (targets.empty()) return;
    // The plan is built from the current meters; nothing changes in the model until take_nodes.
    const TemplatePlan plan = plan_template(model_->nodes(), from, targets);
    if (!plan.ok()) {
        std::string refusals;
        for (const std::string& r : plan.refusals)
            refusals += r + "\n";
        ctx_.prompts.error(text(msg::TemplateRefused) + "\n" +
                           first_lines(refusals, max_lines_shown, ctx_.state.LanguageTable));
        return;
    }
    // A plan that would leave every target as it is ends with a notice.
    if (!plan.changes_anything()) {
        ctx_.prompts.information(text(msg::TemplateNoChange));
        return;
    }
    if (!ctx_.prompts.confirm_yes_no(
            first_lines(template_preview(plan), max_lines_shown, ctx_.state.LanguageTable) + "\n" +
                text(msg::TemplateApplyQuestion),
            Answer::No))
        return;
    take_nodes(plan.nodes);
}

void MBusNetworkWindow::take_nodes(std::vector<Meter> nodes) {
    // Replacing every meter invalidates the selection positions, so the tree is expanded afresh
    // and the selection cleared before the change is marked.
    model_->reset(std::move(nodes));
    TV_Network->expand(model_->root_index());
    select_nothing();
    changed();
}

} // namespace gw
