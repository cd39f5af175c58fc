/*
 * Forwards each load and first-layout report unchanged to the performance transactions the
 * measurement was built with.
 */
#include "ViewControllerMeasurement.h"

#include <Moxary/Controllers/Monitoring/PerformanceTransactions.h>

namespace Moxary {

void ViewControllerMeasurement::viewControllerDidLoad(const QString& className, const void* controller)
{
    m_transactions.viewControllerDidLoad(className, controller);
}

void ViewControllerMeasurement::viewControllerDidLayout(const QString& className, const void* controller)
{
    m_transactions.viewControllerDidLayout(className, controller);
}

} // namespace Moxary
