#pragma once

#include <Moxary/Controllers/Barrels/Barrel+Preferences.h>

#include <Moxary/Controllers/Notes/ActionEnvironment.h>
#include <Moxary/Controllers/Preferences/PreferencesBarrel.h>

#include <QString>

#include <functional>
#include <optional>

namespace Quendle {
class Barrel;
class BarrelColor;
} // namespace Quendle

namespace Moxary {

class BarrelPreferencesController;

// The model actions' surroundings plus what the style actions keep per barrel and per user.
struct StyleActionEnvironment : ActionEnvironment
{
    BarrelPreferencesController* preferences = nullptr; // the shared one when null
    // The colour-name memory's lesson from an edit (old values, new values); `learnColorName`
    // when empty.
    std::function<void(const Quendle::BarrelColor&, const Quendle::BarrelColor&)> learnColorName;
    // The longest colour name; the API configuration's, or 100 before it arrived.
    std::optional<qsizetype> colorNameLimit;

    BarrelPreferencesController& barrelPreferences() const;
    qsizetype colorNameCharacterLimit() const;
};

// "projects" or "styleguides", then the barrel's identifier.
QString barrelPath(const Quendle::Barrel& barrel);

// The first `limit` characters, counted as the user sees them (an emoji or a letter with its
// marks is one and is never split).
QString leftCharacters(const QString& text, qsizetype limit);

// Tells the service that the signed-in user put the barrel's suggestions aside; nothing without
// a signed-in user.
void dismissStyleSuggestions(
    const Quendle::Barrel& barrel, bool textStyles, const ActionEnvironment& environment);

} // namespace Moxary
