#pragma once

#include <Moxary/Views/Kit/ColorRef.h>

#include <QAbstractButton>
#include <QList>
#include <QPixmap>

#include <functional>
#include <optional>
#include <utility>

class QPainterPath;

namespace Moxary {

// Which corners of a button's background are rounded.
enum class ButtonCorners { none, left, right, all };

// The application's push button. It draws everything itself: a filled, optionally bordered shape
// whose rounding can be limited to the left or right corners, an optional image left or right of
// the title with its own tint, and a title (single asterisks mark words in the medium weight) whose
// colour, font, margins, alignment and highlighted ranges it controls. Its size hint is its
// intrinsic size: `height` high, as wide as margins, image and title need (a new button is 16 ×
// 24).
//
// Create it styled in one call and adjust single properties afterwards:
//
//     auto* button = new Button(Button::BackgroundStyle::accent(), Button::TitleStyle::onAccent());
//     button->setTitle(tr("Save"));
//     connect(button, &Button::clicked, this, &Editor::save);
class Button : public QAbstractButton
{
    Q_OBJECT
public:
    // What fills the button: nothing (`none`, `clear`), the control fill, the accent or a colour.
    struct BackgroundStyle
    {
        enum class Kind { none, clear, control, accent, color };
        Kind kind = Kind::control;
        ColorRef color;

        static BackgroundStyle none() { return { Kind::none, {} }; }
        static BackgroundStyle clear() { return { Kind::clear, {} }; }
        static BackgroundStyle control() { return { Kind::control, {} }; }
        static BackgroundStyle accent() { return { Kind::accent, {} }; }
        static BackgroundStyle ofColor(ColorRef c) { return { Kind::color, std::move(c) }; }
        std::optional<ColorRef> fill() const;
    };

    // The title's colour and font, and whether pressing darkens it.
    struct TitleStyle
    {
        enum class Kind { label, secondaryLabel, selectedLabel, accent };
        Kind kind = Kind::label;
        bool pressedEffect = false;

        static TitleStyle standard() { return { Kind::label, false }; }
        static TitleStyle onAccent() { return { Kind::selectedLabel, false }; }
        static TitleStyle accentSmall() { return { Kind::accent, false }; }
        ColorRef color() const;
        std::optional<ColorRef> highlightedColor() const;
        // Empty for `selectedLabel`: the default title font applies.
        std::optional<QFont> font() const;
    };

    // The tint of a template image, and whether pressing darkens it.
    struct ImageStyle
    {
        enum class Kind { label, secondaryLabel, accent };
        Kind kind = Kind::label;
        bool pressedEffect = false;

        static ImageStyle standard() { return { Kind::label, false }; }
        static ImageStyle secondary() { return { Kind::secondaryLabel, false }; }
        static ImageStyle accent() { return { Kind::accent, false }; }
        ColorRef color() const;
        std::optional<ColorRef> highlightedColor() const;
    };

    enum class ImagePosition { left, right };

    explicit Button(QWidget* parent = nullptr);
    Button(const BackgroundStyle& background, const TitleStyle& title,
        const std::optional<ImageStyle>& image = std::nullopt,
        std::optional<Qt::CursorShape> cursor = std::nullopt, QWidget* parent = nullptr);

    // Text buttons with a small leading icon and no background (the control fill when disabled).
    static Button* makePlainButton(qreal titleMarginLeft, QWidget* parent = nullptr);
    // A round click area that shows a half-transparent disc only while pressed.
    static Button* makeCircularButton(qreal diameter, QWidget* parent = nullptr);
    // An image-only button on the icon colour, with a light fill while pressed.
    static Button* makeIconButton(QWidget* parent = nullptr);
    // A menu button: image on the right of a small left-aligned title.
    static Button* makeDropdownButton(const QString& image,
        const std::optional<QString>& alternateImage = std::nullopt, QWidget* parent = nullptr);
    // The same look on any button, for subclasses.
    void applyDropdownLook(const QString& image, const std::optional<QString>& alternateImage);

    // Sets colours, flags and font of the three styles in one call.
    void applyStyle(const BackgroundStyle& background, const TitleStyle& title,
        const std::optional<ImageStyle>& image = std::nullopt);

