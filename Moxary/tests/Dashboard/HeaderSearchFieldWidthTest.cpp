#include <Moxary/Dashboard/Common/HeaderViewController.h>
#include <Moxary/Views/Text/FocusTextField.h>

#include <Moxary/tests/Dashboard/GrabForALook.h>

#include <gtest/gtest.h>

using namespace Moxary;
using Kind = HeaderViewController::SortingKind::Kind;
using Style = HeaderViewController::Style;

// The search field keeps its style's width, and grows when its placeholder would not fit in it:
// "Filter by name" must not read "Filter by na…".
TEST(HeaderSearchFieldWidthTest, ThePlaceholderFitsAndShortOnesKeepTheStyleWidth)
{
    const struct
    {
        Style style;
        QString placeholder;
        int styleWidth;
    } cases[] = {
        { Style::normal, QStringLiteral("Filter by name"), 124 },
        { Style::normal, QStringLiteral("Find"), 124 },
        { Style::normal, QStringLiteral("Search components, colors and text styles"), 124 },
        { Style::center, QStringLiteral("Filter by name"), 240 },
        { Style::compact, QStringLiteral("Filter by name"), 175 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.placeholder.toStdString() + " style " + std::to_string(int(c.style)));
        HeaderViewController header({ Kind::sections, Kind::lastUpdated, Kind::name }, c.placeholder, c.style, true, true);
        header.view()->resize(900, 48);
        header.view()->show();
        const FocusTextField& field = *header.searchTextField();
        EXPECT_EQ(field.placeholderText(), c.placeholder);
        // What QLineEdit leaves for text: the width less the text margins and 2 pixels either side.
        const QMargins margins = field.textMargins();
        const int room = field.width() - margins.left() - margins.right() - 4;
        const int needed = field.fontMetrics().horizontalAdvance(c.placeholder);
        EXPECT_GE(room, needed);
        // Never narrower than the style's width, and no wider than the placeholder asks for.
        EXPECT_GE(field.width(), c.styleWidth);
        if (field.width() > c.styleWidth) {
            EXPECT_LE(room - needed, 2);
        }
        EXPECT_EQ(field.minimumWidth(), field.maximumWidth());
        if (c.style == Style::normal && c.placeholder == QStringLiteral("Filter by name"))
            Testing::grabForALook(*header.view(), "header-search-field");
    }
}
