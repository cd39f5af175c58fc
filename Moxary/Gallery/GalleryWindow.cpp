#include "GalleryWindow.h"

#include "GallerySection.h"

#include <Moxary/Views/Kit/NamedColors.h>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace Moxary::Gallery {

GalleryWindow::GalleryWindow(QWidget* parent)
    : QWidget(parent)
    , m_list(new QListWidget(this))
    , m_pages(new QStackedWidget(this))
{
    setWindowTitle(QStringLiteral("Moxary gallery"));
    m_list->setObjectName(QStringLiteral("galleryPages"));
    m_list->setFixedWidth(250);
    auto* dark = new QCheckBox(QStringLiteral("Dark appearance"), this);
    dark->setObjectName(QStringLiteral("galleryDark"));
    connect(dark, &QCheckBox::toggled, this, [](bool on) {
        Appearance::shared().setMode(on ? Appearance::Mode::dark : Appearance::Mode::light);
    });
    for (const auto& section : sections()) {
        m_list->addItem(section.title);
        auto* widget = section.make(m_pages);
        widget->setObjectName(QStringLiteral("galleryPage:") + section.title);
        m_pages->addWidget(widget);
    }
    connect(m_list, &QListWidget::currentRowChanged, m_pages, &QStackedWidget::setCurrentIndex);

    auto* side = new QVBoxLayout;
    side->addWidget(m_list);
    side->addWidget(dark);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(side);
    layout->addWidget(m_pages, 1);
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    resize(1000, 680);
}

int GalleryWindow::pageCount() const { return m_pages->count(); }

QString GalleryWindow::pageTitle(int index) const { return m_list->item(index)->text(); }

void GalleryWindow::showPage(int index) { m_list->setCurrentRow(index); }

QWidget* GalleryWindow::page(int index) const { return m_pages->widget(index); }

} // namespace Moxary::Gallery
