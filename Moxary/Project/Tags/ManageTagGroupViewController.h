#pragma once

#include <Quendle/TagGroup.h>

#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace Moxary {

class Button;
class CheckBoxView;
class FocusTextField;
class Label;

// The popover that creates a project's tag group (choosing its kind) or renames, re-flags or
// deletes an existing one. It changes nothing itself: every outcome is a signal for the tags
// column, which sends it.
class ManageTagGroupViewController : public QWidget
{
    Q_OBJECT

public:
    using Kind = std::optional<Quendle::TagGroup::Kind>;

    // No group: a new one is made.
    explicit ManageTagGroupViewController(std::shared_ptr<Quendle::TagGroup> tagGroup = nullptr, QWidget* parent = nullptr);

    // "Default", "Member", "Status".
    static QString kindTitle(const Kind& kind);
    static int preferredHeight(std::size_t kindCount, const Kind& selectedKind);

    const std::vector<Kind>& kinds() const { return m_kinds; }
    const Kind& selectedKind() const { return m_selectedKind; }
    void selectKind(int row);
    QList<QWidget*> kindRows() const { return m_kindRows; }
    FocusTextField* nameTextField() const { return m_nameField; }
    CheckBoxView* showStatusCheckBox() const { return m_checkBox; }
    Button* createButton() const { return m_createButton; }
    Button* deleteButton() const { return m_deleteButton; }

    void create();
    void deleteGroup();
    // The popover closes: without Create, Update or Delete the column drops its preview.
    void closing();

Q_SIGNALS:
    void didCreateTagGroup(const QString& name, const Moxary::ManageTagGroupViewController::Kind& kind, std::optional<bool> shouldShowOnThumbnails);
    void didUpdateTagGroup(const std::shared_ptr<Quendle::TagGroup>& tagGroup, const QString& name, std::optional<bool> shouldShowOnThumbnails);
    void didDeleteTagGroup(const std::shared_ptr<Quendle::TagGroup>& tagGroup);
    void didChangeName(const QString& name, const Moxary::ManageTagGroupViewController::Kind& kind);
    void willDismissWithoutAction();
    void dismissRequested();

private:
    void reloadKinds();
    void nameChanged();
    std::optional<bool> showFlag() const;

    std::shared_ptr<Quendle::TagGroup> m_tagGroup;
    std::vector<Kind> m_kinds;
    Kind m_selectedKind;
    bool m_willDismissWithoutAction = true;
    QVBoxLayout* m_kindsLayout = nullptr;
    QList<QWidget*> m_kindRows;
    FocusTextField* m_nameField = nullptr;
    CheckBoxView* m_checkBox = nullptr;
    Button* m_createButton = nullptr;
    Button* m_deleteButton = nullptr;
};

} // namespace Moxary
