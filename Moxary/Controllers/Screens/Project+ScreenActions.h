#pragma once

#include "ModelActionContext.h"

#include <Quendle/Identifier.h>

#include <QFuture>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Quendle {
class Project;
class Screen;
} // namespace Quendle

namespace Moxary {

// The screen requests of a project. Each returns the request it sent, or nothing when it sent
// nothing (and then never calls its completion). Completions run once, on the main thread, also
// when the project was unloaded meanwhile; model changes after the reply happen only while the
// project is still loaded (held weakly).

// The new text shows at once and goes back when the service refuses it.
ActionRequest renameScreen(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::Screen>& screen, const std::string& name,
    ActionCompletion completion, const ModelActionContext& context = {});
ActionRequest updateScreenDescription(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::Screen>& screen, const std::string& description,
    ActionCompletion completion, const ModelActionContext& context = {});

// Whether any of the screens has unresolved notes; always asks, also for no screens.
using OpenNotesCompletion = std::function<void(std::optional<bool>, const std::optional<Error>&)>;
NetworkClient::Request checkOpenNotes(const Quendle::Project& project,
    const std::vector<std::shared_ptr<Quendle::Screen>>& screens, OpenNotesCompletion completion,
    const ModelActionContext& context = {});

// Replace the screen's annotations or dots with the service's. Only for the very screen object
// the project has loaded.
ActionRequest fetchAnnotations(const Quendle::Project& project,
    const std::shared_ptr<Quendle::Screen>& screen, ActionCompletion completion,
    const ModelActionContext& context = {});
ActionRequest fetchScreenDots(const Quendle::Project& project,
    const std::shared_ptr<Quendle::Screen>& screen, ActionCompletion completion,
    const ModelActionContext& context = {});
// The identifiers of the flows that show the screen.
NetworkClient::Request fetchConnectedFlows(const Quendle::Project& project,
    const std::shared_ptr<Quendle::Screen>& screen, ActionCompletion completion,
    const ModelActionContext& context = {});

// Reloads the version lists of the screens, fulfilled when all are applied and rejected by the
// first failure (an ErrorException). Callers log the failure with fetchScreenVersionsFailed().
QFuture<void> fetchScreenVersions(
    const std::unordered_map<Quendle::Identifier, std::shared_ptr<Quendle::Screen>>& screens,
    const ModelActionContext& context = {});
void logScreenVersionsFailure(const QFuture<void>& failed);

// Registers a screen the import built: the service's identifier and version data are merged in,
// then the screen joins the project (and its variant group). Nothing is sent when the project's
// screens were never loaded.
ActionRequest createScreen(const std::shared_ptr<Quendle::Project>& project,
    const std::shared_ptr<Quendle::Screen>& screen, ActionCompletion completion,
    const ModelActionContext& context = {});

// The "items" body of screens: a variant group whose screens are all given stands for them once.
QVariantMap dashboardItemsParameters(const std::vector<std::shared_ptr<Quendle::Screen>>& screens);

// Removes the screens and everything that shows them (section places, variant-group members,
// flow nodes, connectors and groups) at once, then asks the service; a refusal puts everything
// back, every removed screen included.
NetworkClient::Request deleteScreens(const std::shared_ptr<Quendle::Project>& project,
    const std::vector<std::shared_ptr<Quendle::Screen>>& screens, ActionCompletion completion,
    const ModelActionContext& context = {});

// The two local halves of a deletion: what was taken apart, and putting it back.
struct ScreenDeletion;
std::shared_ptr<ScreenDeletion> takeScreensForDeletion(Quendle::Project& project,
    const std::vector<std::shared_ptr<Quendle::Screen>>& screens, NotificationCenter& center);
void restoreDeletedScreens(
    Quendle::Project& project, const ScreenDeletion& deletion, NotificationCenter& center);

// Moves the screens and their variant groups to another project once the service has done so.
NetworkClient::Request transferScreens(const std::shared_ptr<Quendle::Project>& project,
    const std::vector<std::shared_ptr<Quendle::Screen>>& screens,
    const std::shared_ptr<Quendle::Project>& target, ActionCompletion completion,
    const ModelActionContext& context = {});

} // namespace Moxary
