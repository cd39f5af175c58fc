#include "BarrelItemView.h"

#include "DashboardImages.h"

#include <Moxary/Foundation/Calendar.h>
#include <Moxary/Foundation/Date+RelativeTime.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Controls/DottedButton.h>
#include <Moxary/Views/Kit/Box.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/SystemFont.h>

#include <Quendle/Barrel.h>
#include <Quendle/BarrelMember.h>
#include <Quendle/User.h>

#include <QContextMenuEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace Moxary {

namespace {

constexpr int thumbnailHeight = 92;
constexpr int maximumAvatars = 7;

// The members' initials in overlapping circles, at most seven.
class MembersRow : public QWidget
{
public:
    using QWidget::QWidget;
    QStringList initials;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setFont(systemFont(11, QFont::Medium));
        int x = 0;
        for (const QString& letters : initials) {
            const QRectF circle(x, 0, 30, 30);
            painter.setPen(QPen(Colors::backgroundColor().resolve(), 2));
            painter.setBrush(Colors::tertiaryBackgroundColor().resolve());
            painter.drawEllipse(circle.adjusted(1, 1, -1, -1));
            painter.setPen(Colors::secondaryLabelColor().resolve());
            painter.drawText(circle, Qt::AlignCenter, letters);
            x += 24;
        }
    }
};

QString initialsOf(const Quendle::User& user)
{
    const QString name = QString::fromStdString(user.fullName.value_or(user.username.value_or(user.email)));
    QString letters;
    for (const QString& part : name.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        letters += part.left(1).toUpper();
        if (letters.size() == 2)
            break;
    }
    return letters.isEmpty() ? QStringLiteral("?") : letters;
}

Box* roundBox(QWidget* parent, const ColorRef& border, qreal borderWidth)
{
    auto* box = makeBox({ Colors::backgroundColor(), border, true, borderWidth, 15, 1 }, parent);
    box->setFixedSize(30, 30);
    box->hide();
    return box;
}

Button* roundButton(const QString& image, qreal margin, Box* box)
{
    auto* button = new Button;
    button->setImage(image);
    button->setImageMarginHorizontal(margin);
    button->setCornerRadius(15);
    button->setCentered(true);
    button->setFixedSize(30, 30);
    auto* layout = new QVBoxLayout(box->contentView());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(button);
    return button;
}

} // namespace

