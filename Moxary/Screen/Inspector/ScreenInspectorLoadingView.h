#pragma once

#include <QColor>
#include <QWidget>

#include <vector>

class QVariantAnimation;

namespace Moxary {

// The placeholder of an inspector list while it loads: seven small shapes that rise and fall one
// after the other; in the assets variant the last one also spins every few waves. It moves only
// while shown.
class ScreenInspectorLoadingView : public QWidget
{
    Q_OBJECT

public:
    enum class Kind { colors, assets, componentUsedInScreens };

    struct Shape
    {
        enum class Form { circle, triangleUp, triangleDown, rectangle, pentagon };
        Form form;
        QColor color;
        bool operator==(const Shape&) const = default;
    };

    // Seconds of one shape's rise and fall; a wave lasts this times the number of shapes.
    static constexpr double stepSeconds = 0.18;

    explicit ScreenInspectorLoadingView(Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    static std::vector<Shape> shapes(Kind kind);
    // How many waves pass between two spins of the last assets shape (1 to 5, drawn at creation).
    int rotationRoundCount() const { return m_rotationRoundCount; }
    bool isAnimating() const;
    // The lift of a shape (0 to 3 points) and the last shape's turn (0 to 360 degrees) at a time
    // since the animation began.
    static double lift(int index, double seconds);
    double rotation(double seconds) const;

    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Kind m_kind;
    std::vector<Shape> m_shapes;
    int m_rotationRoundCount;
    QVariantAnimation* m_animation;
};

} // namespace Moxary
