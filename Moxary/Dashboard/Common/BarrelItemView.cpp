/*
 * Draws a barrel card's face and creates its controls only when they are first needed. The face's
 * texts are FaceText values, painted directly and laid out again only when their text, marks or
 * width change. Member circles and rounded frames come from static caches keyed by every input
 * that shapes their pixels. configure copies the barrel's name, kind, date and member initials
 * into view state. applyAppearanceState and applyHoverLook choose the tint and which controls
 * show, and paintEvent paints the face and then the frame over it. Pin, settings, workflow and
 * join buttons report clicks as signals, and presses outside the inset face are ignored so they
 * reach what lies behind.
 */
#include "BarrelItemView.h"

#include "DashboardImages.h"

#include <Moxary/Foundation/Calendar.h>
#include <Moxary/Foundation/Date+RelativeTime.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Controls/DottedButton.h>
#include <Moxary/Views/Kit/Box.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/SystemFont.h>

#include <Quendle/Barrel.h>
#include <Quendle/BarrelMember.h>
#include <Quendle/User.h>

#include <QContextMenuEvent>
#include <QGraphicsOpacityEffect>
#include <QHash>
#include <QHelpEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QVBoxLayout>

#include <cmath>

namespace Moxary {

namespace {

// Height of the grey band where the thumbnail sits; the labels start 18 pixels below it, at y 110
// in face coordinates.
constexpr int thumbnailHeight = 92;
constexpr int maximumAvatars = 7;
constexpr int labelsTop = thumbnailHeight + 18;

QString initialsOf(const Quendle::User& user)
{
    // The name is the full name if present, else the username, else the email.
    const QString name = QString::fromStdString(user.fullName.value_or(user.username.value_or(user.email)));
    QString letters;
    // Up to two initials from the first words, upper-cased; for example "alpha beta gamma" gives
    // "AB", and a name made only of spaces gives "?".
    for (const QString& part : name.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        letters += part.left(1).toUpper();
        if (letters.size() == 2)
            break;
    }
    return letters.isEmpty() ? QStringLiteral("?") : letters;
}

// One member's initials in a ringed circle, drawn once per initials, colours and pixel ratio and
// shared by every card.
const QPixmap& memberCircle(const QString& initials, qreal ratio)
{
    // Colours are resolved on every call, so the key follows the current appearance and a theme
    // change draws new circles instead of reusing old ones.
    const QPen ring(Colors::backgroundColor().resolve(), 2);
    const QColor fill = Colors::tertiaryBackgroundColor().resolve();
    const QColor letters = Colors::secondaryLabelColor().resolve();
    const QString key = initials + QLatin1Char('/') + QString::number(ring.color().rgba()) + QLatin1Char('/')
        + QString::number(fill.rgba()) + QLatin1Char('/') + QString::number(letters.rgba()) + QLatin1Char('/')
        + QString::number(ratio);
    static QHash<QString, QPixmap> circles;
    if (const auto found = circles.constFind(key); found != circles.constEnd())
        return *found;
    // Past 512 entries the whole cache is dropped rather than evicting single entries.
    if (circles.size() > 512)
        circles.clear();
    // 30 logical pixels, rounded up in device pixels; at ratio 1.5 the pixmap is 45 by 45.
    QPixmap circle(QSize(int(std::ceil(30 * ratio)), int(std::ceil(30 * ratio))));
    circle.setDevicePixelRatio(ratio);
    circle.fill(Qt::transparent);
    QPainter painter(&circle);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(systemFont(11, QFont::Medium));
    const QRectF bounds(0, 0, 30, 30);
    painter.setPen(ring);
    painter.setBrush(fill);
    // Inset by one so that the 2-pixel ring, which is centred on the ellipse's edge, stays inside
    // the 30-pixel square.
    painter.drawEllipse(bounds.adjusted(1, 1, -1, -1));
    painter.setPen(letters);
    painter.drawText(bounds, Qt::AlignCenter, initials);
    painter.end();
    return *circles.insert(key, circle);
}

// The members' initials in overlapping circles, at most seven.
void paintMembers(QPainter& painter, const QRect& area, const QStringList& initials)
{
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatio() : 1;
    // Each circle is 30 wide but the next starts 24 further on, so neighbours overlap by 6; seven
    // circles span 6 × 24 + 30 = 174 pixels. The area's width is not consulted.
    int x = area.left();
    for (const QString& initial : initials) {
        painter.drawPixmap(QPoint(x, area.top()), memberCircle(initial, ratio));
        x += 24;
    }
}

// A rounded frame (a fill, then a border stroked inside the bounds), drawn once per look, size
// and pixel ratio. The cards of a list share a handful of these; drawing the antialiased path on
// every paint also made Qt's raster engine wake the threads of its pool.
struct FrameKey
{
    QSize size;
    // The pixel ratio is stored as a whole percentage, so ratios compare exactly in the key.
    int ratioPercent;
    QRgb fill;
    QRgb border;
    qreal borderWidth;
    qreal cornerRadius;
    int bandHeight;
    QRgb band;
    friend bool operator==(const FrameKey&, const FrameKey&) = default;
};

// Hashes the same fields that operator== compares, as QHash needs for a key type.
size_t qHash(const FrameKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.size.width(), key.size.height(), key.ratioPercent, key.fill, key.border, key.borderWidth,
        key.cornerRadius, key.bandHeight, key.band);
}

// `bandHeight`: a square band of `band` over the top of the frame (the thumbnail area).
void drawFrame(QPainter& painter, const QRect& bounds, const QColor& fill, const QColor& border, qreal borderWidth,
    qreal cornerRadius, int bandHeight = 0, const QColor& band = QColor())
{
    // With no fill and no visible border nothing would show, so no pixmap is made or drawn.
    if (fill.alpha() == 0 && (borderWidth <= 0 || border.alpha() == 0))
        return;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatio() : 1;
    // The band colour is zeroed when there is no band, so frames that draw the same pixels share
    // one key.
    const FrameKey key { bounds.size(), int(std::lround(ratio * 100)), fill.rgba(), border.rgba(), borderWidth, cornerRadius,
        bandHeight, bandHeight > 0 ? band.rgba() : 0 };
    // Looks are few (appearance modes times selection colours); the bound only guards against churn.
    static QHash<FrameKey, QPixmap> frames;
    auto found = frames.constFind(key);
    if (found == frames.constEnd()) {
        // Dropped wholesale past 64 entries.
        if (frames.size() > 64)
            frames.clear();
        QPixmap image(QSize(int(std::ceil(bounds.width() * ratio)), int(std::ceil(bounds.height() * ratio))));
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter framePainter(&image);
        // Antialiasing only matters for rounded corners.
        framePainter.setRenderHint(QPainter::Antialiasing, cornerRadius > 0);
        // The path sits half the border width inside the bounds, so the stroke, centred on the
        // path, ends at the edge; a 3-pixel border insets the path by 1.5.
        const qreal inset = borderWidth / 2;
        QPainterPath path;
        path.addRoundedRect(QRectF(QPointF(), QSizeF(bounds.size())).adjusted(inset, inset, -inset, -inset), cornerRadius,
            cornerRadius);
        framePainter.fillPath(path, fill);
        if (borderWidth > 0)
            framePainter.strokePath(path, QPen(border, borderWidth));
        if (bandHeight > 0)
            framePainter.fillRect(QRect(0, 0, bounds.width(), bandHeight), band);
        framePainter.end();
        found = frames.insert(key, image);
    }
    const QPixmap& frame = *found;
    // Filled frames and borderless frames are drawn whole.
    if (fill.alpha() > 0 || borderWidth <= 0) {
        painter.drawPixmap(bounds.topLeft(), frame);
        return;
    }
    // A bare border: only the strips along the edges hold pixels, so the empty middle is not
    // blended.
    const int edge = int(std::ceil(cornerRadius + borderWidth)) + 1;
    // A frame too small for four separate strips is drawn whole.
    if (bounds.width() <= 2 * edge || bounds.height() <= 2 * edge) {
        painter.drawPixmap(bounds.topLeft(), frame);
        return;
    }
    const auto strip = [&](const QRect& part) {
        // The destination is in logical pixels, but the source is in the pixmap's device pixels,
        // hence the scaling by the ratio.
        painter.drawPixmap(part.translated(bounds.topLeft()), frame,
            QRectF(part.x() * ratio, part.y() * ratio, part.width() * ratio, part.height() * ratio));
    };
    const int width = bounds.width();
    const int height = bounds.height();
    // The top and bottom strips span the full width; the side strips fill only the gap between
    // them, so the corners are drawn once.
    strip(QRect(0, 0, width, edge));
    strip(QRect(0, height - edge, width, edge));
    strip(QRect(0, edge, edge, height - 2 * edge));
    strip(QRect(width - edge, edge, edge, height - 2 * edge));
}

} // namespace

