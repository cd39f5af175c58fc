#pragma once

#include "StyleguidesEmptyStateView.h"
#include "StyleguidesListContent.h"

#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Barrels/BarrelSource.h>
#include <Moxary/Dashboard/Common/BarrelItem.h>
#include <Moxary/Dashboard/Common/HeaderViewController.h>
#include <Moxary/Dashboard/Common/WorkspaceEmptyStateHeaderView.h>
#include <Moxary/Dashboard/Create/CreateStyleguideViewControllerDelegate.h>
#include <Moxary/Dashboard/StyleguidesListRouting.h>
#include <Moxary/Views/Collection/CollectionViewBase.h>
#include <Moxary/Views/Collection/IndexPath.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/ViewController.h>

#include <QPointer>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QKeyEvent;

namespace Quendle {
class BarrelMember;
class Styleguide;
} // namespace Quendle

namespace Moxary {


class Button;
class CollectionViewTreeLayout;
class OrganizationController;
class Route;

// The "Styleguides" tab of a workspace: the styleguides of one source as cards, each styleguide
// with its descendants drawn as a tree joined by lines, standalone styleguides on their own, and
// the archived ones under their own header. A search lists every match on its own, best first.
// The owner sets the source and how far it is loaded, then calls resetForSource(); from then on
// the list follows the model's change notifications.
class StyleguidesViewController : public ViewController,
                                  public HeaderViewControllerDelegate,
                                  public BarrelItemDelegate,
                                  public CreateStyleguideViewControllerDelegate
{
    Q_OBJECT
public:
    enum class Status { pending, fetching, succeeded, failed };

    // What the list reads and what it hands on. Null controllers mean the shared ones.
    struct Services
    {
        BarrelController* barrels = nullptr;
        OrganizationController* organizations = nullptr;
        std::function<std::optional<Quendle::Identifier>()> signedInUser;
        // The signed-in user's membership of a workspace; the organization controller's cached
        // profile unless set.
        std::function<std::shared_ptr<Quendle::BarrelMember>(const Quendle::Identifier& workspace)> memberProfile;
        // Shows the pages of a styleguide the user is a member of; answers whether they are shown
        // now (so that a route can be handed to them).
        std::function<bool(const std::shared_ptr<Quendle::Styleguide>&)> showStyleguide;
        // Hands a route to the styleguide just shown.
        std::function<void(const std::shared_ptr<Route>&)> showRouteOnStyleguide;
        // Offers a styleguide the user is not a member of (its preview, where it can be joined).
        std::function<void(const std::shared_ptr<Quendle::Styleguide>&)> showPreview;
        // Replaces the list's own create sheet when set.
        std::function<void(const BarrelSource&)> createStyleguide;
        std::function<void(const QUrl&)> openURL;
        // The help-centre article on assigning roles, offered to a member who may not create.
        QUrl rolesArticle;
        // The vertical content offset, clamped to the visible height (the owner's header follows it).
        std::function<void(double)> didScroll;
        // The empty state asks to show another workspace.
        std::function<void(const Quendle::Identifier&)> chooseWorkspace;
        // Ends the navigation a route started.
        std::function<void()> finishNavigation;
        // Where analytics events go; none sends them to the tracker.
        std::function<void(const QString& event, const QVariantMap& properties)> track;
        // Shows the sheet or popover of a card's menu entry that the list does not carry out
        // itself (invite, make a copy, transfer ownership, choose a parent, delete), pointing at a
        // place in the list. Without it the cards do not offer those entries.
        std::function<void(const std::shared_ptr<Quendle::Styleguide>&, BarrelCardAction, QPoint)> showSheet;
    };

    static constexpr int headerHeight = 60;
    static constexpr QSize itemSize { 270, 212 };

    explicit StyleguidesViewController(Services services, QObject* parent = nullptr);
    ~StyleguidesViewController() override;

    const BarrelSource& source() const { return m_source; }
    void setSource(BarrelSource source) { m_source = std::move(source); }
    Status status() const { return m_status; }
    void setStatus(Status status) { m_status = status; }
    // After the owner changed the source: back to the top, no search, everything rebuilt.
    void resetForSource();
    void reloadStyleguides();

    using Section = StyleguidesListContent::Section;
    const std::vector<Section>& sections() const { return m_sections; }
    std::vector<std::shared_ptr<Quendle::Styleguide>> allStyleguides() const;
    std::shared_ptr<Quendle::Styleguide> styleguide(const IndexPath& path) const;
    // Where that very object is listed (identity, not identifier).
    std::optional<IndexPath> indexPath(const Quendle::Styleguide& styleguide) const;
    std::shared_ptr<Quendle::Styleguide> selectedStyleguide() const;
    void selectStyleguide(const Quendle::Styleguide& styleguide);
    const QString& query() const { return m_query; }

    const std::vector<std::shared_ptr<Quendle::Styleguide>>& highlightedStyleguides() const { return m_highlighted; }
    void highlightStyleguides(const QStringList& identifiers, bool scrollsToVisible);

    bool canCreateStyleguide() const;
    // Only once the source is loaded: the create sheet, whose new styleguide is then opened.
    void createStyleguide();
    // CreateStyleguideViewControllerDelegate
    void createStyleguideViewController(
        CreateStyleguideViewController* sheet, const std::shared_ptr<Quendle::Styleguide>& styleguide) override;

    // Nothing opens for an archived or status-less styleguide; a styleguide the user is not a
    // member of shows its preview. Answers whether its own pages are shown now.
    bool openStyleguide(const std::shared_ptr<Quendle::Styleguide>& styleguide);
    // The preview asks to open its styleguide (the user joined it there).
    void openFromPreview(const std::shared_ptr<Quendle::Barrel>& barrel);

    static bool canRoute(const Route& route);
    void route(const std::shared_ptr<Route>& route);
    std::shared_ptr<Route> currentRoute() const;
    const std::shared_ptr<Route>& postponedRoute() const { return m_routing.postponedRoute(); }

    HeaderViewController& headerViewController() const { return *m_header; }
    CollectionViewBase* collectionView() const { return m_collectionView; }
    CollectionViewTreeLayout* treeLayout() const { return m_layout; }
    StyleguidesEmptyStateView* emptyStateView() const { return m_emptyStateView; }
    WorkspaceEmptyStateHeaderView* workspaceEmptyStateHeaderView() const { return m_workspaceEmptyHeader; }
    Button* createButton() const { return m_createButton; }
    int headerTop() const;
    qreal contentTopMargin() const;

    bool handleKeyDown(QKeyEvent* event);

    // HeaderViewControllerDelegate
    void headerViewControllerDidSelectSortingKind(HeaderViewController*, const HeaderViewController::SortingKind&) override { }
    void headerViewControllerDidSearch(HeaderViewController*, const QString& text) override;
    void headerViewControllerDidCancelSearch(HeaderViewController*) override;
    void headerViewControllerDidMoveDown(HeaderViewController*) override;

    // BarrelItemDelegate
    void barrelItemDidUpdateAppearance(BarrelItem* item, const Quendle::Barrel& barrel) override;
    void openBarrel(BarrelItem* item, const Quendle::Barrel& barrel) override;
    void performMenuChoice(BarrelItem* item, const Quendle::Barrel& barrel, const BarrelCardMenu::Choice& choice,
        QPoint point) override;
    void join(BarrelItem* item, const Quendle::Barrel& barrel) override;
    std::vector<Quendle::Identifier> selectedBarrelIdentifiers() const override;
    std::vector<BarrelCardAction> unavailableMenuActions() const override;

    // Joining from a card; an error shows the alert and changes nothing else.
    void joinStyleguide(const std::shared_ptr<Quendle::Styleguide>& styleguide);
    // Asks first; Cancel sends nothing.
    void removeParent(const std::shared_ptr<Quendle::Styleguide>& styleguide);
    // Asks first; Cancel sends nothing.
    void leave(const std::shared_ptr<Quendle::Styleguide>& styleguide);
    // Asks `question`; on the action's button runs `run`, then `succeeded` while the list lives, or
    // tells a failure under `failureTitle`.
    void confirmThenRun(const QString& question, const QString& actionTitle, const QString& failureTitle,
        std::function<void(BarrelController&, BarrelController::Completion)> run,
        std::function<void(StyleguidesViewController&)> succeeded);

protected:
    QWidget* loadView() override;
    void viewDidLayout() override;

private:
    class DataSource;
    class Delegate;
    friend class DataSource;
    friend class Delegate;

    BarrelController& barrels() const;
    OrganizationController& organizations() const;
    std::shared_ptr<Quendle::BarrelMember> memberProfile() const;
    std::optional<Quendle::Identifier> signedInUser() const;
    std::shared_ptr<Quendle::Styleguide> loadedStyleguide(const Quendle::Barrel& barrel) const;
    void track(const QString& event, const QVariantMap& properties = {}) const;
    void showFailure(const QString& title, const QString& detail);
    void observeChanges();
    void scheduleReload();
    void updateCreateButton();
    void updateLayoutTopMargin();
    void updateTopPositions();
    void updateHighlightedItems();
    void recolourConnection(const IndexPath& path);

    Services m_services;
    BarrelSource m_source;
    Status m_status = Status::pending;
    std::vector<Section> m_sections;
    std::unordered_map<Quendle::Identifier, QList<TextRange>> m_nameHighlightRanges;
    std::unordered_map<Quendle::Identifier, bool> m_typeHighlights;
    std::vector<std::shared_ptr<Quendle::Styleguide>> m_highlighted;
    QString m_query;
    bool m_shouldTrackSearchEvent = false;
    bool m_isReloadScheduled = false;
    // The header's widgets went with the view: the header is left alone from then on.
    bool m_isViewGone = false;
    StyleguidesListRouting m_routing;

    HeaderViewController* m_header = nullptr;
    QPointer<CollectionViewBase> m_collectionView;
    CollectionViewTreeLayout* m_layout = nullptr;
    DataSource* m_dataSource = nullptr;
    Delegate* m_collectionDelegate = nullptr;
    QPointer<Button> m_createButton;
    // Owned by the view, which its owner may delete before this controller.
    QPointer<StyleguidesEmptyStateView> m_emptyStateView;
    QPointer<WorkspaceEmptyStateHeaderView> m_workspaceEmptyHeader;
};

} // namespace Moxary
