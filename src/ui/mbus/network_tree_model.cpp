/*
 * Serves a Meter list to Qt views as a three-level tree: one root, the nodes beneath it, and each
 * node's variables beneath those. Every index carries a scrambled internal id that encodes its
 * node's lifetime key and whether it is the node's own row or one of its variables. item() decodes
 * that id and maps the key back to the node's current position through row_of_key_; index, parent,
 * rowCount and data all work from the resulting Item. Each mutator wraps its change in the
 * matching begin/end or dataChanged signals, and each keeps keys_ and row_of_key_ in step with
 * nodes_.
 */
#include "ui/mbus/network_tree_model.hpp"

#include <QGuiApplication>
#include <QPalette>

#include "core/mbus/tree_labels.hpp"
#include "ui/kit/window_kit.hpp"

namespace gw {

namespace {

// Internal ids. A node's key, doubled, plus 1 for the items of its variables, is multiplied by an odd
// constant and rotated right by one bit: both steps can be undone, and consecutive keys give ids that
// differ in their low bits, where Qt's hash tables look first. The root is key 0.
constexpr int id_bits = static_cast<int>(sizeof(quintptr) * 8);
constexpr quintptr scramble_factor =
    sizeof(quintptr) == 8 ? static_cast<quintptr>(0x9E3779B97F4A7C15ull) : static_cast<quintptr>(0x9E3779B9u);

constexpr quintptr inverse_of(quintptr odd) {
    // This is a Newton step for the inverse modulo a power of two. An odd number times itself is 1
    // modulo 8, so the start is right in 3 bits. Six steps give 3, 6, 12, 24, 48, 96 and then 192
    // bits, which covers 64.
    quintptr x = odd; // right in the low 3 bits; each step doubles that
    for (int i = 0; i < 6; ++i)
        x *= 2 - odd * x;
    return x;
}
constexpr quintptr unscramble_factor = inverse_of(scramble_factor);
static_assert(static_cast<quintptr>(scramble_factor * unscramble_factor) == 1);

// key * 2 drops the top bit, so an id decodes back only for keys below 2 to the power id_bits - 1.
// The key counter starts at 1 and counts up by one per node.
constexpr quintptr id_of(quintptr key, bool variables) {
    const quintptr x = (key * 2 + (variables ? 1 : 0)) * scramble_factor;
    return (x >> 1) | (x << (id_bits - 1));
}

struct DecodedId {
    quintptr key;
    bool variables;
};
constexpr DecodedId decode(quintptr id) {
    // Rotating left first undoes the right rotation. Multiplying by the inverse then gives back
    // key * 2 + variables, whose low bit is the flag.
    const quintptr x = ((id << 1) | (id >> (id_bits - 1))) * unscramble_factor;
    return {x >> 1, (x & 1) != 0};
}
static_assert(decode(id_of(12345, true)).key == 12345 && decode(id_of(12345, true)).variables);
static_assert(decode(id_of(7, false)).key == 7 && !decode(id_of(7, false)).variables);

constexpr quintptr root_key = 0;

} // namespace

NetworkTreeModel::NetworkTreeModel(QObject* parent)
    : QAbstractItemModel(parent),
      off_brush_(QGuiApplication::palette().brush(QPalette::Disabled, QPalette::Text)) {}

NetworkTreeModel::Item NetworkTreeModel::item(const QModelIndex& index) const {
    // A default index, or an index from another model, gives None.
    if (!index.isValid() || index.model() != this) return {};
    const DecodedId id = decode(index.internalId());
    // The root's id with the variables bit set is never made, so it decodes to None.
    if (id.key == root_key) return id.variables ? Item{} : Item{Item::Root};
    // The node's current position comes from its key, not from index.row(), so an id made before
    // earlier nodes were removed still finds its node. The key of a removed node, or of a node
    // dropped by reset, is gone from the map and gives None.
    auto it = row_of_key_.find(id.key);
    if (it == row_of_key_.end()) return {};
    if (!id.variables) return {Item::Node, it->second};
    // All variables of one node share a single id and only the row tells them apart. A row beyond
    // the node's current variables gives None.
    if (index.row() >= static_cast<int>(nodes_[static_cast<std::size_t>(it->second)].values.size()))
        return {};
    return {Item::Variable, it->second, index.row()};
}

QModelIndex NetworkTreeModel::root_index() const {
    return createIndex(0, 0, id_of(root_key, false));
}

QModelIndex NetworkTreeModel::node_index(int node) const {
    if (node < 0 || node >= static_cast<int>(nodes_.size())) return {};
    // The row is the node's current position and the id is its lifetime key, so Qt's persistent
    // indexes stay meaningful as rows shift.
    return createIndex(node, 0, id_of(keys_[static_cast<std::size_t>(node)], false));
}

QModelIndex NetworkTreeModel::variable_index(int node, int var) const {
    if (node < 0 || node >= static_cast<int>(nodes_.size())) return {};
    if (var < 0 || var >= static_cast<int>(nodes_[node].values.size())) return {};
    return createIndex(var, 0, id_of(keys_[static_cast<std::size_t>(node)], true));
}

void NetworkTreeModel::set_root_label(const QString& label) {
    root_label_ = label;
    const QModelIndex r = root_index();
    emit dataChanged(r, r, {Qt::DisplayRole});
}

void NetworkTreeModel::set_off_brush(const QBrush& brush) {
    off_brush_ = brush;
    // Nodes are contiguous under the root, so one signal covers all of them. Variables have a
    // different parent per node and need one signal each, which is skipped for a node with no
    // variables.
    if (!nodes_.empty())
        emit dataChanged(node_index(0), node_index(static_cast<int>(nodes_.size()) - 1),
                         {Qt::ForegroundRole});
    for (int n = 0; n < static_cast<int>(nodes_.size()); ++n)
        if (const int vars = rowCount(node_index(n)))
            emit dataChanged(variable_index(n, 0), variable_index(n, vars - 1), {Qt::ForegroundRole});
}

bool NetworkTreeModel::off(const Item& i) const {
    switch (i.kind) {
    case Item::Node:
        // Node and Variable items come from item(), which has already range-checked their
        // positions, so they are indexed here directly.
        return !nodes_[i.node].Enable;
    case Item::Variable:
        return !nodes_[i.node].Enable || !nodes_[i.node].values[i.var].Enable;
    default:
        return false;
    }
}

quintptr NetworkTreeModel::new_key() {
    // Keys come from a counter that reset never rewinds, so a key is never reused and an old index
    // cannot land on a new node.
    return next_key_++;
}

void NetworkTreeModel::index_keys() {
    row_of_key_.clear();
    // The map is rebuilt from scratch, with each key mapped to its position in keys_, which is
    // also the node's row.
    row_of_key_.reserve(keys_.size());
    for (std::size_t i = 0; i < keys_.size(); ++i)
        row_of_key_.emplace(keys_[i], static_cast<int>(i));
}

void NetworkTreeModel::reset(std::vector<Meter> nodes) {
    beginResetModel();
    nodes_ = std::move(nodes);
    keys_.clear();
    keys_.reserve(nodes_.size());
    // reset gives every node a fresh key, so every index made before the reset decodes to None.
    for (std::size_t i = 0; i < nodes_.size(); ++i)
        keys_.push_back(new_key());
    index_keys();
    endResetModel();
}

void NetworkTreeModel::append_node(Meter node) {
    const int row = static_cast<int>(nodes_.size());
    beginInsertRows(root_index(), row, row);
    nodes_.push_back(std::move(node));
    keys_.push_back(new_key());
    // Appending at the end shifts no existing row, so only the new key needs an entry; removal
    // below has to renumber.
    row_of_key_.emplace(keys_.back(), row);
    endInsertRows();
}

void NetworkTreeModel::remove_node(int node) {
    if (!node_index(node).isValid()) return;
    beginRemoveRows(root_index(), node, node);
    nodes_.erase(nodes_.begin() + node);
    keys_.erase(keys_.begin() + node);
    // Erasing shifts every later node up by one, so the whole key map is rebuilt after both
    // vectors have been erased in step.
    index_keys();
    endRemoveRows();
}

void NetworkTreeModel::set_node_fields(int node, const Meter& fields) {
    const QModelIndex i = node_index(node);
    if (!i.isValid()) return;
    Meter& n = nodes_[node];
    const bool was_enabled = n.Enable;
    // The variables are moved aside and moved back so that assigning `fields` replaces every other
    // field while the node keeps its own variables.
    std::vector<MeterValue> vars = std::move(n.values);
    n = fields;
    n.values = std::move(vars);
    emit dataChanged(i, i, {Qt::DisplayRole, Qt::ForegroundRole});
    // The variables of a node are drawn as the node is enabled.
    if (n.Enable != was_enabled && !n.values.empty())
        emit dataChanged(variable_index(node, 0), variable_index(node, static_cast<int>(n.values.size()) - 1),
                         {Qt::ForegroundRole});
}

void NetworkTreeModel::append_variable(int node, MeterValue var) {
    const QModelIndex parent = node_index(node);
    if (!parent.isValid()) return;
    // Variables have no keys; a new variable simply takes the next row under its node.
    const int row = static_cast<int>(nodes_[node].values.size());
    beginInsertRows(parent, row, row);
    nodes_[node].values.push_back(std::move(var));
    endInsertRows();
}

void NetworkTreeModel::set_variable(int node, int var, MeterValue value) {
    const QModelIndex i = variable_index(node, var);
    if (!i.isValid()) return;
    nodes_[node].values[var] = std::move(value);
    emit dataChanged(i, i, {Qt::DisplayRole, Qt::ForegroundRole});
}

void NetworkTreeModel::remove_variable(int node, int var) {
    if (!variable_index(node, var).isValid()) return;
    beginRemoveRows(node_index(node), var, var);
    auto& list = nodes_[node].values;
    list.erase(list.begin() + var);
    endRemoveRows();
}

QModelIndex NetworkTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0) return {};
    // With no parent, the only valid row is the root at 0.
    if (!parent.isValid()) return row == 0 ? root_index() : QModelIndex();
    const Item p = item(parent);
    switch (p.kind) {
    case Item::Root:
        return node_index(row);
    case Item::Node:
        return variable_index(p.node, row);
    default:
        return {};
    }
}