void BarrelItemView::FaceText::set(const QString& newText, std::vector<std::pair<qsizetype, qsizetype>> newRanges)
{
    // Unchanged text and marks keep the current layout; any change forces a new layout on the next
    // paint.
    if (newText == text && newRanges == ranges)
        return;
    text = newText;
    ranges = std::move(newRanges);
    isLaidOut = false;
}

void BarrelItemView::FaceText::place(const QRect& newRect)
{
    // Only a width change invalidates the layout; a move or a height change only affects where the
    // line is drawn.
    if (newRect.width() != rect.width())
        isLaidOut = false;
    rect = newRect;
}

void BarrelItemView::FaceText::paint(QPainter& painter, const QColor& color)
{
    if (text.isEmpty() || rect.isEmpty())
        return;
    if (!isLaidOut) {
        // A text wider than its place loses its tail to an ellipsis; the marks keep their places
        // in the prefix that is left.
        const QFontMetrics metrics(font);
        // Text that fits is used as it is; text that does not fit is cut at the right and ends in
        // an ellipsis.
        shown = metrics.horizontalAdvance(text) > rect.width() ? metrics.elidedText(text, Qt::ElideRight, rect.width()) : text;
        layout.setText(shown);
        layout.setFont(font);
        // Keeps the shaped glyphs: without it every paint shapes the text again.
        layout.setCacheEnabled(true);
        QTextOption option(alignment);
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        // One unwrapped line at the layout's origin; the draw below moves it to `origin`.
        QTextLine line = layout.createLine();
        if (line.isValid()) {
            line.setLineWidth(rect.width());
            line.setPosition(QPointF());
        }
        layout.endLayout();
        isLaidOut = true;
    }
    if (layout.lineCount() == 0)
        return;
    const QTextLine line = layout.lineAt(0);
    // Where a label puts it: plain text centred exactly, marked text (a rich-text document) on
    // whole pixels.
    const qreal top = ranges.empty() ? (rect.height() - line.height()) / 2
                                     : qreal(std::max((rect.height() - int(std::ceil(line.height()))) / 2, 0));
    const QPointF origin(rect.left(), rect.top() + top);
    if (!ranges.empty()) {
        // An elided `shown` ends in the ellipsis character, so marks are clipped to the characters
        // before it; a name shown as "Quar…" limits marks to the first 4 characters.
        const qsizetype prefix = shown == text ? shown.size() : std::max<qsizetype>(0, shown.size() - 1);
        const QColor mark = Colors::controlAccent().withAlpha(0.2).resolve();
        for (const auto& [start, length] : ranges) {
            const qsizetype from = std::clamp<qsizetype>(start, 0, prefix);
            const qsizetype to = std::clamp<qsizetype>(start + length, 0, prefix);
            if (from >= to)
                continue;
            // The x positions come from the shaped line, and min/abs keep the mark's rectangle
            // valid if right lies left of left.
            const qreal left = line.cursorToX(int(from));
            const qreal right = line.cursorToX(int(to));
            painter.fillRect(QRectF(origin.x() + std::min(left, right), origin.y(), std::abs(right - left), line.height()), mark);
        }
    }
    painter.setPen(color);
    layout.draw(&painter, origin);
}

