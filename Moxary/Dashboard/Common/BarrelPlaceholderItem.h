#pragma once

#include <QWidget>

class QLabel;

namespace Moxary {

class Box;
class Button;

// A project card's flat grey stand-in while the project loads.
class LoadingBarrelItem : public QWidget
{
    Q_OBJECT
public:
    explicit LoadingBarrelItem(QWidget* parent = nullptr);
    QSize sizeHint() const override { return { 294, 236 }; }
};

// A framed notice in a card's place (after the user unpinned a project): a line of text, an action
// and a dismiss button spanning the card's foot.
class BarrelPlaceholderItem : public QWidget
{
    Q_OBJECT
public:
    explicit BarrelPlaceholderItem(QWidget* parent = nullptr);

    void configure(const QString& info, const QString& actionTitle, const QString& dismissTitle);

    QLabel* infoTextField() const { return m_info; }
    Button* actionButton() const { return m_action; }
    Button* dismissButton() const { return m_dismiss; }
    QSize sizeHint() const override { return { 294, 236 }; }

Q_SIGNALS:
    void actionClicked();
    void dismissClicked();

private:
    QLabel* m_info = nullptr;
    Button* m_action = nullptr;
    Button* m_dismiss = nullptr;
};

} // namespace Moxary
