/*
 * Flow-board dot requests of a project: create, recolour, move, change status, delete and fetch.
 * Create, recolour, status and delete go through DotActionSupport, with FlowUpdates adapting
 * FlowDots to its `Updates` interface and the flow acting as owner. Moving is done here because a
 * flow dot also carries a node. Paths take the form projects/{project}/flows/{flow}/dots, with
 * /{dot} appended for a single dot. Fetching replaces the flow's whole dot list and posts
 * flowDotsDidChange.
 */
#include "DotActionSupport.h"
#include "NoteNotifications.h"
#include "Project+FlowDotActions.h"

#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Quendle/Flow.h>
#include <Quendle/Project.h>

#include <algorithm>

namespace Moxary {

namespace {

// The static functions DotActionSupport expects. Position updates are absent because moveDot calls
// FlowDots directly.
struct FlowUpdates
{
    static void insert(Quendle::Flow& flow, const std::shared_ptr<Quendle::Dot>& dot,
        std::size_t at, NotificationCenter& center)
    {
        FlowDots::insert(flow, dot, at, center);
    }
    static std::optional<std::size_t> remove(
        Quendle::Flow& flow, const std::shared_ptr<Quendle::Dot>& dot, NotificationCenter& center)
    {
        return FlowDots::remove(flow, dot, center);
    }
    static bool updateColor(const Quendle::Flow& flow, Quendle::Dot& dot,
        std::shared_ptr<Quendle::Color> color, NotificationCenter& center)
    {
        return FlowDots::updateColor(flow, dot, std::move(color), center);
    }
    static bool updateStatus(
        const Quendle::Flow& flow, Quendle::Dot& dot, bool resolved, NotificationCenter& center)
    {
        return FlowDots::updateStatus(flow, dot, resolved, center);
    }
};

// Every identifier is passed through segment before it is joined into the path.
QString dotsPath(const Quendle::Project& project, const Quendle::Flow& flow)
{
    return QStringLiteral("projects/") + segment(project.identifier.rawValue)
        + QStringLiteral("/flows/") + segment(flow.identifier().rawValue) + QStringLiteral("/dots");
}

QString dotPath(const Quendle::Project& project, const Quendle::Flow& flow, const Quendle::Dot& dot)
{
    return dotsPath(project, flow) + QLatin1Char('/') + segment(dot.identifier().rawValue);
}

// The reply of a flow's dots: "dots" alone, which may be missing.
struct DotsResponse
{
    // A missing "dots" decodes as none, which fetchDots stores as an empty list.
    std::optional<std::vector<std::shared_ptr<Quendle::Dot>>> dots;
    static DotsResponse decode(const Quendle::Decoder& decoder)
    {
        return { decoder.decodeIfPresent<std::vector<std::shared_ptr<Quendle::Dot>>>("dots") };
    }
};

} // namespace

// The flow is the owner, so the new dot joins the flow's list and the request holds the flow
// weakly.
ActionRequest createDot(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::Flow>& flow, const std::shared_ptr<Quendle::Dot>& dot,
    ActionCallback completion, const ActionEnvironment& environment)
{
    if (!project || !flow)
        return std::nullopt;
    return DotActionSupport::create<FlowUpdates>(
        flow, dot, dotsPath(*project, *flow), std::move(completion), environment);
}

ActionRequest updateDotColor(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::Flow>& flow, const std::shared_ptr<Quendle::Dot>& dot,
    std::shared_ptr<Quendle::Color> color, ActionCallback completion,
    const ActionEnvironment& environment)
{
    if (!project || !flow || !dot)
        return std::nullopt;
    return DotActionSupport::updateColor<FlowUpdates>(flow, dot, std::move(color),
        dotPath(*project, *flow, *dot), std::move(completion), environment);
}

ActionRequest moveDot(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::Flow>& flow, const std::shared_ptr<Quendle::Dot>& dot, double x,
    double y, std::optional<Quendle::Identifier> nodeIdentifier, ActionCallback completion,
    const ActionEnvironment& environment)
{
    // Non-finite coordinates or a local dot send nothing. A listed dot moved to the same point
    // still sends, because FlowDots stores the node every time.
    if (!project || !flow || !dot || dot->identifier().isLocal() || !std::isfinite(x)
        || !std::isfinite(y))
        return std::nullopt;
    NotificationCenter* center = &environment.notifications();
    const double oldX = dot->x();
    const double oldY = dot->y();
    // The old position and node are read before the change so the restore closure can put all
    // three back.
    const auto oldNode = dot->nodeIdentifier();
    if (!FlowDots::updatePosition(*flow, *dot, x, y, nodeIdentifier, true, *center))
        return std::nullopt;
    // The node is sent as a string, or as an explicit null when the dot is over no node.
    QVariantMap body { { QStringLiteral("x"), x }, { QStringLiteral("y"), y },
        { QStringLiteral("node"),
            nodeIdentifier ? QVariant(QString::fromStdString(nodeIdentifier->rawValue))
                           : QVariant::fromValue(nullptr) } };
    // The project is the owner the request keeps weakly; the dot goes back to the node it left.
    std::weak_ptr<Quendle::Project> weakProject = project;
    return sendChange(
        environment,
        { .method = "PUT", .path = dotPath(*project, *flow, *dot), .parameters = std::move(body) },
        [weakProject, flow, dot, oldX, oldY, oldNode, center] {
            // The flow and dot are held strongly, so the revert reaches them as long as the
            // project is still alive.
            if (weakProject.lock())
                FlowDots::updatePosition(*flow, *dot, oldX, oldY, oldNode, true, *center);
        },
        std::move(completion));
}

ActionRequest updateDotStatus(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::Flow>& flow, const std::shared_ptr<Quendle::Dot>& dot,
    bool resolved, ActionCallback completion, const ActionEnvironment& environment)
{
    if (!project || !flow || !dot)
        return std::nullopt;
    return DotActionSupport::updateStatus<FlowUpdates>(
        flow, dot, resolved, dotPath(*project, *flow, *dot), std::move(completion), environment);
}

ActionRequest deleteDot(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::Flow>& flow, const std::shared_ptr<Quendle::Dot>& dot,
    ActionCallback completion, const ActionEnvironment& environment)
{
    if (!project || !flow || !dot)
        return std::nullopt;
    return DotActionSupport::remove<FlowUpdates>(
        flow, dot, dotPath(*project, *flow, *dot), std::move(completion), environment);
}

// Only a flow that is the same object in the project's loaded flow list is fetched; if that list
// was never loaded, nothing is sent.
ActionRequest fetchDots(const Quendle::Project& project, const std::shared_ptr<Quendle::Flow>& flow,
    ActionCallback completion, const ActionEnvironment& environment)
{
    const auto& flows = project.flows();
    if (!flow || !flows
        || std::none_of(
            flows->cbegin(), flows->cend(), [&flow](const auto& listed) { return listed == flow; }))
        return std::nullopt;
    NotificationCenter* center = &environment.notifications();
    return environment.network().send<DotsResponse>(
        { .method = "GET", .path = dotsPath(project, *flow) },
        modelValueDecoder<DotsResponse>(QStringLiteral("DotsResponse")), environment.context,
        [flow, center, completion = std::move(completion)](NetworkResult<DotsResponse> result) {
            // On error the flow's current dots are left untouched.
            if (const auto* error = std::get_if<Error>(&result)) {
                if (completion)
                    completion(*error);
                return;
            }
            auto dots = std::get<DotsResponse>(std::move(result)).dots;
            // The list is replaced whole, even by an empty one, before views are notified with the
            // flow as the object.
            flow->setDots(dots ? std::move(*dots) : std::vector<std::shared_ptr<Quendle::Dot>> {});
            center->post(NoteNotification::flowDotsDidChange, flow.get());
            if (completion)
                completion(std::nullopt);
        });
}

} // namespace Moxary
