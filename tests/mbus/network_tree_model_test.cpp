// The network tree over its node list, under Qt's model tester through every kind of change.
#include "ui/mbus/network_tree_model.hpp"

#include <QBrush>
#include <QPersistentModelIndex>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "support/model_checks.hpp"
#include "support/record_printers.hpp"

namespace gw {
namespace {

// Builds a meter at the given primary address, with `variables` values named "<description>
// <index>", so labels such as "VAR - Heat 1" can be predicted; every other field keeps its
// default.
Meter node(int primary, const std::string& description, int variables) {
    Meter n;
    n.Node_ID_Primary = primary;
    n.Description = description;
    for (int v = 0; v < variables; ++v) {
        MeterValue var;
        var.Description = description + " " + std::to_string(v);
        n.values.push_back(var);
    }
    return n;
}

// The index's display text, as the tree shows it.
std::string label(const QModelIndex& i) {
    return i.data().toString().toStdString();
}

// The labels under the root, a node's followed by its variables'.
std::vector<std::string> labels(const NetworkTreeModel& m) {
    std::vector<std::string> out;
    const QModelIndex root = m.root_index();
    // Only two levels are walked, the nodes and their variables; the root's own label is left out.
    for (int n = 0; n < m.rowCount(root); ++n) {
        const QModelIndex node = m.index(n, 0, root);
        out.push_back(label(node));
        for (int v = 0; v < m.rowCount(node); ++v)
            out.push_back(label(m.index(v, 0, node)));
    }
    return out;
}

TEST(NetworkTreeModel, EveryChangeKeepsTheTreeSoundAndInStepWithTheList) {
    NetworkTreeModel m;
    // Constructed before any change, so it sees every signal m emits from here on.
    test::ModelChecks checks(&m);
    m.set_root_label("M-Bus Network");
    // Before any reset the model has exactly one top-level row, the root, and the root has no
    // children.
    EXPECT_EQ(m.rowCount(), 1);
    EXPECT_EQ(label(m.root_index()), "M-Bus Network");
    EXPECT_EQ(m.rowCount(m.root_index()), 0);

    // Node labels read "ID <primary> - <description>" and variable labels "VAR - <description>";
    // Water has no variables, so Gas follows it directly.
    m.reset({node(5, "Heat", 2), node(9, "Water", 0), node(12, "Gas", 1)});
    EXPECT_EQ(labels(m), (std::vector<std::string>{"ID 5 - Heat", "VAR - Heat 0", "VAR - Heat 1",
                                                   "ID 9 - Water", "ID 12 - Gas", "VAR - Gas 0"}));

    m.append_node(node(20, "New", 0));
    // append_variable takes a node row: row 3 is the node appended just above, and node(0, ...)
    // only serves to build a value named "Added 0".
    m.append_variable(3, node(0, "Added", 1).values[0]);
    m.append_variable(1, node(0, "Water", 1).values[0]);
    MeterValue renamed = m.nodes()[0].values[1];
    renamed.Description = "Renamed";
    m.set_variable(0, 1, renamed);
    Meter fields = node(6, "Heat pump", 0);
    // The meter passed here has no variables, yet node 0 keeps its two, as the size check below
    // shows.
    m.set_node_fields(0, fields);
    EXPECT_EQ(labels(m), (std::vector<std::string>{"ID 6 - Heat pump", "VAR - Heat 0", "VAR - Renamed",
                                                   "ID 9 - Water", "VAR - Water 0", "ID 12 - Gas",
                                                   "VAR - Gas 0", "ID 20 - New", "VAR - Added 0"}));
    EXPECT_EQ(m.nodes()[0].values.size(), 2u); // the node's fields, not its variables

    // After variable 0 of node 0 goes, Water (node 1) is removed and the later nodes move up one
    // row.
    m.remove_variable(0, 0);
    m.remove_node(1);
    EXPECT_EQ(labels(m), (std::vector<std::string>{"ID 6 - Heat pump", "VAR - Renamed", "ID 12 - Gas",
                                                   "VAR - Gas 0", "ID 20 - New", "VAR - Added 0"}));

    // Out of range: nothing changes.
    m.remove_node(3);
    // Node 0 now has one variable, so variable 1 is past its end; node 3 is past the three nodes,
    // and -1 is no node at all.
    m.remove_variable(0, 1);
    m.append_variable(-1, MeterValue{});
    EXPECT_EQ(m.nodes().size(), 3u);

    // clear empties the nodes but keeps the root and its label.
    m.clear();
    EXPECT_EQ(m.rowCount(m.root_index()), 0);
    EXPECT_EQ(label(m.root_index()), "M-Bus Network");
}

// A view keeps its selection and expanded items as persistent indexes: they follow their items when
// other nodes go.
TEST(NetworkTreeModel, IndexesOfTheOtherItemsSurviveTheRemovalOfANode) {
    NetworkTreeModel m;
    test::ModelChecks checks(&m);
    m.reset({node(1, "A", 1), node(2, "B", 2), node(3, "C", 3)});
    // Taken before any removal: node 2 "C", its third variable, and node 0's first variable.
    const QPersistentModelIndex c_node = m.node_index(2);
    const QPersistentModelIndex c_var = m.variable_index(2, 2);
    const QPersistentModelIndex a_var = m.variable_index(0, 0);

    // Removing B moves C from row 2 to row 1; the persistent indexes follow, and item() reports
    // the new node row with the same variable row.
    m.remove_node(1);
    ASSERT_TRUE(c_node.isValid());
    ASSERT_TRUE(c_var.isValid());
    EXPECT_EQ(c_node.row(), 1);
    EXPECT_EQ(label(c_node), "ID 3 - C");
    EXPECT_EQ(label(c_var), "VAR - C 2");
    EXPECT_EQ(QModelIndex(c_var).parent(), QModelIndex(c_node));
    EXPECT_EQ(m.item(c_var).node, 1);
    EXPECT_EQ(m.item(c_var).var, 2);
    EXPECT_EQ(label(a_var), "VAR - A 0");

    // Row 1 is now C itself, so its node and variable indexes become invalid while A's variable is
    // untouched.
    m.remove_node(1);
    EXPECT_FALSE(c_node.isValid());
    EXPECT_FALSE(c_var.isValid());
    EXPECT_TRUE(a_var.isValid());

    // A reset invalidates every persistent index, even one whose row still exists.
    m.reset({node(4, "D", 1)});
    EXPECT_FALSE(a_var.isValid());
}

// What the device does not get is drawn greyed: a disabled node with all its variables, and a disabled
// variable. A node enabled or disabled by an edit has its variables drawn again.
TEST(NetworkTreeModel, WhatTheDeviceDoesNotGetIsGreyed) {
    NetworkTreeModel m;
    test::ModelChecks checks(&m);
    const QBrush grey(Qt::gray);
    // Greyed items return this brush as their ForegroundRole; items drawn normally return no
    // ForegroundRole value at all.
    m.set_off_brush(grey);
    Meter on = node(1, "On", 2);
    on.values[1].Enable = false;
    Meter off = node(2, "Off", 2);
    off.Enable = false;
    m.reset({on, off});
    // Reports whether the index has a foreground brush, and checks that any brush it has is the
    // grey one.
    auto greyed = [](const QModelIndex& i) {
        const QVariant v = i.data(Qt::ForegroundRole);
        EXPECT_TRUE(!v.isValid() || qvariant_cast<QBrush>(v) == QBrush(Qt::gray));
        return v.isValid();
    };
    EXPECT_FALSE(greyed(m.root_index()));
    EXPECT_FALSE(greyed(m.node_index(0)));
    EXPECT_FALSE(greyed(m.variable_index(0, 0)));
    EXPECT_TRUE(greyed(m.variable_index(0, 1)));
    EXPECT_TRUE(greyed(m.node_index(1)));
    EXPECT_TRUE(greyed(m.variable_index(1, 0)));
    EXPECT_TRUE(greyed(m.variable_index(1, 1)));

    // Created just before the edit, so it records only the dataChanged signals that re-enabling
    // node 1 emits.
    QSignalSpy changed(&m, &QAbstractItemModel::dataChanged);
    off.Enable = true;
    m.set_node_fields(1, off);
    EXPECT_FALSE(greyed(m.node_index(1)));
    EXPECT_FALSE(greyed(m.variable_index(1, 1)));
    bool variables_redrawn = false;
    // Looks for one signal that spans both variables of node 1, from row 0 to row 1, with
    // ForegroundRole among its roles.
    for (const QList<QVariant>& args : changed)
        variables_redrawn = variables_redrawn || (args[0].toModelIndex() == m.variable_index(1, 0) &&
                                                  args[1].toModelIndex() == m.variable_index(1, 1) &&
                                                  args[2].value<QList<int>>().contains(Qt::ForegroundRole));
    EXPECT_TRUE(variables_redrawn);

    // Enabling a single variable through set_variable clears its grey too.
    MeterValue v = m.nodes()[0].values[1];
    v.Enable = true;
    m.set_variable(0, 1, v);
    EXPECT_FALSE(greyed(m.variable_index(0, 1)));
}

} // namespace
} // namespace gw
