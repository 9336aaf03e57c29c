#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <QAbstractItemModel>
#include <QIcon>

#include "core/decoder/mbus_records.hpp"
#include "core/scan/scan_save.hpp"

namespace gw {

// The result tree of a scan: a row per slave, under it a row per variable, under each variable its
// twelve detail lines. Slaves and variables carry check boxes (all checked at first); a slave shows
// checked, unchecked or mixed after its variables, and checking it sets them all. The texts are made
// only for the rows a view asks for, so a scan of a full line with thousands of values shows at once.
// The model reads the slave list it is given; the list must stay unchanged until the model is reset.
class ScanResultModel final : public QAbstractItemModel {
    Q_OBJECT
public:
    static constexpr int DetailLines = 12;

    explicit ScanResultModel(QObject* parent = nullptr);

    // Shows `slaves` with every check box checked; nothing for an empty tree.
    void reset(const scan::ScannedMeterList* slaves);
    void clear() { reset(nullptr); }

    int slave_count() const { return static_cast<int>(first_var_.size()) - 1; }
    QModelIndex slave_index(int slave) const;
    QModelIndex variable_index(int slave, int var) const;
    QModelIndex detail_index(int slave, int var, int line) const;
    // 0 for a slave, 1 for a variable, 2 for a detail line; -1 for the invisible root.
    int depth(const QModelIndex& index) const;

    Qt::CheckState slave_check(int slave) const;
    bool variable_checked(int slave, int var) const;
    void set_slave_checked(int slave, bool checked);
    void set_variable_checked(int slave, int var, bool checked);

    // The check boxes as the saving of a scan takes them.
    std::vector<scan::SlaveChecks> checks() const;

    // Images by depth: slave, variable, detail.
    void set_images(std::array<QIcon, 3> images) { images_ = std::move(images); }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    // What an index stands for. Internal ids, scrambled (common/scrambled_id.hpp) so that Qt's index
    // hashes do not collide: 0 a slave row, 1 + s a variable row of slave s, and 1 + slave_count + k a
    // detail row of the k-th variable of the whole list.
    struct Item {
        int depth = -1;
        int slave = -1;
        int var = -1;
        int line = -1;
    };
    Item item(const QModelIndex& index) const;
    int var_count(int slave) const { return first_var_[slave + 1] - first_var_[slave]; }
    void emit_slave_changed(int slave);

    const scan::ScannedMeterList* slaves_ = nullptr;
    std::vector<int> first_var_{0}; // flat index of each slave's first variable, and the total
    std::vector<int> slave_of_var_; // by flat index
    std::vector<std::uint8_t> var_checked_;
    std::vector<int> checked_count_;          // checked variables per slave
    std::vector<std::uint8_t> slave_checked_; // for a slave without variables
    std::array<QIcon, 3> images_;
};

} // namespace gw
