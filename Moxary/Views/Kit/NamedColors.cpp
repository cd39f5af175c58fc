/*
 * Maps catalogue names to a light and a dark RGBA value, and builds colour references that resolve
 * through them. A name is looked up only when a ColorRef resolves, using the appearance passed in
 * at that moment. The reference then applies its alpha factor, its pressed steps and its disabled
 * steps, in that order. The Colors functions hand out named references, whose function names are
 * also the catalogue keys, as well as fixed sRGB values, some of them under role names.
 */
#include "NamedColors.h"

#include <QHash>

#include <cstdio>
#include <cstdlib>

namespace Moxary {

namespace {

// One catalogue row: the key and its packed RGBA value for each appearance.
struct Entry
{
    const char* name;
    QRgb light;
    QRgb dark;
};

// Our own light and dark values of the catalogue's names, in the order of their definitions.
constexpr Entry catalogue[] = {
    { "labelColor", qRgba(0x1F, 0x1A, 0x20, 0xFF), qRgba(0xF5, 0xF3, 0xF5, 0xFF) },
    { "secondaryLabelColor", qRgba(0x55, 0x4D, 0x56, 0xFF), qRgba(0xB8, 0xB3, 0xB9, 0xFF) },
    { "tertiaryLabelColor", qRgba(0x97, 0x91, 0x97, 0xFF), qRgba(0x7E, 0x78, 0x7F, 0xFF) },
    { "selectedLabelColor", qRgba(0xFF, 0xFF, 0xFF, 0xFF), qRgba(0xFF, 0xFF, 0xFF, 0xFF) },
    { "secondarySelectedLabelColor", qRgba(0xE6, 0xF1, 0xFF, 0xFF), qRgba(0xD6, 0xE6, 0xFF, 0xFF) },
    { "backgroundColor", qRgba(0xFF, 0xFF, 0xFF, 0xFF), qRgba(0x24, 0x1F, 0x25, 0xFF) },
    { "secondaryBackgroundColor", qRgba(0xF9, 0xF8, 0xF9, 0xFF), qRgba(0x2C, 0x27, 0x2D, 0xFF) },
    { "tertiaryBackgroundColor", qRgba(0xF2, 0xF0, 0xF2, 0xFF), qRgba(0x35, 0x2F, 0x36, 0xFF) },
    { "sheetBackgroundColor", qRgba(0xFF, 0xFF, 0xFF, 0xFF), qRgba(0x2C, 0x27, 0x2D, 0xFF) },
    { "controlBackgroundColor", qRgba(0xEE, 0xEC, 0xEE, 0xFF), qRgba(0x3D, 0x37, 0x3E, 0xFF) },
    { "snippetBackgroundColor", qRgba(0x2B, 0x25, 0x2C, 0xFF), qRgba(0x1A, 0x16, 0x1B, 0xFF) },
    { "markdownInlineCodeBackgroundColor", qRgba(0xF2, 0xF0, 0xF2, 0xFF), qRgba(0x3D, 0x37, 0x3E, 0xFF) },
    { "placeholderPrimaryBackgroundColor", qRgba(0xEE, 0xEC, 0xEE, 0xFF), qRgba(0x3A, 0x34, 0x3B, 0xFF) },
    { "placeholderSecondaryBackgroundColor", qRgba(0xF4, 0xF2, 0xF4, 0xFF), qRgba(0x33, 0x2D, 0x34, 0xFF) },
    { "placeholderTetriaryBackgroundColor", qRgba(0xF9, 0xF8, 0xF9, 0xFF), qRgba(0x2D, 0x28, 0x2E, 0xFF) },
    { "xdColor", qRgba(0xFF, 0x61, 0xF6, 0xFF), qRgba(0xFF, 0x7C, 0xF8, 0xFF) },
    { "figmaColor", qRgba(0xA2, 0x59, 0xFF, 0xFF), qRgba(0xB5, 0x7B, 0xFF, 0xFF) },
    { "photoshopColor", qRgba(0x31, 0xA8, 0xFF, 0xFF), qRgba(0x4F, 0xB5, 0xFF, 0xFF) },
    // System colours, under names of our own.
    { "separatorColor", qRgba(0x00, 0x00, 0x00, 0x1A), qRgba(0xFF, 0xFF, 0xFF, 0x1A) },
    { "unemphasizedSelectedContentBackgroundColor", qRgba(0xDC, 0xDC, 0xDC, 0xFF), qRgba(0x46, 0x46, 0x46, 0xFF) },
};

// Built once on the first call, after which lookups are hash hits. The stored pointers stay valid
// because the catalogue has static storage. A repeated name would keep only its later entry, since
// QHash::insert replaces.
const QHash<QString, const Entry*>& index()
{
    static const auto table = [] {
        QHash<QString, const Entry*> map;
        for (const auto& entry : catalogue)
            map.insert(QString::fromLatin1(entry.name), &entry);
        return map;
    }();
    return table;
}

// Integer channels from 0 to 255, fully opaque.
QColor srgb(int r, int g, int b) { return QColor::fromRgb(r, g, b); }

// Linear blend of each colour channel that keeps the first colour's alpha: amount 0 gives color
// and 1 gives with. For example, a red of 1.0 mixed toward 0.0 at 0.2 gives 0.8.
QColor mixed(const QColor& color, const QColor& with, qreal amount)
{
    return QColor::fromRgbF(float(color.redF() + (with.redF() - color.redF()) * amount),
        float(color.greenF() + (with.greenF() - color.greenF()) * amount),
        float(color.blueF() + (with.blueF() - color.blueF()) * amount), color.alphaF());
}

} // namespace

// Cached once in catalogue order, unlike index(), whose hash order is unspecified.
const QStringList& NamedColors::names()
{
    static const auto list = [] {
        QStringList result;
        for (const auto& entry : catalogue)
            result.append(QString::fromLatin1(entry.name));
        return result;
    }();
    return list;
}

bool NamedColors::contains(const QString& name) { return index().contains(name); }

QColor NamedColors::value(const QString& name, Appearance::Mode mode)
{
    const auto* entry = index().value(name);
    // Aborts instead of returning a fallback, so an unknown name fails at the first resolve rather
    // than painting a wrong colour.
    if (!entry) {
        // A missing catalogue colour is a programmer error, like a missing resource.
        std::fprintf(stderr, "Finding color named as \u201C%s\u201D failed\n", qPrintable(name));
        std::abort();
    }
    // Any mode other than dark takes the light value.
    return QColor::fromRgba(mode == Appearance::Mode::dark ? entry->dark : entry->light);
}

// Only the name is stored and no lookup happens here, so an unknown name goes unnoticed until
// resolve.
ColorRef ColorRef::named(const QString& name)
{
    ColorRef reference;
    reference.m_name = name;
    return reference;
}

// Alpha comes first, then pressed, then disabled. An opaque light-mode red pressed once mixes 20 %
// toward black, giving a red of 0.8; disabled twice, its alpha is halved twice, giving 0.25. In
// dark mode pressing mixes toward white instead.
QColor ColorRef::resolve(Appearance::Mode mode) const
{
    QColor color = isNamed() ? NamedColors::value(m_name, mode) : m_fixed;
    if (m_alpha != 1.0)
        color.setAlphaF(float(color.alphaF() * m_alpha));
    const bool dark = mode == Appearance::Mode::dark;
    for (int i = 0; i < m_pressed; ++i)
        color = mixed(color, dark ? QColor(Qt::white) : QColor(Qt::black), 0.2);
    for (int i = 0; i < m_disabled; ++i)
        color.setAlphaF(color.alphaF() * 0.5f);
    return color;
}

// Each call adds one more step rather than setting a flag, so pressed().pressed() mixes twice.
ColorRef ColorRef::pressed() const
{
    ColorRef copy = *this;
    ++copy.m_pressed;
    return copy;
}

ColorRef ColorRef::disabled() const
{
    ColorRef copy = *this;
    ++copy.m_disabled;
    return copy;
}

// Factors multiply: withAlpha(0.5).withAlpha(0.5) leaves a quarter of the base alpha.
ColorRef ColorRef::withAlpha(qreal alpha) const
{
    ColorRef copy = *this;
    copy.m_alpha *= alpha;
    return copy;
}

namespace Colors {

// The function name is stringized into the key, so each name below must match a catalogue entry
// exactly, or value() aborts at resolve time.
#define MOXARY_NAMED(function) \
    ColorRef function() { return ColorRef::named(QStringLiteral(#function)); }
MOXARY_NAMED(labelColor)
MOXARY_NAMED(secondaryLabelColor)
MOXARY_NAMED(tertiaryLabelColor)
MOXARY_NAMED(selectedLabelColor)
MOXARY_NAMED(secondarySelectedLabelColor)
MOXARY_NAMED(backgroundColor)
MOXARY_NAMED(secondaryBackgroundColor)
MOXARY_NAMED(tertiaryBackgroundColor)
MOXARY_NAMED(sheetBackgroundColor)
MOXARY_NAMED(controlBackgroundColor)
MOXARY_NAMED(snippetBackgroundColor)
MOXARY_NAMED(markdownInlineCodeBackgroundColor)
MOXARY_NAMED(placeholderPrimaryBackgroundColor)
MOXARY_NAMED(placeholderSecondaryBackgroundColor)
MOXARY_NAMED(placeholderTetriaryBackgroundColor)
MOXARY_NAMED(xdColor)
MOXARY_NAMED(figmaColor)
MOXARY_NAMED(photoshopColor)
MOXARY_NAMED(separatorColor)
MOXARY_NAMED(unemphasizedSelectedContentBackgroundColor)
#undef MOXARY_NAMED

ColorRef white() { return QColor(Qt::white); }
ColorRef controlAccent() { return defaultAccentBlue(); }

QColor paletteYellow() { return srgb(254, 207, 51); }
QColor paletteAmber() { return srgb(253, 189, 57); }
QColor paletteOrange() { return srgb(246, 152, 51); }
QColor palettePeach() { return srgb(238, 103, 35); }
QColor paletteGreen() { return srgb(200, 207, 45); }
QColor paletteTurquoise() { return srgb(13, 207, 218); }
QColor paletteCornflowerBlue() { return srgb(65, 155, 249); }
QColor palettePurple() { return srgb(219, 124, 238); }
QColor paletteEmerald() { return srgb(36, 179, 107); }
QColor silverGrey() { return srgb(193, 190, 193); }
QColor gandalfGrey() { return srgb(151, 145, 151); }
QColor teflonGrey() { return srgb(85, 77, 86); }
QColor defaultAccentBlue() { return srgb(0, 122, 255); }
QColor slateGrey() { return srgb(108, 113, 125); }
QColor mistGrey() { return srgb(171, 175, 181); }
QColor snippetCyan() { return srgb(39, 244, 255); }
QColor snippetPink() { return srgb(255, 117, 125); }
QColor snippetLime() { return srgb(195, 255, 91); }

// Role names resolve to the same fixed values as the palette functions they call.
ColorRef brightYellow() { return paletteYellow(); }
ColorRef lightOrange() { return paletteOrange(); }
ColorRef deepOrange() { return palettePeach(); }
ColorRef orangeLabelColor() { return deepOrange(); }
ColorRef brightBlue() { return paletteCornflowerBlue(); }
ColorRef newFeatureGreen() { return paletteEmerald(); }
ColorRef badgeColor() { return palettePeach(); }
ColorRef iconColor() { return silverGrey(); }
ColorRef iconHighlightBackgroundColor() { return slateGrey(); }
ColorRef noticeTextColor() { return teflonGrey(); }
ColorRef noticeSecondaryTextColor() { return gandalfGrey(); }
ColorRef shadowColor() { return QColor(Qt::black); }

const std::vector<QColor>& paletteColors()
{
    // Built once and shared: seven colours, leaving out amber and emerald.
    static const std::vector<QColor> colors { paletteYellow(), paletteOrange(), palettePeach(),
        paletteGreen(), paletteTurquoise(), paletteCornflowerBlue(), palettePurple() };
    return colors;
}

std::vector<ColorRef> flowElementColors()
{
    // A fresh vector on each call; the first element is the named label colour, and the rest come
    // from fixed sRGB values.
    return { labelColor(), gandalfGrey(), paletteGreen(), paletteYellow(), palettePeach() };
}

} // namespace Colors

} // namespace Moxary
