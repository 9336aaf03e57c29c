// The views of the Scan & Decode window on their own: the device list and the result tree, the tree's
// model under Qt's model tester through resets and changes of its check boxes.
#include <array>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScrollBar>
#include <QSet>
#include <QTreeView>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "core/decoder/result_texts.hpp"
#include "core/decoder/slave_telegram.hpp"
#include "sim/line_description.hpp"
#include "support/model_checks.hpp"
#include "telegram_builder.hpp"
#include "ui/scan/device_list_view.hpp"
#include "ui/scan/scan_result_model.hpp"

namespace gw {
namespace {

using test::register_meter;

// Tells the colours apart by counting pixels inside each row's rectangle. The unanswered address
// is red in both tab columns, with nothing drawn at x 60 to 70 between them, and it contains no
// blue. The answered row is blue and contains no red.
TEST(DeviceList, LinesAreBlueAndAnAddressWithoutAnswerRedInTwoColumns) {
    DeviceListView list;
    list.resize(300, 120);
    list.add_line("ID = 17\t[NOT FOUND]");
    list.add_line("ID = 5\t");
    list.show();
    const QImage image = list.viewport()->grab().toImage();

    const QRect missing = list.visualRect(list.model()->index(0, 0));
    const QRect found = list.visualRect(list.model()->index(1, 0));
    // Counts the pixels in r whose RGB, with alpha masked off, equals colour, over x from
    // r.left()+from up to r.left()+to, clipped to the image's width.
    auto count = [&](const QRect& r, int from, int to, QRgb colour) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left() + from; x < r.left() + to && x < image.width(); ++x)
                n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
        return n;
    };
    const QRgb red = qRgb(255, 0, 0);
    const QRgb blue = qRgb(0, 0, 255);
    EXPECT_GT(count(missing, 0, 60, red), 0);   // "ID = 17"
    EXPECT_EQ(count(missing, 60, 70, red), 0);  // then the gap up to the second column
    EXPECT_GT(count(missing, 70, 300, red), 0); // "[NOT FOUND]"
    EXPECT_EQ(count(missing, 0, 300, blue), 0);
    EXPECT_GT(count(found, 0, 300, blue), 0);
    EXPECT_EQ(count(found, 0, 300, red), 0);

