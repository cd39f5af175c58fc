#pragma once

#include <QWidget>

namespace Moxary {

class Button;
class Label;

// What a screen's components list shows when it lists nothing: why, and for a project without a
// styleguide the offer to link one to users allowed to.
class ScreenComponentsEmptyView : public QWidget
{
    Q_OBJECT

public:
    explicit ScreenComponentsEmptyView(QWidget* parent = nullptr);

    void showNotLinked(bool canLinkStyleguide);
    void showNoComponents();

    Label* titleLabel() const { return m_titleLabel; }
    Label* descriptionLabel() const { return m_descriptionLabel; }
    QWidget* illustration() const { return m_illustration; }
    Button* linkToStyleguideButton() const { return m_linkButton; }

Q_SIGNALS:
    // The owner presents the styleguide choice, for projects only.
    void linkToStyleguideRequested(QWidget* anchor);

private:
    Label* m_titleLabel;
    Label* m_descriptionLabel;
    QWidget* m_illustration;
    Button* m_linkButton;
};

} // namespace Moxary
