#pragma once

#include "ViewControllerLifeCycleObserver.h"

namespace Moxary {

class PerformanceTransactions;

// Hands the view controllers' load and first layout to the performance transactions, which time
// the listed controllers from one to the other. The application makes one at start-up and installs
// it with `ViewController::setLifeCycleObserver`.
class ViewControllerMeasurement final : public ViewControllerLifeCycleObserver
{
public:
    explicit ViewControllerMeasurement(PerformanceTransactions& transactions)
        : m_transactions(transactions)
    {
    }

    void viewControllerDidLoad(const QString& className, const void* controller) override;
    void viewControllerDidLayout(const QString& className, const void* controller) override;

private:
    PerformanceTransactions& m_transactions;
};

} // namespace Moxary
