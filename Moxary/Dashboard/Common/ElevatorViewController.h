#pragma once

#include "ElevatorRows.h"

#include <Moxary/Views/Kit/ViewController.h>

#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

class QAbstractScrollArea;
class QScrollArea;
class QVariantAnimation;

namespace Moxary {

class ElevatorListView;
class SectionRepresenting;

class ElevatorViewControllerDelegate
{
public:
    virtual ~ElevatorViewControllerDelegate() = default;
    // The user clicked a section's row: the owner scrolls its content to that section.
    virtual void elevatorViewControllerDidSelectSection(const SectionRepresenting& section) = 0;
    // Moves among the owner's draggable sections; answers whether it moved.
    virtual bool elevatorViewControllerMoveSection(int from, int to) = 0;
    // Moves under a parent (none: the top level); owners without nesting ignore it.
    virtual void elevatorViewControllerMoveSection(
        const SectionRepresenting&, int, const std::optional<Quendle::Identifier>&)
    {
    }
};

// The floating list of an owner's sections that lies over the left edge of its scrolling content:
// one click jumps to a section, and the row of the section at the top of the content is marked.
// It slides in from the left when opened from the owner's button, or shows at once beside a
// section header; it closes on a click outside it, Escape, a row click, the owner's scrolling
// (opened from the button) or the pointer leaving it (opened beside a header).
class ElevatorViewController : public ViewController
{
    Q_OBJECT
public:
    using FramesProvider = std::function<std::optional<std::vector<SectionFrames>>()>;

    // `boundedScrollArea` is the owner's scrolling content, `frames` its sections' geometry in
    // content coordinates and `boundedHeaderHeight` the height of the owner's header line.
    ElevatorViewController(QAbstractScrollArea* boundedScrollArea, FramesProvider frames, int boundedHeaderHeight,
        bool allowsDroppingAsSubsection = false, QObject* parent = nullptr);
    ~ElevatorViewController() override;

    void setDelegate(ElevatorViewControllerDelegate* delegate) { m_delegate = delegate; }

    // Puts the list into the owner's view (its parent), waiting off the left edge.
    void attach(QWidget* ownerView);

    void update(std::vector<const SectionRepresenting*> sections,
        std::optional<HeaderViewController::SortingKind> sortingKind, bool shouldPerformUpdateSections);
    void show();
    void show(int topOffset, int leftOffset);
    void hide();
    void updatePosition(int topOffset);

    const std::vector<ElevatorRow>& rows() const { return m_rows; }
    std::optional<ElevatorRow> scrolledRow() const { return m_scrolledRow; }
    bool isShownForSection() const { return m_isShownForSection; }
    bool isAnimating() const { return m_isAnimating; }
    bool isOpen() const;
    int leftConstant() const { return m_left; }
    int widthConstant() const { return m_width; }
    int scrollViewTopConstant() const { return m_scrollTop; }
    int scrollViewHeightConstant() const { return m_scrollHeight; }
    int scrollViewLeftConstant() const { return m_scrollLeft; }
    QScrollArea* scrollView() const { return m_scrollView; }
    ElevatorListView* listView() const { return m_list; }

    // A click on row `index` of the list.
    void didClickRow(int index);

    // Reordering by dragging rows (only while sorted by sections and the owner allows it).
    static QString pasteboardType();
    bool allowsDragging() const;
    void beginSectionDrag(const SectionRepresenting& section);
    void endSectionDrag();
    // A drop above table row `row`: whether the list takes it.
    bool acceptTableDrop(int row);
    // Over a section row that takes nested drops: the proposed level and lower half.
    void updateDropParent(const SectionRepresenting& target, int level);
    void clearDropParent();
    void dropSection(const SectionRepresenting& target, bool isBelow);
    std::optional<Quendle::Identifier> toSectionParentIdentifier() const { return m_toSectionParentIdentifier; }
    std::optional<int> draggingSectionIndex() const { return m_draggingSectionIndex; }

protected:
    QWidget* loadView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void boundedContentDidScroll();
    void markScrolledSection(const SectionRepresenting* section);
    void reloadRows();
    void relayout();
    void animateLeft(int to, int milliseconds, std::function<void()> done);
    void setMonitoring(bool monitoring);
    std::optional<int> superviewHeight() const;

    ElevatorViewControllerDelegate* m_delegate = nullptr;
    QPointer<QAbstractScrollArea> m_boundedScrollArea;
    FramesProvider m_frames;
    int m_boundedHeaderHeight;

    std::vector<const SectionRepresenting*> m_sections;
    std::vector<ElevatorRow> m_rows;
    std::optional<ElevatorRow> m_scrolledRow;
    std::optional<HeaderViewController::SortingKind> m_sortingKind;
    bool m_shouldPerformUpdateSections = false;
    bool m_isAnimating = false;
    bool m_isScrollInProgress = false;
    bool m_isShownForSection = false;
    bool m_monitoring = false;
    bool m_allowsDroppingAsSubsection = false;
    const SectionRepresenting* m_draggingSection = nullptr;
    std::optional<int> m_draggingSectionIndex;
    std::optional<Quendle::Identifier> m_toSectionParentIdentifier;

    int m_left = -ElevatorGeometry::wideWidth;
    int m_width = ElevatorGeometry::wideWidth;
    int m_scrollTop = ElevatorGeometry::scrollViewTop;
    int m_scrollHeight = 0;
    int m_scrollLeft = 0;

    QScrollArea* m_scrollView = nullptr;
    ElevatorListView* m_list = nullptr;
    QVariantAnimation* m_animation = nullptr;
};

} // namespace Moxary
