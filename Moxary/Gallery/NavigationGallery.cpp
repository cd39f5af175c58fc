/*
 * Builds one gallery page that stacks captioned samples of navigation controls in a single column.
 * The samples are a navigation bar with a back button, a title and an accent button, a
 * free-standing loading bar, two spinners, three differently styled segmented controls and a tab
 * bar. navigation builds the whole page in one pass, adding each sample to the column under its
 * caption. The animations start while the page is built, so they are already running when it is
 * shown. A closing stretch keeps the samples at the top.
 */
#include "GalleryPanel.h"
#include "GallerySection.h"

#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Controls/LoadingBar.h>
#include <Moxary/Views/Controls/NavigationBar.h>
#include <Moxary/Views/Controls/ProgressIndicator.h>
#include <Moxary/Views/Controls/SegmentedControl.h>
#include <Moxary/Views/Controls/TabView.h>
#include <Moxary/Views/Kit/NamedColors.h>

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace {

using namespace Moxary;

using Gallery::caption;

QWidget* navigation(QWidget* parent)
{
    auto* page = new Moxary::Gallery::GalleryPanel(parent);
    auto* column = new QVBoxLayout(page);

    column->addWidget(caption(QStringLiteral("navigation bar"), page));
    auto* bar = new NavigationBar(page);
    bar->setDisplaysBackButton(true);
    auto* title = new QLabel(QStringLiteral("Screen details"));
    title->setTextFormat(Qt::PlainText);
    bar->setTitleView(title);
    auto* share = new Button(Button::BackgroundStyle::accent(), Button::TitleStyle::onAccent());
    share->setTitle(QStringLiteral("Share"));
    bar->setAccessoryView(share);
    // The bar's own loading bar is animated too, so the sample shows the bar in its busy state.
    bar->loadingBar()->startAnimating(LoadingBar::defaultColors());
    column->addWidget(bar);

    column->addWidget(caption(QStringLiteral("loading bar"), page));
    auto* loading = new LoadingBar(page);
    // A fixed height of 4 pixels stops the column layout from stretching the thin bar.
    loading->setFixedHeight(4);
    loading->startAnimating(LoadingBar::defaultColors());
    loading->timerTicked();
    column->addWidget(loading);

    column->addWidget(caption(QStringLiteral("progress indicators"), page));
    auto* spinners = new QWidget(page);
    auto* spinnerRow = new QHBoxLayout(spinners);
    spinnerRow->setContentsMargins(0, 0, 0, 0);
    // One spinner per colour, the secondary label colour and the accent, each started as soon as
    // it is made.
    for (const ColorRef& colour : { Colors::secondaryLabelColor(), Colors::controlAccent() }) {
        auto* spinner = new ProgressIndicator(colour, spinners);
        spinner->startAnimation();
        spinnerRow->addWidget(spinner);
    }
    // The stretch keeps both spinners at the left instead of spreading them over the row.
    spinnerRow->addStretch();
    column->addWidget(spinners);

    column->addWidget(caption(QStringLiteral("segmented controls"), page));
    auto* tabs = new SegmentedControl(page);
    // Width for the segments that give none of their own.
    tabs->setSegmentWidth(91);
    tabs->setRoundsAllCorners(true);
    tabs->setDisplaysSeparator(false);
    tabs->setSegmentBackgroundColor(QColor(Qt::transparent));
    tabs->setSelectedSegmentBackgroundColor(QColor(253, 189, 57));
    // The pressed look is derived from the selected background colour, so pressing a selected
    // segment only shades it.
    tabs->setSelectedSegmentHighlightedBackgroundColor(ColorRef(QColor(253, 189, 57)).pressed());
    tabs->setSegments({ { QStringLiteral("Dashboard"), QStringLiteral("⇧⌘D") },
        { QStringLiteral("Flows"), {}, QStringLiteral("NEW"), {}, 108 },
        { QStringLiteral("Styleguide"), QStringLiteral("⇧⌘G") } });
    // The control's own size counts neither segment widths of their own nor separator margins;
    // its users make room for its segments, as here.
    tabs->setMinimumWidth(tabs->childrenRect().right() + 1);
    column->addWidget(tabs);
    auto* formats = new SegmentedControl(page);
    formats->setSegmentWidth(38);
    formats->setSegmentTitleMarginLeft(0);
    formats->setSegmentTitleMarginRight(0);
    // A transparent separator 6 wide that is not hidden leaves visible gaps between the four
    // format segments instead of drawing a line.
    formats->setSeparatorWidth(6);
    formats->setSeparatorColor(QColor(Qt::transparent));
    formats->setHidesSeparators(false);
    formats->setRoundsAllCorners(true);
    formats->setTitles({ QStringLiteral("PNG"), QStringLiteral("JPG"), QStringLiteral("SVG"),
        QStringLiteral("PDF") });
    column->addWidget(formats);
    auto* hints = new SegmentedControl(page);
    hints->setSegmentBackgroundColor(QColor(Qt::transparent));
    hints->setSelectedSegmentBackgroundColor(QColor(Qt::transparent));
    hints->setSegmentTitleColor(Colors::secondaryLabelColor());
    hints->setSelectedSegmentTitleColor(Colors::labelColor());
    hints->setSegmentTitleMarginLeft(12);
    hints->setSegmentTitleMarginRight(12);
    hints->setSeparatorMarginHorizontal(12);
    hints->setHidesSeparators(false);
    // Separators are drawn as dots 4 wide with 12 on each side, between text-only segments on a
    // transparent background.
    hints->setSeparatorKind(SegmentedControl::SeparatorKind::dot);
    hints->setSeparatorWidth(4);
    hints->setSeparatorColor(QColor(193, 190, 193));
    hints->setSegments(
        { { QStringLiteral("Figma"), {}, {}, {}, 75 }, { QStringLiteral("Sketch"), {}, {}, {}, 82 },
            { QStringLiteral("Adobe XD"), {}, {}, {}, 108 } });
    // childrenRect().right() is the last pixel column the segments cover, so adding 1 gives the
    // width they need: segments ending at x = 299 ask for a minimum of 300.
    hints->setMinimumWidth(hints->childrenRect().right() + 1);
    column->addWidget(hints);

    column->addWidget(caption(QStringLiteral("tab bar"), page));
    // The tab bar is built from its two titles alone.
    column->addWidget(
        new TabView({ QStringLiteral("Projects"), QStringLiteral("Styleguides") }, page));
    column->addStretch();
    return page;
}

} // namespace

MOXARY_GALLERY_SECTION(navigation, "Navigation, tabs and activity", navigation)
