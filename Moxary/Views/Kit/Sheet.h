#pragma once

#include "ContentWindow.h"

namespace Moxary {

// A window-modal sheet over a parent window: it blocks input to that window only, appears at once
// without a nested event loop, and sits centred at the top of its parent. Its content's size hint
// gives its size.
//
//     auto* sheet = new Sheet(window);
//     sheet->setContent(controller->view());
//     connect(sheet, &Sheet::closedByUser, ...);
//     sheet->present();
class Sheet : public ContentWindow
{
    Q_OBJECT
public:
    explicit Sheet(QWidget* parentWindow);

    // Shows the sheet over its parent window.
    void present();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void place();
};

} // namespace Moxary
