/*
 * Shows the tags shared by the selected screens as rounded pills, each with a remove button, or
 * else a message line, followed by three disabled sample tags when the project has none. Every
 * configure call first deletes the previous pills and samples, then rebuilds them. configure picks
 * each pill's look from the first group, by order, that lists the tag; tags of the lowest-order
 * group or of no group are shown plain. Widths come from the static pillWidth, and the static
 * rowHeight estimates the fixed height at a 540-wide reference, while layoutContent wraps the
 * message, samples and pills into lines at the real width on every resize. A remove click emits
 * removeTagRequested with that pill's tag.
 */
#include "PresentTagsCell.h"

#include "TagButton.h"

#include <Moxary/Controllers/Organizations/TagSuggestions.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/SystemFont.h>

#include <Quendle/Color.h>
#include <Quendle/Project.h>
#include <Quendle/Tag.h>
#include <Quendle/TagGroup.h>

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Moxary {

namespace {

// A line's 22 in rowHeight, and its 30 for a line plus its gap, come from this and innerVertical.
constexpr int pillHeight = 22;
constexpr int maximumPillWidth = 510;
// outerHorizontal and outerVertical are the row's margins, innerHorizontal the gap between
// neighbours, innerVertical the gap between lines.
constexpr int outerHorizontal = 12;
constexpr int outerVertical = 8;
constexpr int innerHorizontal = 6;
constexpr int innerVertical = 8;
constexpr int removeSide = 12;

int textWidth(const QString& text)
{
    // Rounded up so a width computed from it does not clip the text.
    return int(std::ceil(QFontMetricsF(systemFont(13)).horizontalAdvance(text)));
}

// One shared tag: the way it is set off, its name and the button that takes it off the screens.
// It paints its own rounded background, so it needs no signals of its own.
class PresentTagPill : public QWidget
{
public:
    PresentTagPill(PresentTagsCell::PillKind kind, const QString& name, const QString& groupName, const QColor& dotColor,
        int width, QWidget* parent)
        : QWidget(parent)
        , m_kind(kind)
        , m_dotColor(dotColor)
    {
        setObjectName(QStringLiteral("presentTag"));
        setFixedSize(width, pillHeight);
        // x is where the name label starts; each kind moves it past what it draws to the left of
        // the name.
        int x = 12;
        if (kind == PresentTagsCell::PillKind::grouped) {
            auto* group = makeLabel(systemFont(13), Colors::secondaryLabelColor(), this);
            group->setObjectName(QStringLiteral("presentTagGroup"));
            group->setPlainText(groupName + QStringLiteral(": "));
            const int groupWidth = textWidth(group->fullText());
            group->setGeometry(x, 0, groupWidth, pillHeight - 1);
            x += groupWidth;
        } else if (kind == PresentTagsCell::PillKind::status) {
            // Past the status dot, which paintEvent draws at 5 with a diameter of 12, plus a gap
            // of 4, so the name starts at 21.
            x = 5 + 12 + 4;
        } else if (kind == PresentTagsCell::PillKind::member) {
            auto* at = makeLabel(TagButton::tagFont(), Colors::secondaryLabelColor(), this);
            at->setPlainText(QStringLiteral("@"));
            at->setGeometry(4, 2, 12, 16);
            // Past the "@" label at 4, 12 wide, plus a gap of 4, so the name starts at 20.
            x = 4 + 12 + 4;
        }
        auto* text = makeLabel(systemFont(13), Colors::labelColor(), this);
        text->setObjectName(QStringLiteral("presentTagName"));
        text->setPlainText(name);
        // The remove button sits 6 from the right end and the name stops 6 before it: a 100-wide
        // plain pill puts the button at 82 and gives the name label, starting at 12, a width of
        // 64.
        const int removeX = width - 6 - removeSide;
        // Clamped so a pill narrower than its prefix gets an empty label instead of a negative
        // width.
        text->setGeometry(x, 0, std::max(0, removeX - 6 - x), pillHeight - 1);
        m_removeButton = new Button(Button::BackgroundStyle::clear(), Button::TitleStyle::standard(), Button::ImageStyle::secondary(), std::nullopt, this);
        m_removeButton->setObjectName(QStringLiteral("removeTag"));
        m_removeButton->setImage(QStringLiteral("icRemove"), QSizeF(removeSide, removeSide));
        m_removeButton->setToolTip(PresentTagsCell::tr("Remove tag from the screens"));
        m_removeButton->setGeometry(removeX, (pillHeight - removeSide) / 2, removeSide, removeSide);
    }

    Button* removeButton() const { return m_removeButton; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Colors::controlBackgroundColor().resolve());
        // A radius of 11, half of pillHeight, turns the rectangle into a capsule.
        painter.drawRoundedRect(QRectF(rect()), 11, 11);
        if (m_kind == PresentTagsCell::PillKind::status) {
            painter.setBrush(m_dotColor);
            // Centred vertically: (22 - 12) / 2 = 5 from the top.
            painter.drawEllipse(QRectF(5, (pillHeight - 12) / 2.0, 12, 12));
        }
    }

private:
    PresentTagsCell::PillKind m_kind;
    QColor m_dotColor;
    Button* m_removeButton = nullptr;
};

// Skips null entries and sorts by order; the stable sort keeps the project's listing order among
// equal orders, which decides which group configure meets first.
std::vector<std::shared_ptr<Quendle::TagGroup>> groupsByOrder(const Quendle::Project& project)
{
    std::vector<std::shared_ptr<Quendle::TagGroup>> groups;
    if (project.tagGroups()) {
        for (const auto& group : *project.tagGroups()) {
            if (group)
                groups.push_back(group);
        }
    }
    std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a->order < b->order; });
    return groups;
}

} // namespace

