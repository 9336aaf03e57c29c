/*
 * Serves the scan result tree to Qt views from a flat index built at reset, so rows and their
 * texts come straight from the slave list without a node object per row. reset lays out prefix
 * sums of each slave's variable count and a reverse map from flat variable position to slave. Each
 * index packs its kind and position into one internal id, which item decodes for index, parent,
 * rowCount, data and flags. Check states live in per-variable flags plus a checked count per
 * slave, so a slave's tri-state is read without a loop; setData and the set_ methods keep both in
 * step and signal both rows.
 */
#include "ui/scan/scan_result_model.hpp"

#include "core/common/scrambled_id.hpp"
#include "core/decoder/result_texts.hpp"

namespace gw {

namespace {

// Passes the length explicitly, so the conversion reads exactly the string's bytes rather than
// stopping at a terminator.
QString text(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

ScanResultModel::ScanResultModel(QObject* parent) : QAbstractItemModel(parent) {}

void ScanResultModel::reset(const scan::ScannedMeterList* slaves) {
    beginResetModel();
    // An empty list is treated like none, so with no slaves no index is valid and data has nothing
    // to read.
    slaves_ = slaves && !slaves->empty() ? slaves : nullptr;
    // Prefix sums: for slaves with 2, 0 and 3 variables first_var_ becomes {0, 2, 2, 5} and
    // slave_of_var_ {0, 0, 2, 2, 2}; the last entry is the total, and slave_count is the size
    // minus one.
    first_var_.assign(1, 0);
    slave_of_var_.clear();
    const std::size_t n = slaves_ ? slaves_->size() : 0;
    first_var_.reserve(n + 1);
    for (std::size_t s = 0; s < n; ++s) {
        const int vars = static_cast<int>((*slaves_)[s].values.size());
        first_var_.push_back(first_var_.back() + vars);
        slave_of_var_.insert(slave_of_var_.end(), static_cast<std::size_t>(vars), static_cast<int>(s));
    }
    // Every box starts checked, so each slave's count equals its variable count and the own flag
    // of a slave without variables is set.
    var_checked_.assign(static_cast<std::size_t>(first_var_.back()), 1);
    checked_count_.resize(n);
    for (std::size_t s = 0; s < n; ++s)
        checked_count_[s] = var_count(static_cast<int>(s));
    slave_checked_.assign(n, 1);
    endResetModel();
}

ScanResultModel::Item ScanResultModel::item(const QModelIndex& index) const {
    // Indexes of another model or the root give depth -1, which data and flags treat as nothing.
    if (!index.isValid() || index.model() != this) return {};
    // Decoding by id range, with the three slaves above: variable 1 of slave 2 has flat position
    // 2+1=3, so its detail rows carry id 1+3+3=7; 7-1-3 gives flat 3, slave_of_var_[3]=2 and var
    // 3-first_var_[2]=1.
    const quintptr id = unscramble_id(index.internalId());
    const auto slaves = static_cast<quintptr>(slave_count());
    if (id == 0) return {0, index.row()};
    if (id <= slaves) return {1, static_cast<int>(id - 1), index.row()};
    const auto flat = static_cast<std::size_t>(id - 1 - slaves);
    const int slave = slave_of_var_[flat];
    return {2, slave, static_cast<int>(flat) - first_var_[slave], index.row()};
}

int ScanResultModel::depth(const QModelIndex& index) const {
    return item(index).depth;
}

QModelIndex ScanResultModel::slave_index(int slave) const {
    if (slave < 0 || slave >= slave_count()) return {};
    return createIndex(slave, 0, quintptr{0});
}

QModelIndex ScanResultModel::variable_index(int slave, int var) const {
    if (slave < 0 || slave >= slave_count() || var < 0 || var >= var_count(slave)) return {};
    // A variable row's id names its slave, so parent can rebuild the slave index from the child
    // alone.
    return createIndex(var, 0, scramble_id(static_cast<quintptr>(1 + slave)));
}

QModelIndex ScanResultModel::detail_index(int slave, int var, int line) const {
    if (!variable_index(slave, var).isValid() || line < 0 || line >= DetailLines) return {};
    // A detail row's id needs the variable's flat position, because item must recover both the
    // slave and the variable from it.
    return createIndex(line, 0,
                       scramble_id(static_cast<quintptr>(1 + slave_count() + first_var_[slave] + var)));
}

QModelIndex ScanResultModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0) return {};
    if (!parent.isValid()) return slave_index(row);
    const Item p = item(parent);
    if (p.depth == 0) return variable_index(p.slave, row);
    if (p.depth == 1) return detail_index(p.slave, p.var, row);
    return {};
}

QModelIndex ScanResultModel::parent(const QModelIndex& child) const {
    const Item c = item(child);
    if (c.depth == 1) return slave_index(c.slave);
    if (c.depth == 2) return variable_index(c.slave, c.var);
    return {};
}

int ScanResultModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) return slave_count();
    // Only column 0 has children.
    if (parent.column() != 0) return 0;
    const Item p = item(parent);
    if (p.depth == 0) return var_count(p.slave);
    if (p.depth == 1) return DetailLines;
    return 0;
}

int ScanResultModel::columnCount(const QModelIndex&) const {
    return 1;
}

