/*
 * Shows a layer's tags on one line after "Tags:", fitting as many comma-separated names as the
 * width allows and folding the rest into a ", N more" label that opens a menu. Status tags are
 * moved to the front once at construction, and layoutTags() rebuilds the row from scratch on each
 * resize. eventFilter maps a left-button release on a tag label, through an index property, or on
 * the more label to tagClicked or the menu; the manage button, shown only when editable, emits
 * manageTagsRequested.
 */
#include "InspectorTagsView.h"

#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Kit/SystemFont.h>
#include <Moxary/Views/Menus/MenuController.h>
#include <Moxary/Views/Menus/MenuItem.h>
#include <Quendle/BarrelMember.h>
#include <Quendle/Project.h>
#include <Quendle/Tag.h>
#include <Quendle/TagGroup.h>
#include <Quendle/User.h>

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace Moxary {

namespace {

// Dynamic property holding each tag label's index into m_tags, read back by eventFilter.
const char* tagIndexProperty = "tagIndex";

// A tag without a group never counts as a status tag.
bool isStatus(const Quendle::Tag& tag)
{
    const auto group = tag.tagGroup();
    return group && group->kind == Quendle::TagGroup::Kind::status;
}

} // namespace

InspectorTagsView::InspectorTagsView(std::vector<std::shared_ptr<Quendle::Tag>> tags, bool isEditable, QWidget* parent)
    : QWidget(parent)
    , m_tags(std::move(tags))
    , m_isEditable(isEditable)
    , m_titleLabel(makeLabel(systemFont(13), Colors::secondaryLabelColor()))
    , m_tagsRow(new QWidget)
    , m_tagsLayout(new QHBoxLayout(m_tagsRow))
    , m_manageButton(Button::makeIconButton())
{
    setObjectName(QStringLiteral("inspectorTags"));
    setFixedHeight(ptInt(30));
    // stable_sort keeps the original order within the status and the non-status tags; the
    // comparator only puts status before non-status.
    std::stable_sort(m_tags.begin(), m_tags.end(),
        [](const auto& a, const auto& b) { return isStatus(*a) && !isStatus(*b); });
    m_titleLabel->setPlainText(QStringLiteral("Tags:"));
    m_tagsLayout->setContentsMargins(0, 0, 0, 0);
    m_tagsLayout->setSpacing(0);
    m_manageButton->setObjectName(QStringLiteral("manageTags"));
    m_manageButton->setTitle(QStringLiteral("#"));
    m_manageButton->setFixedSize(ptSize(24, 24));
    m_manageButton->setVisible(isEditable);
    connect(m_manageButton, &Button::clicked, this, &InspectorTagsView::manageTagsRequested);

    auto* layout = new QHBoxLayout(this);
    // The trailing margin is 8 beside the manage button and 12 without it; layoutTags subtracts
    // the same numbers.
    layout->setContentsMargins(ptInt(12), 0, ptInt(isEditable ? 8 : 12), 0);
    layout->setSpacing(0);
    layout->addWidget(m_titleLabel);
    layout->addSpacing(ptInt(6));
    layout->addWidget(m_tagsRow, 1);
    layout->addSpacing(ptInt(12));
    layout->addWidget(m_manageButton);
}

QString InspectorTagsView::displayName(const Quendle::Tag& tag)
{
    const auto group = tag.tagGroup();
    const auto project = group ? group->project() : nullptr;
    // Tags outside member groups, or whose group has no project, are shown by their stored name.
    if (!project || group->kind != Quendle::TagGroup::Kind::member)
        return QString::fromStdString(tag.name);
    // A member tag's name is a sign followed by the member's user identifier.
    const std::string identifier = tag.name.empty() ? std::string() : tag.name.substr(1);
    for (const auto& member : project->members()) {
        if (!member->user || member->user->identifier.rawValue != identifier)
            continue;
        const auto& user = *member->user;
        if (user.fullName && !user.fullName->empty())
            return QString::fromStdString(*user.fullName);
        if (user.username && !user.username->empty())
            return QString::fromStdString(*user.username);
        return QString::fromStdString(user.email);
    }
    // When no member's user matches, the tag reads "Anonymous".
    return QStringLiteral("Anonymous");
}

int InspectorTagsView::fittingCount(
    const QStringList& names, qreal availableWidth, const std::function<qreal(const QString&)>& measure)
{
    const QString separator = QStringLiteral(", ");
    int count = 0;
    // The first name needs no width, so it counts unless the available width is already negative.
    // Each later name must fit together with a ", N more" suffix for the names after it, except
    // the last, which needs only its own width. With widths 30, 40, 40, a suffix of 50 and 100
    // available: the first leaves 70, the second needs 90, so the count is 1.
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString line = i == 0 ? names[i] : separator + names[i];
        const qreal lineWidth = std::ceil(measure(line));
        const bool isLast = i + 1 == names.size();
        const qreal needed = i == 0 ? 0
            : isLast ? lineWidth
                     : lineWidth + std::ceil(measure(separator + QString::number(names.size() - i - 1) + QStringLiteral(" more")));
        if (needed > availableWidth)
            break;
        ++count;
        availableWidth -= lineWidth;
    }
    return count;
}