BarrelItemView::BarrelItemView(int inset, QWidget* parent)
    : FocusView(parent)
    , m_inset(inset)
{
    loadDashboardImages();
    setObjectName(QStringLiteral("barrelItemView"));
    m_container = new QWidget(this);
    m_content = makeBox({ Colors::backgroundColor(), ColorRef(), true, 0, 0, 1 }, m_container);
    m_border = makeBox({ ColorRef(), Colors::separatorColor(), false, 1, 3, 1 }, m_container);
    m_selection = makeBox({ ColorRef(), ColorRef(), false, 3, 3, 1 }, m_container);
    for (QWidget* overlay : { static_cast<QWidget*>(m_border), static_cast<QWidget*>(m_selection) })
        overlay->setAttribute(Qt::WA_TransparentForMouseEvents);

    QWidget* face = m_content->contentView();
    m_placeholder = makeBox({ Colors::tertiaryBackgroundColor(), ColorRef() }, face);
    m_kind = makeLabel(systemFont(12, QFont::Medium), Colors::controlAccent(), face);
    m_date = makeLabel(systemFont(12), Colors::secondaryLabelColor(), face);
    m_date->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_name = makeLabel(systemFont(18, QFont::Medium), Colors::labelColor(), face);
    m_users = new MembersRow(face);
    m_joinButton = new Button(face);
    m_joinButton->setObjectName(QStringLiteral("joinBackgroundButton"));
    m_joinButton->setCornerRadius(2);
    m_joinButton->setBackgroundColor(Colors::controlBackgroundColor());
    m_joinButton->setHighlightedBackgroundColor(Colors::controlBackgroundColor().pressed());
    m_joinButton->setTitleUsesMarkup(true);
    m_joinButton->setTitle(QStringLiteral("Not joined yet, *join now.*"));
    m_joinButton->setTitleFont(systemFont(13));
    m_joinButton->setTitleColor(Colors::secondaryLabelColor());
    m_joinButton->setCentered(true);
    m_joinButton->hide();

    m_buttons = new QWidget(m_container);
    auto* buttonsLayout = new QVBoxLayout(m_buttons);
    buttonsLayout->setContentsMargins(0, 0, 0, 0);
    buttonsLayout->setSpacing(6);
    m_pinBox = roundBox(m_buttons, Colors::controlBackgroundColor(), 1);
    m_pinButton = roundButton(QStringLiteral("icPin"), 2, m_pinBox);
    m_pinButton->setObjectName(QStringLiteral("pinButton"));
    m_pinFocus = new FocusView(m_pinBox);
    m_pinFocus->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_settingsBox = roundBox(m_buttons, ColorRef(), 0);
    m_settingsButton = roundButton(QStringLiteral("icSettings"), 3, m_settingsBox);
    m_settingsButton->setObjectName(QStringLiteral("settingsButton"));
    buttonsLayout->addWidget(m_pinBox);
    buttonsLayout->addWidget(m_settingsBox);
    buttonsLayout->addStretch(1);

    m_workflowBox = makeBox({ Colors::backgroundColor(), Colors::controlBackgroundColor(), true, 1, 11, 1 }, m_container);
    m_workflowBox->setFixedHeight(22);
    m_workflowButton = new DottedButton;
    m_workflowButton->setObjectName(QStringLiteral("workflowStatusButton"));
    m_workflowButton->setStyle(DottedButton::Style::smaller());
    m_workflowButton->setCornerRadius(10);
    m_workflowButton->setTitleFont(systemFont(12, QFont::Medium));
    m_workflowButton->setBackgroundColor(ColorRef());
    m_workflowButton->setAdjustsBackgroundColorWhenDisabled(false);
    m_workflowButton->setAdjustsTitleWhenDisabled(false);
    // Status names are shown as typed.
    m_workflowButton->setTitleUsesMarkup(false);
    auto* workflowLayout = new QVBoxLayout(m_workflowBox->contentView());
    workflowLayout->setContentsMargins(0, 0, 0, 0);
    workflowLayout->addWidget(m_workflowButton);
    m_workflowBox->hide();

    connect(m_pinFocus, &FocusView::focusChanged, this, [this](bool over) { applyPinLook(over); });
    applyPinLook(false);
    layoutChildren();
}

BarrelItemView::~BarrelItemView() = default;

void BarrelItemView::resizeEvent(QResizeEvent* event)
{
    FocusView::resizeEvent(event);
    layoutChildren();
}

void BarrelItemView::layoutChildren()
{
    const QRect face = rect().adjusted(m_inset, m_inset, -m_inset, -m_inset);
    m_container->setGeometry(face);
    const QRect inner(QPoint(), face.size());
    m_content->setGeometry(inner);
    m_border->setGeometry(inner);
    m_selection->setGeometry(inner);
    m_buttons->setGeometry(12, 12, 30, 66);
    const int workflowWidth = std::min(m_workflowButton->sizeHint().width() + 2, inner.width() - 60);
    m_workflowBox->setGeometry(inner.width() - 12 - workflowWidth, 12, workflowWidth, 22);
    m_placeholder->setGeometry(0, 0, inner.width(), thumbnailHeight);
    const int labelsTop = thumbnailHeight + 18;
    const int kindHeight = std::max(15, m_kind->sizeHint().height());
    m_kind->setGeometry(12, labelsTop, std::max(0, inner.width() / 2 - 12), kindHeight);
    m_date->setGeometry(inner.width() / 2, labelsTop, inner.width() / 2 - 12, kindHeight);
    m_name->setGeometry(12, labelsTop + kindHeight + 6, inner.width() - 24, m_name->sizeHint().height());
    m_users->setGeometry(12, inner.height() - 12 - 30, inner.width() - 24, 30);
    m_joinButton->setGeometry(12, inner.height() - 12 - 30, inner.width() - 24, 30);
}

