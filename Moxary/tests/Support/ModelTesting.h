#pragma once

#include <QAbstractItemModelTester>

#include <memory>

namespace Moxary::Testing {

// Every item model under test gets one of these for its whole life: it checks each signal the model
// sends against the model's answers, and stops the test program on the first inconsistency, which
// CTest reports as a failure of the test that was running.
inline std::unique_ptr<QAbstractItemModelTester> checkModel(QAbstractItemModel* model)
{
    return std::make_unique<QAbstractItemModelTester>(
        model, QAbstractItemModelTester::FailureReportingMode::Fatal);
}

} // namespace Moxary::Testing
