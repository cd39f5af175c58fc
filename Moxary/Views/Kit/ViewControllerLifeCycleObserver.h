#pragma once

class QString;

namespace Moxary {

// Told when any view controller has loaded its view and when it is laid out, with the controller's
// class name (without namespace) and its address as key. The application installs the performance
// monitor's transactions here at start-up (`ViewController::setLifeCycleObserver`); controllers that
// opt out of measurement (cells of collection views) are never reported.
class ViewControllerLifeCycleObserver
{
public:
    virtual ~ViewControllerLifeCycleObserver() = default;
    virtual void viewControllerDidLoad(const QString& className, const void* controller) = 0;
    // Only the first layout after loading is reported.
    virtual void viewControllerDidLayout(const QString& className, const void* controller) = 0;
};

} // namespace Moxary
