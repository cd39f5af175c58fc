/*
 * Lists the people behind a version collection, one row each with avatar, name, optional version
 * count and relative date. A click on the avatar, or on a clickable name, becomes the owner's
 * memberDetailsRequested signal. make gets the people from versionCreators and returns nothing
 * when there are none. Otherwise it stacks one CreatorRow per person in a vertical layout with a
 * stretch below. Whether counts show is decided once for the whole list, so every row matches.
 */
#include "InspectorVersionCreatorsView.h"

#include "VersionCreators.h"

#include <Moxary/Foundation/Calendar.h>
#include <Moxary/Foundation/Date+RelativeTime.h>
#include <Moxary/Views/Controls/UserImageView.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Kit/SystemFont.h>
#include <Quendle/User.h>
#include <Quendle/VersionCollection.h>

#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QLocale>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <chrono>

namespace Moxary {

namespace {

// Goes through milliseconds since the epoch; duration_cast drops any finer precision.
QDateTime dateTime(const Quendle::Date& date)
{
    return QDateTime::fromMSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count());
}

// One person: the name is underlined while the row is hovered, when it can be clicked.
class CreatorRow : public QWidget
{
public:
    // creator.user is dereferenced at once, so it must not be null. The row keeps the shared user
    // for the signal and a plain pointer to the owner, which is its parent through the layout.
    CreatorRow(const VersionCreator& creator, bool showsCount, InspectorVersionCreatorsView* owner)
        : m_user(creator.user)
        , m_owner(owner)
        , m_name(makeLabel(systemFont(13), Colors::labelColor()))
        , m_clickable(isCreatorNameClickable(*creator.user))
    {
        setObjectName(QStringLiteral("creatorRow"));
        setFixedHeight(ptInt(36));
        auto* avatar = new UserImageView(true);
        avatar->setFixedSize(ptSize(24, 24));
        avatar->setUser(*creator.user);
        m_name->setObjectName(QStringLiteral("name"));
        m_name->setPlainText(creatorName(*creator.user));
        m_name->setToolTip(m_name->fullText());
        // The row watches its own name label so that a left-button release on the name can emit
        // the owner's signal.
        m_name->installEventFilter(this);
        if (m_clickable)
            m_name->setCursor(Qt::PointingHandCursor);
        auto* count = makeLabel(systemFont(13), Colors::labelColor());
        count->setObjectName(QStringLiteral("versions"));
        // Without counts the label stays empty but keeps its place in the layout.
        if (showsCount)
            count->setPlainText(versionCountText(creator.versionCount));
        auto* date = makeLabel(systemFont(13), Colors::secondaryLabelColor());
        date->setObjectName(QStringLiteral("date"));
        date->setPlainText(relativeTimeText(dateTime(creator.date), Calendar::posixGregorian(), false));
        // The row shows a relative time, and the tool tip gives the exact moment in the locale's
        // long format.
        date->setToolTip(QLocale().toString(dateTime(creator.date), QLocale::LongFormat));

        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(ptInt(12), 0, ptInt(12), 0);
        layout->setSpacing(0);
        layout->addWidget(avatar);
        layout->addSpacing(ptInt(6));
        layout->addWidget(m_name);
        layout->addWidget(count);
        layout->addSpacing(ptInt(6));
        layout->addWidget(date);
        layout->addStretch(1);
        // The avatar asks for details whether or not the name is clickable. The name label is
        // passed as the anchor.
        connect(avatar, &UserImageView::userClicked, this, [this] { Q_EMIT m_owner->memberDetailsRequested(m_user, m_name); });
    }

protected:
    void enterEvent(QEnterEvent*) override { underline(true); }
    void leaveEvent(QEvent*) override { underline(false); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only a left-button release on a clickable name emits. The base filter returns false, so
        // the label still receives the event.
        if (watched == m_name && m_clickable && event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            Q_EMIT m_owner->memberDetailsRequested(m_user, m_name);
        return QWidget::eventFilter(watched, event);
    }

private:
    // Hovering anywhere on the row underlines the name, and only when it is clickable. The label's
    // font is copied, changed and set back.
    void underline(bool hovered)
    {
        QFont font = m_name->font();
        font.setUnderline(hovered && m_clickable);
        m_name->setFont(font);
    }

    std::shared_ptr<Quendle::User> m_user;
    InspectorVersionCreatorsView* m_owner;
    Label* m_name;
    bool m_clickable;
};

} // namespace

InspectorVersionCreatorsView::InspectorVersionCreatorsView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("versionCreators"));
}

InspectorVersionCreatorsView* InspectorVersionCreatorsView::make(
    const Quendle::VersionCollection& collection, QWidget* parent)
{
    const auto creators = versionCreators(collection);
    // An empty list gives nullptr rather than an empty view, so callers must check the result.
    if (creators.empty())
        return nullptr;
    auto* view = new InspectorVersionCreatorsView(parent);
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // One decision for all rows, so the count column is either filled everywhere or empty
    // everywhere.
    const bool counts = showsVersionCounts(creators);
    for (const auto& creator : creators)
        layout->addWidget(new CreatorRow(creator, counts, view));
    layout->addStretch(1);
    return view;
}

} // namespace Moxary
