/*
 * Builds the introduction to sections in a projects list: a title row, a description and a sample
 * picture stacked in a column that ends in a stretch. The constructor keeps the hint and the
 * "Create Section" button out of the layout, so neither appears until `update` puts one of them
 * just before that stretch. `resizeEvent` and the constructor both call `scaleImage`, which fits
 * the sample picture to the width left inside the margins.
 */
#include "WorkspaceSectionEmptyStateView.h"

#include <Moxary/Dashboard/Common/DashboardImages.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/AppImages.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/SystemFont.h>

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Moxary {

namespace {
const QString sampleImage = QStringLiteral("sampleSection");
}

WorkspaceSectionEmptyStateView::WorkspaceSectionEmptyStateView(QWidget* parent)
    : QWidget(parent)
{
    loadDashboardImages();
    setObjectName(QStringLiteral("workspaceSectionEmptyState"));
    auto* title = makeLabel(systemFont(18, QFont::Light), Colors::labelColor());
    title->setPlainText(QStringLiteral("Introducing Sections for projects"));
    m_title = title;
    auto* emoji = new QLabel;
    emoji->setPixmap(AppImages::pixmap(QStringLiteral("icEmojiWaffle"), QSizeF(24, 24), devicePixelRatioF()));
    auto* description = makeLabel(systemFont(13), Colors::labelColor());
    description->setWordWrap(true);
    description->setPlainText(
        QStringLiteral("Bring clarity to your workspace by organizing and adding more context to your projects."));
    description->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_description = description;
    m_image = new QLabel;
    m_image->setObjectName(QStringLiteral("sampleSectionImage"));
    auto* info = makeLabel(systemFont(13), Colors::labelColor());
    info->setPlainText(QStringLiteral(
        "Right-click a project and select \u201CNew Section from Selection\u201D to get started."));
    m_info = info;
    m_createSection = new Button(Button::BackgroundStyle::accent(), Button::TitleStyle::onAccent());
    m_createSection->setObjectName(QStringLiteral("createSectionButton"));
    m_createSection->setTitleMarginLeft(12);
    m_createSection->setTitleMarginRight(12);
    m_createSection->setTitle(QStringLiteral("Create Section"));

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(36, 36, 36, 36);
    m_layout->setSpacing(36);
    auto* titleRow = new QHBoxLayout;
    m_title->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    titleRow->setSpacing(8);
    titleRow->addWidget(m_title);
    titleRow->addWidget(emoji);
    titleRow->addStretch(1);
    m_layout->addLayout(titleRow);
    // A spacer of 12 − 36 = −24 shortens the layout's 36-point gap between the title row and the
    // description.
    m_layout->addSpacing(12 - 36);
    m_layout->addWidget(m_description);
    m_layout->addWidget(m_image, 0, Qt::AlignLeft);
    m_layout->addStretch(1);
    // Neither of these is in the layout yet; `update` adds whichever one it shows.
    m_info->hide();
    m_createSection->hide();
    connect(m_createSection, &Button::clicked, this, &WorkspaceSectionEmptyStateView::didClickCreateSection);
    // Sizes the picture for the width the view has at construction; later widths come through
    // `resizeEvent`.
    scaleImage();
}

void WorkspaceSectionEmptyStateView::update(bool showsCreateSectionButton)
{
    QWidget* shown = showsCreateSectionButton ? static_cast<QWidget*>(m_createSection) : m_info;
    QWidget* hidden = showsCreateSectionButton ? static_cast<QWidget*>(m_info) : m_createSection;
    // Taking both widgets out first means repeated calls never add the same widget to the layout
    // twice.
    m_layout->removeWidget(hidden);
    hidden->hide();
    m_layout->removeWidget(shown);
    // Last before the closing stretch.
    m_layout->insertWidget(m_layout->count() - 1, shown, 0, Qt::AlignLeft);
    shown->show();
}

void WorkspaceSectionEmptyStateView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    scaleImage();
}

void WorkspaceSectionEmptyStateView::scaleImage()
{
    // Never larger than the picture itself; narrower windows scale it down.
    const QSizeF natural = AppImages::naturalSize(sampleImage);
    // The 72 is the two 36-point side margins. The `max` keeps the room at least 1 when the view
    // is narrower than its margins.
    const qreal room = std::max<qreal>(1, width() - 72);
    // With a natural width of 600: a 472-wide view gives room 400 and scale about 0.67, so 400
    // wide. An 800-wide view gives room 728, capped at scale 1.
    const qreal scale = std::min<qreal>(1, room / natural.width());
    const QSizeF size = natural * scale;
    // The picture follows the room it gets; it never holds the window at its own width.
    m_image->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // A fixed height keeps the layout from reserving more or less space than the scaled picture
    // needs.
    m_image->setFixedHeight(int(size.height()));
    m_image->setMaximumWidth(int(size.width()));
    m_image->resize(size.toSize());
    m_image->setPixmap(AppImages::pixmap(sampleImage, size, devicePixelRatioF()));
}

} // namespace Moxary