    // The title, with single asterisks marking emphasis.
    QString title() const { return text(); }
    void setTitle(const QString& title);
    // Whether single asterisks in the title mark emphasis (on); off for texts from the service
    // or users, which are shown as they are.
    bool titleUsesMarkup() const { return m_titleUsesMarkup; }
    void setTitleUsesMarkup(bool usesMarkup);
    // Which end of a title too long for the button gives way.
    void setTitleElideMode(Qt::TextElideMode mode);
    // The title font; empty means the default title font (13 pt regular).
    std::optional<QFont> titleFont() const { return m_font; }
    void setTitleFont(const std::optional<QFont>& font);
    static QFont defaultTitleFont();

    // A template image of the application drawn in the image colour, or any pixmap drawn as it is.
    void setImage(const QString& imageName);
    void setImage(const QString& imageName, QSizeF size);
    void setImage(const QPixmap& pixmap);
    void setAlternateImage(const QString& imageName);
    void clearImage();
    bool hasImage() const { return m_image.has_value(); }
    QSizeF imageSize() const;
    ImagePosition imagePosition() const { return m_imagePosition; }
    void setImagePosition(ImagePosition position);

    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);
    ButtonCorners roundedCorners() const { return m_roundedCorners; }
    void setRoundedCorners(ButtonCorners corners);
    const ColorRef& backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const ColorRef& color);
    const ColorRef& highlightedBackgroundColor() const { return m_highlightedBackgroundColor; }
    void setHighlightedBackgroundColor(const ColorRef& color);
    const ColorRef& titleColor() const { return m_titleColor; }
    void setTitleColor(const ColorRef& color);
    const std::optional<ColorRef>& highlightedTitleColor() const { return m_highlightedTitleColor; }
    void setHighlightedTitleColor(const std::optional<ColorRef>& color);
    // (start, length) ranges of the title without its asterisks, marked with a light accent.
    const QList<std::pair<int, int>>& titleHighlightRanges() const
    {
        return m_titleHighlightRanges;
    }
    void setTitleHighlightRanges(const QList<std::pair<int, int>>& ranges);
    const std::optional<ColorRef>& imageColor() const { return m_imageColor; }
    void setImageColor(const std::optional<ColorRef>& color);
    const std::optional<ColorRef>& highlightedImageColor() const { return m_highlightedImageColor; }
    void setHighlightedImageColor(const std::optional<ColorRef>& color);
    const std::optional<ColorRef>& borderColor() const { return m_borderColor; }
    void setBorderColor(const std::optional<ColorRef>& color);

    bool drawsBackground() const { return m_drawsBackground; }
    void setDrawsBackground(bool draws);
    bool drawsBackgroundWhenHighlighted() const { return m_drawsBackgroundWhenHighlighted; }
    void setDrawsBackgroundWhenHighlighted(bool draws);
    bool drawsBackgroundWhenDisabled() const { return m_drawsBackgroundWhenDisabled; }
    void setDrawsBackgroundWhenDisabled(bool draws);
    bool adjustsTitleWhenDisabled() const { return m_adjustsTitleWhenDisabled; }
    void setAdjustsTitleWhenDisabled(bool adjusts);
    bool adjustsImageWhenDisabled() const { return m_adjustsImageWhenDisabled; }
    void setAdjustsImageWhenDisabled(bool adjusts);
    bool adjustsBackgroundColorWhenDisabled() const { return m_adjustsBackgroundColorWhenDisabled; }
    void setAdjustsBackgroundColorWhenDisabled(bool adjusts);
    bool drawsImage() const { return m_drawsImage; }
    void setDrawsImage(bool draws);

    qreal titleMarginLeft() const { return m_titleMarginLeft; }
    void setTitleMarginLeft(qreal margin);
    qreal titleMarginRight() const { return m_titleMarginRight; }
    void setTitleMarginRight(qreal margin);
    qreal titleOffsetVertical() const { return m_titleOffsetVertical; }
    void setTitleOffsetVertical(qreal offset);
    qreal imageMarginHorizontal() const { return m_imageMarginHorizontal; }
    void setImageMarginHorizontal(qreal margin);
    qreal imageOffsetVertical() const { return m_imageOffsetVertical; }
    void setImageOffsetVertical(qreal offset);
    // Places the image so that image and title together are centred.
    bool isCentered() const { return m_isCentered; }
    void setCentered(bool centered);
    Qt::Alignment titleAlignment() const { return m_titleAlignment; }
    void setTitleAlignment(Qt::Alignment alignment);
    // The height of the size hint (24 unless set).
    qreal intrinsicHeight() const { return m_height; }
    void setIntrinsicHeight(qreal height);
    // The measured title, whole points.
    QSizeF titleSize() const { return m_titleSize; }

    // The window's default button: accent fill and light title whatever its own colours are.
    bool isDefault() const { return m_isDefault; }
    void setDefault(bool isDefault);

    // A veto on the button's shortcut and key equivalent: answering false lets the key pass by.
    void setShouldPerformShortcut(std::function<bool(const QKeySequence&)> shouldPerform);

    // A key of the window (Escape, Return) that clicks the button while it is visible and enabled,
    // unless a focused control takes the key first. Return also answers to the keypad's Enter.
    Qt::Key keyEquivalent() const { return m_keyEquivalent; }
    void setKeyEquivalent(Qt::Key key);

    std::optional<Qt::CursorShape> cursorShape() const { return m_cursor; }
    virtual void setCursorShape(std::optional<Qt::CursorShape> cursor);

    void updateTitleSize();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    // Painting runs in three steps that variants extend: the background (a variant adds its own
    // marks after it), the image, the title.
    void paintEvent(QPaintEvent* event) override;
    virtual void paintBackground(QPainter& painter);
    void paintImage(QPainter& painter);
    void paintTitle(QPainter& painter);
    // Draws an image of the application at x, centred vertically, tinted and dimmed as the main
    // image is in the current state.
    void paintTemplateImage(QPainter& painter, const QString& name, QSizeF size, qreal x);
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Fill of the background in the current state, empty when none is drawn.
    std::optional<QColor> currentBackgroundFill() const;
    // The background shape in a rectangle; `clip` receives the clip of half-rounded shapes.
    QPainterPath backgroundShape(const QRectF& rect, QPainterPath* clip) const;
    QColor currentImageTint() const;

