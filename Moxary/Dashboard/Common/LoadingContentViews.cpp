/*
 * Builds the still skeleton widgets that stand in for dashboard lists and sheets while their
 * content loads, all made of the grey shapes from LoadingPlaceholderBoxes. Each constructor lays
 * its shapes out once and keeps no state afterwards, handing every shape to a parent widget, a
 * layout, a stack or a grid. ProjectPlaceholderView places its boxes at absolute coordinates
 * inside its fixed 274 × 216 frame, and BarrelsLoadingContentView tiles five of those cards in a
 * GridView whose item size matches that frame. BarrelPreviewLoadingContentView chooses between a
 * screens layout and a colours-and-text-styles layout by the barrel's dynamic type.
 */
#include "LoadingContentViews.h"

#include "HeaderViewController.h"
#include "LoadingPlaceholderBoxes.h"

#include <Moxary/Views/Kit/Box.h>
#include <Moxary/Views/Kit/StackView.h>
#include <Moxary/Views/Layouts/GridView.h>

#include <Quendle/Project.h>
#include <Quendle/Styleguide.h>

#include <QVBoxLayout>

namespace Moxary {

namespace Boxes = LoadingPlaceholderBoxes;

ProjectPlaceholderView::ProjectPlaceholderView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("projectPlaceholder"));
    setFixedSize(274, 216);
    auto* thumbnail = Boxes::box({ 274, 92 }, 3, this);
    thumbnail->move(0, 0);
    auto* platform = Boxes::box({ 30, 15 }, 0, this);
    platform->move(12, 92 + 18);
    auto* date = Boxes::box({ 18, 15 }, 0, this);
    date->move(274 - 12 - 18, 92 + 18);
    auto* name = Boxes::box({ 130, 22 }, 0, this);
    // The name sits 6 below that line: y = 110 + 15 + 6 = 131.
    name->move(12, 92 + 18 + 15 + 6);
    // Four 30-wide circles at a 36 pitch (6 apart) sit 12 above the bottom edge: y = 216 − 12 − 30
    // = 174, x = 12, 48, 84, 120.
    for (int i = 0; i < 4; ++i)
        Boxes::circle(this)->move(12 + i * 36, 216 - 12 - 30);
}

BarrelsLoadingContentView::BarrelsLoadingContentView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("barrelsLoadingContent"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 18, 0, 0);
    layout->setSpacing(18);
    layout->addWidget(HeaderViewController::makePlaceholderView(HeaderViewController::Style::normal, 36));
    auto* grid = new GridView;
    std::vector<QWidget*> cards;
    for (int i = 0; i < 5; ++i)
        cards.push_back(new ProjectPlaceholderView);
    // Matches the fixed size of ProjectPlaceholderView, so each card fills exactly one grid cell.
    grid->setItemSize(QSizeF(274, 216));
    // In the order LoadingPlaceholderBoxes::grid passes them: horizontal outer 39, horizontal
    // inner 24, vertical outer 2, vertical inner 24.
    grid->setMargins({ 39, 24, 2, 24 });
    grid->setGridLayout(GridView::Layout::centerAligned);
    grid->setViews(std::move(cards));
    // Stretch 1 gives the grid all the height left under the header.
    layout->addWidget(grid, 1);
}

DashboardLoadingContentView::DashboardLoadingContentView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("dashboardLoadingContent"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 18, 0, 0);
    // Spacing 0 because the one gap this view needs is added explicitly with addSpacing below.
    layout->setSpacing(0);
    layout->addWidget(HeaderViewController::makePlaceholderView(HeaderViewController::Style::normal, 36));
    // The tag filter row: pills of the widths tags usually have.
    auto* tags = new GridView;
    tags->setObjectName(QStringLiteral("loadingTags"));
    std::vector<QWidget*> pills;
    for (int width : { 129, 64, 57, 97, 61 })
        pills.push_back(Boxes::box({ width, 22 }, 11));
    // The pills differ in width, so no common item size is given.
    tags->setItemSize(GridView::FrameSize {});
    tags->setMargins({ 24, 12, 12, 6 });
    tags->setGridLayout(GridView::Layout::leftAligned);
    tags->setViews(std::move(pills));
    layout->addWidget(tags);
    layout->addSpacing(24);
    // Six centred 240 × 196 thumbnails: horizontal outer and inner 24, vertical outer 0, vertical
    // inner 48; stretch 1 lets them take the remaining height.
    layout->addWidget(Boxes::grid(6, { 240, 196 }, true, 24, 24, 0, 48), 1);
}

