/*
 * A self-drawn push button whose look comes from three style records (background, title, image) or
 * from single setters, and which paints background, image and title in that order on each paint.
 * Setters store a value and then either repaint (changed) or also ask layouts for a new size hint
 * (resized), depending on whether the value affects the intrinsic size. The title is parsed and
 * measured through a shared cache, and its measured size, rounded up, drives both the size hint
 * and title placement. A key equivalent works by filtering the events of the button's window,
 * which is looked up again on key change, reparenting and show.
 */
#include "Button.h"

#include "EmphasisText.h"

#include <Moxary/Views/Kit/AppImages.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Kit/SystemFont.h>

#include <QApplication>
#include <QCache>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QShortcutEvent>

#include <cmath>

namespace Moxary {

namespace {

// A title parsed and measured once per text, font and markup: the cards of a scrolled list paint
// the same few titles over and over. Only the GUI thread draws buttons.
EmphasisText titleText(const QString& text, const QFont& font, bool usesMarkup)
{
    // The cost of each entry is 1, so at most 256 titles are kept; QCache owns the stored copies
    // and drops the least recently used one to make room.
    static QCache<QString, EmphasisText> titles(256);
    // Font key, a markup flag and the text make the key, so the same text in two fonts, or with
    // and without markup, is parsed and measured separately.
    const QString key = font.key() + QLatin1Char(usesMarkup ? '*' : '-') + text;
    if (const EmphasisText* found = titles.object(key))
        return *found;
    EmphasisText made(text, font, usesMarkup);
    made.size();
    // Callers get their own copy, so a later eviction never reaches a title already returned.
    titles.insert(key, new EmphasisText(made));
    return made;
}

} // namespace

std::optional<ColorRef> Button::BackgroundStyle::fill() const
{
    // `none` and `clear` both mean no fill, which makes applyStyle switch every background flag
    // off.
    switch (kind) {
    case Kind::none:
    case Kind::clear:
        return std::nullopt;
    case Kind::control:
        return Colors::controlBackgroundColor();
    case Kind::accent:
        return Colors::controlAccent();
    case Kind::color:
        return color;
    }
    // Reached only for a value outside the enumerators.
    return std::nullopt;
}

ColorRef Button::TitleStyle::color() const
{
    switch (kind) {
    case Kind::label:
        return Colors::labelColor();
    case Kind::secondaryLabel:
        return Colors::secondaryLabelColor();
    case Kind::selectedLabel:
        return Colors::selectedLabelColor();
    case Kind::accent:
        return Colors::controlAccent();
    }
    return {};
}

std::optional<ColorRef> Button::TitleStyle::highlightedColor() const
{
    // With no pressed effect the title keeps its normal colour while pressed.
    return pressedEffect ? std::optional(color().pressed()) : std::nullopt;
}

std::optional<QFont> Button::TitleStyle::font() const
{
    // Sizes are in points: 13 for labels, 12 for secondary labels, 11 for the small accent title;
    // `selectedLabel` leaves the font empty, so the 13-point default applies.
    switch (kind) {
    case Kind::label:
        return systemFont(13);
    case Kind::secondaryLabel:
        return systemFont(12);
    case Kind::selectedLabel:
        return std::nullopt;
    case Kind::accent:
        return systemFont(11);
    }
    return std::nullopt;
}

ColorRef Button::ImageStyle::color() const
{
    switch (kind) {
    case Kind::label:
        return Colors::labelColor();
    case Kind::secondaryLabel:
        return Colors::secondaryLabelColor();
    case Kind::accent:
        return Colors::controlAccent();
    }
    return {};
}

std::optional<ColorRef> Button::ImageStyle::highlightedColor() const
{
    // Like the title's, empty unless pressedEffect is set, so the image keeps its tint while
    // pressed.
    return pressedEffect ? std::optional(color().pressed()) : std::nullopt;
}

Button::Button(QWidget* parent)
    : QAbstractButton(parent)
    , m_backgroundColor(Colors::controlBackgroundColor())
    , m_highlightedBackgroundColor(m_backgroundColor.pressed())
    , m_titleColor(Colors::labelColor())
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
    // Measures the empty title so that m_titleSize and the size hint are right before any title is
    // set.
    updateTitleSize();
}

