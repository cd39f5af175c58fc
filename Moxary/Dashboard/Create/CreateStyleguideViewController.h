#pragma once

#include "CreateSheetServices.h"

#include <Moxary/Controllers/Barrels/BarrelSource.h>
#include <Moxary/Controllers/Barrels/Styleguide+Hierarchy.h>
#include <Moxary/Foundation/CancelableTask.h>
#include <Moxary/Foundation/Error.h>
#include <Moxary/Views/Kit/ViewController.h>
#include <Quendle/Barrel.h>

#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QKeyEvent;
class QLabel;
class QModelIndex;
class QStandardItem;
class QStandardItemModel;

namespace Quendle {
class Styleguide;
}

namespace Moxary {

class BarrelKindView;
class BarrelSecondaryKindView;
class Button;
class CreateStyleguideViewControllerDelegate;
class OutlineView;
class Toolbar;

// The sheet that creates an "Untitled" styleguide in a workspace or the personal space. The user
// picks Base (preselected), Web, iOS, Android or macOS, and may create it as the child of one of
// the source's active styleguides, chosen in their tree. A child of another platform than its
// platform-specific parent is created only after the user answered the warning.
class CreateStyleguideViewController : public ViewController
{
    Q_OBJECT
public:
    // One styleguide of the parent tree, with its children.
    struct Cell
    {
        std::shared_ptr<Quendle::Styleguide> styleguide;
        std::vector<Cell> children;

        static Cell make(const TreeNode<std::shared_ptr<Quendle::Styleguide>>& node);
        // The children, each followed by its own descendants.
        std::vector<const Cell*> descendants() const;
    };

    explicit CreateStyleguideViewController(BarrelSource source, CreateSheetServices services = {}, QObject* parent = nullptr);
    ~CreateStyleguideViewController() override;

    void setDelegate(CreateStyleguideViewControllerDelegate* delegate) { m_delegate = delegate; }
    const BarrelSource& source() const { return m_source; }
    Quendle::Barrel::Kind selectedKind() const { return m_selectedKind; }
    const std::vector<Cell>& cells() const { return m_cells; }
    bool isSending() const { return m_sending; }

    // The active styleguides of the source that may become the parent, in the loaded order.
    std::vector<std::shared_ptr<Quendle::Styleguide>> candidateParents() const;
    void reloadParentStyleguides(bool expandingAll);
    // The styleguides whose rows are expanded now.
    std::vector<std::shared_ptr<Quendle::Styleguide>> expandedStyleguides() const;
    // The row of the first cell holding that very styleguide.
    QModelIndex indexOf(const Quendle::Styleguide& styleguide) const;
    std::shared_ptr<Quendle::Styleguide> selectedParent() const;

    void submitButtonClicked();
    void cancelButtonClicked();
    void showChildStyleguidesCheckboxClicked();
    void showChildStyleguidesButtonClicked();
    // The arrow keys move the choice; answers false for a key the sheet leaves to others.
    bool handleKeyDown(QKeyEvent* event);

    Toolbar* toolbar() const { return m_toolbar; }
    BarrelKindView* baseView() const { return m_baseView; }
    BarrelKindView* androidView() const { return m_androidView; }
    BarrelKindView* iOSView() const { return m_iOSView; }
    BarrelKindView* webView() const { return m_webView; }
    BarrelSecondaryKindView* macOSView() const { return m_macOSView; }
    QWidget* childStyleguidesBox() const { return m_childStyleguidesBox; }
    QCheckBox* showChildStyleguidesCheckbox() const { return m_checkbox; }
    Button* showChildStyleguidesButton() const { return m_rowButton; }
    QLabel* styleguidesInformationTextField() const { return m_information; }
    QWidget* scrollView() const { return m_scrollView; }
    OutlineView* outlineView() const { return m_outlineView; }

protected:
    QWidget* loadView() override;
    void viewDidAppear() override;

private:
    void select(Quendle::Barrel::Kind kind);
    void updateKindViews();
    void updateFirstResponder();
    void setControlsEnabled(bool enabled);
    void send(Quendle::Barrel::Kind kind, const std::shared_ptr<Quendle::Styleguide>& parent);
    void endSending();
    void finish(const std::shared_ptr<Quendle::Styleguide>& styleguide, bool hadParent, const std::optional<Error>& error);
    void styleguideDidChange(const void* object);
    std::optional<Quendle::Identifier> signedInUser() const;
    BarrelController& barrels() const;
    void fillModel();
    QStandardItem* makeItem(const Cell& cell);

    BarrelSource m_source;
    CreateSheetServices m_services;
    CreateStyleguideViewControllerDelegate* m_delegate = nullptr;
    Quendle::Barrel::Kind m_selectedKind = Quendle::Barrel::Kind::base;
    std::vector<Cell> m_cells;
    std::shared_ptr<CancelableTask> m_task;
    bool m_sending = false;

    Toolbar* m_toolbar = nullptr;
    BarrelKindView* m_baseView = nullptr;
    BarrelKindView* m_androidView = nullptr;
    BarrelKindView* m_iOSView = nullptr;
    BarrelKindView* m_webView = nullptr;
    BarrelSecondaryKindView* m_macOSView = nullptr;
    QWidget* m_childStyleguidesBox = nullptr;
    QCheckBox* m_checkbox = nullptr;
    Button* m_rowButton = nullptr;
    QLabel* m_information = nullptr;
    QWidget* m_scrollView = nullptr;
    OutlineView* m_outlineView = nullptr;
    QStandardItemModel* m_model = nullptr;
};

} // namespace Moxary