BarrelItemView::BarrelItemView(int inset, QWidget* parent)
    : FocusView(parent)
    , m_inset(inset)
    , m_now([] { return QDateTime::currentDateTimeUtc(); })
{
    loadDashboardImages();
    setObjectName(QStringLiteral("barrelItemView"));
    m_kind.font = systemFont(12, QFont::Medium);
    m_date.font = systemFont(12);
    m_date.alignment = Qt::AlignRight;
    m_name.font = systemFont(18, QFont::Medium);
    layoutChildren();
}

BarrelItemView::~BarrelItemView() = default;

void BarrelItemView::setClock(std::function<QDateTime()> now)
{
    // Clearing the computation time forces the next refreshDate to measure the date with the new
    // clock.
    m_now = std::move(now);
    m_dateComputedAt = {};
    update();
}

// The face is the view less m_inset on every side; a 294-by-236 project view with inset 12 gives a
// 270-by-212 face at (12, 12).
QRect BarrelItemView::faceRect() const { return rect().adjusted(m_inset, m_inset, -m_inset, -m_inset); }

void BarrelItemView::resizeEvent(QResizeEvent* event)
{
    FocusView::resizeEvent(event);
    layoutChildren();
}

// Text rects are in face coordinates, because paintFace translates the painter to the face's
// corner; child widgets are placed in view coordinates by adding the face's origin.
void BarrelItemView::layoutChildren()
{
    const QRect face = faceRect();
    const int width = face.width();
    const int kindHeight = std::max(15, QFontMetrics(m_kind.font).height());
    // The kind fills the left half and the date the right half, each 12 pixels from its outer
    // edge; on a 270-wide face the kind sits at x 12 and the date at x 135, both 123 wide.
    m_kind.place(QRect(12, labelsTop, std::max(0, width / 2 - 12), kindHeight));
    m_date.place(QRect(width / 2, labelsTop, width / 2 - 12, kindHeight));
    m_name.place(QRect(12, labelsTop + kindHeight + 6, width - 24, QFontMetrics(m_name.font).height()));
    const QPoint origin = face.topLeft();
    if (m_buttons)
        m_buttons->setGeometry(origin.x() + 12, origin.y() + 12, 30, 66);
    if (m_workflowBox) {
        // The status box takes the button's preferred width plus 2, capped at the face width minus
        // 60, and is right-aligned 12 pixels from the edge.
        const int workflowWidth = std::min(m_workflowButton->sizeHint().width() + 2, width - 60);
        m_workflowBox->setGeometry(origin.x() + width - 12 - workflowWidth, origin.y() + 12, workflowWidth, 22);
    }
    if (m_joinButton)
        m_joinButton->setGeometry(origin.x() + 12, origin.y() + face.height() - 12 - 30, width - 24, 30);
}