Button::Button(const BackgroundStyle& background, const TitleStyle& title,
    const std::optional<ImageStyle>& image, std::optional<Qt::CursorShape> cursor, QWidget* parent)
    : Button(parent)
{
    setCursorShape(cursor);
    applyStyle(background, title, image);
}

Button* Button::makePlainButton(qreal titleMarginLeft, QWidget* parent)
{
    auto* button = new Button(parent);
    // The control fill stays as the colour, but with the next two lines it is drawn only while
    // disabled, since the disabled flag is left on.
    button->applyStyle(BackgroundStyle::control(), { TitleStyle::Kind::secondaryLabel, true });
    button->setDrawsBackground(false);
    button->setDrawsBackgroundWhenHighlighted(false);
    button->setTitleMarginRight(0);
    button->setImageMarginHorizontal(0);
    button->setTitleMarginLeft(titleMarginLeft);
    return button;
}

Button* Button::makeCircularButton(qreal diameter, QWidget* parent)
{
    auto* button = new Button(parent);
    button->setDrawsBackground(false);
    // Drawing is off at rest but stays on while pressed, so the half-transparent disc appears only
    // during a press.
    button->setHighlightedBackgroundColor(
        Colors::controlBackgroundColor().pressed().withAlpha(0.5));
    // Half the diameter rounds all four corners into a circle only if the caller makes the button
    // `diameter` wide and high; the intrinsic size is not changed here.
    button->setCornerRadius(diameter / 2);
    return button;
}

Button* Button::makeIconButton(QWidget* parent)
{
    auto* button = new Button(parent);
    button->setImageColor(Colors::iconColor());
    button->setDrawsBackground(false);
    button->setHighlightedBackgroundColor(Colors::iconHighlightBackgroundColor());
    // With no margin an image-only button is exactly as wide as its image.
    button->setImageMarginHorizontal(0);
    return button;
}

Button* Button::makeDropdownButton(
    const QString& image, const std::optional<QString>& alternateImage, QWidget* parent)
{
    auto* button = new Button(parent);
    button->applyDropdownLook(image, alternateImage);
    return button;
}

void Button::applyDropdownLook(const QString& image, const std::optional<QString>& alternateImage)
{
    setImagePosition(ImagePosition::right);
    setImage(image);
    if (alternateImage)
        setAlternateImage(*alternateImage);
    setImageMarginHorizontal(6);
    setTitleFont(systemFont(12));
    setTitleAlignment(Qt::AlignLeft);
    setTitleMarginLeft(5);
    setTitleMarginRight(5);
}

void Button::applyStyle(const BackgroundStyle& background, const TitleStyle& title,
    const std::optional<ImageStyle>& image)
{
    // Flags are only ever turned off here: applying a style with a fill does not turn background
    // drawing back on after a style without one.
    if (const auto fill = background.fill()) {
        setBackgroundColor(*fill);
        setHighlightedBackgroundColor(fill->pressed());
    } else {
        setDrawsBackground(false);
        setDrawsBackgroundWhenHighlighted(false);
        setDrawsBackgroundWhenDisabled(false);
    }
    setTitleColor(title.color());
    setHighlightedTitleColor(title.highlightedColor());
    setTitleFont(title.font());
    if (image) {
        setImageColor(image->color());
        // An image style drops the resting fill even when the background style supplied one.
        setDrawsBackground(false);
        setImageMarginHorizontal(0);
        if (image->pressedEffect) {
            setHighlightedImageColor(image->highlightedColor());
            // A pressed image effect replaces the pressed fill rather than adding to it.
            setDrawsBackgroundWhenHighlighted(false);
        }
    }
}

void Button::setTitle(const QString& title)
{
    setText(title);
    updateTitleSize();
}

