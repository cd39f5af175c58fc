#pragma once

#include <Moxary/Controllers/Screens/ModelActionContext.h>
#include <Moxary/Foundation/Error.h>
#include <Moxary/Screen/Window/ScreenViewController.h>

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Quendle {
class Flow;
class Project;
class Screen;
} // namespace Quendle

namespace Moxary {

class FlowLinksContainerView;
class Route;
struct FlowLinkTarget;

// Keeps the flow-link columns beside a screen filled: the flows the service says show the screen
// (asked once, and again when the project's flows or a flow's nodes change), each fetched in full
// once, their links in both columns. A tab opens the screen at its other end through
// `routeRequested`.
class ScreenFlowLinksController : public QObject
{
    Q_OBJECT

public:
    using Completion = std::function<void(const std::optional<Error>&)>;
    struct Services
    {
        // Where the default requests for the screen's flows go.
        ModelActionContext context;
        // Stores the screen's connected flow identifiers; the service by default.
        std::function<void(const std::shared_ptr<Quendle::Project>&, const std::shared_ptr<Quendle::Screen>&,
            QObject* context, Completion)>
            fetchConnectedFlows;
        // Loads the project's flows (without their content); the barrel controller by default.
        std::function<void(const std::shared_ptr<Quendle::Project>&, QObject* context, Completion)> fetchFlows;
        // Fills one flow of the project with its nodes and connectors; the barrel controller by default.
        std::function<void(const std::shared_ptr<Quendle::Flow>&, const std::shared_ptr<Quendle::Project>&,
            QObject* context, Completion)>
            fetchFlow;
    };

    ScreenFlowLinksController(std::shared_ptr<Quendle::Screen> screen, FlowLinksContainerView* left,
        FlowLinksContainerView* right, Services services = {}, QObject* parent = nullptr);
    ~ScreenFlowLinksController() override;

    // Puts both columns into the screen view's attachments and keeps them filled for its screen.
    static ScreenFlowLinksController* attach(
        ScreenViewController& screenView, const ScreenViewController::Attachments& attachments, Services services = {});

    // Shows the connected flows when their identifiers are known, else asks for them.
    void updateFlowLinks();
    // The project's flows whose identifiers the screen lists, in the project's order; none while
    // either is unknown.
    std::vector<std::shared_ptr<Quendle::Flow>> connectedFlows() const;
    void openLink(const FlowLinkTarget& target);

Q_SIGNALS:
    void routeRequested(const std::shared_ptr<Moxary::Route>& route);

private:
    void showConnectedFlows();
    void fetchFlowDetails(const std::vector<std::shared_ptr<Quendle::Flow>>& flows);
    void reloadColumns(const std::vector<std::shared_ptr<Quendle::Flow>>& flows);
    void observe();

    std::shared_ptr<Quendle::Screen> m_screen;
    QPointer<FlowLinksContainerView> m_left;
    QPointer<FlowLinksContainerView> m_right;
    Services m_services;
    // One answer to the request in flight counts; an older one is dropped.
    int m_connectedFlowsGeneration = 0;
    bool m_askedForFlows = false;
};

} // namespace Moxary