void BarrelItemView::configure(std::shared_ptr<const Quendle::Barrel> barrel,
    const std::optional<QList<TextRange>>& nameHighlightRanges, std::optional<bool> highlightsKind,
    std::optional<Quendle::Identifier> signedInUser)
{
    m_barrel = std::move(barrel);
    // A null barrel keeps the previous texts; painting and appearance changes then do nothing.
    if (!m_barrel)
        return;
    const Quendle::Barrel& shown = *m_barrel;
    const bool active = shown.status == Quendle::Barrel::Status::active;
    // A barrel that is not active is drawn at half opacity.
    m_faceOpacity = active ? 1 : 0.5;
    if (m_joinButton)
        m_joinButton->graphicsEffect()->setEnabled(m_faceOpacity < 1);

    bool isMember = false;
    // With nobody signed in, the user is never counted as a member.
    for (const auto& member : shown.members())
        if (member && member->user && signedInUser && member->user->identifier == *signedInUser) {
            isMember = true;
            break;
        }
    m_workflow = BarrelCardLooks::workflowStatusLook(shown, isMember);
    // The workflow button is built here only when it shows without hover; otherwise it waits for a
    // hover look that asks for it.
    if (m_workflow.isShownWithoutHover)
        makeWorkflowButton();
    if (m_workflowBox) {
        applyWorkflowLook();
        m_workflowBox->setVisible(m_workflow.isShownWithoutHover);
    }

    // Each TextRange's location and length become a (start, length) pair in the name's characters.
    std::vector<std::pair<qsizetype, qsizetype>> ranges;
    for (const TextRange& range : nameHighlightRanges.value_or(QList<TextRange>()))
        ranges.emplace_back(range.location, range.length);
    m_name.set(QString::fromStdString(shown.name), std::move(ranges));
    const QString platform = BarrelCardLooks::platformLabel(shown.kind);
    // When the search matched the kind, the whole platform label is marked.
    if (highlightsKind.value_or(false) && !platform.isEmpty())
        m_kind.set(platform, { { 0, platform.size() } });
    else
        m_kind.set(platform, {});

    const QDateTime updated = QDateTime::fromMSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::milliseconds>(shown.updateDate.time_since_epoch()).count());
    // Only a different date forces the relative text to be measured again.
    if (updated != m_updated) {
        m_updated = updated;
        m_dateComputedAt = {};
    }

    m_initials.clear();
    // Initials of the first members that have a user, up to seven; members without a user do not
    // count towards the limit.
    for (const auto& member : shown.members()) {
        if (member && member->user)
            m_initials.append(initialsOf(*member->user));
        if (m_initials.size() == maximumAvatars)
            break;
    }
    updateAccessibleTexts();
    update();
}

