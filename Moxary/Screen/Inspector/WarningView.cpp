/*
 * Draws a rounded orange warning box holding an emoji, a wrapped description and a Learn more
 * button. The constructor builds the grid, and setKind swaps the text, which the static
 * description picks per kind. The button reads the kind when it is clicked, so a later setKind
 * changes what it reports; with no kind it emits nothing. paintEvent insets the box 6 on three
 * sides and 12 at the bottom, matching the layout margins.
 */
#include "WarningView.h"

#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Kit/SystemFont.h>

#include <QGridLayout>
#include <QPainter>

namespace Moxary {

WarningView::WarningView(std::optional<Kind> kind, QWidget* parent)
    : QWidget(parent)
    , m_descriptionLabel(makeLabel(systemFont(13), Colors::selectedLabelColor()))
    , m_learnMoreButton(new Button)
{
    setObjectName(QStringLiteral("warning"));
    // Fixed vertically, so the view keeps its size-hint height rather than stretching.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_descriptionLabel->setObjectName(QStringLiteral("description"));
    m_descriptionLabel->setWordWrap(true);
    auto* emoji = makeLabel(systemFont(13), Colors::selectedLabelColor());
    emoji->setPlainText(QStringLiteral("🚸"));
    m_learnMoreButton->setObjectName(QStringLiteral("learnMore"));
    m_learnMoreButton->setTitle(QStringLiteral("Learn more"));
    m_learnMoreButton->setTitleFont(systemFont(12, QFont::Medium));
    m_learnMoreButton->setTitleColor(Colors::selectedLabelColor());
    m_learnMoreButton->setCursor(Qt::PointingHandCursor);

    // The box sits 6 from the top and the sides and 12 from the bottom.
    auto* layout = new QGridLayout(this);
    // Each margin is the box inset plus padding inside it: left 6+10, top 6+12, right 6+12, bottom
    // 12+12.
    layout->setContentsMargins(ptInt(6 + 10), ptInt(6 + 12), ptInt(6 + 12), ptInt(12 + 12));
    layout->setHorizontalSpacing(ptInt(4));
    layout->setVerticalSpacing(ptInt(12));
    layout->addWidget(emoji, 0, 0, Qt::AlignTop);
    layout->addWidget(m_descriptionLabel, 0, 1);
    layout->addWidget(m_learnMoreButton, 1, 1, Qt::AlignLeft);
    layout->setColumnStretch(1, 1);
    connect(m_learnMoreButton, &Button::clicked, this, [this] {
        if (m_kind)
            Q_EMIT learnMoreRequested(*m_kind);
    });
    // Sets the label text through the same path as later kind changes.
    setKind(kind);
}

void WarningView::setKind(std::optional<Kind> kind)
{
    m_kind = kind;
    m_descriptionLabel->setPlainText(description(kind));
}

QString WarningView::description(std::optional<Kind> kind)
{
    if (!kind)
        return {};
    switch (*kind) {
    case Kind::density:
        return QStringLiteral("Project density changed after this screen was exported. Asset sizes might be incorrect, "
                              "please re-export it to make sure.");
    case Kind::differentOwners:
        return QStringLiteral("This project can not access the linked styleguide since they have different owners.");
    case Kind::inactiveStyleguide:
        return QStringLiteral(
            "This project can not access the linked styleguide since the styleguide is archived or deleted.");
    }
    // Reached only for a value outside the enum, which yields empty text like no kind.
    return {};
}

void WarningView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(238, 103, 35));
    painter.drawRoundedRect(QRectF(rect()).adjusted(pt(6), pt(6), -pt(6), -pt(12)), pt(8), pt(8));
}

} // namespace Moxary
