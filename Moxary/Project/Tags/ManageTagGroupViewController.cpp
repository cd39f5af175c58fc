/*
 * Builds a fixed-width panel that edits a tag group's kind, name and thumbnail flag, then reports
 * the result through signals. With an existing group only that group's kind is listed and
 * preselected; without one, three kinds are offered, and the empty kind ("Default") starts
 * selected because m_selectedKind begins empty. reloadKinds rebuilds the kind rows, the checkbox's
 * visibility and the fixed height from m_kinds and m_selectedKind, so it runs after every kind
 * change. Name edits and kind changes emit didChangeName. create and deleteGroup emit their
 * outcome and then dismissRequested, and clear the flag that makes closing report a dismissal
 * without action.
 */
#include "ManageTagGroupViewController.h"

#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Controls/CheckBoxView.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/SystemFont.h>
#include <Moxary/Views/Text/FocusTextField.h>

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace Moxary {

namespace {

// Used both as each kind row's fixed height and in preferredHeight, so the computed panel height
// stays in step with the rows.
constexpr int kindRowHeight = 30;

Label* sectionLabel(const QString& text, QWidget* parent)
{
    auto* label = makeLabel(systemFont(13), Colors::secondaryLabelColor(), parent);
    label->setPlainText(text);
    label->setFixedHeight(30);
    label->setContentsMargins(12, 0, 12, 0);
    return label;
}

// The background is a default ColorRef and takes the control background colour only when
// highlighted; the fixed height of 24 is the button-row term in preferredHeight.
Button* footerButton(const QString& title, const ColorRef& color, QWidget* parent)
{
    auto* button = new Button(parent);
    button->setTitle(title);
    button->setTitleFont(systemFont(13, QFont::Medium));
    button->setTitleColor(color);
    button->setBackgroundColor(ColorRef());
    button->setHighlightedBackgroundColor(Colors::controlBackgroundColor());
    button->setTitleMarginLeft(12);
    button->setTitleMarginRight(12);
    button->setFixedHeight(24);
    return button;
}

// A kind row that reports clicks.
class KindRow : public QWidget
{
public:
    KindRow(std::function<void()> clicked, QWidget* parent)
        : QWidget(parent)
        , m_clicked(std::move(clicked))
    { }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Acts on the left button's release only, and does nothing when the row was built without
        // a callback.
        if (event->button() == Qt::LeftButton && m_clicked)
            m_clicked();
    }

private:
    std::function<void()> m_clicked;
};

} // namespace

