#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace Moxary {

class Button;
class Label;

// A hint of the projects list: an optional title, a sentence (part of which may be clickable),
// and at the bottom an optional action button on the left and a hide button on the right. The
// list shows it as the welcome above its cards and, at a fixed width, in the popovers beside a
// card (the pin limit, a missing permission).
class ProjectsListHintView : public QWidget
{
    Q_OBJECT
public:
    struct Content
    {
        QString title;
        QString description;
        // A stretch of the description that sends `descriptionClicked`; empty: none.
        QString clickableText;
        // Empty: no action button.
        QString actionTitle;
        QString hideTitle = QStringLiteral("OK, Got it!");
    };

    explicit ProjectsListHintView(QWidget* parent = nullptr);

    void update(const Content& content);
    const Content& content() const { return m_content; }

    Label* titleLabel() const { return m_title; }
    // The sentence; its clickable stretch is a link that only sends `descriptionClicked`.
    QLabel* descriptionLabel() const { return m_description; }
    Button* actionButton() const { return m_actionButton; }
    Button* hideButton() const { return m_hideButton; }

Q_SIGNALS:
    void descriptionClicked();
    void actionClicked();
    void hideClicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Content m_content;
    Label* m_title = nullptr;
    QLabel* m_description = nullptr;
    Button* m_actionButton = nullptr;
    Button* m_hideButton = nullptr;
};

} // namespace Moxary
