#pragma once

#include <QString>
#include <QWidget>

#include <optional>

namespace Moxary {

class Button;
class Label;

// A one-line information text, clickable when asked, with an optional image button at its end.
class InspectorInformationView : public QWidget
{
    Q_OBJECT

public:
    InspectorInformationView(const QString& description, const std::optional<QString>& image, bool isClickable,
        QWidget* parent = nullptr);

    Label* descriptionLabel() const { return m_descriptionLabel; }
    Button* button() const { return m_button; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void textClicked();
    void buttonClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_isClickable;
    Label* m_descriptionLabel;
    Button* m_button = nullptr;
};

} // namespace Moxary
