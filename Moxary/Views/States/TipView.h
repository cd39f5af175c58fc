#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace Moxary {

class StateLabel;

// A one-line tip 30 points high: a woman-tipping-hand emoji, a description and a "Got it!" button
// that hides the tip and tells its owner.
class TipView : public QWidget
{
    Q_OBJECT

public:
    explicit TipView(const QString& description, QWidget* parent = nullptr);

    QLabel* emojiLabel() const { return m_emoji; }
    StateLabel* descriptionLabel() const { return m_description; }
    QPushButton* hideButton() const { return m_hideButton; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void dismissed();

private:
    QLabel* m_emoji;
    StateLabel* m_description;
    QPushButton* m_hideButton;
};

} // namespace Moxary
