/*
 * Seeds the styleguide with a fixed identifier, three barrel colours and two text styles, and
 * wires a StyleActionEnvironment to a fresh preferences controller and a colour-name callback. It
 * also records the barrel and spacing notifications the tests inspect. Two helpers read back from
 * the test server: storedStyleguide() parses what the server holds for the styleguide, and
 * lastBody() waits for a request and parses its body. SetUp clears the request log last, so tests
 * see only the requests they trigger.
 */
#pragma once

// The demo styleguide as the style action tests load it, signed in as one of its members.

#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/Controllers/Preferences/BarrelPreferencesController.h>
#include <Moxary/Controllers/Styles/Barrel+ColorModelUpdates.h>
#include <Moxary/Controllers/Styles/Barrel+TextStyleModelUpdates.h>
#include <Moxary/Controllers/Styles/SpacingSection+ModelUpdates.h>
#include <Moxary/Controllers/Styles/StyleActionEnvironment.h>
#include <Moxary/tests/Controllers/Notes/ActionStandinTest.h>
#include <Moxary/tests/Support/TestApplication.h>
#include <Quendle/BarrelColor.h>
#include <Quendle/BarrelTextStyle.h>
#include <Quendle/SpacingSection.h>
#include <Quendle/SpacingToken.h>
#include <Quendle/Styleguide.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Moxary::Testing::Styles {

// All style request paths in these tests begin with styleguidePath.
inline const std::string styleguideId = "5f1a00000000000000000h01";
inline const QString styleguidePath
    = QStringLiteral("/api/styleguides/") + QString::fromStdString(styleguideId);

// Only the red channel varies between colours; the remaining three channel arguments are fixed at
// 0, 0 and 1.
inline std::shared_ptr<Quendle::BarrelColor> barrelColor(
    const std::string& identifier, const std::string& name, double red)
{
    return std::make_shared<Quendle::BarrelColor>(
        Quendle::Identifier(identifier), std::nullopt, name, red, 0, 0, 1);
}

// Only the name, source, size and colour vary. The font is always Inter-Regular and every other
// attribute is absent. A source string is wrapped as an Identifier only when present.
inline std::shared_ptr<Quendle::BarrelTextStyle> textStyle(const std::string& identifier,
    const std::string& name, double size, std::optional<std::string> source = std::nullopt,
    std::shared_ptr<Quendle::Color> color = nullptr)
{
    return std::make_shared<Quendle::BarrelTextStyle>(Quendle::Identifier(identifier), name,
        source ? std::optional(Quendle::Identifier(*source)) : std::nullopt, "Inter-Regular", size,
        std::nullopt, std::nullopt, std::nullopt, std::move(color), std::nullopt, std::nullopt,
        std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
}

class StyleActionsTest : public Notes::ActionStandinTest
{
protected:
    // Settings are cleared before the preferences controller is created, so source identifiers
    // marked as processed by an earlier test do not carry over. learnColorName records each old
    // and new colour name pair into learnt.
    void SetUp() override
    {
        ActionStandinTest::SetUp();
        clearSettings();
        configure(environment);
        preferences = std::make_unique<BarrelPreferencesController>();
        environment.preferences = preferences.get();
        environment.learnColorName
            = [this](const Quendle::BarrelColor& old, const Quendle::BarrelColor& values) {
                  learnt.emplace_back(old.name(), values.name());
              };
        styleguide->identifier = Quendle::Identifier(styleguideId);
        styleguide->colors = std::vector { sky, ink, mist };
        styleguide->textStyles = std::vector { title, body };
        server.clearRequestLog();
    }

    // If the server holds no valid JSON object for the styleguide, fromJson yields a null document
    // and this returns an empty object, so field checks fail instead of throwing.
    QJsonObject storedStyleguide() const
    {
        return QJsonDocument::fromJson(
            server.record("styleguide", QString::fromStdString(styleguideId)))
            .object();
    }
    // The body of the latest request, once one has arrived.
    QJsonObject lastBody() const
    {
        // When no request arrives before waitUntil gives up, an empty object is returned and the
        // caller's value checks fail.
        if (!waitUntil([&] { return !server.requestLog().isEmpty(); }))
            return {};
        return QJsonDocument::fromJson(server.requestLog().back().body).object();
    }

    // Only the notification names listed here are recorded from center; tests read them through
    // posted and changes().
    Notes::NotificationRecorder recorder { center,
        { BarrelNotification::colorsDidChange, barrelColorDidChangeNotification,
            BarrelNotification::textStylesDidChange, barrelTextStyleDidChangeNotification,
            BarrelNotification::didChange, BarrelNotification::spacingSectionsDidChange,
            SpacingNotification::sectionDidChange, SpacingNotification::sectionTokensDidChange,
            SpacingNotification::tokenDidChange } };
    StyleActionEnvironment environment;
    // Owned by the fixture; environment.preferences holds only a raw pointer to it.
    std::unique_ptr<BarrelPreferencesController> preferences;
    std::shared_ptr<Quendle::Styleguide> styleguide = std::make_shared<Quendle::Styleguide>();
    // The colours differ in red value (52, 20, 240); their identifiers are fixed so server paths
    // can name them.
    std::shared_ptr<Quendle::BarrelColor> sky = barrelColor("5f1a00000000000000000h11", "Sky", 52);
    std::shared_ptr<Quendle::BarrelColor> ink = barrelColor("5f1a00000000000000000h12", "Ink", 20);
    std::shared_ptr<Quendle::BarrelColor> mist
        = barrelColor("5f1a00000000000000000h13", "Mist", 240);
    // Title has size 32 and Body has size 16; the update test checks that Body returns to 16 after
    // a refusal.
    std::shared_ptr<Quendle::BarrelTextStyle> title
        = textStyle("5f1a00000000000000000h21", "Title", 32);
    std::shared_ptr<Quendle::BarrelTextStyle> body
        = textStyle("5f1a00000000000000000h22", "Body", 16);
    // Pairs of old and new colour names, in the order learnColorName was called.
    std::vector<std::pair<std::string, std::string>> learnt;
};

} // namespace Moxary::Testing::Styles
