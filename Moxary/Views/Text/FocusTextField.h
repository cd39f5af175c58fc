#pragma once

#include <Moxary/Views/Kit/ColorRef.h>

#include <QLineEdit>
#include <QPointer>

#include <optional>

namespace Moxary {

// The application's standard editable field: a frameless single-line QLineEdit that paints a
// rounded background while it is being edited (or always, with `setFocused(true)`), can show a
// small image at its left edge (the search icon) and an accessory widget at its right edge, keeps
// its text clear of both, and announces when editing starts and ends.
//
//     auto* search = new FocusTextField(parent);
//     search->setImage(QStringLiteral("icSearch"));
//     search->setImageColor(Colors::secondaryLabelColor());
//     search->setPlaceholderText(QStringLiteral("Find a component"));
//     search->setFocused(true);
//     search->setTintColor(Colors::controlAccent());
//
// The field does not limit its input: attach a `TextFormatterBinding` for a limit, a prefix or a
// character set. Return, Escape and text changes come through QLineEdit's own signals.
class FocusTextField : public QLineEdit
{
    Q_OBJECT

public:
    explicit FocusTextField(QWidget* parent = nullptr);

    // The colour of the text; the label colour unless set.
    void setTextColor(const ColorRef& color);

    // Forces the focused look: the background is painted even while not editing.
    bool isFocused() const { return m_focused; }
    void setFocused(bool focused);
    const ColorRef& focusedBackgroundColor() const { return m_focusedBackgroundColor; }
    void setFocusedBackgroundColor(const ColorRef& color);

    // An image of the kit (AppImages) drawn at its own size 6 points from the left edge, tinted
    // with `imageColor` or else the text colour; empty for none.
    const QString& image() const { return m_image; }
    void setImage(const QString& name);
    const std::optional<ColorRef>& imageColor() const { return m_imageColor; }
    void setImageColor(std::optional<ColorRef> color);

    // The caret's colour while editing; the text colour when never set.
    const std::optional<ColorRef>& tintColor() const { return m_tintColor; }
    void setTintColor(std::optional<ColorRef> color);

    // Extra space left of the text, right of the text, and above and below it.
    qreal titleMargin() const { return m_titleMargin; }
    void setTitleMargin(qreal margin);
    qreal rightMargin() const { return m_rightMargin; }
    void setRightMargin(qreal margin);
    qreal verticalMargin() const { return m_verticalMargin; }
    void setVerticalMargin(qreal margin);
    // Centres the text line in a taller field; otherwise it sits 3 points below the top.
    bool centerVertically() const { return m_centerVertically; }
    void setCenterVertically(bool center);

    // A widget shown 3 points inside the right edge, vertically centred, under an arrow cursor;
    // the field owns it. None removes the current one (and deletes it).
    QWidget* rightAccessoryView() const { return m_rightAccessoryView; }
    void setRightAccessoryView(QWidget* view);

    // True while the field has the keyboard focus, that is, while it is being edited.
    bool isEditing() const { return m_editing; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // After editing started (true) or ended (false).
    void editingChanged(bool editing);

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

    void setEditing(bool editing);
    // The insets of the text from the field's edges; subclasses that draw more extend them.
    virtual QMargins textInsets() const;
    void updateTextInsets();
    // The size the accessory takes (its size hint, at least its minimum); empty without one.
    QSize rightAccessorySize() const;
    // Whether the caret is drawn in the tint colour right now; subclasses may hide it.
    virtual bool showsTintedCaret() const;

private:
    void layoutRightAccessoryView();

    bool m_focused = false;
    ColorRef m_focusedBackgroundColor;
    QString m_image;
    std::optional<ColorRef> m_imageColor;
    std::optional<ColorRef> m_tintColor;
    qreal m_titleMargin = 0;
    qreal m_rightMargin = 0;
    qreal m_verticalMargin = 0;
    bool m_centerVertically = true;
    QWidget* m_rightAccessoryContainer = nullptr;
    QPointer<QWidget> m_rightAccessoryView;
    bool m_editing = false;
};

} // namespace Moxary
