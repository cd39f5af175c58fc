/*
 * Builds two empty-state views. The workspace header creates every part once, most of them hidden,
 * and apply() sets each part's text and visibility from one content variant, so variants can
 * follow one another without leftovers. Clicks become signals or open the variant's URL through
 * the replaceable opener. The dashboard view shows a title, an optional description and an
 * optional reset button, and collapses the gaps beside whatever it leaves out.
 */
#include "WorkspaceEmptyStateHeaderView.h"

#include "MenuText.h"

#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Controls/CompoundMenuButtonView.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/SystemFont.h>
#include <Moxary/Views/Menus/MenuController.h>
#include <Moxary/Views/Text/ClickTextField.h>

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Moxary {

namespace {

// Sets the text, and the clickable phrase (its first occurrence) or none: a variant without one
// must not keep the previous variant's.
void setClickableText(ClickTextField* field, const QString& text, const std::optional<QString>& clickable)
{
    field->setText(text);
    // Example: the text "Read the guide" with "guide" clickable gives the range {9, 5}. A phrase
    // not found in the text gives -1, and the field is left not clickable.
    const qsizetype at = clickable ? text.indexOf(*clickable) : -1;
    if (at >= 0) {
        field->setClickable(true);
        field->setClickableRange(TextRange { at, clickable->size() });
    } else {
        field->setClickable(false);
        field->setClickableRange(std::nullopt);
    }
}

ClickTextField* makeClickField(int maximumWidth)
{
    auto* field = new ClickTextField;
    field->setTextFormat(Qt::PlainText);
    field->setWordWrap(true);
    field->setAlignment(Qt::AlignHCenter);
    field->setFont(systemFont(13));
    field->setTextColor(Colors::labelColor());
    field->setMaximumWidth(maximumWidth);
    return field;
}

// A wrapping text as wide as the room allows up to its maximum, centred.
QHBoxLayout* centered(QWidget* text)
{
    // With stretch 100 against 1 on each side, the text takes nearly all spare width up to its
    // maximum, and the two stretches split what remains to centre it.
    text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(text, 100);
    row->addStretch(1);
    return row;
}

bool isWebURL(const QUrl& url)
{
    // The scheme is lowercased first, so "HTTPS" counts as a web URL too.
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"https" || scheme == u"http");
}

} // namespace