ManageTagGroupViewController::ManageTagGroupViewController(std::shared_ptr<Quendle::TagGroup> tagGroup, QWidget* parent)
    : QWidget(parent)
    , m_tagGroup(std::move(tagGroup))
{
    setObjectName(QStringLiteral("manageTagGroup"));
    setFixedWidth(216);
    if (m_tagGroup) {
        // The kind of an existing group is not offered for change: the list holds only that kind,
        // already selected, so the checkbox and height match it from the start.
        m_kinds = { m_tagGroup->kind };
        m_selectedKind = m_tagGroup->kind;
    } else {
        // For a new group the empty kind comes first; since m_selectedKind is still empty, the
        // "Default" row gets the check mark.
        m_kinds = { std::nullopt, Quendle::TagGroup::Kind::member, Quendle::TagGroup::Kind::status };
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 6, 0, 12);
    layout->setSpacing(0);
    layout->addWidget(sectionLabel(tr("Choose type"), this));
    m_kindsLayout = new QVBoxLayout;
    m_kindsLayout->setSpacing(0);
    layout->addLayout(m_kindsLayout);
    layout->addSpacing(12);
    layout->addWidget(sectionLabel(tr("Tag group name"), this));

    auto* fields = new QVBoxLayout;
    fields->setContentsMargins(12, 0, 12, 0);
    fields->setSpacing(0);
    m_nameField = new FocusTextField(this);
    m_nameField->setObjectName(QStringLiteral("tagGroupName"));
    m_nameField->setFont(systemFont(13));
    m_nameField->setFocused(true);
    m_nameField->setTintColor(Colors::controlAccent());
    m_nameField->setFixedHeight(24);
    // A new group starts with "Tag Group" as both its text and its placeholder; an existing one
    // shows its own name with no placeholder.
    const QString name = m_tagGroup ? QString::fromStdString(m_tagGroup->name) : QStringLiteral("Tag Group");
    m_nameField->setText(name);
    m_nameField->setPlaceholderText(m_tagGroup ? QString() : QStringLiteral("Tag Group"));
    fields->addWidget(m_nameField);
    fields->addSpacing(15);
    // Starts checked only for an existing group whose shouldShowOnThumbnails is set and true; an
    // unset flag counts as unchecked.
    m_checkBox = new CheckBoxView(tr("Show status on thumbnails"), m_tagGroup && m_tagGroup->shouldShowOnThumbnails.value_or(false), false,
        true, 0, 15, this);
    m_checkBox->setFixedHeight(28);
    fields->addWidget(m_checkBox);
    fields->addSpacing(12);
    auto* buttons = new QHBoxLayout;
    m_deleteButton = footerButton(tr("Delete"), ColorRef(QColor(238, 103, 35)), this);
    m_deleteButton->setObjectName(QStringLiteral("deleteButton"));
    m_createButton = footerButton(m_tagGroup ? tr("Update") : tr("Create"), Colors::controlAccent(), this);
    m_createButton->setObjectName(QStringLiteral("createButton"));
    buttons->addWidget(m_deleteButton);
    buttons->addStretch(1);
    buttons->addWidget(m_createButton);
    fields->addLayout(buttons);
    layout->addLayout(fields);
    layout->addStretch(1);

    m_deleteButton->setVisible(m_tagGroup != nullptr);
    // Every edit goes through nameChanged; selectKind blocks this signal while it rewrites the
    // text itself.
    connect(m_nameField, &QLineEdit::textChanged, this, &ManageTagGroupViewController::nameChanged);
    connect(m_createButton, &Button::clicked, this, &ManageTagGroupViewController::create);
    connect(m_deleteButton, &Button::clicked, this, &ManageTagGroupViewController::deleteGroup);
    // Must run last: it reads m_checkBox and m_kindsLayout, which exist only from here on, and it
    // sets the first checkbox visibility and fixed height.
    reloadKinds();
}

QString ManageTagGroupViewController::kindTitle(const Kind& kind)
{
    if (!kind)
        return QStringLiteral("Default");
    // Any kind other than empty or member reads as "Status".
    return *kind == Quendle::TagGroup::Kind::member ? QStringLiteral("Member") : QStringLiteral("Status");
}

int ManageTagGroupViewController::preferredHeight(std::size_t kindCount, const Kind& selectedKind)
{
    // The terms follow the constructor's layout: top margin 6, label 30, the kind rows, spacing
    // 12, label 30, name field 24, spacing 15, button row 24, bottom margin 12. Three kinds with
    // Default selected give 6+30+90+12+30+24+15+24+12 = 243.
    const int base = 6 + 30 + kindRowHeight * static_cast<int>(kindCount) + 12 + 30 + 24 + 15 + 24 + 12;
    // Status shows the checkbox, 28 high with 12 of spacing after it, so three kinds with Status
    // selected give 243 + 40 = 283.
    return base + (selectedKind == Quendle::TagGroup::Kind::status ? 40 : 0);
}

