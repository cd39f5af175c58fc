#pragma once

#include "MoveScreensRows.h"

#include <Moxary/Controllers/Screens/ModelActionContext.h>

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace Quendle {
class Project;
class Screen;
class Section;
} // namespace Quendle

namespace Moxary {

class BarrelController;
class Error;

// The popover that moves selected screens of a project into another project of the same platform
// and density, or into a new one. A chosen row is confirmed, then one chain runs: find or make the
// target, move the screens, refresh the target and open it with the moved screens highlighted. A
// project made for a move that then fails is deleted again.
class MoveScreensViewController : public QWidget
{
    Q_OBJECT

public:
    enum class MoveError { unknownProjectKind, unknownProjectDensityScale };

    MoveScreensViewController(std::shared_ptr<Quendle::Project> sourceProject,
        std::vector<std::shared_ptr<Quendle::Screen>> screens, const MoveScreensCandidates& candidates,
        BarrelController& barrels, QWidget* parent = nullptr);
    ~MoveScreensViewController() override;

    const std::vector<MoveScreensGroup>& groups() const { return m_groups; }
    const std::vector<MoveScreensCellType>& cellTypes() const { return m_cellTypes; }
    QList<QWidget*> rowViews() const { return m_rowViews; }
    bool isMoving() const { return m_elected.has_value(); }

    // What the screens' transfer talks to; the process-wide client and center by default.
    void setActionContext(ModelActionContext context) { m_actionContext = std::move(context); }
    // Moves this whole section of the source project (its subsections and their screens with it)
    // instead of the screens alone; a project made for it is named after it.
    void setSection(std::shared_ptr<Quendle::Section> section) { m_section = std::move(section); }
    const std::shared_ptr<Quendle::Section>& section() const { return m_section; }

    // Acts on a chosen row: nothing while a move runs or for information and header rows.
    void chooseTarget(int row);
    // The row the pointer or the arrow keys rest on, which Return and Space choose; -1 for none.
    int selectedRow() const { return m_selectedRow; }
    void selectRow(int row);

    static QString moveErrorText(MoveError error);

Q_SIGNALS:
    void willMoveScreens();
    void didEndMovingScreens();
    void dismissRequested();
    // The moved screens' new home, to open with them highlighted.
    void routeRequested(const Quendle::Identifier& project, const std::vector<Quendle::Identifier>& highlightedScreens);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void reloadCellTypes();
    void rebuildRows();
    void updateRowSelection();
    void runMove(const MoveScreensCellType& target);
    void transfer(const std::shared_ptr<Quendle::Project>& target, bool created);
    void fail(const Error& error, const std::shared_ptr<Quendle::Project>& created);
    void failWith(MoveError error);

    std::shared_ptr<Quendle::Project> m_sourceProject;
    std::vector<std::shared_ptr<Quendle::Screen>> m_screens;
    std::shared_ptr<Quendle::Section> m_section;
    MoveScreensCandidates m_candidates;
    BarrelController& m_barrels;
    ModelActionContext m_actionContext;
    std::vector<MoveScreensGroup> m_groups;
    std::vector<MoveScreensCellType> m_cellTypes;
    std::optional<MoveScreensCellType> m_elected;
    int m_selectedRow = -1;
    QVBoxLayout* m_rowsLayout = nullptr;
    QList<QWidget*> m_rowViews;
};

} // namespace Moxary
