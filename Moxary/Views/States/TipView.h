#pragma once

#include <QWidget>

namespace Moxary {

class Button;
class Label;

// A one-line tip 30 points high: a woman-tipping-hand emoji, a description and a "Got it!" button
// that hides the tip and tells its owner.
class TipView : public QWidget
{
    Q_OBJECT

public:
    explicit TipView(const QString& description, QWidget* parent = nullptr);

    Label* emojiLabel() const { return m_emoji; }
    Label* descriptionLabel() const { return m_description; }
    Button* hideButton() const { return m_hideButton; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void dismissed();

private:
    Label* m_emoji;
    Label* m_description;
    Button* m_hideButton;
};

} // namespace Moxary