WorkspaceEmptyStateHeaderView::WorkspaceEmptyStateHeaderView(bool isLarge, QWidget* parent)
    : QWidget(parent)
    , m_openURL([](const QUrl& url) { QDesktopServices::openUrl(url); })
{
    setObjectName(QStringLiteral("workspaceEmptyStateHeader"));
    const int textWidth = isLarge ? 760 : 720;
    auto* title = makeLabel(isLarge ? systemFont(24, QFont::Light) : systemFont(18), Colors::labelColor());
    title->setAlignment(Qt::AlignCenter);
    m_title = title;
    m_switchWorkspace = makeClickField(textWidth);
    // Hidden until a variant carries a switch-workspace text.
    m_switchWorkspace->hide();
    m_description = makeClickField(textWidth);
    m_image = new QWidget;
    m_image->hide();
    auto* actionDescription = makeLabel(systemFont(13, QFont::Medium), Colors::labelColor());
    actionDescription->setWordWrap(true);
    actionDescription->setAlignment(Qt::AlignCenter);
    actionDescription->setMaximumWidth(textWidth);
    actionDescription->hide();
    m_actionDescription = actionDescription;
    m_actionRow = new QWidget;
    auto* actionLayout = new QHBoxLayout(m_actionRow);
    actionLayout->setContentsMargins(0, 0, 0, 0);
    actionLayout->setSpacing(12);
    m_actionButton = new Button(Button::BackgroundStyle::accent(), Button::TitleStyle::onAccent());
    m_actionButton->setObjectName(QStringLiteral("emptyStateActionButton"));
    m_actionButton->setTitleMarginLeft(12);
    m_actionButton->setTitleMarginRight(12);
    m_suggestion = new CompoundMenuButtonView;
    // Workspace names are shown as typed.
    m_suggestion->actionButton()->setTitleUsesMarkup(false);
    m_suggestion->hide();
    actionLayout->addStretch(1);
    actionLayout->addWidget(m_actionButton);
    actionLayout->addWidget(m_suggestion);
    actionLayout->addStretch(1);
    m_footer = makeClickField(textWidth);
    m_footer->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, topInset, 20, 0);
    layout->setSpacing(24);
    auto* descriptions = new QVBoxLayout;
    descriptions->setSpacing(0);
    // No spacing here, so the switch-workspace line sits directly above the description.
    descriptions->addLayout(centered(m_switchWorkspace));
    descriptions->addLayout(centered(m_description));
    layout->addWidget(m_title, 0, Qt::AlignHCenter);
    layout->addLayout(descriptions);
    layout->addWidget(m_image, 0, Qt::AlignHCenter);
    layout->addLayout(centered(m_actionDescription));
    layout->addWidget(m_actionRow);
    layout->addLayout(centered(m_footer));
    layout->addStretch(1);

    connect(m_actionButton, &Button::clicked, this, &WorkspaceEmptyStateHeaderView::didClickAction);
    // A description click opens the variant's URL if it has one; otherwise it counts as the
    // action.
    connect(m_description, &ClickTextField::clicked, this,
        [this] { openClickURLOr([this] { Q_EMIT didClickAction(); }); });
    // A footer click only opens the URL and does nothing without one.
    connect(m_footer, &ClickTextField::clicked, this, [this] { openClickURLOr({}); });
    connect(m_switchWorkspace, &ClickTextField::clicked, this, &WorkspaceEmptyStateHeaderView::didRequestSwitchWorkspace);
    // The suggestion's own button always picks the first suggested name.
    connect(m_suggestion, &CompoundMenuButtonView::actionClicked, this, [this] { Q_EMIT didSelectSuggestedWorkspace(0); });
    connect(m_suggestion, &CompoundMenuButtonView::menuClicked, this, &WorkspaceEmptyStateHeaderView::showSuggestedWorkspacesMenu);
}

WorkspaceEmptyStateHeaderView::~WorkspaceEmptyStateHeaderView() = default;

void WorkspaceEmptyStateHeaderView::apply(const EmptyStateContent::Header& header)
{
    static_cast<Label*>(m_title)->setPlainText(header.title);
    setClickableText(m_description, header.description, header.descriptionClickableText);
    m_switchWorkspace->setVisible(header.switchWorkspaceText.has_value());
    // Each field's text is reset on every call, even when the part is hidden, so no earlier
    // variant's text or clickable range survives.
    setClickableText(m_switchWorkspace, header.switchWorkspaceText.value_or(QString()), header.switchWorkspaceClickableText);
    m_image->setVisible(header.showsImage);
    m_actionDescription->setVisible(header.actionDescription.has_value());
    static_cast<Label*>(m_actionDescription)->setPlainText(header.actionDescription.value_or(QString()));
    // The title is cleared when absent, so a hidden row keeps no stale title.
    m_actionButton->setTitle(header.actionButtonTitle.value_or(QString()));
    m_actionRow->setVisible(header.actionButtonTitle.has_value());
    m_footer->setVisible(header.footer.has_value());
    setClickableText(m_footer, header.footer.value_or(QString()), header.footerClickableText);
    // Replaced even with none, which drops any earlier variant's URL.
    m_clickURL = header.clickURL;
    setSuggestedWorkspaceNames(header.suggestedWorkspaceNames);
}

void WorkspaceEmptyStateHeaderView::setSuggestedWorkspaceNames(const std::optional<QStringList>& names)
{
    m_suggestedNames = names;
    // Exactly one button holds Return. Without suggestions it is the action button, and with
    // suggestions it moves to the suggestion's button.
    if (!names || names->isEmpty()) {
        m_suggestion->actionButton()->setKeyEquivalent(Qt::Key_unknown);
        m_actionButton->setKeyEquivalent(Qt::Key_Return);
        m_suggestion->hide();
        return;
    }
    // A single name gets one fully rounded button. Several names add the divider and a menu button
    // on the right, leaving the left corners rounded.
    const bool single = names->size() == 1;
    m_suggestion->dividerView()->setVisible(!single);
    m_suggestion->menuButton()->setVisible(!single);
    m_suggestion->actionButton()->setRoundedCorners(single ? ButtonCorners::all : ButtonCorners::left);
    m_suggestion->actionButton()->setTitle(EmptyStateContent::suggestionTitle(names->first()));
    m_suggestion->actionButton()->setKeyEquivalent(Qt::Key_Return);
    m_actionButton->setKeyEquivalent(Qt::Key_unknown);
    m_suggestion->show();
}

