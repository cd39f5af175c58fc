#pragma once

#include <Quendle/BarrelMember.h>

#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QHBoxLayout;
class QLabel;

namespace Quendle {
class VariantGroupScreen;
}

namespace Moxary {

class MenuController;
class VariantButton;

// The 26-point strip of the screen window that lists the screens of the shown screen's variant
// group: a button per variant that fits in 650 points, the rest behind "…", whose menu also
// offers "Manage Variants" to members who may manage them. Clicks ask the owner to show a
// variant; the strip marks the one shown.
class ScreenVariantsNavigatorView : public QWidget
{
    Q_OBJECT

public:
    using Variants = std::vector<std::shared_ptr<Quendle::VariantGroupScreen>>;

    explicit ScreenVariantsNavigatorView(
        std::optional<Quendle::BarrelMember::Role> memberRole, QWidget* parent = nullptr);
    ~ScreenVariantsNavigatorView() override;

    // Same names: only the selection moves (or nothing, for the same index). Other names rebuild
    // the buttons.
    void setVariants(Variants variants, std::optional<int> selectedIndex);
    void updateSelection();
    // A variant was renamed elsewhere: the one with its identifier takes the new name.
    void variantDidChange(const std::shared_ptr<Quendle::VariantGroupScreen>& variant);

    const Variants& variants() const { return m_variants; }
    std::optional<int> selectedIndex() const { return m_selectedIndex; }
    const QStringList& displayedVariants() const { return m_displayedVariants; }
    const QStringList& remainingVariants() const { return m_remainingVariants; }
    const std::vector<VariantButton*>& variantButtons() const { return m_variantButtons; }
    VariantButton* moreButton() const { return m_moreButton; }
    bool canManageVariants() const;

    // The "…" menu's entries and the user's choice among them (an index into them).
    QStringList moreMenuTitles() const;
    void moreMenuItemChosen(int index);
    void variantButtonClicked(VariantButton* button);
    void moreButtonClicked();
    // The pointer entered (or left) the button at a position.
    void variantButtonHovered(int index, bool entered);

Q_SIGNALS:
    void variantSelected(int index);
    void manageVariantsRequested(QWidget* anchor);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild(const QStringList& names);

    std::optional<Quendle::BarrelMember::Role> m_memberRole;
    Variants m_variants;
    std::optional<int> m_selectedIndex;
    QStringList m_displayedVariants;
    QStringList m_remainingVariants;
    std::vector<VariantButton*> m_variantButtons;
    QLabel* m_iconLabel = nullptr;
    QWidget* m_buttonsRow = nullptr;
    QHBoxLayout* m_buttonsLayout = nullptr;
    VariantButton* m_moreButton = nullptr;
    std::unique_ptr<MenuController> m_moreMenu;
};

} // namespace Moxary
