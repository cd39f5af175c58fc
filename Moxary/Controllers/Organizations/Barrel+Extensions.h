#pragma once

#include "ModelActionEnvironment.h"

#include <QtGlobal>

#include <memory>
#include <optional>
#include <vector>

namespace Quendle {
class Barrel;
class Extension;
} // namespace Quendle

namespace Moxary {

// A barrel's two extension lists: the service's (`extensions`) and the ones added on this machine
// from manifests (`localExtensions`).

// Takes this very extension out of the service's list; gives the index it had.
std::optional<qsizetype> removeExtension(
    Quendle::Barrel& barrel, const std::shared_ptr<Quendle::Extension>& extension, NotificationCenter& center);
// Puts an extension into the service's list at `index` (at most the end); nothing without a list.
void insertExtension(Quendle::Barrel& barrel, const std::shared_ptr<Quendle::Extension>& extension,
    qsizetype index, NotificationCenter& center);

// Replaces the service's list with the one the service sends; a reply without its list is an
// error and leaves the list as it was.
ActionTask fetchExtensions(const std::shared_ptr<Quendle::Barrel>& barrel,
    const ModelActionEnvironment& environment, ActionCompletion completion);
// Announced on every call, changed or not.
void setLocalExtensions(Quendle::Barrel& barrel,
    std::optional<std::vector<std::shared_ptr<Quendle::Extension>>> extensions, NotificationCenter& center);
// Removes an extension from the barrel on the service, at once in the model; a refusal puts it
// back where it was. Nothing is sent for an extension the barrel does not list.
ActionTask deleteExtension(const std::shared_ptr<Quendle::Barrel>& barrel,
    const std::shared_ptr<Quendle::Extension>& extension, const ModelActionEnvironment& environment,
    ActionCompletion completion);

} // namespace Moxary
