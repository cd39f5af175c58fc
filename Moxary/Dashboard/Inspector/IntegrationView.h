#pragma once

#include <QUrl>
#include <QWidget>

#include <memory>

class QLabel;
class QHBoxLayout;

namespace Quendle {
class IntegrationSlack;
class IntegrationTeamsChannel;
} // namespace Quendle

namespace Moxary {

class Button;

// One connected Slack channel, Teams channel or Storybook instance in the inspector's
// Integrations section, with a settings button that shows only while the pointer is over the
// inspector.
class IntegrationView : public QWidget
{
    Q_OBJECT

public:
    // What a row stands for: exactly one of the three is set.
    struct IntegrationKind
    {
        std::shared_ptr<Quendle::IntegrationSlack> slack;
        std::shared_ptr<Quendle::IntegrationTeamsChannel> teamsChannel;
        QUrl storybookURL;

        static IntegrationKind channel(std::shared_ptr<Quendle::IntegrationSlack> slack);
        static IntegrationKind channel(std::shared_ptr<Quendle::IntegrationTeamsChannel> channel);
        static IntegrationKind storybook(QUrl url);

        bool isStorybook() const { return !slack && !teamsChannel; }
        bool isMicrosoftTeams() const { return teamsChannel != nullptr; }
        // The channel's page in Slack or Teams, as the service sent it; empty for Storybook.
        QUrl configurationURL() const;
    };

    static constexpr int rowHeight = 30;

    // `isEditable`: whether the viewer may change this kind of integration. A read-only row's
    // gear looks disabled but still reports clicks, so the owner can explain the restriction.
    IntegrationView(IntegrationKind kind, bool isEditable, QWidget* parent = nullptr);

    const IntegrationKind& integrationKind() const { return m_kind; }
    bool isEditable() const { return m_isEditable; }
    // "logoStorybook", "logoTeams" or "logoSlack".
    QString logoImage() const;
    // "Storybook", or the channel's name.
    QString title() const;

    void setSettingsButtonVisible(bool visible);
    Button* settingsButton() const { return m_settingsButton; }
    QLabel* titleLabel() const { return m_title; }

Q_SIGNALS:
    void settingsButtonClicked(Moxary::Button* button, const Moxary::IntegrationView::IntegrationKind& kind);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateElidedTitle();

    IntegrationKind m_kind;
    bool m_isEditable;
    QLabel* m_logo = nullptr;
    QLabel* m_prefix = nullptr;
    QLabel* m_title = nullptr;
    Button* m_settingsButton = nullptr;
    QHBoxLayout* m_layout = nullptr;
};

} // namespace Moxary
