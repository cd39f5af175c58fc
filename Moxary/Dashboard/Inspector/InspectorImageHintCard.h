#pragma once

#include <QFrame>

class QLabel;

namespace Moxary {

class Button;

// A boxed invitation in the inspector column: a picture, an optional title, a description, an
// action button, "Learn more" and a close button. What the buttons do is the owner's business.
class InspectorImageHintCard : public QFrame
{
    Q_OBJECT

public:
    struct Content
    {
        QString glyph; // drawn in the picture's place until the artwork arrives
        QString title; // none when empty
        QString description;
        QString actionTitle;
    };

    explicit InspectorImageHintCard(const Content& content, QWidget* parent = nullptr);

    Button* actionButton() const { return m_action; }
    Button* learnMoreButton() const { return m_learnMore; }
    Button* hideButton() const { return m_hide; }
    QString title() const;
    QString description() const;

Q_SIGNALS:
    void actionClicked();
    void learnMoreClicked();
    void hideClicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_title = nullptr;
    QLabel* m_description = nullptr;
    Button* m_action = nullptr;
    Button* m_learnMore = nullptr;
    Button* m_hide = nullptr;
};

} // namespace Moxary
