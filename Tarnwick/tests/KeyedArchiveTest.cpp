/*
 * Decodes fixture layers and text styles whose attributed strings are stored as base64 keyed
 * archives, checking the text, runs, colours and links read from them. The damage tests replace
 * the archive in the fixture text. They check that a bad archive costs the layer only its text
 * kind, that unarchive returns on every truncation and byte flip, and that base64 decoding refuses
 * anything not strictly formed.
 */
#include "DecodeJson.h"

#include <Tarnwick/KeyedArchive.h>
#include <Tarnwick/Layer.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

using Tarnwick::LayerKind;

std::string fixture(const std::string& name)
{
    // Reads the whole fixture; a file that cannot be opened gives an empty string, which the
    // decode that follows rejects.
    std::ifstream stream(std::string(MOXARY_FIXTURES_DIR) + "/" + name);
    return std::string((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
}

TEST(KeyedArchive, ArchivedAttributedStringGivesTextAndRunsInUtf16Units)
{
    const Tarnwick::Layer layer
        = decodeJson<Tarnwick::Layer>(fixture("text-layer-archived-attributed-string.json"));
    ASSERT_TRUE(layer.kind);
    const auto* text = layer.kind->get<LayerKind::Text>();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->content, "Hi \U0001F44B there");
    EXPECT_EQ(text->behavior, LayerKind::TextBehavior::widthFixed);
    // Of the archive's runs, the one without a font is left out, leaving two.
    ASSERT_EQ(text->textStyles.size(), 2u) << "the run without a font is left out";

    const auto& first = text->textStyles[0];
    EXPECT_EQ(first.fontName, "Inter-Regular");
    EXPECT_EQ(first.fontSize, 14);
    EXPECT_EQ(first.range, (Quendle::Range { 0, 3 }));
    ASSERT_TRUE(first.color);
    EXPECT_EQ(first.color->blue, 0.5);
    EXPECT_EQ(first.color->alpha, 1);
    EXPECT_EQ(first.alignment, Tarnwick::TextStyle::Alignment::center);
    EXPECT_EQ(first.lineHeight, 20.0);
    EXPECT_EQ(first.letterSpacing, 1.5);

    const auto& second = text->textStyles[1];
    EXPECT_EQ(second.fontName, "Inter-Bold");
    // Ranges are counted in UTF-16 code units, so the emoji after "Hi " takes two of the second
    // run's three units.
    EXPECT_EQ(second.range, (Quendle::Range { 3, 3 })) << "the emoji counts two code units";
    ASSERT_TRUE(second.color);
    EXPECT_EQ(second.color->red, 0.5);
    EXPECT_EQ(second.color->alpha, 1) << "clamped";
    EXPECT_EQ(second.alignment, Tarnwick::TextStyle::Alignment::left);
}

TEST(KeyedArchive, ArchivedLinkAndColourAttributes)
{
    const auto style
        = decodeJson<Tarnwick::TextStyle>(fixture("text-style-archived-link-and-cmyk-color.json"));
    EXPECT_EQ(style.hyperlink, "https://example.com/a");
    EXPECT_FALSE(style.color) << "colours outside grey and RGB are dropped";
}

TEST(KeyedArchive, DamagedArchivesFailTheTextKindOnly)
{
    const std::string layer = fixture("text-layer-archived-attributed-string.json");
    // Adding 13 skips the characters of "_archive": " so start points at the first base64
    // character, and end at the closing quote.
    const auto start = layer.find("\"_archive\": \"") + 13;
    const auto end = layer.find('"', start);
    const std::string archive = layer.substr(start, end - start);

    const auto withArchive = [&](const std::string& replacement) {
        return layer.substr(0, start) + replacement + layer.substr(end);
    };
    // The cases are a string with characters outside base64, the real archive with an escaped
    // newline inserted after 76 characters, text that is well-formed base64, and an empty string.
    // Each must leave the layer decoded with its name but no kind.
    for (const std::string& damaged :
        { std::string("not base64!"), archive.substr(0, 76) + "\\n" + archive.substr(76),
            std::string("YnBsaXN0MDA="), std::string("") }) {
        const auto decoded = decodeJson<Tarnwick::Layer>(withArchive(damaged));
        EXPECT_FALSE(decoded.kind);
        EXPECT_EQ(decoded.name, "Greeting");
    }

    // Every truncation and every flipped byte of a real archive gives an answer or nothing, never a
    // crash or a hang.
    const auto bytes = Tarnwick::decodeBase64(archive);
    ASSERT_TRUE(bytes);
    ASSERT_TRUE(Tarnwick::unarchive(*bytes));
    // Each strict prefix, including the empty one, must be refused.
    for (std::size_t length = 0; length < bytes->size(); ++length)
        EXPECT_FALSE(Tarnwick::unarchive(std::span(bytes->data(), length))) << length;
    // A flipped byte may still unarchive or may not; the result is discarded because only
    // returning at all is being checked.
    for (std::size_t index = 0; index < bytes->size(); ++index) {
        auto copy = *bytes;
        copy[index] ^= 0xFF;
        (void)Tarnwick::unarchive(copy);
    }
}

TEST(KeyedArchive, StrictBase64)
{
    // Padding is required, whitespace and inner or surplus '=' are refused, and the empty string
    // decodes to an empty vector rather than failing.
    EXPECT_EQ(Tarnwick::decodeBase64("aGk="), (std::vector<std::uint8_t> { 'h', 'i' }));
    EXPECT_EQ(Tarnwick::decodeBase64(""), std::vector<std::uint8_t> {});
    for (const char* bad : { "aGk", "aG k=", "aGk=\n", "a===", "aGk=aGk=", "aG=k" })
        EXPECT_FALSE(Tarnwick::decodeBase64(bad)) << bad;
}

} // namespace
