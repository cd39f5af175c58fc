#pragma once

#include "TagButton.h"

#include <Quendle/Identifier.h>

#include <QPixmap>
#include <QTimer>
#include <QWidget>

class QLineEdit;

#include <chrono>
#include <functional>
#include <optional>

#include <memory>
#include <utility>
#include <vector>

namespace Quendle {
class BarrelMember;
class Tag;
} // namespace Quendle

namespace Moxary {

class Label;

// One tag group as a box: its name above its tags, wrapped into rows, the selected ones on, and
// (on hover, for editors) the add pill. The box is rebuilt, not reconfigured, when its group
// changes.
class TagGroupView : public QWidget
{
    Q_OBJECT

public:
    struct Group
    {
        enum class Kind { individual, normal, status, assignee, variant };
        Quendle::Identifier identifier;
        QString name;
        Kind kind = Kind::normal;
        std::vector<std::shared_ptr<Quendle::Tag>> tags;
        std::vector<std::shared_ptr<Quendle::Tag>> selectedTags;
        std::vector<std::shared_ptr<Quendle::Tag>> suggestionTags;
        std::vector<std::shared_ptr<Quendle::BarrelMember>> members;
    };
    enum class AddTagButtonDisplay { never, onHover, always };
    // `compact` is a row of the tag window: the name in a line of its own in the list's type, the
    // pills tighter below it, and "Add tag" with its image.
    enum class Kind { normal, compact };
    struct CompactMetrics
    {
        static constexpr int nameLineHeight = 30;
        static constexpr int horizontalOuter = 12;
        static constexpr int horizontalInner = 6;
        static constexpr int verticalOuter = 8;
        static constexpr int verticalInner = 6;
        static constexpr int bottomPadding = 4;
    };

    TagGroupView(Group group, bool isEditable, AddTagButtonDisplay addTagButtonDisplay, QWidget* parent = nullptr);
    TagGroupView(Group group, bool isEditable, AddTagButtonDisplay addTagButtonDisplay, Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }

    const Group& group() const { return m_group; }
    const std::vector<TagButton*>& tagButtons() const { return m_tagButtons; }
    TagButton* addTagButton() const { return m_addButton; }
    AddTagButtonDisplay addTagButtonDisplay() const { return m_addDisplay; }
    Label* nameLabel() const { return m_nameLabel; }

    // Editors drag a group by its name and a tag by its pill; drops on this box go to the
    // handlers (a group above or below it, a tag at a position among its pills).
    static QString tagGroupPasteboardType();
    static QString tagPasteboardType();
    void setDropHandlers(std::function<bool(bool below)> groupDropped, std::function<bool(int index)> tagDropped);
    // Whether a press moved by `translation` has become a drag: 4 points across or down, whatever
    // the platform's own drag distance; a smaller move still ends as a click.
    static bool startsDrag(const QPoint& translation);
    // What a group dragged by its name shows: its top 34 points with the name and without the
    // pills, on a plate tinted and outlined in the accent colour, 2 points larger on every side.
    // Null when the box has no size.
    QPixmap groupDragImage();
    // The position among the pills a drop at `point` takes.
    int tagIndexAt(const QPoint& point) const;
    // The lines that mark where a dragged group would land, above or below this one.
    QWidget* topDropLine() const { return m_topLine; }
    QWidget* bottomDropLine() const { return m_bottomLine; }
    // The default group keeps its place: no group is dropped above or below it.
    void setRefusesGroupDrops(bool refuses) { m_refusesGroupDrops = refuses; }

    // "Add tag": a field in place of the add pill; Return makes a tag of what was typed, Escape
    // or an empty name gives up.
    void beginNewTag();
    QLineEdit* newTagField() const { return m_newTagField; }
    // A field over a tag's pill with its name; Return reports the new name, Escape gives up.
    void beginRenaming(TagButton* button);

    // A member tag reads as the member's name.
    void setTitle(TagButton* button, const QString& title);

    // The "Create new tag" pill after the tags: with a name it asks for a tag of that name
    // (`newTagRequested`), without one it opens the new tag's field in its place.
    void showCreateTagButton(const QString& name);
    TagButton* createTagButton() const { return m_createButton; }
    // Marks the first occurrence of a search text in the titles of the pills that are off, without
    // regard to case or accents; pills that are on are left plain. A compact row marks its name too.
    void highlightTags(const QString& text);
    // The first occurrence of `text` in `title` as a (start, length) range of `title`, ignoring
    // case and accents; none when it does not occur or is empty.
    static std::optional<std::pair<int, int>> foldedOccurrence(const QString& text, const QString& title);