BarrelPreviewLoadingContentView::BarrelPreviewLoadingContentView(const Quendle::Barrel& barrel, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("barrelPreviewLoadingContent"));
    // The barrel's dynamic type picks the layout: a Styleguide gets colours and text styles, any
    // other barrel gets screens.
    const bool isStyleguide = dynamic_cast<const Quendle::Styleguide*>(&barrel) != nullptr;
    auto* stack = new StackView(Qt::Vertical, this);
    stack->setDistribution(StackView::Distribution::gravityAreas);
    stack->setAlignment(StackView::Alignment::leading);
    stack->setEdgeInsets(QMargins(36, 40, 36, 0));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(stack);

    auto* title = Boxes::box({ 240, 24 });
    auto* subtitle = Boxes::box({ 120, 12 });
    auto* members = new QWidget;
    auto* memberLayout = new QHBoxLayout(members);
    memberLayout->setContentsMargins(0, 0, 0, 0);
    memberLayout->setSpacing(6);
    for (int i = 0; i < 12; ++i)
        memberLayout->addWidget(Boxes::circle());
    // The static casts give the initializer list one element type, since the title and subtitle
    // are Box pointers and members is a QWidget pointer.
    for (QWidget* view : { static_cast<QWidget*>(title), static_cast<QWidget*>(subtitle), members })
        stack->addArrangedView(view);
    // Custom spacing attached to the title (8) and the subtitle (24).
    stack->setCustomSpacing(8, title);
    stack->setCustomSpacing(24, subtitle);
    // The screens branch returns early, so the styleguide rows below are only built for a
    // Styleguide.
    if (!isStyleguide) {
        stack->setCustomSpacing(36, members);
        auto* screens = Boxes::grid(4, { 180, 324 }, false, 0, 12, 0, 12);
        // 4 × 180 + 3 × 12 = 756: room for four screens and the three 12 gaps between them in one
        // row.
        screens->setMinimumWidth(4 * 180 + 3 * 12);
        stack->addArrangedView(screens);
        return;
    }
    stack->setCustomSpacing(48, members);
    auto* colorsTitle = Boxes::box({ 240, 24 });
    // Twenty 48 × 48 swatches with corner radius 4 and 24 between them both ways.
    auto* colors = Boxes::grid(20, { 48, 48 }, false, 0, 24, 0, 24, 4);
    // 10 × 48 + 9 × 24 = 696, room for at least ten swatches a row, so the twenty take no more
    // than two rows.
    colors->setMinimumWidth(10 * 48 + 9 * 24);
    auto* textStylesTitle = Boxes::box({ 240, 24 });
    auto* textStyles = Boxes::box({ 480, 60 });
    for (QWidget* view : { static_cast<QWidget*>(colorsTitle), static_cast<QWidget*>(colors),
             static_cast<QWidget*>(textStylesTitle), static_cast<QWidget*>(textStyles) })
        stack->addArrangedView(view);
    stack->setCustomSpacing(24, colorsTitle);
    stack->setCustomSpacing(48, colors);
    stack->setCustomSpacing(24, textStylesTitle);
}

ExportProjectsLoadingContentView::ExportProjectsLoadingContentView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("exportProjectsLoadingContent"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(HeaderViewController::makePlaceholderView(HeaderViewController::Style::compact, 48));
    // Each row is 84 high: the 60-high thumbnail plus 12 above and 12 below it.
    for (int i = 0; i < 5; ++i) {
        auto* row = new QWidget;
        row->setFixedHeight(84);
        Boxes::box({ 120, 60 }, 0, row)->move(12, 12);
        // The two text lines start at x = 12 + 120 + 12 = 144; the second sits at y = 24 + 13 + 6
        // = 43.
        Boxes::box({ 229, 13 }, 0, row)->move(12 + 120 + 12, 24);
        Boxes::box({ 120, 13 }, 0, row)->move(12 + 120 + 12, 24 + 13 + 6);
        layout->addWidget(row);
    }
    // The stretch keeps the five rows packed at the top when the view is taller than they are.
    layout->addStretch(1);
}

} // namespace Moxary