QList<Label*> InspectorTagsView::tagLabels() const
{
    QList<Label*> labels;
    // Only direct children of the row are searched, and the more label is left out.
    for (auto* label : m_tagsRow->findChildren<Label*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (label != m_moreLabel)
            labels.append(label);
    }
    return labels;
}

void InspectorTagsView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutTags();
}

void InspectorTagsView::layoutTags()
{
    // Every previous label is deleted with its layout item, so m_moreLabel is reset right after to
    // avoid pointing at a deleted label.
    while (auto* item = m_tagsLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_moreLabel = nullptr;
    QStringList names;
    for (const auto& tag : m_tags)
        names.append(displayName(*tag));
    const QFontMetricsF metrics(systemFont(13));
    const qreal titleWidth = metrics.horizontalAdvance(m_titleLabel->fullText());
    // Subtracts, as raw numbers, the title, the button and its 8 margin when editable or a 12
    // margin otherwise, the 12 leading margin, the 12 spacing before the button and the 6 gap
    // after the title. A 30-wide title in a 300-wide editable row leaves 300 − 92 = 208.
    const qreal available = width() - (titleWidth + (m_isEditable ? 24 : 0) + 12 + 12 + (m_isEditable ? 8 : 12) + 6);
    const int shown = m_tags.empty()
        ? 0
        : fittingCount(names, available, [&](const QString& text) { return metrics.horizontalAdvance(text); });
    for (int i = 0; i < shown; ++i) {
        auto* label = makeLabel(systemFont(13), Colors::labelColor());
        label->setPlainText(i == 0 ? names[i] : QStringLiteral(", ") + names[i]);
        label->setToolTip(names[i]);
        // Later tags give way first.
        label->setSizePolicy(i == 0 ? QSizePolicy::Preferred : QSizePolicy::Maximum, QSizePolicy::Preferred);
        label->setMinimumWidth(0);
        label->setCursor(Qt::PointingHandCursor);
        label->setProperty(tagIndexProperty, i);
        QFont font = label->font();
        font.setUnderline(true);
        label->setFont(font);
        label->installEventFilter(this);
        m_tagsLayout->addWidget(label, i == 0 ? 1 : 0);
    }
    // Tags that didn't fit are kept in sorted order for the menu, and their number is the count on
    // the more label.
    m_unfitting.assign(m_tags.begin() + shown, m_tags.end());
    if (!m_unfitting.empty()) {
        m_moreLabel = makeLabel(systemFont(13), Colors::secondaryLabelColor());
        m_moreLabel->setObjectName(QStringLiteral("more"));
        m_moreLabel->setPlainText(QStringLiteral(", ") + QString::number(m_unfitting.size()) + QStringLiteral(" more"));
        m_moreLabel->setCursor(Qt::PointingHandCursor);
        m_moreLabel->installEventFilter(this);
        m_tagsLayout->addWidget(m_moreLabel);
    }
    // The trailing stretch takes the slack only when no tag fits; otherwise the first tag's
    // stretch factor of 1 does.
    m_tagsLayout->addStretch(shown == 0 ? 1 : 0);
}

bool InspectorTagsView::eventFilter(QObject* watched, QEvent* event)
{
    // Only a left-button release acts; presses and other buttons go to QWidget.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == m_moreLabel) {
            showMoreMenu();
            return true;
        }
        const QVariant index = watched->property(tagIndexProperty);
        // Only tag labels carry the index property, so other watched objects fall through.
        if (index.isValid() && index.toInt() < int(m_tags.size())) {
            const auto tag = m_tags[index.toInt()];
            Q_EMIT tagClicked(tag);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void InspectorTagsView::showMoreMenu()
{
    std::vector<MenuItem> items;
    for (const auto& tag : m_unfitting)
        items.push_back(MenuItem::item(displayName(*tag)));
    auto* menu = new MenuController(items, this);
    // The callback gets its own copy of the unfitting tags, so a relayout while the menu is open
    // cannot change which tag an index maps to.
    const auto unfitting = m_unfitting;
    // The menu's right edge lines up with the more label's right edge, 8 points below the label.
    menu->popUp(QPoint(m_moreLabel->width() - menu->menu()->sizeHint().width(), m_moreLabel->height() + ptInt(8)),
        m_moreLabel, this, [this, menu, unfitting](int index, std::optional<MenuController::IndexPath>) {
            // The controller is deleted later on each callback, and indices outside the copied
            // list emit nothing.
            menu->deleteLater();
            if (index >= 0 && index < int(unfitting.size()))
                Q_EMIT tagClicked(unfitting[index]);
        });
}

} // namespace Moxary
