/*
 * Builds the tags-column tip as one row: an emoji, a sentence, example tags under a fade, the "Add
 * tag" button or its name field, and "Got it!". applyKind rebuilds the sentence and the examples
 * for the current kind and must run after setKind. The fade is a child of the view rather than of
 * the row, and placeGradient keeps it over the examples. Clicking "Add tag" swaps in the name
 * field, and finishing the edit either reports the name or brings the button back.
 */
#include "TagGroupHintView.h"

#include "DashboardImages.h"

#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Box.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/SystemFont.h>
#include <Moxary/Views/Text/ExpandingFocusTextField.h>

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>

namespace Moxary {

namespace {

// Fades the examples out and takes their clicks: they only show what tags look like.
class OnboardingTagsGradientView : public QWidget
{
public:
    // `isLeftToRight` puts the opaque end at the left edge and the clear end at the right; false
    // mirrors it.
    explicit OnboardingTagsGradientView(bool isLeftToRight, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_isLeftToRight(isLeftToRight)
    {
        setObjectName(QStringLiteral("onboardingTagsGradient"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QColor opaque = Colors::backgroundColor().resolve();
        // The background colour at 90 % opacity, fading to fully transparent across the width.
        opaque.setAlphaF(0.9f);
        QColor clear = opaque;
        clear.setAlphaF(0);
        QLinearGradient gradient(0, 0, width(), 0);
        gradient.setColorAt(0, m_isLeftToRight ? opaque : clear);
        gradient.setColorAt(1, m_isLeftToRight ? clear : opaque);
        painter.fillRect(rect(), gradient);
    }
    // Empty handlers keep presses and releases from reaching the example tags underneath.
    void mousePressEvent(QMouseEvent*) override { }
    void mouseReleaseEvent(QMouseEvent*) override { }

private:
    bool m_isLeftToRight;
};

// The example tag group with its own fade, from the other side.
class ExampleGroup : public QWidget
{
public:
    using QWidget::QWidget;
    // Set by applyKind after construction. When set, each resize stretches it over the whole group
    // and raises it above the group's tags.
    QWidget* fade = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        if (fade) {
            fade->setGeometry(rect());
            fade->raise();
        }
    }
};

// One example tag, drawn like a tag of the column.
QWidget* exampleTag(const QString& name)
{
    auto* pill = makeBox({ Colors::controlBackgroundColor(), ColorRef(), true, 0, 11, 1 });
    auto* label = makeLabel(systemFont(12, QFont::Medium), Colors::labelColor());
    label->setPlainText(name);
    auto* layout = new QHBoxLayout(pill->contentView());
    layout->setContentsMargins(10, 2, 10, 2);
    layout->addWidget(label);
    pill->setFixedHeight(22);
    return pill;
}

// Any kind other than members gets the status examples.
QStringList exampleNames(TagGroupHintView::TagGroupKind kind)
{
    if (kind == TagGroupHintView::TagGroupKind::members)
        return { QStringLiteral("Splinter"), QStringLiteral("Leonardo"), QStringLiteral("Donatello") };
    return { QStringLiteral("To-do"), QStringLiteral("In progress"), QStringLiteral("Done") };
}

} // namespace

// The row is built first so that applyKind, called last, finds the title, the tags container, the
// gradient and the "Add tag" button already in place.
TagGroupHintView::TagGroupHintView(TagGroupKind customTagGroupKind, QWidget* parent)
    : QWidget(parent)
    , m_customTagGroupKind(customTagGroupKind)
{
    // Called before the buttons below are given their images by name.
    loadDashboardImages();
    setObjectName(QStringLiteral("tagGroupHint"));
    m_hideButton = Button::makePlainButton(3);
    m_hideButton->setDrawsBackgroundWhenDisabled(false);
    m_hideButton->setImage(QStringLiteral("icRemove"));
    m_hideButton->setTitle(QStringLiteral("Got it!"));
    auto* emoji = makeLabel(systemFont(12), Colors::secondaryLabelColor());
    emoji->setPlainText(QStringLiteral("\U0001F481\u200D\u2640\uFE0F"));
    auto* title = makeLabel(systemFont(13), Colors::secondaryLabelColor());
    m_title = title;
    m_addTagButton = new Button;
    m_addTagButton->setObjectName(QStringLiteral("addTagButton"));
    m_addTagButton->applyStyle(Button::BackgroundStyle::none(), Button::TitleStyle::standard(), Button::ImageStyle::secondary());
    m_addTagButton->setTitleColor(Colors::secondaryLabelColor());
    m_addTagButton->setTitleFont(systemFont(13));
    m_addTagButton->setImage(QStringLiteral("icAddTag"));
    m_addTagButton->setTitle(QStringLiteral("Add tag"));
    m_addTagButton->setImageOffsetVertical(-1);
    m_addTagButton->setTitleMarginRight(0);
    m_addTagButton->setFixedHeight(22);
    // Hidden here; applyKind shows it only for the tags kind.
    m_addTagButton->hide();

    auto* addTagBox = makeBox({ Colors::controlBackgroundColor(), Colors::controlAccent().withAlpha(0.3), true, 2, 11, 1 });
    auto* field = new ExpandingFocusTextField;
    field->setObjectName(QStringLiteral("addTagNameField"));
    field->setFont(systemFont(13));
    field->setAlignment(Qt::AlignCenter);
    field->setPlaceholderText(QStringLiteral("Tag"));
    field->setFixedWidth(85);
    auto* boxLayout = new QHBoxLayout(addTagBox->contentView());
    boxLayout->setContentsMargins(2, 0, 2, 0);
    boxLayout->addWidget(field);
    addTagBox->setFixedHeight(22);
    // Hidden until actionButtonClicked swaps it in for the button.
    addTagBox->hide();
    m_addTagView = addTagBox;
    m_nameField = field;

    m_tags = new QWidget;
    m_tags->setObjectName(QStringLiteral("tagsStackView"));
    // It is a child of this view but not in the row layout, so placeGradient positions it over
    // m_tags by hand.
    m_gradient = new OnboardingTagsGradientView(true, this);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 16, 10);
    row->setSpacing(12);
    row->addWidget(emoji);
    row->addWidget(m_title);
    row->addWidget(m_tags);
    row->addWidget(m_addTagButton);
    row->addWidget(m_addTagView);
    row->addStretch(1);
    row->addWidget(m_hideButton);

