#pragma once

#include <Moxary/Views/Kit/ViewController.h>
#include <Moxary/Views/Kit/ViewControllerPresenting.h>

#include <QPointer>

#include <vector>

namespace Moxary::Testing {

// Records presentations and dismissals instead of opening sheets, popovers and windows. Installed
// as the shared presenter for its lifetime, or given to one controller with `setPresenter`.
class RecordingPresenter final : public ViewControllerPresenting
{
public:
    struct Presented
    {
        QPointer<ViewController> presented;
        QPointer<ViewController> presenting;
        Style style;
        QPointer<QWidget> anchor;
        Qt::Edge preferredEdge;
    };

    explicit RecordingPresenter(bool installShared = true)
        : m_installed(installShared)
    {
        if (installShared)
            ViewControllerPresenting::setShared(this);
    }
    ~RecordingPresenter() override
    {
        if (m_installed)
            ViewControllerPresenting::setShared(nullptr);
    }

    void present(const Request& request) override
    {
        presentations.push_back({ request.presented, request.presenting, request.style, request.anchor, request.preferredEdge });
    }
    void dismiss(ViewController* presented) override { dismissals.push_back(presented); }

    std::vector<Presented> presentations;
    std::vector<QPointer<ViewController>> dismissals;

private:
    bool m_installed;
};

} // namespace Moxary::Testing
