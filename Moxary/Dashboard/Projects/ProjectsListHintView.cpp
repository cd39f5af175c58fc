/*
 * A rounded card showing a hint's title, a description whose clickable stretch becomes a link, and
 * an action button and a hide button. update() rebuilds every part from a Content; the constructor
 * calls it with a default Content, so a fresh hint has a hidden title, no action button and a hide
 * button with the default title. The three signals only forward the link and button clicks; the
 * owner decides what they do.
 */
#include "ProjectsListHintView.h"

#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Kit/SystemFont.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace Moxary {

namespace {

// A prominent button gets the control background and the other a clear one; markup is off so
// titles show as plain text.
Button* textButton(bool prominent, const QString& objectName)
{
    auto* button = new Button(prominent ? Button::BackgroundStyle::control() : Button::BackgroundStyle::clear(),
        Button::TitleStyle::accentSmall());
    button->setObjectName(objectName);
    button->setTitleUsesMarkup(false);
    button->setTitleFont(systemFont(13, QFont::Medium));
    return button;
}

} // namespace

ProjectsListHintView::ProjectsListHintView(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(ptInt(16), ptInt(14), ptInt(16), ptInt(10));
    layout->setSpacing(ptInt(6));

    m_title = makeLabel(systemFont(15, QFont::DemiBold), Colors::labelColor());
    m_title->setObjectName(QStringLiteral("hintTitle"));
    m_title->setWordWrap(true);
    layout->addWidget(m_title);

    m_description = new QLabel;
    m_description->setObjectName(QStringLiteral("hintDescription"));
    m_description->setFont(systemFont(13));
    m_description->setWordWrap(true);
    // With the horizontal policy set to Ignored, the length of the text does not force the hint
    // wider; the label wraps to the width the layout gives it.
    m_description->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The link is the hint's own: it opens nothing, the owner decides what it does.
    m_description->setOpenExternalLinks(false);
    m_description->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(m_description, &QLabel::linkActivated, this, &ProjectsListHintView::descriptionClicked);
    layout->addWidget(m_description);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, ptInt(4), 0, 0);
    buttons->setSpacing(ptInt(8));
    m_actionButton = textButton(true, QStringLiteral("hintAction"));
    m_hideButton = textButton(false, QStringLiteral("hintHide"));
    buttons->addWidget(m_actionButton);
    buttons->addStretch(1);
    buttons->addWidget(m_hideButton);
    layout->addLayout(buttons);
    connect(m_actionButton, &Button::clicked, this, &ProjectsListHintView::actionClicked);
    connect(m_hideButton, &Button::clicked, this, &ProjectsListHintView::hideClicked);
    // Runs the same path as any later update, so the initial state matches an empty Content.
    update(Content {});
}

void ProjectsListHintView::update(const Content& content)
{
    m_content = content;
    m_title->setPlainText(content.title);
    m_title->setVisible(!content.title.isEmpty());
    // Only the first occurrence is linked. Example: with the description "Create a project now"
    // and the clickable text "project", at is 9, giving "Create a " followed by a link on
    // "project" and then " now". An empty or absent stretch gives -1 and plain text.
    const qsizetype at = content.clickableText.isEmpty() ? -1 : content.description.indexOf(content.clickableText);
    // The colour is resolved now and written into the style sheet as a fixed string.
    const QString secondary = Colors::secondaryLabelColor().resolve().name(QColor::HexArgb);
    if (at < 0) {
        m_description->setTextFormat(Qt::PlainText);
        m_description->setStyleSheet(QStringLiteral("color: %1;").arg(secondary));
        m_description->setText(content.description);
    } else {
        // Only the hint's own sentences come here; they are escaped all the same.
        const QString accent = Colors::controlAccent().resolve().name(QColor::HexRgb);
        m_description->setTextFormat(Qt::RichText);
        m_description->setStyleSheet(QStringLiteral("color: %1;").arg(secondary));
        // The three pieces are escaped separately around the anchor. Activating the anchor emits
        // linkActivated, which reaches descriptionClicked through the connection in the
        // constructor.
        m_description->setText(content.description.left(at).toHtmlEscaped()
            + QStringLiteral("<a href=\"#create\" style=\"color: %1; text-decoration: none;\">").arg(accent)
            + content.clickableText.toHtmlEscaped() + QStringLiteral("</a>")
            + content.description.mid(at + content.clickableText.size()).toHtmlEscaped());
    }
    m_actionButton->setTitle(content.actionTitle);
    // An empty title hides its button.
    m_actionButton->setVisible(!content.actionTitle.isEmpty());
    m_hideButton->setTitle(content.hideTitle);
    m_hideButton->setVisible(!content.hideTitle.isEmpty());
    // New texts change the size hint, so the layout is told to recompute before the repaint. The
    // QWidget:: qualifier is needed because update(const Content&) hides the base class's update
    // overloads.
    updateGeometry();
    QWidget::update();
}

void ProjectsListHintView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset keeps the 1-pixel outline inside the widget on pixel centres; the
    // corners have an 8-point radius.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ptInt(8), ptInt(8));
    painter.fillPath(path, Colors::controlBackgroundColor().resolve());
    painter.setPen(QPen(Colors::separatorColor().resolve(), 1));
    painter.drawPath(path);
}

} // namespace Moxary