    // The row layout can move or resize m_tags without resizing this view, so the filter lets the
    // fade follow it.
    m_tags->installEventFilter(this);
    connect(m_addTagButton, &Button::clicked, this, &TagGroupHintView::actionButtonClicked);
    // editingFinished comes on Return and when the field loses focus, and both end in
    // finishAddingTag.
    connect(field, &QLineEdit::editingFinished, this, &TagGroupHintView::finishAddingTag);
    applyKind();
}

QString TagGroupHintView::hintName(OnboardingKind kind)
{
    return kind == OnboardingKind::tagsEmptyOnboarding ? QStringLiteral("EmptyTags") : QStringLiteral("EmptyTagGroups");
}

void TagGroupHintView::applyKind()
{
    // Deleting the old layout does not delete its widgets, so the direct children are deleted too.
    // This lets applyKind run repeatedly without piling up examples. An ExampleGroup's fade goes
    // with its group.
    const bool tags = m_kind == OnboardingKind::tagsEmptyOnboarding;
    static_cast<Label*>(m_title)->setPlainText(tags ? QStringLiteral("Add tags to organize and filter screens.")
                                                    : QStringLiteral("Organize the screens more with tag groups."));
    delete m_tags->layout();
    qDeleteAll(m_tags->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    auto* layout = new QHBoxLayout(m_tags);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    // The tags tip always shows the status examples, whatever m_customTagGroupKind is.
    if (tags) {
        for (const QString& name : exampleNames(TagGroupKind::status))
            layout->addWidget(exampleTag(name));
    } else {
        // The example group: its label, its tags, and its own fade from the other side.
        auto* group = new ExampleGroup;
        auto* groupLayout = new QHBoxLayout(group);
        groupLayout->setContentsMargins(0, 0, 0, 0);
        groupLayout->setSpacing(12);
        auto* label = makeLabel(systemFont(13), Colors::secondaryLabelColor());
        label->setPlainText(m_customTagGroupKind == TagGroupKind::status ? QStringLiteral("Status:") : QStringLiteral("Members:"));
        groupLayout->addWidget(label);
        for (const QString& name : exampleNames(m_customTagGroupKind))
            groupLayout->addWidget(exampleTag(name));
        // Opaque at the right edge, mirroring the main fade.
        group->fade = new OnboardingTagsGradientView(false, group);
        group->fade->setObjectName(QStringLiteral("exampleGroupGradient"));
        layout->addWidget(group);
    }
    m_addTagButton->setVisible(tags);
    // Only the tags tip uses the shared fade; the tag-groups tip relies on the group's own fade.
    m_gradient->setVisible(tags);
    placeGradient();
}

void TagGroupHintView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeGradient();
}

bool TagGroupHintView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tags && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        placeGradient();
    return QWidget::eventFilter(watched, event);
}

void TagGroupHintView::placeGradient()
{
    // Both widgets are children of this view, so m_tags' geometry can be copied as it is.
    m_gradient->setGeometry(m_tags->geometry());
    // m_tags joined this view after the gradient was created and so stacks above it; raising puts
    // the fade back on top.
    m_gradient->raise();
}

void TagGroupHintView::actionButtonClicked()
{
    m_addTagView->show();
    m_addTagButton->hide();
    m_nameField->setFocus(Qt::OtherFocusReason);
}

void TagGroupHintView::finishAddingTag()
{
    const QString typed = m_nameField->text();
    // An empty or whitespace-only name, or a field that is no longer shown, falls through to the
    // end, which closes the field and brings back "Add tag".
    if (!typed.trimmed().isEmpty() && m_addTagView->isVisible()) {
        m_addTagView->hide();
        m_addTagButton->hide();
        m_nameField->clear();
        // Adding a tag always dismisses the tags hint, whatever kind this view shows. The emitted
        // name is untrimmed.
        if (dismissHint)
            dismissHint(hintName(OnboardingKind::tagsEmptyOnboarding));
        Q_EMIT didAddTag(typed);
        return;
    }
    m_addTagView->hide();
    m_addTagButton->show();
}

} // namespace Moxary
