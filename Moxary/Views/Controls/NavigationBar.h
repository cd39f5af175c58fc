#pragma once

#include <QPointer>
#include <QWidget>

namespace Moxary {

class Button;
class FocusView;
class LoadingBar;

// The 40-point strip at the top of navigated window content: a back button on the left (74 points
// in, clear of the window buttons, or 6 in full screen), a title view centred in the bar, an
// optional accessory view 8 points inside the right edge, a separator line along the bottom and a
// 2-point loading bar over it. The title shrinks before it would come within 8 points of the back
// button, the accessory or the right edge. The back button shows its background only under the
// pointer. Its owner wires `backButton()`'s click, runs `loadingBar()`, hides `separator()` while a
// banner shows below, and listens to `doubleClicked` (a double click on the bar's background) to
// zoom the window.
class NavigationBar : public QWidget
{
    Q_OBJECT
public:
    explicit NavigationBar(QWidget* parent = nullptr);

    bool displaysBackButton() const { return m_displaysBackButton; }
    void setDisplaysBackButton(bool displays);
    bool isFullScreen() const { return m_isFullScreen; }
    void setFullScreen(bool fullScreen);

    // The bar shows the view; a replaced view is taken out of the bar and left to its owner.
    QWidget* titleView() const { return m_titleView; }
    void setTitleView(QWidget* view);
    QWidget* accessoryView() const { return m_accessoryView; }
    void setAccessoryView(QWidget* view);

    Button* backButton() const { return m_backButton; }
    FocusView* backButtonContainer() const { return m_backButtonContainer; }
    LoadingBar* loadingBar() const { return m_loadingBar; }
    QWidget* separator() const { return m_separator; }
    // Whether double clicks are reported (the owner turns them off in full screen).
    void setDoubleClickEnabled(bool enabled) { m_doubleClickEnabled = enabled; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void doubleClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // A child that asks for a new size (a title label given a longer text) is laid out again.
    bool event(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void updateBackButton();
    void relayout();
    void replace(QPointer<QWidget>& slot, QWidget* view);

    bool m_displaysBackButton = false;
    bool m_isFullScreen = false;
    bool m_doubleClickEnabled = true;
    QPointer<QWidget> m_titleView;
    QPointer<QWidget> m_accessoryView;
    Button* m_backButton = nullptr;
    FocusView* m_backButtonContainer = nullptr;
    LoadingBar* m_loadingBar = nullptr;
    QWidget* m_separator = nullptr;
};

} // namespace Moxary