    // An editable variant group's name is a field: the name typed last shows until the box is
    // rebuilt. A group not saved yet opens with its field ready for typing.
    QLineEdit* nameField() const { return m_nameField; }
    const std::optional<QString>& updatedGroupName() const { return m_updatedGroupName; }
    // The text of an empty variant group.
    Label* noValuesLabel() const { return m_noValuesLabel; }

    // The group's name line is left out, the pills start at the top.
    void setNameHidden(bool hidden);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // The height at `width` with "Add tag" shown or not, whatever the pointer does now: a hidden
    // "Add tag" takes no place, so a row can grow when the pointer reveals it.
    int heightForWidth(int width, bool addTagButtonShown) const;

    // The pointer's focus on the group, which reveals an "Add tag" shown on hover. With a delay,
    // the pointer must stay that long before the group takes the focus (hosts whose rows grow
    // with it keep them from jumping as the pointer passes); leaving ends it at once.
    bool isFocused() const { return m_isFocused; }
    void setFocused(bool focused);
    void setFocusDelay(std::chrono::milliseconds delay) { m_focusDelayTimer.setInterval(delay); }
    QTimer& focusDelayTimer() { return m_focusDelayTimer; }
    QSize sizeHint() const override;

Q_SIGNALS:
    void tagClicked(const Moxary::TagButton::Kind& kind);
    void suggestionClicked(const std::shared_ptr<Quendle::Tag>& tag);
    void tagHovered(Moxary::TagButton* button, bool isHovered);
    void focusChanged(bool focused);
    void addTagClicked();
    // A name typed into the new tag's field; for member groups the text filters the picker.
    void newTagNamed(const QString& name);
    void newTagTextChanged(const QString& text);
    void newTagEnded();
    void newTagRequested(const QString& name);
    void tagRenamed(const std::shared_ptr<Quendle::Tag>& tag, const QString& name);
    // A click on the group's name: its settings.
    void settingsRequested();
    // A right click on a tag pill.
    void tagMenuRequested(Moxary::TagButton* button, const QPoint& position);
    // A right click on the group beside its pills; never for a group offering suggestions.
    void groupMenuRequested(const QPoint& position);
    // Editing a variant group's name: a new name (or any name for a group not saved yet), then the
    // end; an empty name or Escape reports a cancel instead of a name.
    void groupRenamed(const QString& name);
    void groupNameEditingCancelled();
    void groupNameEditingEnded();
    void tagGroupDragStarted();
    void tagDragStarted(const std::shared_ptr<Quendle::Tag>& tag);
    void dragEnded();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    int layoutPills(int width, bool apply, std::optional<bool> addTagButtonShown = std::nullopt) const;
    void nameEditingDidEnd();
    void showDropLine(std::optional<bool> below);

    Group m_group;
    bool m_isEditable = false;
    Kind m_kind = Kind::normal;
    AddTagButtonDisplay m_addDisplay = AddTagButtonDisplay::never;
    Label* m_nameLabel = nullptr;
    std::vector<TagButton*> m_tagButtons;
    std::vector<TagButton*> m_suggestionButtons;
    TagButton* m_addButton = nullptr;
    TagButton* m_createButton = nullptr;
    bool m_isNameHidden = false;
    bool m_refusesGroupDrops = false;
    QWidget* m_topLine = nullptr;
    QWidget* m_bottomLine = nullptr;
    std::function<bool(bool)> m_groupDropped;
    std::function<bool(int)> m_tagDropped;
    QLineEdit* m_newTagField = nullptr;
    QLineEdit* m_nameField = nullptr;
    Label* m_noValuesLabel = nullptr;
    std::optional<QString> m_updatedGroupName;
    bool m_skipsNameEditingEnd = false;
    std::shared_ptr<Quendle::Tag> m_renamedTag;
    bool m_isFocused = false;
    QTimer m_focusDelayTimer;
    QPoint m_pressPosition;
    QObject* m_pressed = nullptr;
};

} // namespace Moxary