void WorkspaceEmptyStateHeaderView::showSuggestedWorkspacesMenu()
{
    std::vector<MenuItem> items;
    // Menu positions match the indexes in m_suggestedNames, and the second argument is true only
    // for the first name.
    const QStringList names = m_suggestedNames.value_or(QStringList());
    for (qsizetype i = 0; i < names.size(); ++i)
        items.push_back(MenuItem::item(menuText(EmptyStateContent::suggestionMenuTitle(names[i])), i == 0));
    // Each call replaces the previous controller, which is then destroyed.
    m_menu = std::make_unique<MenuController>(items);
    // The menu opens at the suggestion's bottom-left corner, and the chosen index is passed on
    // unchanged.
    m_menu->popUp(QPoint(0, m_suggestion->height()), m_suggestion, this,
        [this](int index, auto) { Q_EMIT didSelectSuggestedWorkspace(index); });
}

void WorkspaceEmptyStateHeaderView::openClickURLOr(std::function<void()> otherwise)
{
    // With a URL set, the click never falls back to `otherwise`. The URL only opens if it is
    // http(s) and an opener is set.
    if (m_clickURL) {
        if (isWebURL(*m_clickURL) && m_openURL)
            m_openURL(*m_clickURL);
        return;
    }
    if (otherwise)
        otherwise();
}

DashboardEmptyStateView::DashboardEmptyStateView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("dashboardEmptyState"));
    auto* title = makeLabel(systemFont(18, QFont::Light), Colors::labelColor());
    auto* description = makeLabel(systemFont(13, QFont::Medium), Colors::secondaryLabelColor());
    m_title = title;
    m_description = description;
    m_reset = new Button(Button::BackgroundStyle::control(), Button::TitleStyle::standard());
    m_reset->setObjectName(QStringLiteral("resetButton"));
    m_reset->setMinimumWidth(100);
    auto* layout = new QVBoxLayout(this);
    // Item order matters to configure: title at 0, a spacer at 1, the description at 2, a spacer
    // at 3, the reset button at 4.
    layout->setContentsMargins(0, 51, 0, 51);
    layout->setSpacing(0);
    layout->addWidget(m_title, 0, Qt::AlignHCenter);
    layout->addSpacing(12);
    layout->addWidget(m_description, 0, Qt::AlignHCenter);
    layout->addSpacing(18);
    layout->addWidget(m_reset, 0, Qt::AlignHCenter);
    connect(m_reset, &Button::clicked, this, &DashboardEmptyStateView::resetClicked);
    // Shows the content for a default-constructed kind until a caller configures another.
    configure({});
}

void DashboardEmptyStateView::configure(const EmptyStateContent::DashboardKind& kind)
{
    const EmptyStateContent::Dashboard content = EmptyStateContent::dashboard(kind);
    static_cast<Label*>(m_title)->setPlainText(content.title);
    static_cast<Label*>(m_description)->setPlainText(content.description.value_or(QString()));
    m_description->setVisible(content.description.has_value());
    m_reset->setTitle(content.resetButtonTitle.value_or(QString()));
    m_reset->setVisible(content.resetButtonTitle.has_value());
    // The gaps belong to what they separate.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    // Example: with no description and a reset title, the gaps become 0 and 18, so the button sits
    // 18 below the title.
    layout->itemAt(1)->spacerItem()->changeSize(0, content.description ? 12 : 0);
    layout->itemAt(3)->spacerItem()->changeSize(0, content.resetButtonTitle ? 18 : 0);
    // changeSize alone does not relayout, so the layout is invalidated.
    layout->invalidate();
}

} // namespace Moxary
