/*
 * Builds and drives a card that announces one dashboard feature, in either the tip or the popup
 * layout. The static functions map each kind to its texts, picture size, minimum height and action
 * title. loadView makes the widgets once for the chosen style, and configure fills them for a kind
 * and reports the view to analytics. The hide and action handlers do nothing until configure has
 * set a kind; they then turn clicks into signals, and the hide handler records the hint in the
 * store before it signals.
 */
#include "DashboardHintViewController.h"

#include "DashboardHints.h"

#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Organizations/BarrelMember+Additions.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Box.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/SystemFont.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Moxary {

namespace {

using Case = DashboardHintKind::Case;

// Wraps the escaped text in a weight-500 span so emphasis can sit inside one rich-text label; for
// example medium("Assignees & Status: ") gives a span around "Assignees &amp; Status: ".
QString medium(const QString& text)
{
    return QStringLiteral("<span style=\"font-weight:500\">") + text.toHtmlEscaped() + QStringLiteral("</span>");
}

// Escapes only, so plain runs placed between medium spans are never read as markup, e.g. "a < b"
// becomes "a &lt; b".
QString regular(const QString& text)
{
    return text.toHtmlEscaped();
}

// All three labels start from this 13-point, wrapping, non-selectable setup; the title's medium
// font is set after this call, so that call must stay after it.
QLabel* makeWrappingLabel(QWidget* parent, Qt::TextFormat format)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(format);
    label->setWordWrap(true);
    label->setFont(systemFont(13));
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

} // namespace

DashboardHintViewController::DashboardHintViewController(Style style, DashboardHints* hints, QObject* parent)
    : ViewController(parent)
    , m_style(style)
    , m_hints(hints)
{
}

// Every case returns; the empty string after the switch covers only a value outside the
// enumeration.
QString DashboardHintViewController::title(const Kind& kind)
{
    switch (kind.value) {
    case Case::screenVariant:
        return QStringLiteral("Organize your screens using Screen Variants");
    case Case::nestedSections:
        return QStringLiteral("Organize your screens using Nested Sections");
    case Case::photoshopAppleSilicon:
        return QStringLiteral("Using the Photoshop Plugin on a Mac with Apple silicon? 🍏");
    case Case::tagGroups:
        return QStringLiteral("Introducing Tag Groups!");
    }
    return {};
}

QString DashboardHintViewController::body(const Kind& kind)
{
    switch (kind.value) {
    case Case::screenVariant: {
        QString text = QStringLiteral("Combine variations of the same screen, reducing clutter and enabling developers "
                                      "to quickly toggle between them. ");
        // This sentence leads into the two options that description shows under the same
        // permission check, so body and description always agree on the member's role.
        if (isActionPermitted(MemberAction::manageScreens, kind.memberRole))
            text += QStringLiteral("You can define variants in two ways:");
        return text;
    }
    case Case::nestedSections:
        return QStringLiteral("You can now nest sections up to 3 levels to better organize your screens. To create "
                              "your first subsection, simply select some screens and right click to “Create "
                              "Subsection“, or click on the “…” menu of an existing section.");
    case Case::photoshopAppleSilicon:
        // The label is plain text, so the embedded newlines are the line breaks the reader sees.
        return QStringLiteral("The legacy extensions menu has been disabled by default on Photoshop\nbecause you're "
                              "using a Mac with Apple silicon.\nFollow the steps in the link below.");
    case Case::tagGroups:
        return QStringLiteral("You can now group and reorder tags, assign screens to team members, and track status "
                              "changes.");
    }
    return {};
}

QString DashboardHintViewController::description(const Kind& kind)
{
    switch (kind.value) {
    case Case::screenVariant:
        // Without the manageScreens permission the member gets a single escaped sentence instead
        // of the two options.
        if (!isActionPermitted(MemberAction::manageScreens, kind.memberRole)) {
            return regular(QStringLiteral("Click “Learn More” below to discover how to set up screen variants and how "
                                          "they can save time for your team."));
        }
        // Rich text of two paragraphs; the bottom margin on the first spaces them 12 pixels apart.
        return QStringLiteral("<p style=\"margin-bottom:12px\">") + medium(QStringLiteral("Option 1: "))
            + medium(QStringLiteral("Drag and drop ")) + regular(QStringLiteral("screens onto each other to combine them as variants."))
            + QStringLiteral("</p><p>") + medium(QStringLiteral("Option 2: "))
            + regular(QStringLiteral("Name frames/artboards in your design file "))
            + medium(QStringLiteral("using the -v keyword "))
            + regular(QStringLiteral("to automatically publish them as variants, e.g. Login -v Mobile."))
            + QStringLiteral("</p>");
    case Case::tagGroups:
        return QStringLiteral("<p style=\"margin-bottom:12px\">") + regular(QStringLiteral("1. "))
            + medium(QStringLiteral("Tag groups: "))
            + regular(QStringLiteral("Sort your tag collections by type to make them easier to filter and navigate."))
            + QStringLiteral("</p><p>") + regular(QStringLiteral("2. ")) + medium(QStringLiteral("Assignees & Status: "))
            + regular(QStringLiteral("Bulk-assign screens to teammates and update statuses as work progress"))
            + QStringLiteral("</p>");
    // An empty description makes configure hide the description label.
    case Case::nestedSections:
    case Case::photoshopAppleSilicon:
        return {};
    }
    return {};
}

