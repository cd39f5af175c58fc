#pragma once

#include <Moxary/Views/Kit/ViewController.h>

#include <QColor>
#include <QString>

#include <optional>
#include <vector>

namespace Moxary {

// The popover that explains the colours in which highlighted components are outlined on the canvas.
class ScreenComponentsInfoViewController : public ViewController
{
    Q_OBJECT

public:
    struct Entry
    {
        std::optional<QColor> highlightColor;
        QString text;
    };
    static const std::vector<Entry>& entries();

    explicit ScreenComponentsInfoViewController(QObject* parent = nullptr);

protected:
    QWidget* loadView() override;
};

} // namespace Moxary