void BarrelItemView::configure(std::shared_ptr<const Quendle::Barrel> barrel,
    const std::optional<QList<TextRange>>& nameHighlightRanges, std::optional<bool> highlightsKind,
    std::optional<Quendle::Identifier> signedInUser)
{
    m_barrel = std::move(barrel);
    if (!m_barrel)
        return;
    const Quendle::Barrel& shown = *m_barrel;
    const bool active = shown.status == Quendle::Barrel::Status::active;
    m_content->setAlphaValue(active ? 1 : 0.5);

    bool isMember = false;
    std::optional<Quendle::BarrelMember::Role> role;
    for (const auto& member : shown.members())
        if (member && member->user && signedInUser && member->user->identifier == *signedInUser) {
            isMember = true;
            role = member->role;
            break;
        }
    const BarrelCardLooks::WorkflowStatusLook workflow = BarrelCardLooks::workflowStatusLook(shown, isMember);
    m_workflowButton->setTitle(workflow.title);
    m_workflowButton->setColor(ColorRef(workflow.dotColor));
    m_workflowButton->setEnabled(workflow.isEnabled);
    m_workflowBox->setAlphaValue(workflow.alpha);
    m_workflowBox->setVisible(workflow.isShownWithoutHover);

    std::vector<Label::Range> ranges;
    for (const TextRange& range : nameHighlightRanges.value_or(QList<TextRange>()))
        ranges.emplace_back(range.location, range.length);
    m_name->setHighlightedText(QString::fromStdString(shown.name),
        ranges.empty() ? std::nullopt : std::optional(ranges), {});
    const QString platform = BarrelCardLooks::platformLabel(shown.kind);
    if (highlightsKind.value_or(false) && !platform.isEmpty())
        m_kind->setHighlightedText(platform, std::vector<Label::Range> { { 0, platform.size() } }, {});
    else
        m_kind->setPlainText(platform);

    const QDateTime updated = QDateTime::fromMSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::milliseconds>(shown.updateDate.time_since_epoch()).count());
    m_date->setPlainText(relativeTimeText(updated, Calendar::posixGregorian(), false));
    m_date->setToolTip(QLocale().toString(updated.date(), QLocale::LongFormat) + QLatin1Char(' ')
        + QLocale().toString(updated.time(), QLocale::ShortFormat));

    QStringList initials;
    for (const auto& member : shown.members()) {
        if (member && member->user)
            initials.append(initialsOf(*member->user));
        if (initials.size() == maximumAvatars)
            break;
    }
    static_cast<MembersRow*>(m_users)->initials = initials;
    m_users->update();
    (void)role;
    layoutChildren();
}

void BarrelItemView::applyAppearanceState(BarrelCardLooks::AppearanceState state)
{
    if (!m_barrel)
        return;
    m_appearance = state;
    const std::optional<ColorRef> color = BarrelCardLooks::selectionColor(m_barrel->status, state);
    if (color) {
        m_selection->setBorderColor(*color);
        m_selection->setFillColor(color->withAlpha(0.15));
        m_content->setCornerRadius(0);
        m_border->hide();
    } else {
        m_selection->setBorderColor(ColorRef());
        m_selection->setFillColor(ColorRef());
        m_content->setCornerRadius(3);
        m_border->show();
    }
}

void BarrelItemView::setPinStatus(const BarrelPinStatus& status)
{
    m_pinStatus = status;
    applyPinLook(false);
}

void BarrelItemView::applyPinLook(bool pointerOverPin)
{
    const BarrelCardLooks::PinLook look = BarrelCardLooks::pinLook(m_pinStatus, pointerOverPin);
    m_pinButton->setImage(look.image);
    m_pinButton->setImageColor(look.isTintedWithAccent ? std::optional(Colors::controlAccent()) : std::nullopt);
    m_pinButton->setBackgroundColor(Colors::controlBackgroundColor());
    m_pinButton->setDrawsBackground(look.drawsBackground);
    if (!pointerOverPin)
        m_pinBox->setVisible(look.isBoxShown);
}

void BarrelItemView::setPerformsHitTest(bool performs)
{
    m_performsHitTest = performs;
    setAttribute(Qt::WA_TransparentForMouseEvents, !performs);
}

void BarrelItemView::mousePressEvent(QMouseEvent* event)
{
    // The margin around the face belongs to whatever lies behind the card.
    if (!m_container->geometry().contains(event->position().toPoint())) {
        event->ignore();
        return;
    }
    bool handled = false;
    Q_EMIT mousePressed(event, &handled);
    if (!handled)
        FocusView::mousePressEvent(event);
}

void BarrelItemView::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void BarrelItemView::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_container->geometry().contains(event->pos())) {
        event->ignore();
        return;
    }
    Q_EMIT contextMenuRequested(event->pos());
}

} // namespace Moxary
