#pragma once

#include "EmptyStateContent.h"

#include <QUrl>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;

namespace Moxary {

class Button;
class ClickTextField;
class CompoundMenuButtonView;
class MenuController;

// The centred block of a workspace empty state: title, description, action, the button to the
// user's team workspace and a footer.
class WorkspaceEmptyStateHeaderView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int topInset = 72;

    explicit WorkspaceEmptyStateHeaderView(bool isLarge, QWidget* parent = nullptr);
    ~WorkspaceEmptyStateHeaderView() override;

    // Shows one variant whole: what it leaves out is hidden, and its click target replaces any
    // earlier one.
    void apply(const EmptyStateContent::Header& header);

    // URLs open through this seam (the application's opener); http(s) only.
    void setURLOpener(std::function<void(const QUrl&)> opener) { m_openURL = std::move(opener); }

    QLabel* titleTextField() const { return m_title; }
    ClickTextField* descriptionClickTextField() const { return m_description; }
    ClickTextField* switchWorkspaceClickTextField() const { return m_switchWorkspace; }
    QLabel* actionDescriptionTextField() const { return m_actionDescription; }
    QWidget* actionRow() const { return m_actionRow; }
    Button* actionButton() const { return m_actionButton; }
    CompoundMenuButtonView* workspaceSuggestionButtonView() const { return m_suggestion; }
    ClickTextField* footerClickTextField() const { return m_footer; }
    QWidget* imageView() const { return m_image; }
    const std::optional<QUrl>& clickURL() const { return m_clickURL; }
    MenuController* suggestionsMenu() const { return m_menu.get(); }

    void showSuggestedWorkspacesMenu();

Q_SIGNALS:
    void didSelectSuggestedWorkspace(int index);
    void didClickAction();
    void didRequestSwitchWorkspace();

private:
    void setSuggestedWorkspaceNames(const std::optional<QStringList>& names);
    void openClickURLOr(std::function<void()> otherwise);

    QLabel* m_title = nullptr;
    ClickTextField* m_switchWorkspace = nullptr;
    ClickTextField* m_description = nullptr;
    QWidget* m_image = nullptr;
    QLabel* m_actionDescription = nullptr;
    QWidget* m_actionRow = nullptr;
    Button* m_actionButton = nullptr;
    CompoundMenuButtonView* m_suggestion = nullptr;
    ClickTextField* m_footer = nullptr;
    std::optional<QStringList> m_suggestedNames;
    std::optional<QUrl> m_clickURL;
    std::unique_ptr<MenuController> m_menu;
    std::function<void(const QUrl&)> m_openURL;
};

// What a project dashboard shows when its filters leave no screens, with the button that resets them.
class DashboardEmptyStateView : public QWidget
{
    Q_OBJECT
public:
    explicit DashboardEmptyStateView(QWidget* parent = nullptr);

    void configure(const EmptyStateContent::DashboardKind& kind);

    QLabel* titleTextField() const { return m_title; }
    QLabel* descriptionTextField() const { return m_description; }
    Button* resetButton() const { return m_reset; }

Q_SIGNALS:
    void resetClicked();

private:
    QLabel* m_title = nullptr;
    QLabel* m_description = nullptr;
    Button* m_reset = nullptr;
};

} // namespace Moxary
