#pragma once

#include "SectionHeaderContent.h"
#include "SectionHeaderDrops.h"
#include "SectionHeaderMenu.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace Moxary {

class Box;
class Button;
class ExpandingFocusTextField;
class Label;
class MenuController;

// The header of one section of a grid of screens or components: the name and description,
// both edited in place, the number of items while collapsed, a drag handle, the collapse toggle
// and the settings menu. It changes no model object: every user action is a signal carrying the
// section's identifier, and the owner applies it and hands the header fresh content.
//
//     auto* header = new SectionHeaderView(parent);
//     header->configure(sectionHeaderContent(*section), { .isEditable = canEdit, .isDraggable = false });
//     connect(header, &SectionHeaderView::renamed, this, &Dashboard::renameSection);
class SectionHeaderView : public QWidget
{
    Q_OBJECT

public:
    enum class ExpansionSource { focus = 0, toggle = 1 };
    Q_ENUM(ExpansionSource)

    struct Options
    {
        bool isEditable = true;
        bool isDraggingEnabled = true;
        bool isDraggable = true;
        bool isSubsectionCreationEnabled = false;
        bool shouldUseSmallerDragIcon = false;
        bool shouldCropFocusBackground = false;
        // Flow entries belong to a project dashboard's sections only.
        bool isDashboardSection = true;
    };

    explicit SectionHeaderView(QWidget* parent = nullptr);
    ~SectionHeaderView() override;

    void configure(std::optional<SectionHeaderContent> content, const Options& options);
    void configure(std::optional<SectionHeaderContent> content) { configure(std::move(content), m_options); }
    const std::optional<SectionHeaderContent>& content() const { return m_content; }
    const Options& options() const { return m_options; }

    bool isTopLevel() const { return m_isTopLevel; }
    void setTopLevel(bool isTopLevel);

    // The grid layout's horizontal margin; the header's insets follow it.
    void updateHorizontalMargin(int margin);
    // Hides the content and shows the dragging background while the owner drags the header.
    void setDraggingAppearance(bool isDragging);

    // The owner's text for a collapsed section instead of the header's own count; none keeps it.
    using CollapsedTextProvider = std::function<std::optional<QString>(const SectionHeaderContent&)>;
    void setCollapsedTextProvider(CollapsedTextProvider provider) { m_collapsedTextProvider = std::move(provider); reload(); }
    // Whether a drop of the given kind was carried out; without a handler nothing is dropped.
    using DropHandler = std::function<bool(SectionHeaderDraggedItem, const Quendle::Identifier&)>;
    void setDropHandler(DropHandler handler) { m_dropHandler = std::move(handler); }

    ExpandingFocusTextField* nameTextField() const { return m_nameField; }
    ExpandingFocusTextField* descriptionTextField() const { return m_descriptionField; }
    Label* numberOfItemsLabel() const { return m_numberOfItemsLabel; }
    Label* descriptionLengthLabel() const { return m_descriptionLengthLabel; }
    Button* toggleButton() const { return m_toggleButton; }
    Button* settingsButton() const { return m_settingsButton; }
    Button* dragHandle() const { return m_dragHandle; }
    Box* topLine() const { return m_topLine; }
    Box* bottomLine() const { return m_bottomLine; }
    // The attached issues under the name while the section is open; none otherwise.
    QWidget* jiraAttachmentRows() const { return m_jiraRows; }
    // The settings menu while it shows; the entries it was built from.
    MenuController* menuController() const { return m_menu.get(); }
    const std::vector<SectionHeaderMenuEntry>& menuEntries() const { return m_menuEntries; }

    // Builds and shows the settings menu (the settings button's action).
    void showSettingsMenu();

    // What a drag of the section shows: the header's top 77 points as they look collapsed (an
    // expanded section is expanded again at once), on a tinted, outlined plate 2 points larger on
    // every side. Null without a section or when nothing could be grabbed.
    QPixmap makeDraggingImage();
    // The search matches currently marked on the name; empty while none are drawn.
    QList<TextRange> shownNameHighlightRanges() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void collapseRequested(const Quendle::Identifier& section);
    void expandRequested(const Quendle::Identifier& section, Moxary::SectionHeaderView::ExpansionSource source);
    void renamed(const Quendle::Identifier& section, const QString& name);
    void renameCancelled(const Quendle::Identifier& section);
    void nameEditingEnded(const Quendle::Identifier& section);
    void descriptionChanged(const Quendle::Identifier& section, const QString& description);
    void descriptionEditingEnded(const Quendle::Identifier& section);
    void settingsButtonClicked(const Quendle::Identifier& section);
    // A menu entry; `flowIndex` names the flow for the flow entry (0 for its single form).
    void menuEntryChosen(const Quendle::Identifier& section, Moxary::SectionHeaderMenuEntry::Kind kind,
        std::optional<int> flowIndex, QWidget* anchor);
    void dragHandleFocusChanged(const Quendle::Identifier& section, bool isFocused);
    void draggingWillBegin(const Quendle::Identifier& section);
    void draggingDidEnd(const Quendle::Identifier& section);
    void moreJiraAttachmentsClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void reload();
    void layoutContent();
    void updateAppearance(bool isHighlighted);
    void updateDescriptionLength();
    void endNameEditing();
    void endDescriptionEditing();
    void beginDescriptionEditing();
    void showDescriptionDisplayForm(const QString& text);
    void showDescriptionEditForm();
    bool isDescriptionEditable() const;
    void cancelEditing(ExpandingFocusTextField* field);
    void menuChosen(int index, std::optional<std::vector<int>> path);
    void toggleClicked();
    void beginDraggingSection();
    void showLines(const SectionHeaderDropFeedback& feedback);
    QWidget* makeJiraRows(const SectionHeaderContent& content);

    std::optional<SectionHeaderContent> m_content;
    Options m_options;
    bool m_isTopLevel = true;
    bool m_isHighlighted = false;
    bool m_isDragging = false;
    bool m_isCancelling = false;
    int m_margin = 0;
    bool m_hasMargin = false;
    QString m_description;
    CollapsedTextProvider m_collapsedTextProvider;
    DropHandler m_dropHandler;

    Box* m_backgroundBox = nullptr;
    Button* m_dragHandle = nullptr;
    ExpandingFocusTextField* m_nameField = nullptr;
    ExpandingFocusTextField* m_descriptionField = nullptr;
    Label* m_descriptionLengthLabel = nullptr;
    Label* m_numberOfItemsLabel = nullptr;
    Label* m_jiraLabel = nullptr;
    QWidget* m_jiraRows = nullptr;
    Button* m_toggleButton = nullptr;
    Button* m_settingsButton = nullptr;
    Box* m_topLine = nullptr;
    Box* m_bottomLine = nullptr;
    QWidget* m_nameHighlight = nullptr;
    std::unique_ptr<MenuController> m_menu;
    std::vector<SectionHeaderMenuEntry> m_menuEntries;
};

} // namespace Moxary