void Button::setTitleUsesMarkup(bool usesMarkup)
{
    m_titleUsesMarkup = usesMarkup;
    updateTitleSize();
}

void Button::setTitleElideMode(Qt::TextElideMode mode)
{
    m_titleElideMode = mode;
    // Eliding does not change the measured title, so a repaint is enough.
    update();
}

void Button::setTitleFont(const std::optional<QFont>& font)
{
    m_font = font;
    updateTitleSize();
}

QFont Button::defaultTitleFont()
{
    return systemFont(13);
}

void Button::setImage(const QString& imageName)
{
    setImage(imageName, AppImages::naturalSize(imageName));
}

void Button::setImage(const QString& imageName, QSizeF size)
{
    m_image = Image { imageName, {}, size };
    resized();
}

void Button::setImage(const QPixmap& pixmap)
{
    // Device-independent size: a 32 × 32 pixmap at device pixel ratio 2 takes 16 × 16 points.
    m_image = Image { {}, pixmap, pixmap.deviceIndependentSize() };
    resized();
}

void Button::setAlternateImage(const QString& imageName)
{
    // Only repaints: the alternate image is shown only while pressed and plays no part in the size
    // hint.
    m_alternateImage = Image { imageName, {}, AppImages::naturalSize(imageName) };
    changed();
}

void Button::clearImage()
{
    // The alternate image goes too, so a later setImage does not bring back an old pressed image.
    m_image.reset();
    m_alternateImage.reset();
    resized();
}

QSizeF Button::imageSize() const
{
    return m_image ? m_image->size : QSizeF(0, 0);
}

void Button::setImagePosition(ImagePosition position)
{
    m_imagePosition = position;
    changed();
}

void Button::changed()
{
    // For properties that do not change the size hint: repaint only.
    update();
}

void Button::resized()
{
    // For properties that change the size hint: layouts re-ask sizeHint, then the button repaints.
    updateGeometry();
    update();
}

void Button::setCornerRadius(qreal radius)
{
    m_cornerRadius = radius;
    changed();
}
void Button::setRoundedCorners(ButtonCorners corners)
{
    m_roundedCorners = corners;
    changed();
}
void Button::setBackgroundColor(const ColorRef& color)
{
    m_backgroundColor = color;
    changed();
}
void Button::setHighlightedBackgroundColor(const ColorRef& color)
{
    m_highlightedBackgroundColor = color;
    changed();
}
void Button::setTitleColor(const ColorRef& color)
{
    m_titleColor = color;
    changed();
}
void Button::setHighlightedTitleColor(const std::optional<ColorRef>& color)
{
    m_highlightedTitleColor = color;
    changed();
}
void Button::setTitleHighlightRanges(const QList<std::pair<int, int>>& ranges)
{
    m_titleHighlightRanges = ranges;
    changed();
}
void Button::setImageColor(const std::optional<ColorRef>& color)
{
    m_imageColor = color;
    changed();
}
void Button::setHighlightedImageColor(const std::optional<ColorRef>& color)
{
    m_highlightedImageColor = color;
    changed();
}
void Button::setBorderColor(const std::optional<ColorRef>& color)
{
    m_borderColor = color;
    changed();
}
void Button::setDrawsBackground(bool draws)
{
    m_drawsBackground = draws;
    changed();
}
void Button::setDrawsBackgroundWhenHighlighted(bool draws)
{
    m_drawsBackgroundWhenHighlighted = draws;
    changed();
}
void Button::setDrawsBackgroundWhenDisabled(bool draws)
{
    m_drawsBackgroundWhenDisabled = draws;
    changed();
}
void Button::setAdjustsTitleWhenDisabled(bool adjusts)
{
    m_adjustsTitleWhenDisabled = adjusts;
    changed();
}
void Button::setAdjustsImageWhenDisabled(bool adjusts)
{
    m_adjustsImageWhenDisabled = adjusts;
    changed();
}
void Button::setAdjustsBackgroundColorWhenDisabled(bool adjusts)
{
    m_adjustsBackgroundColorWhenDisabled = adjusts;
    changed();
}
void Button::setDrawsImage(bool draws)
{
    m_drawsImage = draws;
    changed();
}
void Button::setTitleMarginLeft(qreal margin)
{
    m_titleMarginLeft = margin;
    resized();
}
void Button::setTitleMarginRight(qreal margin)
{
    m_titleMarginRight = margin;
    resized();
}
void Button::setTitleOffsetVertical(qreal offset)
{
    m_titleOffsetVertical = offset;
    changed();
}
void Button::setImageMarginHorizontal(qreal margin)
{
    m_imageMarginHorizontal = margin;
    resized();
}
void Button::setImageOffsetVertical(qreal offset)
{
    m_imageOffsetVertical = offset;
    changed();
}
void Button::setCentered(bool centered)
{
    m_isCentered = centered;
    changed();
}
void Button::setTitleAlignment(Qt::Alignment alignment)
{
    m_titleAlignment = alignment;
    changed();
}
void Button::setIntrinsicHeight(qreal height)
{
    m_height = height;
    resized();
}
void Button::setDefault(bool isDefault)
{
    m_isDefault = isDefault;
    changed();
}

