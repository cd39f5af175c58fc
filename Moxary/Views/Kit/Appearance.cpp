/*
 * Keeps the application-wide light or dark mode in one never-deleted instance and turns the named
 * colour tables into a Qt palette. setMode stores the mode and installs the palette when a
 * QApplication exists. It then signals a real switch and pushes a palette change and a repaint to
 * every widget. setFollowingPaletteColor hooks a single widget colour onto that signal.
 */
#include "Appearance.h"

#include "ColorRef.h"
#include "NamedColors.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace Moxary {

Appearance& Appearance::shared()
{
    static auto* appearance = new Appearance;
    return *appearance;
}

void Appearance::setMode(Mode mode)
{
    // The palette is installed only under a QApplication; otherwise setMode just stores the mode
    // and signals.
    const bool canApplyPalette = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    // Returns early for the same mode unless the palette still has to be installed; without a
    // QApplication, the same mode always returns.
    if (mode == m_mode && (m_paletteApplied || !canApplyPalette))
        return;
    const bool switched = mode != m_mode;
    m_mode = mode;
    if (canApplyPalette) {
        QApplication::setPalette(palette(mode));
        m_paletteApplied = true;
    }
    // changed fires only on a real switch and after m_mode is updated, so listeners reading
    // current() see the new mode.
    if (switched)
        Q_EMIT changed(mode);
    // Qt tells widgets of a new application palette only once its event loop has run; tests and
    // start-up switch before that, so every widget is told here (telling twice costs one repaint).
    QEvent paletteChange(QEvent::ApplicationPaletteChange);
    for (auto* widget : QApplication::allWidgets()) {
        if (canApplyPalette)
            QCoreApplication::sendEvent(widget, &paletteChange);
        widget->update();
    }
}

QPalette Appearance::palette(Mode mode)
{
    const auto color = [mode](const ColorRef& reference) { return reference.resolve(mode); };
    const QColor background = color(Colors::backgroundColor());
    const QColor label = color(Colors::labelColor());
    const QColor tertiaryLabel = color(Colors::tertiaryLabelColor());
    const QColor control = color(Colors::controlBackgroundColor());
    const QColor accent = color(Colors::controlAccent());
    const bool dark = mode == Mode::dark;

    QPalette result;
    // All three colour groups get the same colours, except disabled text, which takes the tertiary
    // label colour, and inactive selection, which takes the unemphasized background with plain
    // label text.
    for (auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        const bool disabled = group == QPalette::Disabled;
        const QColor text = disabled ? tertiaryLabel : label;
        result.setColor(group, QPalette::Window, background);
        result.setColor(group, QPalette::WindowText, text);
        result.setColor(group, QPalette::Base, background);
        result.setColor(group, QPalette::AlternateBase, color(Colors::secondaryBackgroundColor()));
        result.setColor(group, QPalette::Text, text);
        result.setColor(group, QPalette::PlaceholderText, tertiaryLabel);
        result.setColor(group, QPalette::Button, control);
        result.setColor(group, QPalette::ButtonText, text);
        result.setColor(group, QPalette::BrightText, color(Colors::selectedLabelColor()));
        result.setColor(group, QPalette::ToolTipBase, color(Colors::tertiaryBackgroundColor()));
        result.setColor(group, QPalette::ToolTipText, label);
        result.setColor(group, QPalette::Highlight,
            group == QPalette::Inactive ? color(Colors::unemphasizedSelectedContentBackgroundColor()) : accent);
        result.setColor(group, QPalette::HighlightedText,
            group == QPalette::Inactive ? label : color(Colors::selectedLabelColor()));
        result.setColor(group, QPalette::Link, accent);
        result.setColor(group, QPalette::LinkVisited, accent);
        // The bevel shades of Qt's styles, around the control colour.
        result.setColor(group, QPalette::Light, dark ? control.lighter(130) : QColor(Qt::white));
        result.setColor(group, QPalette::Midlight, dark ? control.lighter(115) : control.lighter(105));
        result.setColor(group, QPalette::Mid, dark ? control.darker(130) : control.darker(120));
        result.setColor(group, QPalette::Dark, dark ? control.darker(160) : control.darker(150));
        // Shadow is black at alpha 160 in dark mode and 80 in light mode.
        result.setColor(group, QPalette::Shadow, QColor(0, 0, 0, dark ? 160 : 80));
    }
    return result;
}

void setFollowingPaletteColor(QWidget* widget, QPalette::ColorRole role, const ColorRef& color)
{
    // The ColorRef is captured by value, so the reference passed in need not outlive the call.
    const auto apply = [widget, role, color] {
        QPalette palette = widget->palette();
        palette.setColor(role, color.resolve());
        widget->setPalette(palette);
    };
    apply();
    // The widget is the connection's context, so Qt drops the connection when the widget is
    // destroyed; the colour is reapplied only on a real mode switch.
    QObject::connect(&Appearance::shared(), &Appearance::changed, widget, apply);
}

} // namespace Moxary