QModelIndex NetworkTreeModel::parent(const QModelIndex& child) const {
    const Item c = item(child);
    switch (c.kind) {
    case Item::Node:
        return root_index();
    case Item::Variable:
        return node_index(c.node);
    default:
        return {};
    }
}

int NetworkTreeModel::rowCount(const QModelIndex& parent) const {
    if (parent.column() > 0) return 0;
    // The invisible top level has exactly one row, the root.
    if (!parent.isValid()) return 1;
    const Item p = item(parent);
    switch (p.kind) {
    case Item::Root:
        return static_cast<int>(nodes_.size());
    case Item::Node:
        return static_cast<int>(nodes_[p.node].values.size());
    default:
        return 0;
    }
}

int NetworkTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

QVariant NetworkTreeModel::data(const QModelIndex& index, int role) const {
    if (role == Qt::ForegroundRole) {
        const Item i = item(index);
        // An empty QVariant lets the view use its normal text colour for items that are not off.
        return off(i) ? QVariant(off_brush_) : QVariant();
    }
    if (role != Qt::DisplayRole) return {};
    const Item i = item(index);
    switch (i.kind) {
    case Item::Root:
        return root_label_;
    case Item::Node:
        return ui::qs(node_label(nodes_[i.node]));
    case Item::Variable:
        return ui::qs(variable_label(nodes_[i.node].values[i.var]));
    case Item::None:
        break;
    }
    return {};
}

} // namespace gw
