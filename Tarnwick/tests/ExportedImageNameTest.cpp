// Reading the names the command-line exporter gives the images it writes.
#include <Tarnwick/ExportedImageName.h>

#include <gtest/gtest.h>

#include <ostream>

#include <optional>
#include <string>

namespace {

using Tarnwick::ExportedImageName;
using Format = Quendle::AssetContent::Format;

// One path to parse and what parse must give back. When used is false, parse must refuse the path,
// and the remaining fields are not checked.
struct NameCase
{
    const char* path;
    bool used;
    std::string identifier;
    std::string suffix;
    std::optional<double> density;
    std::optional<Format> format;
    // True for the versionCollection suffix, which names a whole image rather than one density of
    // an asset.
    bool wholeImage;
};

// CTest names each case by what this prints.
void PrintTo(const NameCase& row, std::ostream* out) { *out << row.path; }

class ExportedImageNameTest : public testing::TestWithParam<NameCase>
{
};

TEST_P(ExportedImageNameTest, readsTheName)
{
    const NameCase& c = GetParam();
    const auto name = ExportedImageName::parse(c.path);
    // A refused path ends the case here; the expected identifier, suffix and format in such rows
    // are placeholders that are never compared.
    if (!c.used) {
        EXPECT_FALSE(name) << c.path;
        return;
    }
    ASSERT_TRUE(name) << c.path;
    EXPECT_EQ(name->identifier, c.identifier) << c.path;
    EXPECT_EQ(name->suffix, c.suffix) << c.path;
    EXPECT_EQ(name->densityScale(), c.density) << c.path;
    EXPECT_EQ(name->format(), c.format) << c.path;
    EXPECT_EQ(name->isWholeImage(), c.wholeImage) << c.path;
}

// Directories are dropped before parsing, the text before '@' is the identifier, and the suffix
// runs to the last extension. An "Nx" suffix or an Android bucket name gives the density, while
// versionCollection gives none. A second '@' anywhere makes the name unusable, and no '@' at all
// is refused too.
INSTANTIATE_TEST_SUITE_P(Names, ExportedImageNameTest,
    testing::Values(NameCase { "/dump/A1B2-C3@versionCollection.png", true, "A1B2-C3",
                        "versionCollection", std::nullopt, Format::png, true },
        NameCase { "/dump/sub/E@2x.png", true, "E", "2x", 2, Format::png, false },
        NameCase { "E@1.5x.jpg", true, "E", "1.5x", 1.5, Format::jpg, false },
        NameCase { "E@xxxhdpi.webp", true, "E", "xxxhdpi", 4, Format::webp, false },
        NameCase { "E@mdpi.svg", true, "E", "mdpi", 1, Format::svg, false },
        NameCase { "E@4x.pdf", true, "E", "4x", 4, Format::pdf, false },
        // Formats and densities are matched exactly, as the exporter writes them.
        NameCase { "E@2X.PNG", true, "E", "2X", std::nullopt, std::nullopt, false },
        NameCase { "E@5x.tiff", true, "E", "5x", std::nullopt, std::nullopt, false },
        NameCase { "E@2x", true, "E", "2x", 2, std::nullopt, false },
        // Only the last extension is removed: the rest of the name keeps its dots.
        NameCase { "My.Layer@2x.png", true, "My.Layer", "2x", 2, Format::png, false },
        NameCase { "E@2x.png.png", true, "E", "2x.png", std::nullopt, Format::png, false },
        NameCase { "@2x.png", true, "", "2x", 2, Format::png, false },
        NameCase { "E@.png", true, "E", "", std::nullopt, Format::png, false },
        NameCase { "E@@2x.png", false, "", "", std::nullopt, std::nullopt, false },
        NameCase { "A@B@2x.png", false, "", "", std::nullopt, std::nullopt, false },
        NameCase { "plain.png", false, "", "", std::nullopt, std::nullopt, false }));

} // namespace