void Button::setShouldPerformShortcut(std::function<bool(const QKeySequence&)> shouldPerform)
{
    m_shouldPerformShortcut = std::move(shouldPerform);
}

void Button::setCursorShape(std::optional<Qt::CursorShape> cursor)
{
    m_cursor = cursor;
    // Without a shape the cursor is unset, so the parent's cursor shows over the button.
    if (cursor)
        setCursor(*cursor);
    else
        unsetCursor();
}

void Button::updateTitleSize()
{
    // Uses the same cache key as paintTitle, so the title measured here is the one reused when
    // painting.
    const QSizeF size = titleText(text(), m_font.value_or(defaultTitleFont()), m_titleUsesMarkup).size();
    // Rounded up to whole points: a measured 40.3 × 15.2 becomes 41 × 16.
    m_titleSize = QSizeF(std::ceil(size.width()), std::ceil(size.height()));
    resized();
}

QSize Button::sizeHint() const
{
    qreal width = 0;
    const qreal imageWidth = imageSize().width();
    // With image width 16, margins 8 and title width 41: image only 16 + 2·8 = 32; image and title
    // 8 + 16 + 8 + 41 + 8 = 81; title only 8 + 41 + 8 = 57; a new button with no title is 16 wide.
    if (m_image && text().isEmpty())
        width = imageWidth + 2 * m_imageMarginHorizontal;
    else if (m_image)
        width = m_imageMarginHorizontal + imageWidth + m_titleMarginLeft + m_titleSize.width()
            + m_titleMarginRight;
    else
        width = m_titleMarginLeft + m_titleSize.width() + m_titleMarginRight;
    return ptSize(width, m_height);
}

void Button::setKeyEquivalent(Qt::Key key)
{
    m_keyEquivalent = key;
    watchWindow();
}

void Button::watchWindow()
{
    // window() is the button itself when it has no parent.
    QWidget* window = this->window();
    if (window == m_watchedWindow)
        return;
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
    // A button without a key, or with no window above it, watches nothing; the comparison with
    // this keeps it from filtering its own events.
    m_watchedWindow = m_keyEquivalent != Qt::Key_unknown && window != this ? window : nullptr;
    if (m_watchedWindow)
        m_watchedWindow->installEventFilter(this);
}

void Button::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::ParentChange)
        watchWindow();
}

