#pragma once

#include "BarrelCardLooks.h"
#include "BarrelCardMenu.h"

#include <Moxary/Controllers/Barrels/BarrelPinStatus.h>
#include <Moxary/Foundation/StringHelpers.h>

#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

class QMimeData;

namespace Quendle {
class Barrel;
class Organization;
} // namespace Quendle

namespace Moxary {

class BarrelItem;
class BarrelItemView;
class MenuController;

// The list that shows the cards; every change to a barrel is its to make.
class BarrelItemDelegate
{
public:
    virtual ~BarrelItemDelegate() = default;
    virtual void barrelItemDidUpdateAppearance(BarrelItem*, const Quendle::Barrel&) { }
    virtual void openBarrel(BarrelItem* item, const Quendle::Barrel& barrel) = 0;
    virtual void barrelItemWillShowMenu(BarrelItem*, const Quendle::Barrel&) { }
    // A menu entry was chosen; `point` is where popovers it opens should point, in the card.
    virtual void performMenuChoice(BarrelItem* item, const Quendle::Barrel& barrel, const BarrelCardMenu::Choice& choice,
        QPoint point) = 0;
    virtual void join(BarrelItem*, const Quendle::Barrel&) { }
    virtual void togglePin(BarrelItem*, const Quendle::Barrel&, QWidget* /*sourceView*/) { }
    virtual void showWorkflowStatuses(BarrelItem*, const Quendle::Barrel&, QWidget* /*sourceView*/) { }
    virtual std::vector<Quendle::Identifier> selectedBarrelIdentifiers() const { return {}; }
    virtual bool isPresentingBarrelSheet() const { return false; }
    // Menu entries the owner cannot carry out; the card's menu leaves them out.
    virtual std::vector<BarrelCardAction> unavailableMenuActions() const { return {}; }
};

// A project or styleguide card: keeps its looks in step with selection and hover, answers double
// clicks, Control-clicks and right clicks, and reports every request to its list.
class BarrelItem : public QObject
{
    Q_OBJECT
public:
    enum class Kind { project, styleguide };
    static constexpr QSize projectSize { 294, 236 };

    explicit BarrelItem(Kind kind, QObject* parent = nullptr);
    ~BarrelItem() override;

    BarrelItemView* view() const { return m_view; }
    void setDelegate(BarrelItemDelegate* delegate) { m_delegate = delegate; }

    // What the list knows when it configures the card.
    struct Configuration
    {
        std::shared_ptr<const Quendle::Barrel> barrel;
        std::optional<Quendle::Identifier> signedInUser;
        // The workspace shown and the user's role in it; none for the personal space.
        std::shared_ptr<const Quendle::Organization> organization;
        std::optional<Quendle::BarrelMember::Role> workspaceRole;
        bool shouldDisplayWorkflowStatusButton = false;
        std::optional<QList<TextRange>> nameHighlightRanges;
        std::optional<bool> highlightsKind;
        bool isHighlighted = false;
        BarrelPinStatus pinStatus;
        bool hasParentCandidates = false;
        bool hasLoadedParent = false;
    };
    void configure(Configuration configuration);
    const std::shared_ptr<const Quendle::Barrel>& barrel() const { return m_configuration.barrel; }

    void setSelected(bool selected);
    void setHighlighted(bool highlighted);
    // The list's focus changed: redraw the selection in accent or grey.
    void setEmphasized(bool emphasized);
    BarrelCardLooks::AppearanceState appearanceState() const;

    // The card's menu as it would show now.
    BarrelCardMenu menu() const;
    void showMenu(QPoint point, bool fromMouse);
    MenuController* menuController() const { return m_menuController.get(); }
    void performMenuItem(int index, const std::optional<std::vector<int>>& path);

    // The hover handling, also run when the pointer leaves.
    void setHovered(bool hovered);

    // What a dragged project card carries; readers only test the type.
    static QString pasteboardType();
    static void writeDragData(QMimeData& data, const Quendle::Barrel& barrel);

private:
    void applyAppearance();
    std::optional<Quendle::BarrelMember::Role> roleInBarrel() const;

    Kind m_kind;
    BarrelItemView* m_view = nullptr;
    BarrelItemDelegate* m_delegate = nullptr;
    Configuration m_configuration;
    bool m_isSelected = false;
    bool m_isHighlighted = false;
    bool m_isEmphasized = true;
    std::unique_ptr<MenuController> m_menuController;
    BarrelCardMenu m_shownMenu;
    QPoint m_menuPoint;
    bool m_menuFromMouse = false;
};

} // namespace Moxary
