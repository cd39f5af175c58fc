#pragma once

#include <QObject>
#include <QPalette>

class QWidget;

namespace Moxary {

class ColorRef;

// The light or dark look of the application. Colours are resolved against it at paint time, so a
// change repaints every widget with the other table; views that cache pixmaps listen to `changed`.
class Appearance : public QObject
{
    Q_OBJECT
public:
    enum class Mode { light, dark };

    static Appearance& shared();
    static Mode current() { return shared().m_mode; }
    static bool isDark() { return current() == Mode::dark; }

    // Switches the table, gives the application the palette of that table (so plain Qt widgets
    // follow too) and repaints every widget. The first call applies the palette even when the mode
    // stays the same, so start-up sets the mode once whatever it is.
    void setMode(Mode mode);

    // Qt's palette made from the named colours of a table.
    static QPalette palette(Mode mode);

Q_SIGNALS:
    void changed(Moxary::Appearance::Mode mode);

private:
    Appearance() = default;
    Mode m_mode = Mode::light;
    bool m_paletteApplied = false;
};

// Puts a named colour into a widget's palette and puts it in again on every light/dark switch: a
// palette holds fixed values, so a colour set once would keep the look it was set in.
void setFollowingPaletteColor(QWidget* widget, QPalette::ColorRole role, const ColorRef& color);

} // namespace Moxary