void BarrelItemView::refreshDate() const
{
    // The date reads "5m" or "3d": measured again once a minute, not on every paint.
    const QDateTime now = m_now();
    // The text is kept within 60 seconds, either way, of the last measurement; an invalid time,
    // cleared by setClock or a new date, always measures again.
    if (m_dateComputedAt.isValid() && std::abs(m_dateComputedAt.secsTo(now)) < 60)
        return;
    m_dateComputedAt = now;
    // A barrel without a valid date shows no date text.
    m_date.set(m_updated.isValid() ? relativeTimeText(m_updated, Calendar::posixGregorian(), false, now) : QString(), {});
}

QString BarrelItemView::dateText() const
{
    refreshDate();
    return m_date.text;
}

void BarrelItemView::updateAccessibleTexts()
{
    // The face's texts are painted, so the card names itself for assistive technologies.
    setAccessibleName(m_name.text);
    // With an empty kind, only the date text is given.
    setAccessibleDescription(m_kind.text.isEmpty() ? dateText() : m_kind.text + QStringLiteral(", ") + dateText());
}

void BarrelItemView::applyAppearanceState(BarrelCardLooks::AppearanceState state)
{
    if (!m_barrel)
        return;
    m_appearance = state;
    // The selection colour depends on the barrel's status as well as the state; none means
    // paintEvent draws the plain separator frame.
    m_selectionColor = BarrelCardLooks::selectionColor(m_barrel->status, state);
    update();
}

void BarrelItemView::setShowsMembers(bool shows)
{
    // Repaints only when the value changes.
    if (shows == m_showsMembers)
        return;
    m_showsMembers = shows;
    update();
}

void BarrelItemView::paintEvent(QPaintEvent*)
{
    if (!m_barrel)
        return;
    QPainter painter(this);
    const QRect face = faceRect();
    if (m_faceOpacity < 1) {
        // The face fades as one piece, as a layer would, so its overlapping parts do not show
        // through one another.
        const qreal ratio = devicePixelRatioF();
        // A transparent layer covering the whole view, in device pixels, painted in view
        // coordinates and then drawn with the fade.
        QPixmap layer(QSize(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio))));
        layer.setDevicePixelRatio(ratio);
        layer.fill(Qt::transparent);
        {
            QPainter layerPainter(&layer);
            paintFace(layerPainter);
        }
        painter.setOpacity(m_faceOpacity);
        painter.drawPixmap(0, 0, layer);
        painter.setOpacity(1);
    } else {
        paintFace(painter);
    }
    // The frames lie over the face: the selection's tint covers the texts.
    if (m_selectionColor) {
        // Selected: a 15%-alpha tint of the selection colour with a 3-pixel border; otherwise a
        // 1-pixel separator border with no fill, which drawFrame draws as four edge strips.
        drawFrame(painter, face, m_selectionColor->withAlpha(0.15).resolve(), m_selectionColor->resolve(), 3, 3);
    } else {
        drawFrame(painter, face, QColor(Qt::transparent), Colors::separatorColor().resolve(), 1, 3);
    }
}

void BarrelItemView::paintFace(QPainter& painter)
{
    const QRect face = faceRect();
    // The thumbnail's place is a plain grey band over the face's top.
    drawFrame(painter, face, Colors::backgroundColor().resolve(), QColor(Qt::transparent), 0, m_selectionColor ? 0 : 3,
        thumbnailHeight, Colors::tertiaryBackgroundColor().resolve());
    painter.translate(face.topLeft());
    // Measured before painting, so the date text can be stale by at most a minute.
    refreshDate();
    m_kind.paint(painter, Colors::controlAccent().resolve());
    m_date.paint(painter, Colors::secondaryLabelColor().resolve());
    m_name.paint(painter, Colors::labelColor().resolve());
    if (m_showsMembers)
        paintMembers(painter, QRect(12, face.height() - 12 - 30, face.width() - 24, 30), m_initials);
    // The translation is undone, so paintEvent draws the frame in view coordinates.
    painter.translate(-face.topLeft());
}

