#include "TagButton.h"

#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/SystemFont.h>

#include <Quendle/Tag.h>

#include <QFontMetricsF>

#include <cmath>

namespace Moxary {

bool TagButton::Kind::operator==(const Kind& other) const
{
    if (kind != other.kind || kind == Case::createNew)
        return false;
    switch (kind) {
    case Case::normal:
        return name == other.name;
    case Case::screenTag:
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
    setCornerRadius(11);
    setTitleMarginLeft(12);
    setTitleMarginRight(12);
    setTitleOffsetVertical(1);
    setTitleFont(tagFont());
    setTitle(titleFor(m_kind));
    setFixedHeight(22);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    applyStateColors();
}

QString TagButton::titleFor(const Kind& kind)
{
    switch (kind.kind) {
    case Kind::Case::normal:
        return kind.name;
    case Kind::Case::screenTag:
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

QSize TagButton::size(const Kind& kind, qreal leftMargin, qreal rightMargin)
{
    const qreal width = QFontMetricsF(tagFont()).horizontalAdvance(titleFor(kind));
    return { int(std::ceil(width + leftMargin + rightMargin)), 22 };
}

const std::shared_ptr<Quendle::Tag>& TagButton::untaggedTag()
{
    static const auto tag = std::make_shared<Quendle::Tag>(Quendle::Identifier("untaggedIdentifier"), "Untagged", std::nullopt, nullptr);
    return tag;
}

QSize TagButton::sizeHint() const
{
    const qreal width = QFontMetricsF(tagFont()).horizontalAdvance(title());
    return { int(std::ceil(width + titleMarginLeft() + titleMarginRight())), 22 };
}

void TagButton::setOn(bool on)
{
    m_isOn = on;
    applyStateColors();
}

void TagButton::applyStateColors()
{
    if (m_isOn) {
        setBackgroundColor(Colors::controlAccent());
        setHighlightedBackgroundColor(Colors::controlAccent());
        setTitleColor(Colors::selectedLabelColor());
    } else if (m_kind.kind == Kind::Case::add) {
        setBackgroundColor(ColorRef());
        setHighlightedBackgroundColor(Colors::controlBackgroundColor());
        setTitleColor(Colors::secondaryLabelColor());
    } else {
        setBackgroundColor(Colors::controlBackgroundColor());
        setHighlightedBackgroundColor(Colors::controlBackgroundColor());
        setTitleColor(m_kind.kind == Kind::Case::untagged ? Colors::secondaryLabelColor() : Colors::labelColor());
    }
    update();
}

} // namespace Moxary
