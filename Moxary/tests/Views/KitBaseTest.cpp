/*
 * Tests the kit's shared look. Motion durations are zero while animation is instant. Every named
 * colour has light and dark values. ColorRef resolves against the current Appearance and derives
 * pressed and disabled looks. AppImages renders and tints its images. Tests that switch the
 * appearance restore light mode through a guard, so later tests start from the same table.
 */
#include <Moxary/Views/Kit/AppImages.h>
#include <Moxary/Views/Kit/Motion.h>
#include <Moxary/Views/Kit/NamedColors.h>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

// Puts the shared appearance back to light when the test scope ends, even after a failed
// expectation.
struct AppearanceGuard
{
    ~AppearanceGuard() { Appearance::shared().setMode(Appearance::Mode::light); }
};

} // namespace

TEST(KitBase, MotionIsInstantInTestsAndScalesNothingOtherwise)
{
    // Test runs start with motion instant, and the test puts that back before it returns.
    ASSERT_TRUE(Motion::isInstant());
    EXPECT_EQ(Motion::durationMs(250), 0);
    Motion::setInstant(false);
    // With motion not instant, a duration passes through unchanged.
    EXPECT_EQ(Motion::duration(std::chrono::milliseconds(250)).count(), 250);
    // Restored so later tests keep animating instantly.
    Motion::setInstant(true);
}

TEST(KitBase, EveryNamedColourResolvesInBothAppearancesAndFollowsTheSwitch)
{
    AppearanceGuard guard;
    for (const auto& name : NamedColors::names()) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(NamedColors::value(name, Appearance::Mode::light).isValid());
        EXPECT_TRUE(NamedColors::value(name, Appearance::Mode::dark).isValid());
    }
    // A ColorRef made from a name resolves each time against the current mode, not once at
    // construction.
    const ColorRef label = Colors::labelColor();
    const QColor light = label.resolve();
    Appearance::shared().setMode(Appearance::Mode::dark);
    EXPECT_NE(label.resolve(), light) << "a named colour must resolve against the current table";
    // 0.5 × 255 = 127.5, stored as 128.
    EXPECT_EQ(label.withAlpha(0.5).resolve().alpha(), 128);
}

TEST(KitBase, FixedColoursAreTheDesignsSRGBValues)
{
    EXPECT_EQ(Colors::paletteYellow().name(), QStringLiteral("#fecf33"));
    EXPECT_EQ(Colors::defaultAccentBlue().name(), QStringLiteral("#007aff"));
    ASSERT_EQ(Colors::paletteColors().size(), 7u);
    EXPECT_EQ(Colors::paletteColors().back(), Colors::palettePurple());
    // The first flow element colour refers to a table entry rather than to a fixed value.
    EXPECT_TRUE(Colors::flowElementColors().front().isNamed());
}

TEST(KitBase, EveryColourAndImageNameTheViewsAskForResolves)
{
    // The asset names the shared views and the catalogue ask for by name, in both appearances.
    const char* colours[] = { "labelColor", "secondaryLabelColor", "tertiaryLabelColor",
        "selectedLabelColor", "secondarySelectedLabelColor", "backgroundColor",
        "secondaryBackgroundColor", "tertiaryBackgroundColor", "sheetBackgroundColor",
        "controlBackgroundColor", "snippetBackgroundColor", "markdownInlineCodeBackgroundColor",
        "placeholderPrimaryBackgroundColor", "placeholderSecondaryBackgroundColor",
        "placeholderTetriaryBackgroundColor", "xdColor", "figmaColor", "photoshopColor" };
    for (const char* name : colours) {
        SCOPED_TRACE(name);
        // ASSERT ends this test at the first missing name, so the per-mode checks never run on an
        // absent entry.
        ASSERT_TRUE(NamedColors::contains(QString::fromLatin1(name)));
        for (const auto mode : { Appearance::Mode::light, Appearance::Mode::dark })
            EXPECT_GT(ColorRef::named(QString::fromLatin1(name)).resolve(mode).alpha(), 0);
    }
    const char* images[] = { "bullet1", "bullet2", "bullet3", "emotarDefaultBody", "icChevronDown",
        "icDisclosureTriangle", "icDisclosureTriangleCollapsed", "icDivide", "icIndicatorCollapse",
        "icJira", "icPlaceholderTemplateError", "icPlaceholderTemplateLoading", "icPrevious",
        "icRandom", "icRemove", "icSearch", "icSectionDrag", "icSectionDragElevator", "icVariable",
        "textureColor" };
    for (const char* name : images) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(AppImages::contains(QString::fromLatin1(name)));
        EXPECT_FALSE(AppImages::naturalSize(QString::fromLatin1(name)).isEmpty());
        // Both the natural size and a 16 × 16 rendering must be non-empty, so each name has
        // drawable data.
        EXPECT_FALSE(AppImages::pixmap(QString::fromLatin1(name), QSizeF(16, 16)).isNull());
    }
}