QString DashboardHintViewController::actionTitle(const Kind& kind)
{
    // Every other kind, photoshopAppleSilicon included, gets "Learn More".
    return kind.value == Case::nestedSections || kind.value == Case::tagGroups ? QStringLiteral("Share feedback")
                                                                                : QStringLiteral("Learn More");
}

// Only the tip style uses this; configure applies no minimum height to a popup.
int DashboardHintViewController::minimumHeight(const Kind& kind)
{
    switch (kind.value) {
    case Case::screenVariant:
        return 168;
    case Case::nestedSections:
        return 156;
    case Case::photoshopAppleSilicon:
        return 48;
    case Case::tagGroups:
        return 164;
    }
    return 0;
}

// The {0, 0} size is empty, so configure hides the picture for that kind.
QSize DashboardHintViewController::pictureSize(const Kind& kind)
{
    switch (kind.value) {
    case Case::screenVariant:
        return { 150, 120 };
    case Case::nestedSections:
        return { 114, 108 };
    case Case::photoshopAppleSilicon:
        return { 0, 0 };
    case Case::tagGroups:
        return { 152, 116 };
    }
    return {};
}

// Both styles create all three buttons and connect them, so the accessors never return null; each
// style then hides the "Got it!" button it does not use.
QWidget* DashboardHintViewController::loadView()
{
    auto* root = new QWidget;
    root->setObjectName(QStringLiteral("dashboardHint"));
    m_title = makeWrappingLabel(root, Qt::PlainText);
    m_title->setFont(systemFont(13, QFont::Medium));
    m_body = makeWrappingLabel(root, Qt::PlainText);
    m_description = makeWrappingLabel(root, Qt::RichText);
    m_hideButton = Button::makePlainButton(3, root);
    m_hideButton->setImage(QStringLiteral("icRemove"));
    m_hideButton->setTitle(tr("Got it!"));
    m_closeButton = new Button(root);
    m_closeButton->setTitle(tr("Got it!"));
    // The picture is a placeholder of the kind's size until the artwork is bundled.
    m_picture = makeBox(Box::Style { Colors::tertiaryBackgroundColor(), {}, false, 0, 6, 1 }, root);

    auto* content = new QVBoxLayout;
    content->setSpacing(12);
    content->addWidget(m_title);
    content->addWidget(m_body);
    // Popup: centred texts with the picture above the description, a fixed 600-pixel width, and
    // close then action at the right.
    if (m_style == Style::popup) {
        m_actionButton = new Button(Button::BackgroundStyle::accent(), Button::TitleStyle::onAccent(), std::nullopt, std::nullopt, root);
        m_title->setAlignment(Qt::AlignHCenter);
        m_body->setAlignment(Qt::AlignHCenter);
        m_description->setAlignment(Qt::AlignHCenter);
        content->addWidget(m_picture, 0, Qt::AlignHCenter);
        content->addWidget(m_description);
        auto* layout = new QVBoxLayout(root);
        layout->setContentsMargins(24, 48, 12, 12);
        layout->addLayout(content);
        layout->addSpacing(40);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(m_closeButton);
        buttons->addWidget(m_actionButton);
        layout->addLayout(buttons);
        root->setFixedWidth(600);
        m_hideButton->hide();
    } else {
        m_actionButton = Button::makePlainButton(0, root);
        m_actionButton->setTitleColor(Colors::controlAccent());
        content->addWidget(m_description);
        auto* background = makeBox(Box::Style { Colors::secondaryBackgroundColor(), {}, false, 0, 8, 1 }, root);
        auto* layout = new QVBoxLayout(root);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(background);
        auto* inner = new QHBoxLayout(background);
        inner->setContentsMargins(24, 24, 24, 24);
        inner->setSpacing(24);
        inner->addWidget(m_picture, 0, Qt::AlignTop);
        auto* column = new QVBoxLayout;
        column->addLayout(content);
        column->addStretch();
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(m_actionButton);
        buttons->addStretch();
        buttons->addWidget(m_hideButton);
        column->addSpacing(12);
        column->addLayout(buttons);
        inner->addLayout(column, 1);
        m_closeButton->hide();
        // A Maximum vertical policy keeps the tip from growing taller than its size hint when the
        // dashboard layout has spare height.
        root->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    }
    // Connected after both branches because each branch creates its own action button.
    connect(m_hideButton, &Button::clicked, this, &DashboardHintViewController::hideButtonClicked);
    connect(m_closeButton, &Button::clicked, this, &DashboardHintViewController::closeButtonClicked);
    connect(m_actionButton, &Button::clicked, this, &DashboardHintViewController::actionButtonClicked);
    return root;
}

