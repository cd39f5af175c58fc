/*
 * Draws a tag as a capsule-shaped Button whose title comes from its Kind: a plain name, a screen's
 * tag, a create-new prompt, "Untagged" or "Add tag". applyStateColors picks background and title
 * colours from the on state and the kind, and recolours the count badge when one exists.
 * updateCount creates the badge lazily, placeCountBadge anchors it to the right end after every
 * resize, and it is painted over the end of the title while passing mouse events through to the
 * button.
 */
#include "TagButton.h"

#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/SystemFont.h>

#include <Quendle/Tag.h>

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace Moxary {

namespace {

// The badge's inset from the pill's top, bottom and right edges; on a 22-high pill the face is 14
// high.
constexpr int countBadgeMargin = 4;

// The badge's face: square, opaque, so the end of a long title does not show through the number.
class TagCountFace : public QWidget
{
public:
    explicit TagCountFace(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("tagCountBadge"));
        // Mouse events pass through the badge, so a click on the number still reaches the pill.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setFaceColor(ColorRef color)
    {
        m_face = std::move(color);
        update();
    }
    // Read at paint time rather than stored, so the face darkens with the pill whoever presses
    // or releases it (a drag that takes the pointer away leaves it pressed-looking otherwise).
    ColorRef shownFaceColor() const
    {
        const auto* pill = qobject_cast<const QAbstractButton*>(parentWidget());
        return pill && pill->isDown() ? m_face.pressed() : m_face;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Painting the window background first keeps the badge opaque when the face colour is
        // translucent.
        painter.fillRect(rect(), Colors::backgroundColor().resolve());
        painter.fillRect(rect(), shownFaceColor().resolve());
    }

private:
    ColorRef m_face = Colors::controlBackgroundColor();
};

} // namespace

bool TagButton::Kind::operator==(const Kind& other) const
{
    // createNew never compares equal, not even to itself; untagged and add equal any kind of the
    // same case.
    if (kind != other.kind || kind == Case::createNew)
        return false;
    switch (kind) {
    case Case::normal:
        return name == other.name;
    case Case::screenTag:
        // Screen tags match by identifier, and only when both sides carry a tag.
        return tag && other.tag && tag->identifier == other.tag->identifier;
    default:
        return true;
    }
}

TagButton::TagButton(Kind kind, QWidget* parent)
    : Button(parent)
    , m_kind(std::move(kind))
{
    setObjectName(QStringLiteral("tagButton"));
    // A radius of 11 on a 22-high button gives the capsule shape.
    setCornerRadius(11);
    setTitleMarginLeft(12);
    setTitleMarginRight(12);
    setTitleOffsetVertical(1);
    setTitleFont(tagFont());
    setTitle(titleFor(m_kind));
    setFixedHeight(22);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Runs last, after m_kind is set, because the colours depend on the kind.
    applyStateColors();
}

QString TagButton::titleFor(const Kind& kind)
{
    switch (kind.kind) {
    case Kind::Case::normal:
        return kind.name;
    case Kind::Case::screenTag:
        // A screenTag kind without a tag gets an empty title.
        return kind.tag ? QString::fromStdString(kind.tag->name) : QString();
    case Kind::Case::createNew:
        return kind.name.isEmpty() ? QStringLiteral("Create new tag") : QStringLiteral("Create new tag “") + kind.name + QStringLiteral("”");
    case Kind::Case::untagged:
        return QStringLiteral("Untagged");
    case Kind::Case::add:
        return QStringLiteral("Add tag");
    }
    return {};
}

QFont TagButton::tagFont() { return systemFont(13); }

// Measures a title without building a button, with the same sum as sizeHint: a title 50.3 wide
// with margins of 12 gives ceil(74.3) = 75 by 22.
QSize TagButton::size(const Kind& kind, qreal leftMargin, qreal rightMargin)
{
    const qreal width = QFontMetricsF(tagFont()).horizontalAdvance(titleFor(kind));
    return { int(std::ceil(width + leftMargin + rightMargin)), 22 };
}

const std::shared_ptr<Quendle::Tag>& TagButton::untaggedTag()
{
    // A function-local static made on the first call, so every untagged button shares one tag and
    // the returned reference stays valid.
    static const auto tag = std::make_shared<Quendle::Tag>(Quendle::Identifier("untaggedIdentifier"), "Untagged", std::nullopt, nullptr);
    return tag;
}

QSize TagButton::sizeHint() const
{
    // Measured from the title and margins alone; the count badge adds no width and covers the
    // title's end instead.
    const qreal width = QFontMetricsF(tagFont()).horizontalAdvance(title());
    return { int(std::ceil(width + titleMarginLeft() + titleMarginRight())), 22 };
}

void TagButton::setOn(bool on)
{
    m_isOn = on;
    applyStateColors();
}

void TagButton::updateCount(int count, bool isHidden)
{
    // An untagged button counts against the shared untaggedTag, a screen tag against its own tag.
    const std::shared_ptr<Quendle::Tag>& tag = m_kind.kind == Kind::Case::untagged ? untaggedTag() : m_kind.tag;
    // Only screen tags and untagged buttons show a count, and only with a tag whose identifier is
    // not local.
    const bool canCount = (m_kind.kind == Kind::Case::screenTag || m_kind.kind == Kind::Case::untagged) && tag && !tag->identifier.isLocal();
    if (!canCount || isHidden) {
        // Hidden rather than deleted, so a later count reuses it.
        if (m_countBadge)
            m_countBadge->hide();
        return;
    }
    // Badge and label are made once; the label is a child of the badge, so it moves with it.
    if (!m_countBadge) {
        m_countBadge = new TagCountFace(this);
        m_countLabel = makeLabel(tagFont(), Colors::secondaryLabelColor(), m_countBadge);
        m_countLabel->setObjectName(QStringLiteral("tagCount"));
        // Inside a button a widget inherits the button's text role, which the label's own colour
        // does not set: without this the number paints in the plain label colour, dark on the
        // accent face of a selected pill.
        m_countLabel->setForegroundRole(QPalette::WindowText);
        m_countLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    const QString number = QString::number(count);
    m_countLabel->setPlainText(number);
    // One or two characters get an inset of 4 on each side, three or more get 2: "7" gives 4,
    // "120" gives 2.
    m_countInset = number.size() < 3 ? 4 : 2;
    // Colours first, then geometry for the new text, then raised above the button's other
    // children.
    applyStateColors();
    placeCountBadge();
    m_countBadge->show();
    m_countBadge->raise();
}

std::optional<ColorRef> TagButton::countFaceColor() const
{
    // Empty until the first shown count creates the badge; a hidden badge still answers its
    // colour.
    if (!m_countBadge)
        return std::nullopt;
    return static_cast<const TagCountFace*>(m_countBadge)->shownFaceColor();
}

void TagButton::placeCountBadge()
{
    if (!m_countBadge)
        return;
    const int labelWidth = int(std::ceil(QFontMetricsF(tagFont()).horizontalAdvance(m_countLabel->fullText())));
    const int faceHeight = height() - 2 * countBadgeMargin;
    // The badge grows leftwards from the pill's right end, never past its left inset.
    const int faceWidth = std::min(labelWidth + 2 * m_countInset, std::max(0, width() - 2 * countBadgeMargin));
    m_countBadge->setGeometry(width() - countBadgeMargin - faceWidth, countBadgeMargin, faceWidth, faceHeight);
    const int labelHeight = m_countLabel->sizeHint().height();
    // The label is centred vertically inside the face and inset on both sides.
    m_countLabel->setGeometry(m_countInset, (faceHeight - labelHeight) / 2, std::max(0, faceWidth - 2 * m_countInset), labelHeight);
}

void TagButton::resizeEvent(QResizeEvent* event)
{
    Button::resizeEvent(event);
    // The badge hangs from the right edge, so it has to move whenever the width changes.
    placeCountBadge();
}

void TagButton::applyStateColors()
{
    if (m_isOn) {
        // When on, both backgrounds are the accent, so pressing leaves the face unchanged.
        setBackgroundColor(Colors::controlAccent());
        setHighlightedBackgroundColor(Colors::controlAccent());
        setTitleColor(Colors::selectedLabelColor());
    } else if (m_kind.kind == Kind::Case::add) {
        // An add button's background is a default ColorRef and takes the control background colour
        // only when highlighted.
        setBackgroundColor(ColorRef());
        setHighlightedBackgroundColor(Colors::controlBackgroundColor());
        setTitleColor(Colors::secondaryLabelColor());
    } else {
        setBackgroundColor(Colors::controlBackgroundColor());
        setHighlightedBackgroundColor(Colors::controlBackgroundColor());
        setTitleColor(m_kind.kind == Kind::Case::untagged ? Colors::secondaryLabelColor() : Colors::labelColor());
    }
    if (m_countBadge) {
        // The badge face follows the pill's on state, so it blends with the pill behind it.
        static_cast<TagCountFace*>(m_countBadge)->setFaceColor(m_isOn ? Colors::controlAccent() : Colors::controlBackgroundColor());
        m_countLabel->setTextColor(m_isOn ? Colors::selectedLabelColor() : Colors::secondaryLabelColor());
    }
    update();
}

} // namespace Moxary
