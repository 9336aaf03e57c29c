/*
 * Checks that ModelChecks lets a list model with correctly announced inserts pass, and turns an
 * insert announced as one row but adding two into a test failure.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QAbstractListModel>
#include <QStringList>

#include "support/model_checks.hpp"

namespace {

// A list that announces one inserted row where it adds two when told to misbehave.
class Rows final : public QAbstractListModel {
public:
    QStringList rows{"a"};
    bool misbehave = false;

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        return role == Qt::DisplayRole ? QVariant(rows.at(index.row())) : QVariant();
    }
    void add() {
        // Announces one row at the end: first == last == the current size.
        beginInsertRows({}, static_cast<int>(rows.size()), static_cast<int>(rows.size()));
        rows << "b";
        // The extra row is not announced, so after endInsertRows the row count is one more than
        // the tester expects.
        if (misbehave) rows << "c";
        endInsertRows();
    }
};

TEST(ModelChecks, ASoundModelPasses) {
    Rows model;
    gw::test::ModelChecks checks(&model);
    model.add();
    EXPECT_EQ(model.rowCount(), 2);
}

TEST(ModelChecks, AChangeTheModelMisannouncesFailsTheTest) {
    Rows model;
    gw::test::ModelChecks checks(&model);
    model.misbehave = true;
    // The tester's warning comes through ModelChecks' message handler as a failure whose text
    // starts with "model tester".
    EXPECT_NONFATAL_FAILURE(model.add(), "model tester");
}

} // namespace
