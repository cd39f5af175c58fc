#pragma once

#include "WorkspaceSectionHeaderViewDelegate.h"
#include "WorkspaceSectionHeaderViewSectionRepresenting.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class QMenu;
class QMimeData;

namespace Moxary {

class Button;
class ClickTextField;
class DragView;
class FocusTextField;
class SectionDescriptionMarkdownView;
class WorkspaceSectionHeaderSummaryView;

// The header of a workspace section in the projects list: the name, edited in place; the summary
// line; the description with "Show more" / "Show less"; the collapse toggle and the settings
// menu; a drag handle that opens the floating section list. It keeps no state of the section:
// every command goes to the owner, which reloads the header afterwards. Project cards (and
// sections) dropped on it go to the owner too.
class WorkspaceSectionHeaderView : public QWidget
{
    Q_OBJECT
public:
    using Section = WorkspaceSectionHeaderViewSectionRepresenting;
    using Delegate = WorkspaceSectionHeaderViewDelegate;
    enum class DraggedItem { section, item };

    static constexpr int dragHandleDelayMilliseconds = 200;

    explicit WorkspaceSectionHeaderView(QWidget* parent = nullptr);

    // The owner sets these before reload(); the owner outlives the header or clears itself.
    void setDelegate(Delegate* delegate) { m_delegate = delegate; }
    void setSection(Section* section) { m_section = section; }
    Section* section() const { return m_section; }
    bool isEditable() const { return m_isEditable; }
    void setEditable(bool editable) { m_isEditable = editable; }
    bool isRestricted() const { return m_isRestricted; }
    void setRestricted(bool restricted) { m_isRestricted = restricted; }
    bool isDraggingEnabled() const { return m_isDraggingEnabled; }
    void setDraggingEnabled(bool enabled) { m_isDraggingEnabled = enabled; }
    // The header of the section being dragged stands out on the control background.
    bool isDragged() const { return m_isDragged; }
    void setDragged(bool dragged);
    // How many links a section may have (the configuration's limit).
    void setLinksMaxCount(int count) { m_linksMaxCount = count; }
    // Where "Learn more" of the description editor leads, and how links open.
    void setMarkdownHelpURL(const QUrl& url) { m_markdownHelpURL = url; }
    void setOpener(std::function<void(const QUrl&)> opener);

    void reload();
    void reloadDescription();
    void updateHorizontalMargin(double margin);

    // Commands.
    void toggleButtonClicked();
    void backgroundClicked();
    void showMoreAndLessClicked();
    // The settings menu's entries for the section as it is now.
    QStringList settingsMenuTitles() const;
    void chooseSettingsEntry(const QString& title);
    void settingsButtonClicked();
    void nameEditingDidEnd();
    // Keys in the name field; answers whether the key was handled.
    bool handleNameKey(int key);
    void requestAddLink();
    void requestEditLink(const std::shared_ptr<Section::Link>& link);
    void setHovered(bool hovered);

    // Drops.
    static QString sectionPasteboardType();
    // A press on the handle drags the section (sections the member may move only).
    void startSectionDrag();
    std::optional<DraggedItem> draggedItem(const QMimeData* data) const;
    bool isTopLineShown() const;
    bool isBottomLineShown() const;

    FocusTextField* nameTextField() const { return m_nameField; }
    // The search matches marked in the name as last reloaded; none while nothing is marked.
    QList<TextRange> shownNameHighlightRanges() const;
    WorkspaceSectionHeaderSummaryView* summaryView() const { return m_summaryView; }
    SectionDescriptionMarkdownView* descriptionView() const { return m_descriptionView; }
    ClickTextField* showMoreAndLessTextField() const { return m_showMoreAndLess; }
    Button* toggleButton() const { return m_toggleButton; }
    Button* settingsButton() const { return m_settingsButton; }
    DragView* dragView() const { return m_dragView; }
    double descriptionLeftOffset() const { return m_descriptionLeft; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void showIndicator(std::optional<DraggedItem> kind);
    void updateShowMoreAndLess();
    void placeLines();
    void applyMargins();

    Delegate* m_delegate = nullptr;
    Section* m_section = nullptr;
    bool m_isEditable = true;
    bool m_isRestricted = true;
    bool m_isDraggingEnabled = true;
    bool m_isDragged = false;
    bool m_hovered = false;
    int m_linksMaxCount = 8;
    double m_titleLeft = 29;
    double m_summaryLeft = 36;
    double m_descriptionLeft = 15;
    double m_right = 30;
    QUrl m_markdownHelpURL
        = QUrl(QStringLiteral("https://help.moxary.app/articles/lightweight-markdown"));
    std::function<void(const QUrl&)> m_opener;

    bool m_skipsEndEditing = false;
    FocusTextField* m_nameField = nullptr;
    QWidget* m_nameHighlight = nullptr;
    DragView* m_dragView = nullptr;
    Button* m_toggleButton = nullptr;
    Button* m_settingsButton = nullptr;
    WorkspaceSectionHeaderSummaryView* m_summaryView = nullptr;
    SectionDescriptionMarkdownView* m_descriptionView = nullptr;
    ClickTextField* m_showMoreAndLess = nullptr;
    QWidget* m_titleRow = nullptr;
    QWidget* m_topLine = nullptr;
    QWidget* m_bottomLine = nullptr;
};

} // namespace Moxary
