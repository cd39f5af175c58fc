#pragma once

#include <Moxary/Foundation/Routing/RouteURLController.h>
#include <Moxary/Screen/Inspector/InspectorLinkView.h>

#include <QWidget>

#include <memory>
#include <vector>

class QVBoxLayout;

namespace Moxary {

class Button;
class FocusView;
class MenuController;
class Route;

// The links of one route as rows with copy buttons: the web link and the app URI (multiple style)
// or the web link alone with a menu to copy either (single style). The web link shows in its long
// form until the short link comes. Copying is the owner's, through `didCopy`.
class InspectorLinksView : public QWidget
{
    Q_OBJECT

public:
    using Style = InspectorLinkView::Style;

    InspectorLinksView(std::shared_ptr<Route> route, const Style& style, bool showsCopyButtonsOnHover,
        QWidget* parent = nullptr);
    ~InspectorLinksView() override;

    const std::vector<InspectorLinkView*>& linkViews() const { return m_linkViews; }
    RouteURLController* routeURLController() const { return m_routeURLController; }
    FocusView* focusView() const { return m_focusView; }
    // The copy menu while it is (or was last) offered, for tests.
    MenuController* copyMenu() const { return m_copyMenu.get(); }

    void updateCopyButtons(bool isFocused);
    // The user's choice in the copy menu: 0 the web link, 1 the app URI, -1 dismissed.
    void copyMenuItemChosen(int index);

Q_SIGNALS:
    void didCopy(const Moxary::RouteURLController::Link& link, Moxary::InspectorLinkView* row);

private:
    void showCopyMenu(Button* button, const QString& articleName);
    void shortURLFetched();

    RouteURLController* m_routeURLController;
    Style m_style;
    FocusView* m_focusView = nullptr;
    std::vector<InspectorLinkView*> m_linkViews;
    std::unique_ptr<MenuController> m_copyMenu;
};

} // namespace Moxary
