#pragma once

#include <QWidget>

#include <memory>

namespace Quendle {
class Destination;
class Project;
class Screen;
} // namespace Quendle

namespace Moxary {

class Button;
class Label;

// "Linked to Checkout" with a button that opens the linked screen, or "Linked to previous screen".
class InspectorDestinationView : public QWidget
{
    Q_OBJECT

public:
    InspectorDestinationView(std::shared_ptr<Quendle::Destination> destination, const Quendle::Project& project,
        QWidget* parent = nullptr);
    ~InspectorDestinationView() override;

    Label* textLabel() const { return m_textLabel; }
    // None for the previous screen, or a screen the project does not hold.
    Button* navigateButton() const { return m_navigateButton; }
    const std::shared_ptr<Quendle::Screen>& linkedScreen() const { return m_linkedScreen; }

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    void navigateRequested(const std::shared_ptr<Quendle::Destination>& destination);

private:
    // "Linked to " and the name, the name cut at its end to the label's width.
    void updateText();

    std::shared_ptr<Quendle::Destination> m_destination;
    QString m_name;
    std::shared_ptr<Quendle::Screen> m_linkedScreen;
    Label* m_textLabel;
    Button* m_navigateButton = nullptr;
};

} // namespace Moxary
