/*
 * Builds the sheets gallery page as a column of kit controls shown in place: three toolbars in
 * accent, plain and busy states, the content of a rename sheet, and a tab controller with two
 * children. Toolbars go into the layout directly; for controllers, the layout gets the
 * controller's view.
 */
#include "GalleryPanel.h"
#include "GallerySection.h"

#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Kit/RenameViewController.h>
#include <Moxary/Views/Kit/TabController.h>
#include <Moxary/Views/Kit/Toolbar.h>

#include <QVBoxLayout>

namespace {

using namespace Moxary;

QWidget* sheets(QWidget* parent)
{
    auto* page = new Moxary::Gallery::GalleryPanel(parent);
    auto* column = new QVBoxLayout(page);

    // The first argument is false for this accent toolbar and the busy one, and true for the plain
    // toolbar below.
    auto* accent = new Toolbar(false, page);
    accent->submitButton()->setTitle(QStringLiteral("Create Project"));
    auto* info = makeLabel();
    info->setPlainText(QStringLiteral("Information view"));
    info->setTextColor(Colors::secondaryLabelColor());
    // The info view is a secondary-colour label made without a parent and then handed to the
    // toolbar.
    accent->setInfoView(info);
    column->addWidget(accent);

    auto* plain = new Toolbar(true, page);
    plain->submitButton()->setTitle(QStringLiteral("Quit Photoshop"));
    column->addWidget(plain);

    // While its request runs an owner clears the title under the indicator.
    auto* busy = new Toolbar(false, page);
    // No title is set, so only the in-progress state shows.
    busy->setInProgress(true);
    column->addWidget(busy);

    // The rename sheet's content, laid into the page.
    auto* rename = new RenameViewController(
        QStringLiteral("Buttons"), QStringLiteral("Enter the new component name:"),
        QStringLiteral(
            "☝️ Renaming the component will unlink it from its instances that use this name."),
        100, true, [](const RenameViewController::Response&) {}, page);
    // AlignHCenter keeps the sheet content at its own width, centred in the column.
    column->addWidget(rename->view(), 0, Qt::AlignHCenter);

    // Tabs switch children without drawing tabs of their own.
    auto* first = new ViewController;
    // Both children are plain ViewControllers made without a parent; only the first gets a label,
    // and the second stays empty.
    auto* second = new ViewController;
    auto* tabs = new TabController({ first, second }, page);
    auto* firstLabel = makeLabel(first->view());
    firstLabel->setPlainText(
        QStringLiteral("First child of a tab controller (the second is hidden)"));
    // adjustSize sizes the label to its text, so its height can serve as the floor for the tab
    // view's height.
    firstLabel->adjustSize();
    tabs->view()->setMinimumHeight(firstLabel->height());
    column->addWidget(tabs->view());
    column->addStretch();
    return page;
}

} // namespace

MOXARY_GALLERY_SECTION(kitSheets, "Toolbars, rename sheet and tabs", sheets)