PresentTagsCell::PresentTagsCell(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("presentTags"));
    m_message = makeLabel(systemFont(13), Colors::secondaryLabelColor(), this);
    m_message->setObjectName(QStringLiteral("presentTagsMessage"));
    m_message->hide();
    // With no pills rowHeight gives 38: one 22-high line between margins of 8.
    setFixedHeight(rowHeight({}, 540));
}

void PresentTagsCell::clearPills()
{
    // Deleted later rather than now, so a reconfigure that follows a click on a pill's own remove
    // button does not destroy that button while its click is still being handled.
    for (QWidget* pill : m_pills)
        pill->deleteLater();
    m_pills.clear();
    m_pillWidths.clear();
    for (TagButton* sample : m_samples)
        sample->deleteLater();
    m_samples.clear();
}

void PresentTagsCell::configureWithoutTags()
{
    clearPills();
    m_message->setPlainText(tr("Create tags to organize and filter screens."));
    m_message->show();
    for (const QString& name : { QStringLiteral("Onboarding"), QStringLiteral("Error"), QStringLiteral("Dark Mode") }) {
        auto* sample = new TagButton(TagButton::Kind::normal(name), this);
        sample->setEnabled(false);
        sample->show();
        m_samples.push_back(sample);
    }
    // Where the prompt and its samples do not fit one line of the window, the row grows.
    setFixedHeight(std::max(rowHeight({}, 540), layoutContent(540, false)));
    // Then places everything at the current width, which can differ from the reference.
    layoutContent(width(), true);
}

void PresentTagsCell::configureWithScreenCount(int screenCount)
{
    clearPills();
    m_message->setPlainText(screenCount == 1 ? tr("No tags on this screen yet, select one!") : tr("No common tags for these screens, select one!"));
    m_message->show();
    // This state keeps the one-line height of 38; a message wider than the row is cut to the room
    // between the margins in layoutContent.
    setFixedHeight(rowHeight({}, 540));
    layoutContent(width(), true);
}

void PresentTagsCell::configure(const Quendle::Project& project, const std::vector<std::shared_ptr<Quendle::Tag>>& tags,
    const std::vector<std::shared_ptr<Quendle::BarrelMember>>& members)
{
    clearPills();
    m_message->hide();
    const auto groups = groupsByOrder(project);
    for (const auto& tag : tags) {
        if (!tag)
            continue;
        std::shared_ptr<Quendle::TagGroup> group;
        for (const auto& candidate : groups) {
            // Matched by identifier against each group's list in order; the first match wins, and
            // a tag found in none stays plain.
            if (std::find(candidate->tagIdentifiers.begin(), candidate->tagIdentifiers.end(), tag->identifier) != candidate->tagIdentifiers.end()) {
                group = candidate;
                break;
            }
        }
        // groups.front() is read only once a group was found, so groups is not empty there; tags
        // of that lowest-order group count as default and show plain.
        const bool isDefault = group && group == groups.front();
        PillKind kind = PillKind::plain;
        if (group && !isDefault)
            kind = !group->kind ? PillKind::grouped : *group->kind == Quendle::TagGroup::Kind::status ? PillKind::status : PillKind::member;
        // Member tags read through TagSuggestions::memberTagTitle with the given members; the
        // width below is measured on that shown text.
        const QString name = kind == PillKind::member ? TagSuggestions::memberTagTitle(QString::fromStdString(tag->name), members)
                                                      : QString::fromStdString(tag->name);
        const QString groupName = group ? QString::fromStdString(group->name) : QString();
        // The grey used when the tag has no colour of its own.
        QColor dot(193, 190, 193);
        if (tag->color)
            dot = QColor::fromRgbF(float(tag->color->red() / 255), float(tag->color->green() / 255), float(tag->color->blue() / 255),
                float(std::clamp(tag->color->alpha(), 0.0, 1.0)));
        // The pill is capped at maximumPillWidth, but m_pillWidths keeps the uncapped width, which
        // rowHeight compares with maximumPillWidth to find pills that take a line of their own.
        const int width = std::min(maximumPillWidth, pillWidth(kind, name, groupName));
        auto* pill = new PresentTagPill(kind, name, groupName, dot, width, this);
        // The tag's shared pointer is copied into the lambda, so the signal still carries it after
        // the tags vector is gone.
        connect(pill->removeButton(), &Button::clicked, this, [this, tag] { Q_EMIT removeTagRequested(tag); });
        pill->show();
        m_pills.push_back(pill);
        m_pillWidths.push_back(pillWidth(kind, name, groupName));
    }
    // The height is the 540-wide estimate from rowHeight, not the result of layoutContent.
    setFixedHeight(rowHeight(m_pillWidths, 540));
    layoutContent(width(), true);
}