private:
    struct Image
    {
        QString name; // an application image, drawn as a template
        QPixmap pixmap; // otherwise
        QSizeF size;
    };
    void changed();
    void resized();
    void watchWindow();

    qreal m_cornerRadius = 2;
    ButtonCorners m_roundedCorners = ButtonCorners::all;
    ColorRef m_backgroundColor;
    ColorRef m_highlightedBackgroundColor;
    ColorRef m_titleColor;
    std::optional<ColorRef> m_highlightedTitleColor;
    QList<std::pair<int, int>> m_titleHighlightRanges;
    std::optional<ColorRef> m_imageColor;
    std::optional<ColorRef> m_highlightedImageColor;
    bool m_drawsBackground = true;
    bool m_drawsBackgroundWhenHighlighted = true;
    bool m_drawsBackgroundWhenDisabled = true;
    bool m_adjustsTitleWhenDisabled = true;
    bool m_adjustsImageWhenDisabled = true;
    bool m_adjustsBackgroundColorWhenDisabled = true;
    bool m_drawsImage = true;
    qreal m_titleMarginLeft = 8;
    qreal m_titleMarginRight = 8;
    qreal m_titleOffsetVertical = 0;
    qreal m_imageMarginHorizontal = 8;
    qreal m_imageOffsetVertical = 0;
    bool m_isCentered = false;
    std::optional<ColorRef> m_borderColor;
    std::function<bool(const QKeySequence&)> m_shouldPerformShortcut;
    std::optional<Qt::CursorShape> m_cursor;
    Qt::Alignment m_titleAlignment = Qt::AlignHCenter;
    qreal m_height = 24;
    QSizeF m_titleSize { 0, 0 };
    std::optional<QFont> m_font;
    std::optional<Image> m_image;
    std::optional<Image> m_alternateImage;
    ImagePosition m_imagePosition = ImagePosition::left;
    bool m_isDefault = false;
    bool m_titleUsesMarkup = true;
    Qt::TextElideMode m_titleElideMode = Qt::ElideRight;
    Qt::Key m_keyEquivalent = Qt::Key_unknown;
    QWidget* m_watchedWindow = nullptr;
};

} // namespace Moxary
