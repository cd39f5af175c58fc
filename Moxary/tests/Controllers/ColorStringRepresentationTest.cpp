/*
 * Tests the text forms of colours. colorString writes a colour in a given
 * ColorStringRepresentation, and hslComponents gives whole-number hue, saturation and lightness.
 * colorStringRepresentation picks a form from the user's preference, the barrel kind and the
 * alpha. Channels are given on a 0 to 255 scale and alpha from 0 to 1.
 */
#include <Moxary/Controllers/Styles/Color+StringRepresentation.h>
#include <Quendle/BarrelColor.h>
#include <Quendle/Color.h>

#include <gtest/gtest.h>

using namespace Moxary;
using Form = ColorStringRepresentation;

namespace {

// Opaque unless an alpha is given, with a local identifier, no source and no name.
Quendle::Color color(double red, double green, double blue, double alpha = 1)
{
    return Quendle::Color(
        Quendle::Identifier::local(), std::nullopt, std::nullopt, red, green, blue, alpha);
}

// Takes ColorRepresenting, so palette colours and plain colours go through the same call.
QString text(const Quendle::ColorRepresenting& color, Form form)
{
    return colorString(color, form);
}

} // namespace

TEST(ColorStringRepresentation, WritesEachFormForOpaqueAndTranslucentColours)
{
    struct Case
    {
        Form form;
        const char* opaque;
        const char* translucent;
    };
    // Pure red, opaque and at half alpha.
    const Case cases[] = {
        { Form::rgb, "rgb 255 0 0", "rgb 255 0 0" },
        { Form::rgba, "rgb 255 0 0", "rgba 255 0 0, 0.5" },
        { Form::hex, "#ff0000", "#ff0000" },
        { Form::hexRGBA, "#ff0000", "#ff000080" },
        { Form::hexARGB, "#ff0000", "#80ff0000" },
        { Form::css, "rgb(255, 0, 0)", "rgba(255, 0, 0, 0.5)" },
        { Form::hsl, "hsl(0, 100%, 50%)", "hsla(0, 100%, 50%, 0.5)" },
    };
    // The form is cast to int so a failure message shows which one failed.
    for (const Case& c : cases) {
        const auto form = static_cast<int>(c.form);
        EXPECT_EQ(text(color(255, 0, 0), c.form), QString::fromUtf8(c.opaque)) << form;
        EXPECT_EQ(text(color(255, 0, 0, 0.5), c.form), QString::fromUtf8(c.translucent)) << form;
    }
}

TEST(ColorStringRepresentation, AlmostOpaqueIsTranslucentAndChannelsRoundHalfToEven)
{
    // 0.999 is not treated as opaque: hexRGBA still appends an alpha byte, ff, and rgba shows it
    // rounded to 1.0; css writes alpha with two decimals.
    EXPECT_EQ(text(color(1, 2, 3, 0.999), Form::hexRGBA), QStringLiteral("#010203ff"));
    EXPECT_EQ(text(color(1, 2, 3, 0.999), Form::rgba), QStringLiteral("rgba 1 2 3, 1.0"));
    EXPECT_EQ(text(color(1, 2, 3, 0.333), Form::css), QStringLiteral("rgba(1, 2, 3, 0.33)"));
    // Texts round half to even; bytes truncate the channel plus a 255th of itself.
    EXPECT_EQ(text(color(127.5, 126.5, -0.2), Form::rgb), QStringLiteral("rgb 128 126 0"));
    // 12.75 plus 12.75/255 is 12.8, truncated to 12, or 0c; 127.5 plus 0.5 is 128, or 80; 254.9
    // plus just under 1 stays below 256, so ff.
    EXPECT_EQ(text(color(12.75, 127.5, 254.9), Form::hex), QStringLiteral("#0c80ff"));
    // Alpha 0.2 is byte 51, 33 in hex, placed first in ARGB.
    EXPECT_EQ(text(color(0, 0, 0, 0.2), Form::hexARGB), QStringLiteral("#33000000"));
}

TEST(ColorStringRepresentation, HueSaturationAndLightness)
{
    struct Case
    {
        double red, green, blue;
        HSLComponents expected;
    };
    // For 18, 52, 86: max 86 and min 18 give lightness 104/510, or 20%, and saturation 68/104, or
    // 65%. Blue is largest, so hue is 240 + 60 × (18 − 52)/68 = 210.
    const Case cases[] = {
        { 255, 0, 0, { 0, 100, 50 } },
        { 0, 128, 255, { 210, 100, 50 } },
        { 18, 52, 86, { 210, 65, 20 } },
        { 255, 255, 255, { 0, 0, 100 } },
        { 90, 90, 90, { 0, 0, 35 } },
        // Red and green both largest: the red formula decides, so yellow is 60 degrees.
        { 200, 200, 0, { 60, 100, 39 } },
        // Green below blue with red largest wraps into the upper hues.
        { 255, 0, 128, { 330, 100, 50 } },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hslComponents(color(c.red, c.green, c.blue)), c.expected)
            << c.red << " " << c.green << " " << c.blue;
    }
}

TEST(ColorStringRepresentation, PaletteColoursUseTheSameTexts)
{
    const Quendle::BarrelColor named(
        Quendle::Identifier::local(), std::nullopt, "Brand", 0, 128, 255, 0.25);
    EXPECT_EQ(text(named, Form::css), QStringLiteral("rgba(0, 128, 255, 0.25)"));
    EXPECT_EQ(text(named, Form::hsl), QStringLiteral("hsla(210, 100%, 50%, 0.25)"));
}

// In these cases an explicit preference gives its own form whatever the kind or alpha. Automatic
// gives hexARGB for Android at half alpha, rgba for translucent and hexRGBA for opaque web
// colours, and rgba for the other kinds or none.
TEST(ColorStringRepresentation, FormFollowsPreferenceThenPlatform)
{
    using Kind = Quendle::Barrel::Kind;
    struct Case
    {
        ColorRepresentation preference;
        std::optional<Kind> kind;
        double alpha;
        Form expected;
    };
    const Case cases[] = {
        { ColorRepresentation::rgba, Kind::android, 1, Form::rgba },
        { ColorRepresentation::hexadecimalARGB, Kind::web, 0.5, Form::hexARGB },
        { ColorRepresentation::hexadecimalRGBA, std::nullopt, 1, Form::hexRGBA },
        { ColorRepresentation::automatic, Kind::android, 0.5, Form::hexARGB },
        { ColorRepresentation::automatic, Kind::web, 0.5, Form::rgba },
        { ColorRepresentation::automatic, Kind::web, 1, Form::hexRGBA },
        { ColorRepresentation::automatic, Kind::iOS, 1, Form::rgba },
        { ColorRepresentation::automatic, Kind::macOS, 1, Form::rgba },
        { ColorRepresentation::automatic, Kind::base, 1, Form::rgba },
        { ColorRepresentation::automatic, std::nullopt, 1, Form::rgba },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(colorStringRepresentation(c.preference, c.kind, c.alpha), c.expected)
            << static_cast<int>(c.preference) << " " << c.alpha;
    }
}