int PresentTagsCell::pillWidth(PillKind kind, const QString& name, const QString& groupName)
{
    // Each sum matches the pill's layout: a plain pill is a 12 left inset, the name, a 6 gap, the
    // 12-wide remove button and a 6 right inset, so name + 36; a status pill starts its name at 21
    // instead of 12, so name + 45.
    switch (kind) {
    case PillKind::plain:
        return textWidth(name) + 36;
    case PillKind::grouped:
        return textWidth(groupName + QStringLiteral(": ") + name) + 36;
    case PillKind::status:
        return textWidth(name) + 45;
    case PillKind::member:
        return textWidth(name) + textWidth(QStringLiteral("@")) + 32;
    }
    // Reached only for a value outside the four enumerators, and falls back to the plain width.
    return textWidth(name) + 36;
}

int PresentTagsCell::rowHeight(const std::vector<int>& pillWidths, int width)
{
    if (pillWidths.empty())
        return 38;
    // The room between the outer margins, 516 at the 540 reference.
    const int limit = width - 2 * outerHorizontal;
    int lineWidth = 0;
    int total = 0;
    for (std::size_t index = 0; index < pillWidths.size(); ++index) {
        const int pill = pillWidths[index];
        const bool isLast = index + 1 == pillWidths.size();
        if (lineWidth + pill > limit) {
            // A pill that does not fit closes the current line. That adds 30 for the line and its
            // gap; 52 when it is the last pill, which then sits alone on a line after a non-empty
            // one; or 22 when it is the last pill and the line was empty.
            total += isLast ? (lineWidth > 0 ? 52 : 22) : 30;
            lineWidth = 0;
        } else if (isLast) {
            // A last pill that fits closes its line with 22.
            total += 22;
        }
        // A pill as wide as the row or wider takes a line of its own at either end.
        if (pill < maximumPillWidth || (index != 0 && !isLast))
            lineWidth += pill + innerHorizontal;
    }
    return total + 2 * outerVertical;
}

// Answers for the 540 reference width whatever the current width is.
QSize PresentTagsCell::sizeHint() const { return { 540, rowHeight(m_pillWidths, 540) }; }

void PresentTagsCell::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only re-places content for the new width; the fixed height set by the configure calls stays.
    layoutContent(width(), true);
}

int PresentTagsCell::layoutContent(int width, bool apply)
{
    int x = outerHorizontal;
    // isVisibleTo asks about this cell only, so the message counts even before the cell itself is
    // shown.
    if (m_message->isVisibleTo(this)) {
        // The message takes its text width plus 2, cut to the room between the margins.
        const int messageWidth = std::min(textWidth(m_message->fullText()) + 2, std::max(0, width - 2 * outerHorizontal));
        if (apply)
            m_message->setGeometry(outerHorizontal, outerVertical, messageWidth, pillHeight);
        x += messageWidth + innerHorizontal;
    }
    const int right = width - outerHorizontal;
    int y = outerVertical;
    const auto place = [&](QWidget* view, int viewWidth) {
        // A widget wraps only when the line already holds something, so one wider than the row
        // stays on its line and its geometry is cut at the right margin.
        if (x > outerHorizontal && x + viewWidth > right) {
            x = outerHorizontal;
            y += pillHeight + innerVertical;
        }
        if (apply)
            view->setGeometry(x, y, std::min(viewWidth, std::max(0, right - x)), pillHeight);
        // x advances by the full width even when the widget was cut, so the next one wraps.
        x += viewWidth + innerHorizontal;
    };
    for (TagButton* sample : m_samples)
        place(sample, sample->sizeHint().width());
    for (QWidget* pill : m_pills)
        place(pill, pill->width());
    // At 540 a 200-wide message ends at x = 218, and a 320-wide pill then passes the right edge of
    // 528, so it moves to y = 38 and the result is 38 + 22 + 8 = 68.
    return y + pillHeight + outerVertical;
}

} // namespace Moxary
