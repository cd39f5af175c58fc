#pragma once

#include <QPointer>
#include <QWidget>

namespace Moxary {

// A window-modal sheet over a parent window: it blocks input to that window only, appears at once
// without a nested event loop, and sits centred at the top of its parent. The content is one widget
// that fills it; its size hint gives the sheet's size.
//
//     auto* sheet = new Sheet(window);
//     sheet->setContent(controller->view());
//     connect(sheet, &Sheet::closedByUser, ...);
//     sheet->present();
class Sheet : public QWidget
{
    Q_OBJECT
public:
    explicit Sheet(QWidget* parentWindow);

    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

    // Shows the sheet over its parent window.
    void present();
    // Closes without telling anyone (the presenter's dismissal).
    void dismiss();

Q_SIGNALS:
    // The user closed the sheet by the window's own means.
    void closedByUser();

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void place();

    QPointer<QWidget> m_content;
    bool m_dismissing = false;
};

} // namespace Moxary
