#pragma once

#include <QString>
#include <QUrl>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quendle {
class Dot;
class Flow;
struct Identifier;
class Project;
class Screen;
class Section;
class Version;
class VariantGroup;
} // namespace Quendle

namespace Moxary {

class ImageCache;
class Route;

// Where a screen stands in its project. A screen whose project has been released (or that
// belongs to a styleguide) has no answer: the lookups log it and give none rather than stopping.

// The screen's project, or none (logged) when it has gone.
std::shared_ptr<Quendle::Project> screenProject(const Quendle::Screen& screen);

std::shared_ptr<Route> screenRoute(
    const Quendle::Screen& screen, const Quendle::Version* version = nullptr);
std::shared_ptr<Quendle::Section> screenSection(const Quendle::Screen& screen);
// The highest dot number plus one ("1" without dots); none when the dots were never loaded.
// Dots not yet stored (local identifiers) are passed over unless first. A number that cannot grow
// any further stays the highest name there is.
std::optional<std::string> nextDotName(const Quendle::Screen& screen);
std::optional<std::string> nextDotName(const Quendle::Flow& flow);
// The same over a dot list, for both.
std::optional<std::string> nextDotName(
    const std::optional<std::vector<std::shared_ptr<Quendle::Dot>>>& dots);
bool isFirstScreenOfVariantGroup(const Quendle::Screen& screen);
// A member of the screen's own variant group, as the project's loaded screen.
std::shared_ptr<Quendle::Screen> variantGroupScreen(
    const Quendle::Screen& screen, qsizetype position);
std::shared_ptr<Quendle::Screen> variantGroupScreen(
    const Quendle::Screen& screen, const Quendle::Identifier& identifier);
// The loaded screens of the members, in member order.
std::vector<std::shared_ptr<Quendle::Screen>> variantGroupMemberScreens(
    const Quendle::VariantGroup& group, const Quendle::Screen& screen);

// A name as one file-name component: no separators, never "." or "..".
QString safePathComponent(const QString& name);

// The file standing for the screen when it is exported or dragged out: its image copied out of
// the cache, or for a screen in a variant group an archive of the images of the whole group.
// None while an image is not cached.
std::optional<QUrl> exportImageURL(const Quendle::Screen& screen, ImageCache& cache);
std::optional<QUrl> exportImageURL(const Quendle::Screen& screen);
// Rebuilds "<folder of imagePath>/<group name>/" with one image per member screen (a repeated
// name gets "-2", "-3", …) and "<group name>.zip" of them inside it.
std::optional<QUrl> archiveVariantGroupImages(const Quendle::Screen& screen,
    const Quendle::VariantGroup& group, const QString& imagePath, ImageCache& cache);

} // namespace Moxary
