/*
 * Builds the gallery window: a list of page titles on the left beside a stack holding one widget
 * per registered page, with a dark-appearance check box under the list. Every page is built once
 * in the constructor, in sections() order, and each list item and stack widget is added in the
 * same loop. As a result list row i and stack index i always name the same page, which the index
 * accessors rely on. Choosing a row switches the stack through currentRowChanged.
 */
#include "GalleryWindow.h"

#include "GallerySection.h"

#include <Moxary/Views/Kit/Appearance.h>
#include <Moxary/Views/Kit/NamedColors.h>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace Moxary::Gallery {

GalleryWindow::GalleryWindow(QWidget* parent)
    : QWidget(parent)
    , m_list(new QListWidget(this))
    , m_pages(new QStackedWidget(this))
{
    setWindowTitle(QStringLiteral("Moxary gallery"));
    m_list->setObjectName(QStringLiteral("galleryPages"));
    auto* dark = new QCheckBox(QStringLiteral("Dark appearance"), this);
    dark->setObjectName(QStringLiteral("galleryDark"));
    dark->setChecked(Appearance::isDark());
    connect(dark, &QCheckBox::toggled, this, [](bool on) {
        // The toggle only sets the mode; the box's checked state is kept in step by the changed
        // connection below.
        Appearance::shared().setMode(on ? Appearance::Mode::dark : Appearance::Mode::light);
    });
    // The box shows the appearance in force, also when something else switched it.
    connect(&Appearance::shared(), &Appearance::changed, dark, [dark] {
        dark->setChecked(Appearance::isDark());
    });
    for (const auto& section : sections()) {
        m_list->addItem(section.title);
        auto* widget = section.make(m_pages);
        // Object names carry the title, for example "galleryPage:" followed by "Buttons", so a
        // page can be found by name.
        widget->setObjectName(QStringLiteral("galleryPage:") + section.title);
        m_pages->addWidget(widget);
    }
    // Wide enough for the longest title, so that none is cut and no sideways scroll bar shows.
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The width is the widest title plus both frame edges plus a vertical scroll bar, but never
    // below 250; a 200-pixel title with a 1-pixel frame and a 15-pixel bar gives 217, so 250 is
    // used.
    m_list->setFixedWidth(std::max(250,
        m_list->sizeHintForColumn(0) + 2 * m_list->frameWidth()
            + m_list->verticalScrollBar()->sizeHint().width()));
    connect(m_list, &QListWidget::currentRowChanged, m_pages, &QStackedWidget::setCurrentIndex);

    auto* side = new QVBoxLayout;
    side->addWidget(m_list);
    side->addWidget(dark);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(side);
    layout->addWidget(m_pages, 1);
    // This guards an empty registry, where row 0 would not exist.
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    resize(1000, 680);
}

int GalleryWindow::pageCount() const { return m_pages->count(); }

// The index must lie in 0 to pageCount() - 1, because the title is read from the list item at that
// row.
QString GalleryWindow::pageTitle(int index) const { return m_list->item(index)->text(); }

// Going through the list moves the selection and the stack together via currentRowChanged.
void GalleryWindow::showPage(int index) { m_list->setCurrentRow(index); }

QWidget* GalleryWindow::page(int index) const { return m_pages->widget(index); }

} // namespace Moxary::Gallery
