#pragma once

#include "ViewController.h"

#include <optional>

namespace Moxary {

class Label;
class Button;

// A full-width coloured strip with one message, an optional button and a cross that dismisses it.
// It neither places nor removes itself: its owner puts the view into a slot of its layout, listens
// to the two signals and decides what they do. The message wraps, and its last visible line is
// truncated when the height the owner gives runs out.
//
//     auto* banner = new BannerViewController(BannerViewController::Kind::critical,
//         QStringLiteral("Real-time updates are disabled due to a connectivity issue."),
//         QStringLiteral("Learn more"), this);
//     connect(banner, &BannerViewController::buttonClicked, ...);
class BannerViewController : public ViewController
{
    Q_OBJECT
public:
    enum class Kind { normal, critical };

    BannerViewController(Kind kind, const QString& text, const std::optional<QString>& buttonTitle,
        QObject* parent = nullptr);

    Kind kind() const { return m_kind; }
    Button* button() const { return m_button; }
    Button* dismissButton() const { return m_dismissButton; }
    Label* textField() const { return m_textField; }

Q_SIGNALS:
    void buttonClicked(Moxary::BannerViewController* banner);
    void dismissButtonClicked(Moxary::BannerViewController* banner);

protected:
    QWidget* loadView() override;

private:
    Kind m_kind;
    Button* m_button;
    Label* m_textField;
    Button* m_dismissButton;
};

} // namespace Moxary
