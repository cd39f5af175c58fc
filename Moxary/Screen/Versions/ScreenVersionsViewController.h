#pragma once

#include "ScreenVersionsRows.h"
#include "VersionCell.h"

#include <Moxary/Controllers/Screens/ModelActionContext.h>
#include <Moxary/Foundation/Routing/Routing.h>
#include <Moxary/Views/Kit/ViewController.h>

#include <QDateTime>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <Moxary/Views/States/LoadingView.h>

class QScrollArea;

namespace Quendle {
class Screen;
class User;
class Version;
} // namespace Quendle

namespace Moxary {

class Box;
class Button;
class Label;
class TextBadgeView;

// The versions sidebar of one screen: its versions newest first, grouped by day on a timeline,
// loaded on demand. Selecting a row asks the owner (`selectionDidChange`) to show that version.
// The rows' edits, links and deletions come back here from each `VersionCell` and go to the
// service for the sidebar's screen. It can shrink to a narrow strip while an older version shows,
// or collapse while the newest does, and offers "Show differences" against the previous version
// in the web application.
class ScreenVersionsViewController : public ViewController, public VersionCellDelegate, public Routing
{
    Q_OBJECT

public:
    using CellType = ScreenVersionsRows::CellType;

    // A commit message being edited in a row, or none.
    struct Mode
    {
        std::optional<int> editingIndex;
        QString message;
        bool operator==(const Mode&) const = default;
    };

    struct Services
    {
        ModelActionContext actions;
        // The signed-in user; the user controller's when none.
        std::function<const Quendle::User*()> signedInUser;
        // Stores the creation date of the newest version seen for a screen (none removes it);
        // with `onlyIfUnset` an existing entry stays.
        std::function<void(const QString& screenIdentifier, std::optional<QDateTime> date, bool onlyIfUnset)>
            recordLastSeenVersion;
        // Takes the sidebar out of the window; none: the splitter holding it gives it no room.
        std::function<void()> collapse;
        // The day headers are relative to; today when none.
        std::function<QDate()> today;
    };

    static inline const QString widthKey = QStringLiteral("VersionsSplitViewSubviewWidth");

    explicit ScreenVersionsViewController(
        std::shared_ptr<Quendle::Screen> screen, Services services = {}, QObject* parent = nullptr);
    ~ScreenVersionsViewController() override;

    const std::shared_ptr<Quendle::Screen>& screen() const { return m_screen; }
    // Every assignment ends editing and selects the newest version.
    void setScreen(std::shared_ptr<Quendle::Screen> screen);
    // The version of the selected row, else the screen's latest.
    std::shared_ptr<Quendle::Version> selectedVersion() const;
    // Selects the row of the version (by identifier) without telling the owner; false when the
    // list does not show it.
    bool selectVersion(const Quendle::Version& version);

    void reloadVersions(bool selectingLatest);

    const std::vector<CellType>& cellTypes() const { return m_cellTypes; }
    const Mode& mode() const { return m_mode; }
    std::optional<int> selectedRow() const { return m_selectedRow; }
    void selectRow(int row);
    // The widget of a row; a `VersionCell`, `VersionHeaderCell` or `VersionFooterCell`.
    QWidget* rowWidget(int row) const;
    double rowHeight(int row) const;

    bool isCompact() const override { return m_isCompact; }
    // The narrow strip or the full list, as the window's divider and versions command ask.
    void setCompact(bool compact);
    void toggleButtonClicked();
    void highlightChangesHintActionButtonClicked();
    bool isDifferencesHintShown() const;
    QString toggleImageName() const;
    LoadingView* loadingView() const { return m_loadingView; }
    QWidget* onboardingSourceView() const { return m_onboardingSourceView; }

    // Editing and actions of the rows.
    void beginEditingCommitMessage(const Quendle::Version& version);
    void copyWebLink(const std::shared_ptr<Quendle::Version>& version);
    void copyAppURI(const std::shared_ptr<Quendle::Version>& version, QWidget* sourceView = nullptr);
    void deleteVersion(const std::shared_ptr<Quendle::Version>& version);
    void deleteScreen();

    // Routing: a route naming a version of this screen.
    bool canRoute(const Route& route) const override;
    void route(const std::shared_ptr<Route>& route) override;
    std::shared_ptr<Route> currentRoute() const override;

    // VersionCellDelegate
    const Quendle::User* signedInUser() const override;
    void versionCellDidBeginEditing(VersionCell& cell) override;
    void versionCellDidChangeMessage(VersionCell& cell, const QString& text) override;
    void versionCellDidEndEditing(VersionCell& cell) override;
    void versionCellDidClickMessage(VersionCell& cell) override;
    void versionCellCopyWebLink(VersionCell& cell) override;
    void versionCellCopyAppURI(VersionCell& cell) override;
    void versionCellDeleteVersion(VersionCell& cell) override;
    void versionCellCommitMessage(VersionCell& cell, const QString& message) override;
    void versionCellPickColor(VersionCell& cell, const std::shared_ptr<Quendle::Color>& color) override;

Q_SIGNALS:
    // The selected version changed; read `selectedVersion()`.
    void selectionDidChange();

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;
    void viewDidLayout() override;
    void viewDidAppear() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void registerObservers();
    void observeScreen();
    void fetchVersionsIfNeeded();
    void presentLoadingView();
    void removeLoadingView();
    void rebuildRows();
    void layoutRows();
    void reloadRow(int row);
    void setSelectedRow(std::optional<int> row);
    void didChangeSelection();
    void setMode(Mode mode);
    void updateToggleButton();
    void layoutForCompactState();
    void updateHighlightChangesContainer();
    void recordLastSeenVersion(bool onlyIfUnset);
    void finishVersionAction(const std::optional<Error>& error, const QString& failureTitle,
        const QString& event);
    void storeWidth();
    std::optional<int> rowOf(const VersionCell& cell) const;
    QDate today() const;

    Services m_services;
    std::shared_ptr<Quendle::Screen> m_screen;
    bool m_isCompact = false;
    Mode m_mode;
    std::vector<CellType> m_cellTypes;
    std::vector<QWidget*> m_rows;
    std::optional<int> m_selectedRow;
    QPointer<QWidget> m_onboardingSourceView;
    std::shared_ptr<Route> m_postponedRoute;
    std::optional<NetworkClient::Request> m_versionsTask;

    QWidget* m_contentView = nullptr;
    Box* m_headerBox = nullptr;
    Box* m_highlightChangesContainerView = nullptr;
    TextBadgeView* m_newBadgeView = nullptr;
    Button* m_hintActionButton = nullptr;
    QScrollArea* m_scrollView = nullptr;
    QWidget* m_listView = nullptr;
    Box* m_toggleButtonBackgroundBox = nullptr;
    Button* m_toggleButton = nullptr;
    QPointer<LoadingView> m_loadingView;
    double m_expandedWidth = ScreenVersionsRows::minimumWidth;
    bool m_widthRestored = false;
};

} // namespace Moxary
