/*
 * Builds a banner strip. The constructor makes and styles the message label, the optional button
 * and the dismiss cross, and turns their clicks into the controller's two signals. loadView later
 * wraps them in a BannerBox, filled according to kind, and places them with an AnchorLayout.
 * BannerBox reserves for the message the same horizontal room that the anchors leave it, so the
 * height it asks for matches the height the label gets. Whether the button shows is fixed in the
 * constructor and read by both.
 */
#include "BannerViewController.h"

#include "AnchorLayout.h"
#include "Box.h"
#include "Label.h"
#include "NamedColors.h"
#include "Points.h"
#include "SystemFont.h"

#include <Moxary/Views/Controls/Button.h>

namespace Moxary {

namespace {

// The strip asks for the height its wrapped message needs at a width.
class BannerBox : public Box
{
public:
    // Keeps the controller's widgets only to measure them; placing them is left to the layout of
    // the content view.
    BannerBox(QWidget* parent, Label* text, Button* button, Button* dismiss)
        : Box(parent)
        , m_text(text)
        , m_button(button)
        , m_dismiss(dismiss)
    {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        const int buttonWidth = m_button->isHidden() ? 0 : m_button->sizeHint().width();
        // The room left to the message is its width minus 30 for its left inset, 30 for the gap to
        // its neighbour, the button's width when shown and 36 for the cross. At 400 wide with no
        // button that is 400 - 96 = 304. It is clamped at zero for very narrow strips.
        const int textWidth = std::max(0, width - ptInt(30) - ptInt(30) - buttonWidth - ptInt(36));
        // The 12 covers the 6 above and the 6 below the label from loadView's insets; the 36 floor
        // keeps the strip as tall as the cross.
        return std::max(ptInt(36), m_text->heightForWidth(textWidth) + ptInt(12));
    }
    QSize sizeHint() const override
    {
        // Adds back the same reservations (60 for the two 30s, 36 for the cross), so
        // heightForWidth of this width gives the label its own preferred width.
        const int width = m_text->sizeHint().width() + ptInt(60) + ptInt(36)
            + (m_button->isHidden() ? 0 : m_button->sizeHint().width());
        return { width, heightForWidth(width) };
    }

private:
    Label* m_text;
    Button* m_button;
    Button* m_dismiss;
};

} // namespace

BannerViewController::BannerViewController(
    Kind kind, const QString& text, const std::optional<QString>& buttonTitle, QObject* parent)
    : ViewController(parent)
    , m_kind(kind)
    , m_button(new Button)
    , m_textField(makeLabel())
    , m_dismissButton(new Button)
{
    m_button->setObjectName(QStringLiteral("bannerButton"));
    m_button->setBackgroundColor(Colors::selectedLabelColor().withAlpha(0.3));
    m_button->setHighlightedBackgroundColor(Colors::selectedLabelColor().withAlpha(0.3).pressed());
    m_button->setTitleColor(Colors::selectedLabelColor());
    m_button->setTitleUsesMarkup(false);

    m_textField->setTextInteractionFlags(Qt::NoTextInteraction);
    m_textField->setTextColor(Colors::selectedLabelColor());
    m_textField->setFont(systemFont(13));
    m_textField->setWordWrap(true);
    m_textField->setTruncatesLastVisibleLine(true);
    m_textField->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_textField->setPlainText(text);

    m_dismissButton->setObjectName(QStringLiteral("bannerDismissButton"));
    m_dismissButton->setDrawsBackground(false);
    m_dismissButton->setDrawsBackgroundWhenHighlighted(false);
    m_dismissButton->setImageColor(Colors::selectedLabelColor().withAlpha(0.3));
    m_dismissButton->setHighlightedImageColor(
        Colors::selectedLabelColor().withAlpha(0.3).pressed());
    m_dismissButton->setImage(QStringLiteral("icRemove"), ptSizeF(12, 12));
    m_dismissButton->setImageMarginHorizontal(12);

    if (buttonTitle)
        m_button->setTitle(*buttonTitle);
    else
        m_button->hide();

    // The signal passes the controller itself, so one owner can serve several banners with a
    // single slot; with this as context the connections end with the controller.
    connect(m_button, &QAbstractButton::clicked, this, [this] { Q_EMIT buttonClicked(this); });
    connect(m_dismissButton, &QAbstractButton::clicked, this,
        [this] { Q_EMIT dismissButtonClicked(this); });
}

QWidget* BannerViewController::loadView()
{
    auto* box = new BannerBox(nullptr, m_textField, m_button, m_dismissButton);
    box->setFillColor(
        m_kind == Kind::normal ? Colors::controlAccent() : Colors::orangeLabelColor());
    box->setBorderColor(ColorRef());
    box->setObjectName(QStringLiteral("banner"));

    QWidget* container = box->contentView();
    auto* layout = new AnchorLayout(container);
    // The widgets were made without a parent in the constructor; here they move into the box's
    // content view, where the anchors can reach them.
    m_textField->setParent(container);
    m_button->setParent(container);
    m_dismissButton->setParent(container);
    layout->pin(m_dismissButton, Qt::RightEdge);
    layout->center(m_dismissButton, Qt::Vertical);
    layout->setSize(m_dismissButton, ptSizeF(36, 36));
    layout->attach(m_button, AnchorLayout::Edge::right, m_dismissButton, AnchorLayout::Edge::left);
    layout->center(m_button, Qt::Vertical);
    layout->pin(m_textField, Qt::TopEdge | Qt::LeftEdge | Qt::BottomEdge, ptInsets(6, 30, 6, 0));
    // Decided once: with the button hidden the message reaches to 30 before the cross.
    QWidget* neighbour = m_button->isHidden() ? static_cast<QWidget*>(m_dismissButton) : m_button;
    layout->attach(
        m_textField, AnchorLayout::Edge::right, neighbour, AnchorLayout::Edge::left, -pt(30));
    return box;
}

} // namespace Moxary