bool Button::eventFilter(QObject* watched, QEvent* event)
{
    // A key reaching the window was not taken by a focused control.
    if (watched == m_watchedWindow
        && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The key must match with no modifiers at all, and the button must be visible and enabled;
        // the veto is asked last.
        const bool matches = key->key() == m_keyEquivalent
            || (m_keyEquivalent == Qt::Key_Return && key->key() == Qt::Key_Enter);
        if (matches && key->modifiers() == Qt::NoModifier && isVisible() && isEnabled()
            && (!m_shouldPerformShortcut || m_shouldPerformShortcut(QKeySequence(key->key())))) {
            // Accepting ShortcutOverride keeps a window shortcut on the same key from taking it;
            // only the KeyPress that follows clicks.
            if (event->type() == QEvent::KeyPress)
                click();
            event->accept();
            return true;
        }
    }
    return QAbstractButton::eventFilter(watched, event);
}

bool Button::event(QEvent* event)
{
    // The window may have changed above the button's own parent: look again when shown.
    if (event->type() == QEvent::Show)
        watchWindow();
    if (event->type() == QEvent::Shortcut && m_shouldPerformShortcut
        && !m_shouldPerformShortcut(static_cast<QShortcutEvent*>(event)->key())) {
        event->ignore();
        return true;
    }
    return QAbstractButton::event(event);
}

std::optional<QColor> Button::currentBackgroundFill() const
{
    const bool pressed = isDown();
    const bool enabled = isEnabled();
    // Pressed state picks its flag first, then enabled, then disabled.
    const bool draws = pressed ? m_drawsBackgroundWhenHighlighted
        : enabled              ? m_drawsBackground
                               : m_drawsBackgroundWhenDisabled;
    if (!draws)
        return std::nullopt;
    // The default button shows the accent whatever its own colours; a disabled default falls
    // through to its own colours.
    if (m_isDefault && enabled) {
        const ColorRef accent = Colors::controlAccent();
        return (pressed ? accent.pressed() : accent).resolve();
    }
    // Without the disabled adjustment a disabled button keeps its normal (or pressed) colour; with
    // it, the disabled form of the resting colour.
    if (enabled || !m_adjustsBackgroundColorWhenDisabled)
        return (pressed ? m_highlightedBackgroundColor : m_backgroundColor).resolve();
    return m_backgroundColor.disabled().resolve();
}

QPainterPath Button::backgroundShape(const QRectF& rect, QPainterPath* clip) const
{
    const qreal r = m_cornerRadius;
    QPainterPath shape;
    // For left or right the shape stays a plain rectangle and `clip` gets a rounded rectangle
    // reaching r past the opposite edge, so only the rounded side's corners are cut; the caller
    // must pass a clip for those two cases.
    switch (m_roundedCorners) {
    case ButtonCorners::all:
        shape.addRoundedRect(rect, r, r);
        return shape;
    case ButtonCorners::left:
        clip->addRoundedRect(QRectF(rect.x(), rect.y(), rect.width() + r, rect.height()), r, r);
        break;
    case ButtonCorners::right:
        clip->addRoundedRect(QRectF(rect.x() - r, rect.y(), rect.width() + r, rect.height()), r, r);
        break;
    case ButtonCorners::none:
        break;
    }
    shape.addRect(rect);
    return shape;
}

QColor Button::currentImageTint() const
{
    std::optional<ColorRef> tint;
    // While pressed, the highlighted image colour wins, then the highlighted title colour;
    // otherwise the image colour, then the title colour.
    if (isDown())
        tint = m_highlightedImageColor ? m_highlightedImageColor : m_highlightedTitleColor;
    if (!tint)
        tint = m_imageColor.value_or(m_titleColor);
    return tint->resolve();
}

void Button::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Background, then image, then title, so the title is drawn over the image where they meet.
    paintBackground(painter);
    paintImage(painter);
    paintTitle(painter);
}

void Button::paintBackground(QPainter& painter)
{
    const auto fill = currentBackgroundFill();
    if (!fill)
        return;
    // Save and restore keep the clip and border pen from reaching the image and title painting.
    painter.save();
    QPainterPath clip;
    const QPainterPath shape = backgroundShape(rect(), &clip);
    if (!clip.isEmpty())
        painter.setClipPath(clip);
    painter.fillPath(shape, *fill);
    if (m_borderColor) {
        painter.setPen(QPen(m_borderColor->resolve(), 1));
        // The border follows the same clip, so a half-rounded button is outlined only on its
        // rounded side.
        painter.drawPath(shape);
    }
    painter.restore();
}

