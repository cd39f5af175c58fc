/*
 * Resolves the style actions' settings, with explicitly set fields taking precedence over shared
 * controllers, and builds the service paths and text limits those actions use.
 */
#include "StyleActionEnvironment.h"

#include <Moxary/Controllers/Barrels/Barrel+Additions.h>
#include <Moxary/Controllers/Network/APIConfigurationController.h>
#include <Moxary/Controllers/Preferences/BarrelPreferencesController.h>
#include <Quendle/APIConfiguration.h>
#include <Quendle/Barrel.h>
#include <Quendle/Styleguide.h>
#include <Quendle/User.h>

#include <QTextBoundaryFinder>

namespace Moxary {

namespace {

constexpr qsizetype defaultColorNameLimit = 100;

} // namespace

BarrelPreferencesController& StyleActionEnvironment::barrelPreferences() const
{
    return preferences ? *preferences : BarrelPreferencesController::shared();
}

qsizetype StyleActionEnvironment::colorNameCharacterLimit() const
{
    // An explicit limit wins even when it is zero or negative; a configured colorName of zero or
    // less falls through to 100.
    if (colorNameLimit)
        return *colorNameLimit;
    const auto configuration = APIConfigurationController::shared().configuration();
    if (configuration && configuration->characterCount
        && configuration->characterCount->colorName > 0)
        return static_cast<qsizetype>(configuration->characterCount->colorName);
    return defaultColorNameLimit;
}

QString barrelPath(const Quendle::Barrel& barrel)
{
    // A Styleguide is told apart from other barrels by its dynamic type.
    const bool styleguide = dynamic_cast<const Quendle::Styleguide*>(&barrel) != nullptr;
    return (styleguide ? QStringLiteral("styleguides/") : QStringLiteral("projects/"))
        + segment(barrel.identifier.rawValue);
}

QString leftCharacters(const QString& text, qsizetype limit)
{
    if (limit <= 0)
        return {};
    // Each boundary after the start closes one grapheme. Example: limit 2 on "ab" followed by e
    // with a combining accent stops at position 2 and returns "ab"; a text with fewer graphemes
    // than the limit comes back whole.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype counted = 0;
    while (finder.toNextBoundary() != -1) {
        if (++counted == limit)
            return text.left(finder.position());
    }
    return text;
}

void dismissStyleSuggestions(
    const Quendle::Barrel& barrel, bool textStyles, const ActionEnvironment& environment)
{
    const auto user = environment.user();
    if (!user)
        return;
    // The empty completion drops the result, an error included.
    environment.network().send(
        { .method = "DELETE",
            .path = QStringLiteral("users/") + segment(user->identifier.rawValue) + QLatin1Char('/')
                + barrelPath(barrel) + QStringLiteral("/suggestions/")
                + (textStyles ? QStringLiteral("textStyles") : QStringLiteral("colors")) },
        environment.context, [](const std::optional<Error>&) {});
}

} // namespace Moxary
