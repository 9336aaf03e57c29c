#include "support/model_checks.hpp"

#include <cstring>

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

namespace gw::test {

namespace {

QtMessageHandler previous_handler = nullptr;
int active = 0;

// The tester reports in warnings of its own category: they become failures of the test.
void report(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const bool from_tester = context.category && std::strstr(context.category, "modeltest");
    if (from_tester && type >= QtWarningMsg) {
        ADD_FAILURE() << "model tester: " << message.toStdString();
        return;
    }
    if (from_tester) return; // its progress notes
    if (previous_handler) previous_handler(type, context, message);
}

} // namespace

ModelChecks::ModelChecks(QAbstractItemModel* model) {
    if (active++ == 0) previous_handler = qInstallMessageHandler(report);
    tester_ = std::make_unique<QAbstractItemModelTester>(
        model, QAbstractItemModelTester::FailureReportingMode::Warning);
}

ModelChecks::~ModelChecks() {
    tester_.reset();
    if (--active == 0) qInstallMessageHandler(previous_handler);
}

} // namespace gw::test
