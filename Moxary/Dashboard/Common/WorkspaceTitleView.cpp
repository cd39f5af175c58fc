/*
 * Builds the dashboard's workspace title widget. A FocusView fills the widget, and inside it a
 * middle-eliding label and a chevron button are stacked on top of one another, with only one
 * visible at a time. setKind stores a Kind, and applyKind shows the label for the normal form or
 * the button for the chevron form, giving whichever is shown the title or the fallback. The static
 * title() turns a workspace identifier and the loaded list into such a Kind. Both size hints
 * follow whichever child the current form shows, so the owner's layout tracks the switch.
 */
#include "WorkspaceTitleView.h"

#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Controls/FocusView.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/SystemFont.h>

#include <QLabel>
#include <QPainter>
#include <QStackedLayout>

namespace Moxary {

namespace {

// Shown whenever the Kind carries no title, as for the plain kind that title() answers while the
// list is not loaded.
const QString fallbackTitle = QStringLiteral("Moxary");

// Workspace names often share their start and end ("Acme – Design", "Acme – Marketing"): a cut in
// the middle keeps both ends readable.
class MiddleElidingLabel : public QLabel
{
public:
    using QLabel::QLabel;

    // A zero minimum width lets layouts squeeze the label below its text width; paintEvent then
    // elides the text instead of clipping it.
    QSize minimumSizeHint() const override { return { 0, QLabel::minimumSizeHint().height() }; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Resolved at paint time, so the text follows the appearance.
        painter.setPen(Colors::labelColor().resolve());
        painter.setFont(font());
        // Elision uses the contents rectangle's width, so a name wider than the label keeps its
        // first and last characters with an ellipsis in between.
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width());
        painter.drawText(contentsRect(), int(alignment()), shown);
    }
};

} // namespace

WorkspaceTitleView::WorkspaceTitleView(QWidget* parent)
    : QWidget(parent)
{
    m_focusView = new FocusView(this);
    auto* outer = new QStackedLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_focusView);

    auto* label = new MiddleElidingLabel(fallbackTitle);
    label->setObjectName(QStringLiteral("workspaceTitleText"));
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(systemFont(13));
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_textField = label;

    m_button = new Button;
    m_button->setObjectName(QStringLiteral("workspaceTitleButton"));
    m_button->setImageMarginHorizontal(6);
    m_button->setImage(QStringLiteral("icChevronDown"));
    m_button->setAlternateImage(QStringLiteral("icChevronDown"));
    m_button->setTitleAlignment(Qt::AlignLeft);
    m_button->setImagePosition(Button::ImagePosition::right);
    m_button->setTitleFont(systemFont(13));
    m_button->setTitleMarginLeft(5);
    m_button->setTitleMarginRight(5);
    m_button->setDrawsBackground(false);
    // Workspace names are shown as typed.
    m_button->setTitleUsesMarkup(false);

    auto* inner = new QStackedLayout(m_focusView);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setStackingMode(QStackedLayout::StackAll);
    inner->addWidget(m_textField);
    inner->addWidget(m_button);

    // The button draws its background only while the focus view reports focus, so keyboard focus
    // shows on the otherwise flat button.
    connect(m_focusView, &FocusView::focusChanged, m_button, &Button::setDrawsBackground);
    connect(m_button, &Button::clicked, this, [this] {
        // The form is checked at click time, so only the chevron form reports clicks to the owner.
        if (m_kind.form == Kind::Form::withChevron)
            Q_EMIT chevronClicked();
    });
    // Applies the default Kind (normal, no title), so the label shows the fallback title before
    // any setKind.
    applyKind();
}

WorkspaceTitleView::Title WorkspaceTitleView::title(const std::optional<QString>& workspaceIdentifier,
    const std::optional<std::vector<std::pair<QString, QString>>>& loadedWorkspaces)
{
    // A list that is not loaded (nullopt) or is empty gives a plain title with no text, which
    // applyKind shows as the fallback.
    if (!loadedWorkspaces || loadedWorkspaces->empty())
        return { Kind::normal(std::nullopt), false };
    const Title personal { Kind::withChevron(QStringLiteral("Personal Workspace")), true };
    if (!workspaceIdentifier)
        return personal;
    // Example: identifier "a" with the list [("a", "Acme")] answers withChevron "Acme’s Workspace"
    // with showsPersonal false. An identifier absent from the list falls through to the personal
    // title.
    for (const auto& [identifier, name] : *loadedWorkspaces)
        if (identifier == *workspaceIdentifier)
            return { Kind::withChevron(name + QStringLiteral("’s Workspace")), false };
    return personal;
}

void WorkspaceTitleView::setKind(Kind kind)
{
    m_kind = std::move(kind);
    applyKind();
}

void WorkspaceTitleView::applyKind()
{
    const QString title = m_kind.title.value_or(fallbackTitle);
    const bool chevron = m_kind.form == Kind::Form::withChevron;
    m_button->setVisible(chevron);
    m_textField->setVisible(!chevron);
    if (chevron)
        m_button->setTitle(title);
    else
        m_textField->setText(title);
    // The size hints depend on the form, so the layout must be told that they may have changed.
    updateGeometry();
}

QSize WorkspaceTitleView::sizeHint() const
{
    return m_kind.form == Kind::Form::withChevron ? m_button->sizeHint() : m_textField->sizeHint();
}

QSize WorkspaceTitleView::minimumSizeHint() const
{
    return m_kind.form == Kind::Form::withChevron ? m_button->minimumSizeHint() : m_textField->minimumSizeHint();
}

} // namespace Moxary