bool BarrelItemView::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && m_barrel) {
        auto* help = static_cast<QHelpEvent*>(event);
        // The date's rect is in face coordinates, so it is moved by the face's origin before the
        // hit test against the event's view position.
        const QRect date = m_date.rect.translated(faceRect().topLeft());
        if (date.contains(help->pos()) && m_updated.isValid()) {
            // Built only when asked for: the long date goes through the locale's formatter.
            QToolTip::showText(help->globalPos(),
                QLocale().toString(m_updated.date(), QLocale::LongFormat) + QLatin1Char(' ')
                    + QLocale().toString(m_updated.time(), QLocale::ShortFormat),
                this, date);
            return true;
        }
    }
    return FocusView::event(event);
}

void BarrelItemView::makeButtons()
{
    // The pin and settings buttons are built together, once.
    if (m_buttons)
        return;
    const auto roundBox = [this](const ColorRef& border, qreal borderWidth, const QString& image, qreal margin,
                              Button*& button) {
        // A 30-pixel box with corner radius 15 is a circle.
        auto* box = makeBox({ Colors::backgroundColor(), border, true, borderWidth, 15, 1 }, m_buttons);
        box->setFixedSize(30, 30);
        box->hide();
        button = new Button;
        button->setImage(image);
        button->setImageMarginHorizontal(margin);
        button->setCornerRadius(15);
        button->setCentered(true);
        button->setFixedSize(30, 30);
        auto* layout = new QVBoxLayout(box->contentView());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(button);
        return box;
    };
    m_buttons = new QWidget(this);
    // Pin above settings with a gap of 6, hence the 30-by-66 geometry in layoutChildren.
    auto* buttonsLayout = new QVBoxLayout(m_buttons);
    buttonsLayout->setContentsMargins(0, 0, 0, 0);
    buttonsLayout->setSpacing(6);
    m_pinBox = roundBox(Colors::controlBackgroundColor(), 1, QStringLiteral("icPin"), 2, m_pinButton);
    m_pinButton->setObjectName(QStringLiteral("pinButton"));
    // Its focusChanged drives the pin's pointer-over look; it lets mouse events through, so clicks
    // still reach the pin button.
    m_pinFocus = new FocusView(m_pinBox);
    m_pinFocus->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_settingsBox = roundBox(ColorRef(), 0, QStringLiteral("icSettings"), 3, m_settingsButton);
    m_settingsButton->setObjectName(QStringLiteral("settingsButton"));
    buttonsLayout->addWidget(m_pinBox);
    buttonsLayout->addWidget(m_settingsBox);
    buttonsLayout->addStretch(1);
    connect(m_pinFocus, &FocusView::focusChanged, this, [this](bool over) { applyPinLook(over); });
    connect(m_pinButton, &Button::clicked, this, &BarrelItemView::pinClicked);
    connect(m_settingsButton, &Button::clicked, this, &BarrelItemView::settingsClicked);
    // The initial pin look sets the pin box's visibility; the layout runs again because m_buttons
    // now exists.
    applyPinLook(false);
    layoutChildren();
    m_buttons->show();
}

void BarrelItemView::makeWorkflowButton()
{
    if (m_workflowBox)
        return;
    m_workflowBox = makeBox({ Colors::backgroundColor(), Colors::controlBackgroundColor(), true, 1, 11, 1 }, this);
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
    // Hidden until configure or a hover look shows it.
    m_workflowBox->hide();
    connect(m_workflowButton, &Button::clicked, this, &BarrelItemView::workflowStatusClicked);
    applyWorkflowLook();
}

void BarrelItemView::applyWorkflowLook()
{
    // This needs the workflow button to exist; every call comes after makeWorkflowButton or behind
    // a check that the box exists.
    m_workflowButton->setTitle(m_workflow.title);
    m_workflowButton->setColor(ColorRef(m_workflow.dotColor));
    m_workflowButton->setEnabled(m_workflow.isEnabled);
    m_workflowBox->setAlphaValue(m_workflow.alpha);
    // A new title can change the button's width, so the box is placed again.
    layoutChildren();
}