TEST(KitBase, PressedAndDisabledLooksAreDerivedFromTheColour)
{
    const ColorRef fill = Colors::controlAccent();
    const QColor base = fill.resolve(Appearance::Mode::light);
    const QColor pressedLight = fill.pressed().resolve(Appearance::Mode::light);
    const QColor pressedDark = fill.pressed().resolve(Appearance::Mode::dark);
    EXPECT_LT(pressedLight.lightness(), base.lightness()) << "darker on light windows";
    EXPECT_GT(pressedDark.lightness(), fill.resolve(Appearance::Mode::dark).lightness())
        << "lighter on dark windows";
    // Disabled keeps the colour and halves its alpha, within one step for rounding.
    EXPECT_NEAR(fill.disabled().resolve(Appearance::Mode::light).alpha(), base.alpha() / 2, 1);
    EXPECT_EQ(fill.disabled().resolve(Appearance::Mode::light).rgb(), base.rgb());
    EXPECT_NE(fill.pressed(), fill);
    // Derived refs compare by value: two pressed looks built separately from the same colour are
    // equal.
    EXPECT_EQ(fill.pressed(), Colors::controlAccent().pressed());
    // A named colour keeps following the appearance through its effects.
    EXPECT_NE(Colors::labelColor().pressed().resolve(Appearance::Mode::light),
        Colors::labelColor().pressed().resolve(Appearance::Mode::dark));
}

TEST(KitBase, UnknownColourNameStopsTheProgram)
{
    // EXPECT_DEATH runs the call in a child process and matches its error output against this
    // text.
    EXPECT_DEATH(NamedColors::value(QStringLiteral("noSuchColor"), Appearance::Mode::light),
        "Finding color named as");
}

TEST(KitBase, ImagesRenderAtTheirSizeAndTintKeepsAlpha)
{
    ASSERT_FALSE(AppImages::names().isEmpty());
    for (const auto& name : AppImages::names()) {
        SCOPED_TRACE(name.toStdString());
        // 16 × 16 at ratio 2 gives a 32 × 32 pixmap in device pixels.
        const QPixmap plain = AppImages::pixmap(name, QSizeF(16, 16), 2.0);
        EXPECT_EQ(plain.size(), QSize(32, 32));
        const QImage image = plain.toImage();
        // Counts pixels more than half opaque; at least one must exist.
        int opaque = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                opaque += image.pixelColor(x, y).alpha() > 128 ? 1 : 0;
        EXPECT_GT(opaque, 0) << "the image drew nothing";
    }
    const QImage tinted = AppImages::pixmap(
        QStringLiteral("chevron.right"), QSizeF(16, 16), 1.0, ColorRef(QColor(Qt::red)))
                              .toImage();
    bool sawRed = false;
    for (int y = 0; y < tinted.height(); ++y)
        for (int x = 0; x < tinted.width(); ++x) {
            const QColor pixel = tinted.pixelColor(x, y);
            // Only fully opaque pixels are compared, so edge pixels with partial alpha are
            // skipped.
            if (pixel.alpha() == 255) {
                sawRed = true;
                EXPECT_EQ(pixel.rgb(), QColor(Qt::red).rgb());
            }
        }
    EXPECT_TRUE(sawRed);
}