void ManageTagGroupViewController::reloadKinds()
{
    // Old rows leave the layout and are hidden at once but deleted later: this runs from
    // selectKind inside a row's own mouse release handler, and deleting that row immediately would
    // destroy it while the handler still runs.
    for (QWidget* row : std::as_const(m_kindRows)) {
        m_kindsLayout->removeWidget(row);
        row->hide();
        row->deleteLater();
    }
    m_kindRows.clear();
    for (std::size_t index = 0; index < m_kinds.size(); ++index) {
        const int row = static_cast<int>(index);
        // The index is captured by value; rows are rebuilt in m_kinds order on every reload, so it
        // names the row's kind.
        auto* view = new KindRow([this, row] { selectKind(row); }, this);
        view->setObjectName(QStringLiteral("kindRow"));
        view->setFixedHeight(kindRowHeight);
        auto* line = new QHBoxLayout(view);
        line->setContentsMargins(12, 0, 12, 0);
        auto* title = makeLabel(systemFont(13), Colors::labelColor(), view);
        title->setPlainText(kindTitle(m_kinds[index]));
        auto* check = makeLabel(systemFont(13), Colors::controlAccent(), view);
        check->setObjectName(QStringLiteral("check"));
        check->setPlainText(QStringLiteral("✓"));
        // Compares optionals, so an empty selection marks the "Default" row.
        check->setVisible(m_kinds[index] == m_selectedKind);
        line->addWidget(title, 1);
        line->addWidget(check);
        m_kindsLayout->addWidget(view);
        m_kindRows.append(view);
    }
    m_checkBox->setVisible(m_selectedKind == Quendle::TagGroup::Kind::status);
    setFixedHeight(preferredHeight(m_kinds.size(), m_selectedKind));
}

void ManageTagGroupViewController::selectKind(int row)
{
    // An index out of range, or the kind already selected, changes nothing and emits nothing.
    if (row < 0 || row >= static_cast<int>(m_kinds.size()) || m_kinds[static_cast<size_t>(row)] == m_selectedKind)
        return;
    m_selectedKind = m_kinds[static_cast<size_t>(row)];
    // Choosing a kind replaces whatever name was typed with the kind's title, or "Tag Group" for
    // the empty kind.
    const QString title = m_selectedKind ? kindTitle(m_selectedKind) : QStringLiteral("Tag Group");
    // Held until the function returns, so nameChanged does not fire; the button state and
    // didChangeName below then happen once, after the rows are rebuilt.
    const QSignalBlocker blocker(m_nameField);
    m_nameField->setText(title);
    m_nameField->setPlaceholderText(title);
    reloadKinds();
    m_createButton->setEnabled(!m_nameField->text().trimmed().isEmpty());
    Q_EMIT didChangeName(m_nameField->text(), m_selectedKind);
}

void ManageTagGroupViewController::nameChanged()
{
    // A name of spaces alone would make a group nobody can read.
    m_createButton->setEnabled(!m_nameField->text().trimmed().isEmpty());
    // Sends the untrimmed text with the current kind on every edit.
    Q_EMIT didChangeName(m_nameField->text(), m_selectedKind);
}

// Empty for any kind but status, so receivers can tell "not applicable" apart from an unchecked
// box.
std::optional<bool> ManageTagGroupViewController::showFlag() const
{
    if (m_selectedKind != Quendle::TagGroup::Kind::status)
        return std::nullopt;
    return m_checkBox->isChecked();
}

void ManageTagGroupViewController::create()
{
    // A blank name returns without emitting or dismissing, even when create is called directly
    // rather than through the disabled button.
    const QString name = m_nameField->text().trimmed();
    if (name.isEmpty())
        return;
    // Cleared before the signals, so a close that follows dismissRequested does not also report
    // willDismissWithoutAction.
    m_willDismissWithoutAction = false;
    // An update carries the group itself and no kind, since an existing group's kind cannot change
    // here.
    if (m_tagGroup)
        Q_EMIT didUpdateTagGroup(m_tagGroup, name, showFlag());
    else
        Q_EMIT didCreateTagGroup(name, m_selectedKind, showFlag());
    Q_EMIT dismissRequested();
}

void ManageTagGroupViewController::deleteGroup()
{
    // Cleared even without a group, so this path emits only dismissRequested for a new group.
    m_willDismissWithoutAction = false;
    if (m_tagGroup)
        Q_EMIT didDeleteTagGroup(m_tagGroup);
    Q_EMIT dismissRequested();
}

void ManageTagGroupViewController::closing()
{
    if (m_willDismissWithoutAction)
        Q_EMIT willDismissWithoutAction();
}

} // namespace Moxary
