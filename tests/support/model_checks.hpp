#pragma once

#include <memory>

class QAbstractItemModel;
class QAbstractItemModelTester;

namespace gw::test {

// Qt's model tester on a model while the object lives: it checks the model's structure at once and
// again on every change the model signals (rows inserted and removed, data changed, resets). Whatever
// it finds wrong fails the test.
class ModelChecks {
public:
    explicit ModelChecks(QAbstractItemModel* model);
    ~ModelChecks();
    ModelChecks(const ModelChecks&) = delete;
    ModelChecks& operator=(const ModelChecks&) = delete;

private:
    std::unique_ptr<QAbstractItemModelTester> tester_;
};

} // namespace gw::test
