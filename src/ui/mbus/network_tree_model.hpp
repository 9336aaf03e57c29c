#pragma once

#include <unordered_map>
#include <vector>

#include <QAbstractItemModel>
#include <QBrush>

#include "core/mbus/network_model.hpp"

namespace gw {

// The network tree over the node list: one root item, a row per node under it, a row per variable under
// each node. The model owns the list, so every change goes through it and the view stays in step; a view
// asks only for the rows it shows, which keeps a network of thousands of variables quick to show.
class NetworkTreeModel final : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit NetworkTreeModel(QObject* parent = nullptr);

    // What an index stands for.
    struct Item {
        enum Kind { None, Root, Node, Variable } kind = None;
        int node = -1;
        int var = -1;
    };
    Item item(const QModelIndex& index) const;

    QModelIndex root_index() const;
    QModelIndex node_index(int node) const;
    QModelIndex variable_index(int node, int var) const;

    void set_root_label(const QString& label);
    // How nodes and variables the device does not get are drawn: a disabled node with all its variables,
    // and a disabled variable. The application's colour of disabled text until set.
    void set_off_brush(const QBrush& brush);

    const std::vector<Meter>& nodes() const { return nodes_; }
    void reset(std::vector<Meter> nodes);
    void clear() { reset({}); }
    void append_node(Meter node);
    void remove_node(int node);
    // Takes every field of `fields` except its variables.
    void set_node_fields(int node, const Meter& fields);
    void append_variable(int node, MeterValue var);
    void set_variable(int node, int var, MeterValue value);
    void remove_variable(int node, int var);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    // Every node has a key for life, so that removing a node leaves the indexes of the other nodes'
    // items (held by the view's selection and expansion) valid. An item's internal id is its node's key,
    // with whether it is the node's own item or one of its variables, scrambled: Qt hashes an index as
    // its row times 16 plus its internal id, so small consecutive ids collide across nodes and rows and
    // expanding or collapsing a large tree turns quadratic.
    quintptr new_key();
    void index_keys();
    bool off(const Item& i) const;

    std::vector<Meter> nodes_;
    std::vector<quintptr> keys_;
    std::unordered_map<quintptr, int> row_of_key_;
    quintptr next_key_ = 1; // 0 is the root's
    QString root_label_;
    QBrush off_brush_;
};

} // namespace gw
