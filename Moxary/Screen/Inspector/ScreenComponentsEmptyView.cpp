/*
 * Shows why a screen's components list is empty, as a centred column of title, description,
 * illustration and link button. The owner picks a mode with showNotLinked or showNoComponents;
 * each mode only sets texts and visibility. A click on the link button is passed on with the
 * button as the anchor for whatever the owner presents.
 */
#include "ScreenComponentsEmptyView.h"

#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Kit/SystemFont.h>

#include <QPainter>
#include <QVBoxLayout>

namespace Moxary {

namespace {

// Three outlined blocks, the middle one highlighted: components found in a screen.
class HighlightIllustration : public QWidget
{
public:
    HighlightIllustration()
    {
        setObjectName(QStringLiteral("illustration"));
        setFixedSize(ptSize(120, 72));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), Colors::tertiaryBackgroundColor().resolve());
        const QColor highlight(65, 155, 249);
        for (int i = 0; i < 3; ++i) {
            // The blocks start at x 12, 46 and 80, each 28 wide, and sit at y 24 to 48. Every
            // block gets a fill; only the middle one (i == 1) gets an outline, while the other two
            // have no pen.
            const QRectF block(12 + i * 34, 24, 28, 24);
            painter.setBrush(Colors::controlBackgroundColor().resolve());
            painter.setPen(i == 1 ? QPen(highlight, 1) : Qt::NoPen);
            painter.drawRoundedRect(block, 2, 2);
        }
    }
};

} // namespace

ScreenComponentsEmptyView::ScreenComponentsEmptyView(QWidget* parent)
    : QWidget(parent)
    , m_titleLabel(makeLabel(systemFont(13, QFont::Medium), Colors::secondaryLabelColor()))
    , m_descriptionLabel(makeLabel(systemFont(13), Colors::secondaryLabelColor()))
    , m_illustration(new HighlightIllustration)
    , m_linkButton(Button::makePlainButton(0))
{
    setObjectName(QStringLiteral("screenComponentsEmpty"));
    m_titleLabel->setObjectName(QStringLiteral("title"));
    m_titleLabel->setAlignment(Qt::AlignHCenter);
    m_descriptionLabel->setObjectName(QStringLiteral("description"));
    m_descriptionLabel->setAlignment(Qt::AlignHCenter);
    m_descriptionLabel->setWordWrap(true);
    m_linkButton->setObjectName(QStringLiteral("linkToStyleguide"));
    m_linkButton->setTitle(QStringLiteral("Link to Styleguide"));
    m_linkButton->setTitleFont(systemFont(13, QFont::Medium));
    m_linkButton->setTitleColor(Colors::controlAccent());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(ptInt(24), ptInt(54), ptInt(24), ptInt(54));
    layout->setSpacing(0);
    layout->addWidget(m_titleLabel);
    layout->addSpacing(ptInt(12));
    layout->addWidget(m_descriptionLabel);
    layout->addSpacing(ptInt(24));
    layout->addWidget(m_illustration, 0, Qt::AlignHCenter);
    layout->addSpacing(ptInt(24));
    layout->addWidget(m_linkButton, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    // The button itself is the anchor, so the owner can place its styleguide choice next to it.
    connect(m_linkButton, &Button::clicked, this, [this] { Q_EMIT linkToStyleguideRequested(m_linkButton); });
}

void ScreenComponentsEmptyView::showNotLinked(bool canLinkStyleguide)
{
    m_titleLabel->setPlainText(QStringLiteral("No reusable components yet"));
    // The description depends on whether this user may link a styleguide, and the button is
    // visible only when they may.
    m_descriptionLabel->setPlainText(canLinkStyleguide
            ? QStringLiteral("Link this project to a styleguide to highlight your design system components in screens.")
            : QStringLiteral("Once this project is linked to a styleguide, your design system components in screens "
                             "will be highlighted."));
    // The illustration is not touched here, so an illustration hidden by showNoComponents stays
    // hidden.
    m_linkButton->setVisible(canLinkStyleguide);
}

void ScreenComponentsEmptyView::showNoComponents()
{
    m_titleLabel->setPlainText(QStringLiteral("No reusable components"));
    m_descriptionLabel->setPlainText(QStringLiteral("This screen has no reusable components."));
    // This mode hides both the offer and the illustration, leaving only the two texts.
    m_linkButton->hide();
    m_illustration->hide();
}

} // namespace Moxary
