/*
 * Builds the notices gallery page: two banners, two toasts and a popover stacked in a column. Each
 * toast is created over a fixed-height panel of its own. Its display timer is stopped right after
 * it is shown, so it stays on the page. The popover is turned from a window into a child widget,
 * so it lays out in the column like the other entries.
 */
#include "GalleryPanel.h"
#include "GallerySection.h"

#include <Moxary/Views/Kit/ActionableToast.h>
#include <Moxary/Views/Kit/BannerViewController.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Kit/Popover.h>
#include <Moxary/Views/Kit/Toast.h>

#include <QVBoxLayout>

namespace {

using namespace Moxary;

// A fixed area over which a toast shows, so the page shows one without waiting.
QWidget* toastArea(QWidget* parent, const std::function<void(QWidget*)>& show)
{
    auto* area = new Moxary::Gallery::GalleryPanel(Colors::secondaryBackgroundColor(), {}, parent);
    area->setFixedHeight(ptInt(70));
    // The callback runs at once, before the area is added to a layout, so whatever it creates is
    // parented to the area.
    show(area);
    return area;
}

QWidget* notices(QWidget* parent)
{
    auto* page = new Moxary::Gallery::GalleryPanel(parent);
    auto* column = new QVBoxLayout(page);

    for (const auto kind :
        { BannerViewController::Kind::normal, BannerViewController::Kind::critical }) {
        // Only the critical banner gets the "Learn more" text; the normal one passes nullopt.
        auto* banner = new BannerViewController(kind,
            QStringLiteral("Real-time updates are disabled due to a connectivity issue."),
            kind == BannerViewController::Kind::critical
                ? std::optional<QString>(QStringLiteral("Learn more"))
                : std::nullopt,
            page);
        // The column holds the banner controller's view, not the controller itself.
        column->addWidget(banner->view());
    }

    // Toasts shown for good: their display time is stopped.
    column->addWidget(toastArea(page, [](QWidget* area) {
        auto* toast = new Toast(
            QStringLiteral("Copied to clipboard"), nullptr, QRect(0, 0, 560, 70), pt(300), area);
        toast->show(false);
        toast->stopDisplayTime();
    }));
    column->addWidget(toastArea(page, [](QWidget* area) {
        auto* toast = new ActionableToast(
            QStringLiteral("You’ll get emails about updates to this project."),
            QStringLiteral("Unfollow"), [] {}, QRect(0, 0, 560, 70), pt(600), area);
        toast->show(false);
        toast->stopDisplayTime();
    }));

    // A popover's look, laid into the page.
    auto* popover = new Popover;
    // Resetting the window flags to Qt::Widget makes the popover a plain child widget instead of a
    // top-level window, so it can sit in the column.
    popover->setWindowFlags(Qt::Widget);
    popover->setParent(page);
    auto* content = makeLabel();
    content->setPlainText(QStringLiteral("Popover body and arrow in one colour"));
    content->setAlignment(Qt::AlignCenter);
    content->setFixedSize(ptSize(260, 60));
    popover->setContent(content);
    // AlignLeft keeps the popover at its own width instead of stretching it across the column.
    column->addWidget(popover, 0, Qt::AlignLeft);
    column->addStretch();
    return page;
}

} // namespace

MOXARY_GALLERY_SECTION(kitNotices, "Banners, toasts and popovers", notices)