Qt::CheckState ScanResultModel::slave_check(int slave) const {
    const int vars = var_count(slave);
    // A slave without variables has no count to derive its state from, so its own flag decides.
    if (vars == 0) return slave_checked_[slave] ? Qt::Checked : Qt::Unchecked;
    const int checked = checked_count_[slave];
    // For example, 1 checked of 3 shows partially checked, 3 of 3 checked and 0 unchecked.
    if (checked == vars) return Qt::Checked;
    return checked == 0 ? Qt::Unchecked : Qt::PartiallyChecked;
}

bool ScanResultModel::variable_checked(int slave, int var) const {
    return var_checked_[static_cast<std::size_t>(first_var_[slave] + var)] != 0;
}

QVariant ScanResultModel::data(const QModelIndex& index, int role) const {
    const Item it = item(index);
    if (it.depth < 0) return {};
    // Texts are built only for the rows a view asks for, on each call.
    const scan::ScannedMeter& slave = (*slaves_)[static_cast<std::size_t>(it.slave)];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        if (it.depth == 0) return text(scan::meter_line(slave));
        if (it.depth == 1) return text(scan::variable_line(slave.values[static_cast<std::size_t>(it.var)]));
        return text(scan::variable_details(
            slave.values[static_cast<std::size_t>(it.var)])[static_cast<std::size_t>(it.line)]);
    case Qt::DecorationRole:
        // The icon follows depth: slave, variable, detail.
        return images_[static_cast<std::size_t>(it.depth)];
    case Qt::CheckStateRole:
        if (it.depth == 0) return slave_check(it.slave);
        if (it.depth == 1) return variable_checked(it.slave, it.var) ? Qt::Checked : Qt::Unchecked;
        // Detail lines have no check box.
        return {};
    default:
        return {};
    }
}

Qt::ItemFlags ScanResultModel::flags(const QModelIndex& index) const {
    const Item it = item(index);
    if (it.depth < 0) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Slaves and variables are checkable; detail lines are plain leaves.
    if (it.depth < 2) f |= Qt::ItemIsUserCheckable;
    if (it.depth == 2) f |= Qt::ItemNeverHasChildren;
    return f;
}

bool ScanResultModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole) return false;
    const Item it = item(index);
    // A click on a mixed slave checks it.
    const bool checked = value.toInt() != Qt::Unchecked;
    if (it.depth == 0) {
        set_slave_checked(it.slave, checked);
        return true;
    }
    if (it.depth == 1) {
        set_variable_checked(it.slave, it.var, checked);
        return true;
    }
    // Detail rows refuse the edit.
    return false;
}

void ScanResultModel::emit_slave_changed(int slave) {
    const QModelIndex s = slave_index(slave);
    emit dataChanged(s, s, {Qt::CheckStateRole});
}

void ScanResultModel::set_slave_checked(int slave, bool checked) {
    if (slave < 0 || slave >= slave_count()) return;
    const int vars = var_count(slave);
    // The slave flag is stored even when the slave has variables; slave_check reads it only when
    // it has none.
    slave_checked_[static_cast<std::size_t>(slave)] = checked;
    // Sets every variable of the slave in one range and the count to match, without comparing
    // against the old state; the slave row is signalled, then the block of its variable rows.
    std::fill_n(var_checked_.begin() + first_var_[slave], vars, checked ? 1 : 0);
    checked_count_[static_cast<std::size_t>(slave)] = checked ? vars : 0;
    emit_slave_changed(slave);
    if (vars > 0)
        emit dataChanged(variable_index(slave, 0), variable_index(slave, vars - 1), {Qt::CheckStateRole});
}

void ScanResultModel::set_variable_checked(int slave, int var, bool checked) {
    const QModelIndex v = variable_index(slave, var);
    if (!v.isValid()) return;
    auto& flag = var_checked_[static_cast<std::size_t>(first_var_[slave] + var)];
    // An unchanged box returns early; without this the count would drift by one on each repeated
    // call.
    if ((flag != 0) == checked) return;
    flag = checked ? 1 : 0;
    checked_count_[static_cast<std::size_t>(slave)] += checked ? 1 : -1;
    emit dataChanged(v, v, {Qt::CheckStateRole});
    // The parent slave is signalled too, as its tri-state follows the count.
    emit_slave_changed(slave);
}

std::vector<scan::SlaveChecks> ScanResultModel::checks() const {
    std::vector<scan::SlaveChecks> out(static_cast<std::size_t>(slave_count()));
    for (int s = 0; s < slave_count(); ++s) {
        auto& c = out[static_cast<std::size_t>(s)];
        const Qt::CheckState state = slave_check(s);
        // The tri-state maps to Checked, Unchecked or Mixed; the variables follow in row order.
        c.slave = state == Qt::Checked     ? scan::NodeCheck::Checked
                  : state == Qt::Unchecked ? scan::NodeCheck::Unchecked
                                           : scan::NodeCheck::Mixed;
        c.variables.reserve(static_cast<std::size_t>(var_count(s)));
        for (int v = 0; v < var_count(s); ++v)
            c.variables.push_back(variable_checked(s, v));
    }
    return out;
}

} // namespace gw
