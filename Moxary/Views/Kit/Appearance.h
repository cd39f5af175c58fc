#pragma once

#include <QObject>

namespace Moxary {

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

    // Switches the table and repaints every top-level widget.
    void setMode(Mode mode);

Q_SIGNALS:
    void changed(Moxary::Appearance::Mode mode);

private:
    Appearance() = default;
    Mode m_mode = Mode::light;
};

} // namespace Moxary
