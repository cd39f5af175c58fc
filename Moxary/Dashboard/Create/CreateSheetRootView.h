#pragma once

#include <QWidget>

#include <functional>

class QKeyEvent;

namespace Moxary {

// The root view of a create sheet: filled with the window background, it takes the keyboard focus
// so that the arrow keys reach the sheet; a key the sheet leaves goes on as usual.
class CreateSheetRootView : public QWidget
{
    Q_OBJECT
public:
    explicit CreateSheetRootView(std::function<bool(QKeyEvent*)> keyDown, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<bool(QKeyEvent*)> m_keyDown;
};

} // namespace Moxary