    // After a hundred more lines the list has to scroll, and the scroll bar is at its maximum, so
    // the newest line stays in view.
    for (int i = 0; i < 100; ++i)
        list.add_line(QString("ID = %1\t[NOT FOUND]").arg(i));
    EXPECT_GT(list.verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(list.verticalScrollBar()->value(), list.verticalScrollBar()->maximum());
}

// Both meters are decoded from the same register_meter telegram, the second after
// sim::with_address changes its address. Each therefore has the same five values, which the tree
// tests count on.
scan::ScannedMeterList two_slaves() {
    scan::ScannedMeterList list;
    const auto t = test::hex(register_meter);
    scan::decode_slave_telegram(list, t, true);
    scan::decode_slave_telegram(list, sim::with_address(t, 9, 0x87654321), true);
    return list;
}

TEST(ScanResultTree, ChecksTextsAndImagesByDepth) {
    const scan::ScannedMeterList list = two_slaves();
    ScanResultModel m;
    // The tester is attached before reset, so the reset and every later change go through its
    // checks.
    test::ModelChecks tester(&m);
    QPixmap p0(8, 8), p1(8, 8), p2(8, 8);
    p0.fill(Qt::red);
    p1.fill(Qt::green);
    p2.fill(Qt::blue);
    const std::array<QIcon, 3> images{QIcon(p0), QIcon(p1), QIcon(p2)};
    m.set_images(images);
    m.reset(&list);

    // There are three depths: slaves, their five variables, and twelve detail lines under each
    // variable. Detail lines have no children and their parent chain ends at an invalid index.
    ASSERT_EQ(m.rowCount(), 2);
    const QModelIndex s0 = m.index(0, 0);
    ASSERT_EQ(m.rowCount(s0), 5);
    const QModelIndex v1 = m.index(1, 0, s0);
    ASSERT_EQ(m.rowCount(v1), 12);
    EXPECT_EQ(m.parent(v1), s0);
    EXPECT_EQ(m.parent(m.index(11, 0, v1)), v1);
    EXPECT_FALSE(m.parent(s0).isValid());
    EXPECT_EQ(m.rowCount(m.index(0, 0, v1)), 0);

    EXPECT_EQ(m.data(s0).toString().toStdString(), scan::meter_line(list[0]));
    EXPECT_EQ(m.data(v1).toString().toStdString(), scan::variable_line(list[0].values[1]));
    const auto details = scan::variable_details(list[0].values[1]);
    for (int d = 0; d < 12; ++d)
        EXPECT_EQ(m.data(m.index(d, 0, v1)).toString().toStdString(), details[static_cast<std::size_t>(d)]);
    EXPECT_EQ(m.data(m.index(0, 0, v1)).toString(), "Storage Number = 0");
    EXPECT_EQ(m.data(m.index(8, 0, v1)).toString(), "VIF = $2B");
    EXPECT_EQ(m.data(m.index(11, 0, v1)).toString(), "DATA = $00004844");

    // The decoration image is picked by depth: images[0] for slaves, [1] for variables and [2] for
    // details.
    const QModelIndex by_depth[] = {s0, v1, m.index(4, 0, v1)};
    for (int depth = 0; depth < 3; ++depth) {
        EXPECT_EQ(m.depth(by_depth[depth]), depth);
        EXPECT_EQ(m.data(by_depth[depth], Qt::DecorationRole).value<QIcon>().cacheKey(),
                  images[static_cast<std::size_t>(depth)].cacheKey());
    }
    // Only slaves and variables carry a box; a detail row has neither the flag nor a check-state
    // value.
    EXPECT_TRUE(m.flags(s0) & Qt::ItemIsUserCheckable);
    EXPECT_TRUE(m.flags(v1) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(m.flags(m.index(0, 0, v1)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(m.data(m.index(0, 0, v1), Qt::CheckStateRole).isValid());

    // All checked at first; one value off makes its slave mixed, all off unchecked, the slave on all on.
    EXPECT_EQ(m.data(s0, Qt::CheckStateRole).toInt(), Qt::Checked);
    ASSERT_TRUE(m.setData(v1, Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(m.slave_check(0), Qt::PartiallyChecked);
    EXPECT_EQ(m.slave_check(1), Qt::Checked);
    for (int v = 0; v < 5; ++v)
        m.set_variable_checked(0, v, false);
    EXPECT_EQ(m.slave_check(0), Qt::Unchecked);
    // Checking a slave ticks every one of its values.
    ASSERT_TRUE(m.setData(s0, Qt::Checked, Qt::CheckStateRole));
    for (int v = 0; v < 5; ++v)
        EXPECT_TRUE(m.variable_checked(0, v));
    m.set_variable_checked(0, 4, false);
    m.set_slave_checked(1, false);
    // checks() gives one entry per slave: its three-way state plus one flag per variable.
    const auto checks = m.checks();
    ASSERT_EQ(checks.size(), 2u);
    EXPECT_EQ(checks[0].slave, scan::NodeCheck::Mixed);
    EXPECT_EQ(checks[0].variables, (std::vector<bool>{true, true, true, true, false}));
    EXPECT_EQ(checks[1].slave, scan::NodeCheck::Unchecked);
    EXPECT_EQ(checks[1].variables, std::vector<bool>(5, false));

    // clear empties both the rows and the check states.
    m.clear();
    EXPECT_EQ(m.rowCount(), 0);
    EXPECT_TRUE(m.checks().empty());
}

TEST(ScanResultTree, AClickOnASlaveBoxTicksItsValues) {
    const scan::ScannedMeterList list = two_slaves();
    ScanResultModel m;
    test::ModelChecks tester(&m);
    m.reset(&list);
    m.set_variable_checked(0, 2, false);
    QTreeView view;
    view.setHeaderHidden(true);
    view.setModel(&m);
    view.resize(600, 300);
    view.show();
    QApplication::processEvents();

    // Clicks ten pixels into the row at its vertical centre, where the box is drawn.
    auto click_box = [&](const QModelIndex& i) {
        const QRect r = view.visualRect(i);
        // The check box leads the row.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(r.left() + 10, r.center().y()));
    };
    click_box(m.slave_index(0)); // mixed: a click ticks everything
    EXPECT_EQ(m.slave_check(0), Qt::Checked);
    EXPECT_TRUE(m.variable_checked(0, 2));
    // A checked slave turns unchecked and clears all its values.
    click_box(m.slave_index(0));
    EXPECT_EQ(m.slave_check(0), Qt::Unchecked);
    // The slave is expanded so its variable rows have a rectangle to click on.
    view.expand(m.slave_index(1));
    click_box(m.variable_index(1, 3));
    EXPECT_EQ(m.slave_check(1), Qt::PartiallyChecked);
    EXPECT_FALSE(m.variable_checked(1, 3));
}

// Check boxes change through every path the window and a view use; a second scan replaces the first.
TEST(ScanResultTree, ResetsAndCheckChangesKeepTheModelSound) {
    const scan::ScannedMeterList first = two_slaves();
    scan::ScannedMeterList second = two_slaves();
    second.pop_back();
    ScanResultModel m;
    test::ModelChecks tester(&m);

    m.reset(&first);
    ASSERT_EQ(m.slave_count(), 2);
    EXPECT_TRUE(m.setData(m.variable_index(0, 1), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_TRUE(m.setData(m.slave_index(1), Qt::Unchecked, Qt::CheckStateRole));
    // A detail index has no box, so setData refuses it and returns false.
    EXPECT_FALSE(m.setData(m.detail_index(0, 1, 3), Qt::Unchecked, Qt::CheckStateRole)); // no box there
    m.set_variable_checked(1, 0, true);
    m.set_slave_checked(0, true);
    EXPECT_EQ(m.slave_check(0), Qt::Checked);
    EXPECT_EQ(m.slave_check(1), Qt::PartiallyChecked);

    // A new reset replaces the old tree and the old checks: one slave, all checked again.
    m.reset(&second);
    EXPECT_EQ(m.slave_count(), 1);
    EXPECT_EQ(m.slave_check(0), Qt::Checked); // a new scan starts all checked
    EXPECT_EQ(m.data(m.detail_index(0, 4, 11)).toString().toStdString(),
              scan::variable_details(second[0].values[4])[11]);

    // An empty list gives no rows, and a reset followed by clear ends empty as well.
    const scan::ScannedMeterList empty;
    m.reset(&empty);
    EXPECT_EQ(m.rowCount(), 0);
    m.reset(&first);
    m.clear();
    EXPECT_EQ(m.rowCount(), 0);
}

// Qt keeps expanded and persistent indexes in hash tables keyed by row and internal id: ids that collide
// across parents made expanding, collapsing and closing a large tree take minutes.
TEST(ScanResultTree, IndexHashesDoNotCollideAcrossParents) {
    // Sixty slaves with ten values each, the five from two_slaves twice, give more than 5000 rows
    // only once the detail lines are counted as well.
    scan::ScannedMeterList line;
    for (int s = 0; s < 60; ++s) {
        const auto base = two_slaves();
        line.push_back(base[0]);
        line.back().values.insert(line.back().values.end(), base[0].values.begin(),
                                  base[0].values.end()); // a few dozen values each
    }
    ScanResultModel m;
    m.reset(&line);
    QSet<size_t> hashes;
    int rows = 0;
    for (int s = 0; s < m.slave_count(); ++s)
        for (int v = 0; v < m.rowCount(m.slave_index(s)); ++v) {
            const QModelIndex var = m.variable_index(s, v);
            hashes.insert(qHash(var));
            ++rows;
            for (int d = 0; d < ScanResultModel::DetailLines; ++d, ++rows)
                hashes.insert(qHash(m.detail_index(s, v, d)));
        }
    ASSERT_GT(rows, 5000);
    // At least 99 in 100 of the variable and detail indexes must hash to distinct values.
    EXPECT_GT(hashes.size(), rows * 99 / 100) << rows;
}

} // namespace
} // namespace gw