void Button::paintTemplateImage(QPainter& painter, const QString& name, QSizeF size, qreal x)
{
    const qreal y = (height() - size.height()) * 0.5 + m_imageOffsetVertical;
    painter.save();
    if (!isEnabled())
        painter.setOpacity(m_adjustsImageWhenDisabled ? 0.3 : 1.0);
    painter.drawPixmap(QRectF(QPointF(x, y), size),
        AppImages::pixmap(name, size, devicePixelRatioF(), ColorRef(currentImageTint())), QRectF());
    painter.restore();
}

void Button::paintImage(QPainter& painter)
{
    if (!m_image || !m_drawsImage)
        return;
    const qreal W = width();
    const qreal iw = imageSize().width();
    const qreal tw = m_titleSize.width();
    qreal x = 0;
    // With W 100, image 16, title 41 and margins 8: left and centred (100 − 16 − 8 − 41) / 2 =
    // 17.5, left plain 8; right and centred (100 + 16 + 8 + 41) / 2 − 16 = 66.5, right plain 100 −
    // 8 − 16 = 76.
    if (m_imagePosition == ImagePosition::left)
        x = m_isCentered ? (W - iw - m_titleMarginLeft - tw) * 0.5 : m_imageMarginHorizontal;
    else
        x = m_isCentered ? (W + iw + m_titleMarginRight + tw) * 0.5 - iw
                         : W - m_imageMarginHorizontal - iw;
    // The alternate image replaces the main one only while pressed; it is drawn at its own size at
    // the same x.
    const Image& image = isDown() && m_alternateImage ? *m_alternateImage : *m_image;
    if (!image.name.isEmpty()) {
        paintTemplateImage(painter, image.name, image.size, x);
        return;
    }
    const qreal y = (height() - image.size.height()) * 0.5 + m_imageOffsetVertical;
    painter.save();
    if (!isEnabled())
        painter.setOpacity(m_adjustsImageWhenDisabled ? 0.3 : 1.0);
    // A pixmap image is drawn untinted; an empty source rectangle draws the whole pixmap.
    painter.drawPixmap(QRectF(QPointF(x, y), image.size), image.pixmap, QRectF());
    painter.restore();
}

void Button::paintTitle(QPainter& painter)
{
    if (text().isEmpty())
        return;
    const qreal W = width();
    const qreal imageWidth = imageSize().width();
    qreal x = m_titleMarginLeft;
    qreal titleWidth = W - m_titleMarginRight - m_titleMarginLeft;
    if (m_image) {
        if (m_imagePosition == ImagePosition::left)
            x = m_imageMarginHorizontal + imageWidth + m_titleMarginLeft;
        titleWidth -= imageWidth + m_imageMarginHorizontal;
    }
    // The title sits one point above the vertical centre before its own offset.
    const qreal y = (height() - m_titleSize.height()) * 0.5 + m_titleOffsetVertical - 1;
    ColorRef color = m_titleColor;
    // The default button's light title wins over the pressed colour; the disabled adjustment below
    // still applies to it.
    if (m_isDefault)
        color = Colors::selectedLabelColor();
    else if (isDown() && m_highlightedTitleColor)
        color = *m_highlightedTitleColor;
    if (!isEnabled() && m_adjustsTitleWhenDisabled)
        color = color.disabled();
    const EmphasisText title = titleText(text(), m_font.value_or(defaultTitleFont()), m_titleUsesMarkup);
    // Highlighted ranges get a 20% accent behind them.
    title.draw(painter, QRectF(x, y, titleWidth, m_titleSize.height()), m_titleAlignment,
        color.resolve(), m_titleHighlightRanges, Colors::controlAccent().withAlpha(0.2).resolve(),
        m_titleElideMode);
}

} // namespace Moxary