// Reconfiguring with the current kind returns at once, so the same kind is never reported as
// viewed twice in a row.
void DashboardHintViewController::configure(const Kind& kind)
{
    if (m_kind == kind)
        return;
    m_kind = kind;
    // The widget pointers used below are set only by loadView, so the root view must exist first.
    auto* root = view();
    if (m_style == Style::tip)
        root->setMinimumHeight(minimumHeight(kind));
    const QSize picture = pictureSize(kind);
    m_picture->setFixedSize(picture);
    // An empty size (either side at most 0) hides the picture; 150 by 120 for screenVariant shows
    // it at exactly that size.
    m_picture->setVisible(!picture.isEmpty());
    m_title->setText(title(kind));
    m_body->setText(body(kind));
    const QString text = description(kind);
    m_description->setText(text);
    m_description->setVisible(!text.isEmpty());
    m_actionButton->setTitle(actionTitle(kind));
    // photoshopAppleSilicon is never reported as viewed.
    switch (kind.value) {
    case Case::screenVariant:
        Tracker::track(QStringLiteral("Viewed screen variants prompt"));
        break;
    case Case::nestedSections:
        Tracker::track(QStringLiteral("Viewed nested sections prompt"));
        break;
    case Case::tagGroups:
        Tracker::track(QStringLiteral("Viewed tags prompt"));
        break;
    case Case::photoshopAppleSilicon:
        break;
    }
}

// Before configure there is no kind to record or report, so the click is ignored.
void DashboardHintViewController::hideButtonClicked()
{
    if (!m_kind)
        return;
    // The owner may configure the next card while it hears of this one: keep what was dismissed.
    const Kind dismissed = *m_kind;
    // Without a store the dismissal is not recorded, but the signal and the tracking still happen.
    if (m_hints)
        m_hints->hideHint(dismissed.hintName());
    Q_EMIT didHideHint(dismissed);
    // Reads the saved copy, not m_kind, so a slot that configures the next card does not change
    // which dismissal is tracked.
    switch (dismissed.value) {
    case Case::screenVariant:
        Tracker::track(QStringLiteral("Dismissed screen variants prompt"));
        break;
    case Case::nestedSections:
        Tracker::track(QStringLiteral("Dismissed nested sections prompt"));
        break;
    case Case::tagGroups:
        Tracker::track(QStringLiteral("Dismissed tags prompt"));
        break;
    case Case::photoshopAppleSilicon:
        break;
    }
}

// Needs no kind; the signal goes out before dismiss so the owner hears of the close first.
void DashboardHintViewController::closeButtonClicked()
{
    Q_EMIT closeRequested();
    dismiss();
}

// Ignored until configure has set a kind; otherwise emits the kind, then tracks the click for all
// kinds but photoshopAppleSilicon.
void DashboardHintViewController::actionButtonClicked()
{
    if (!m_kind)
        return;
    Q_EMIT actionRequested(*m_kind);
    switch (m_kind->value) {
    case Case::screenVariant:
        Tracker::track(QStringLiteral("Clicked learn more on screen variants prompt"));
        break;
    case Case::nestedSections:
        Tracker::track(QStringLiteral("Clicked nested sections share feedback button"));
        break;
    case Case::tagGroups:
        Tracker::track(QStringLiteral("Clicked tags share feedback button"));
        break;
    case Case::photoshopAppleSilicon:
        break;
    }
}

} // namespace Moxary
