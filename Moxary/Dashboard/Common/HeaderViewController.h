#pragma once

#include <Moxary/Views/Kit/ViewController.h>
#include <Moxary/Views/Menus/MenuItem.h>

#include <Quendle/Identifier.h>

#include <QPointer>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QTimer;

namespace Quendle {
class TagGroup;
}

namespace Moxary {

class Button;
class DottedButton;
class FocusTextField;
class FocusView;
class HeaderViewControllerDelegate;
class MenuController;
class StackView;

// The strip above a dashboard list: search field, sorting menu, an optional "Tags" button and
// three places for the owner's own views. It only reports; the owner filters and sorts.
class HeaderViewController : public ViewController
{
    Q_OBJECT
public:
    enum class Style { normal, center, compact };

    class SortingKind
    {
    public:
        enum class Kind { tagGroup, created, hierarchy, lastExported, lastUpdated, name, sections, tree };

        SortingKind(Kind kind); // not for tagGroup
        static SortingKind tagGroup(std::shared_ptr<const Quendle::TagGroup> group);

        Kind kind() const { return m_kind; }
        const std::shared_ptr<const Quendle::TagGroup>& group() const { return m_group; }
        // What the sorting button shows; a tag group's current name.
        QString title() const;
        // "Sort by Last Updated", "Sort from A-Z".
        QString menuTitle() const;

        // Tag groups compare by identifier, so a renamed group stays selected.
        friend bool operator==(const SortingKind& a, const SortingKind& b);

    private:
        Kind m_kind;
        std::shared_ptr<const Quendle::TagGroup> m_group;
        Quendle::Identifier m_groupIdentifier;
    };

    // `sortingKinds` must not be empty.
    HeaderViewController(std::vector<SortingKind> sortingKinds, QString searchTextFieldPlaceholderString, Style style,
        bool displaysBackground, bool insetsBackground, QObject* parent = nullptr);
    ~HeaderViewController() override;

    // Held weakly: the owner outlives its header or clears it.
    void setDelegate(HeaderViewControllerDelegate* delegate) { m_delegate = delegate; }

    Style style() const { return m_style; }
    const std::vector<SortingKind>& sortingKinds() const { return m_sortingKinds; }
    void setSortingKinds(std::vector<SortingKind> kinds);
    const SortingKind& selectedSortingKind() const { return m_selectedSortingKind; }
    // Call `updateSortingKindButton` afterwards.
    void setSelectedSortingKind(SortingKind kind) { m_selectedSortingKind = std::move(kind); }
    void updateSortingKindButton();

    bool displaysSortingKindButton() const { return m_displaysSortingKindButton; }
    void setDisplaysSortingKindButton(bool displays);
    bool displaysTagsButton() const { return m_displaysTagsButton; }
    void setDisplaysTagsButton(bool displays);
    bool drawsTagsButtonBackground() const { return m_drawsTagsButtonBackground; }
    void setDrawsTagsButtonBackground(bool draws);

    // Each replaces (and deletes) the previous view. A right accessory on the compact style is a
    // programmer error.
    QWidget* rightAccessoryView() const { return m_rightAccessoryView; }
    void setRightAccessoryView(QWidget* view);
    QWidget* leftAccessoryView() const { return m_leftAccessoryView; }
    void setLeftAccessoryView(QWidget* view);
    QWidget* leftEdgeAccessoryView() const { return m_leftEdgeAccessoryView; }
    void setLeftEdgeAccessoryView(QWidget* view);

    FocusTextField* searchTextField() const { return m_searchTextField; }
    Button* sortingKindButton() const { return m_sortingKindButton; }
    Button* tagsButton() const { return m_tagsButton; }
    // The trimmed search; nothing when it is empty.
    std::optional<QString> searchText() const;

    // Back to the first sorting kind and no search; the owner hears of the empty search at once.
    void resetSortingAndSearch();
    // No search, the sorting kept: what a search left alone for long ends with, so that the
    // sorting the user chose (and the list stored) stays on the header.
    void resetSearch();
    // Reports the search now, without waiting for the pause after typing.
    void invokeDidSearch();

    // The sorting menu's entries as built for the next click (extra entries of the delegate included).
    std::vector<MenuItem> sortingMenuEntries(qsizetype* extraCount = nullptr) const;
    void showSortingMenu();
    // The menu's answer: an index into `sortingMenuEntries()`, -1 when dismissed.
    void didChooseSortingMenuItem(int index);
    MenuController* sortingMenu() const { return m_menu.get(); }

    // The grey stand-in of the header that loading views show.
    static QWidget* makePlaceholderView(Style style, int height, QWidget* parent = nullptr);
    // The header's drop-down look, for owners' own buttons that stand beside it.
    static Button* makeDropdownButton(QWidget* parent = nullptr);
    static DottedButton* makeDottedDropdownButton(QWidget* parent = nullptr);

    // How long typing must pause before the search is reported.
    static constexpr int searchDelayMilliseconds = 300;

protected:
    QWidget* loadView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int leftInset() const;
    int styleGap() const;
    void installRightAccessoryView();
    void installLeftEdgeAccessoryView();
    void installLeftAccessoryView();
    void updateSearchDependentControls();
    void updateTagsButtonVisibility();
    void updateTagsButtonBackground();
    std::vector<MenuItem> additionalMenuItems() const;

    HeaderViewControllerDelegate* m_delegate = nullptr;
    std::vector<SortingKind> m_sortingKinds;
    SortingKind m_selectedSortingKind;
    QString m_placeholder;
    Style m_style;
    bool m_displaysBackground;
    bool m_insetsBackground;
    bool m_displaysSortingKindButton = true;
    bool m_displaysTagsButton = false;
    bool m_drawsTagsButtonBackground = false;

    StackView* m_containerStackView = nullptr;
    FocusTextField* m_searchTextField = nullptr;
    FocusView* m_sortingFocusView = nullptr;
    Button* m_sortingKindButton = nullptr;
    FocusView* m_tagsFocusView = nullptr;
    Button* m_tagsButton = nullptr;
    QPointer<QWidget> m_rightAccessoryView;
    QPointer<QWidget> m_leftAccessoryView;
    QPointer<QWidget> m_leftEdgeAccessoryView;
    QTimer* m_searchTimer = nullptr;
    std::unique_ptr<MenuController> m_menu;
    // The entries of the menu on show, so a late answer reads what the user saw.
    std::vector<MenuItem> m_shownEntries;
    qsizetype m_shownExtraCount = 0;
};

class HeaderViewControllerDelegate
{
public:
    virtual ~HeaderViewControllerDelegate() = default;
    virtual void headerViewControllerDidSelectSortingKind(
        HeaderViewController* header, const HeaderViewController::SortingKind& kind) = 0;
    virtual void headerViewControllerDidClickTagsButton(HeaderViewController*, Button*) { }
    // The trimmed text; empty when the search ended.
    virtual void headerViewControllerDidSearch(HeaderViewController* header, const QString& text) = 0;
    virtual void headerViewControllerDidCancelSearch(HeaderViewController*) { }
    virtual void headerViewControllerDidMoveDown(HeaderViewController*) { }
    virtual std::vector<MenuItem> headerViewControllerAdditionalSortingMenuItems(HeaderViewController*) { return {}; }
    virtual void headerViewControllerDidSelectAdditionalMenuItem(HeaderViewController*, const MenuItem&, int) { }
};

} // namespace Moxary