void BarrelItemView::makeJoinButton()
{
    if (m_joinButton)
        return;
    m_joinButton = new Button(this);
    m_joinButton->setObjectName(QStringLiteral("joinBackgroundButton"));
    m_joinButton->setCornerRadius(2);
    m_joinButton->setBackgroundColor(Colors::controlBackgroundColor());
    m_joinButton->setHighlightedBackgroundColor(Colors::controlBackgroundColor().pressed());
    m_joinButton->setTitleUsesMarkup(true);
    m_joinButton->setTitle(QStringLiteral("Not joined yet, *join now.*"));
    m_joinButton->setTitleFont(systemFont(13));
    m_joinButton->setTitleColor(Colors::secondaryLabelColor());
    m_joinButton->setCentered(true);
    // It belongs to the face and fades with it.
    auto* fade = new QGraphicsOpacityEffect(m_joinButton);
    fade->setOpacity(0.5);
    // The fade is on only while the face is faded; configure keeps it in step afterwards.
    fade->setEnabled(m_faceOpacity < 1);
    m_joinButton->setGraphicsEffect(fade);
    m_joinButton->hide();
    connect(m_joinButton, &Button::clicked, this, &BarrelItemView::joinClicked);
    layoutChildren();
    // Under the pin, settings and status buttons, as a part of the face.
    m_joinButton->lower();
}

void BarrelItemView::applyHoverLook(const BarrelCardLooks::HoverLook& look)
{
    // Buttons are built when settings or the pin must show; an empty pinShown leaves the pin box
    // as applyPinLook last set it.
    if (look.settingsShown || look.pinShown.value_or(false))
        makeButtons();
    if (m_buttons) {
        m_buttons->show();
        m_settingsBox->setVisible(look.settingsShown);
        if (look.pinShown)
            m_pinBox->setVisible(*look.pinShown);
    }
    if (look.workflowStatusShown)
        makeWorkflowButton();
    if (m_workflowBox)
        m_workflowBox->setVisible(look.workflowStatusShown);
    if (look.joinShown)
        makeJoinButton();
    if (m_joinButton)
        m_joinButton->setVisible(look.joinShown);
    setShowsMembers(look.membersShown);
}

void BarrelItemView::hideControls()
{
    // Only the button container and the status box are hidden; the join button and member circles
    // keep their state.
    if (m_buttons)
        m_buttons->hide();
    if (m_workflowBox)
        m_workflowBox->hide();
}

void BarrelItemView::setPinStatus(const BarrelPinStatus& status)
{
    m_pinStatus = status;
    // The buttons are built here only if the pin box should show without the pointer over it.
    if (BarrelCardLooks::pinLook(status, false).isBoxShown)
        makeButtons();
    if (m_buttons)
        applyPinLook(false);
}

void BarrelItemView::applyPinLook(bool pointerOverPin)
{
    const BarrelCardLooks::PinLook look = BarrelCardLooks::pinLook(m_pinStatus, pointerOverPin);
    m_pinButton->setImage(look.image);
    m_pinButton->setImageColor(look.isTintedWithAccent ? std::optional(Colors::controlAccent()) : std::nullopt);
    m_pinButton->setBackgroundColor(Colors::controlBackgroundColor());
    m_pinButton->setDrawsBackground(look.drawsBackground);
    // While the pointer is over the pin, its box's visibility is left as it is, so the box does
    // not vanish under the pointer.
    if (!pointerOverPin)
        m_pinBox->setVisible(look.isBoxShown);
}

void BarrelItemView::setPerformsHitTest(bool performs)
{
    m_performsHitTest = performs;
    // With hit testing off, the card passes every mouse event to what lies beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents, !performs);
}

void BarrelItemView::mousePressEvent(QMouseEvent* event)
{
    // The margin around the face belongs to whatever lies behind the card.
    if (!faceRect().contains(event->position().toPoint())) {
        event->ignore();
        return;
    }
    bool handled = false;
    // A handler may set `handled` to consume the press; otherwise the base class handles it.
    Q_EMIT mousePressed(event, &handled);
    if (!handled)
        FocusView::mousePressEvent(event);
}

// Double clicks take the same path; the card's handler tells them apart by event type.
void BarrelItemView::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void BarrelItemView::contextMenuEvent(QContextMenuEvent* event)
{
    // As with presses, a request from the margin is ignored and passes on to whatever lies behind
    // the card.
    if (!faceRect().contains(event->pos())) {
        event->ignore();
        return;
    }
    Q_EMIT contextMenuRequested(event->pos());
}

} // namespace Moxary
