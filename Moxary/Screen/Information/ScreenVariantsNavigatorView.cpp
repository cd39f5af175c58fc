/*
 * Shows a screen's variants as a row of fixed-width buttons that fit within
 * VariantNavigatorRules::availableWidth, with the names that do not fit, and for members allowed
 * to manage variants a "Manage Variants" entry, in the "…" menu. setVariants stores the variants,
 * rebuilds the buttons only when the list of names changes, then redraws the selection. A selected
 * index counts the displayed buttons first and then the overflow names, so an index past the
 * buttons selects the more button. Button clicks and menu choices set the index and emit
 * variantSelected; Enter and Leave on a button, seen through the event filter, set its focus keys
 * from the hovered and selected indices.
 */
#include "ScreenVariantsNavigatorView.h"

#include "ScreenInformationRules.h"
#include "VariantButton.h"

#include <Moxary/Controllers/Organizations/BarrelMember+Additions.h>
#include <Moxary/Dashboard/Common/MenuText.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Kit/SystemFont.h>
#include <Moxary/Views/Menus/MenuController.h>
#include <Moxary/Views/Menus/MenuItem.h>

#include <Quendle/VariantGroupScreen.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace Moxary {

ScreenVariantsNavigatorView::ScreenVariantsNavigatorView(
    std::optional<Quendle::BarrelMember::Role> memberRole, QWidget* parent)
    : QWidget(parent)
    , m_memberRole(memberRole)
{
    setObjectName(QStringLiteral("variantsNavigator"));
    setFixedHeight(ptInt(26));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(ptInt(12), ptInt(4), ptInt(12), ptInt(4));
    layout->setSpacing(ptInt(6));
    m_iconLabel = new QLabel(this);
    m_iconLabel->setText(tr("Variants"));
    m_iconLabel->setFont(systemFont(11));
    QPalette palette = m_iconLabel->palette();
    palette.setColor(QPalette::WindowText, Colors::secondaryLabelColor().resolve());
    m_iconLabel->setPalette(palette);
    layout->addWidget(m_iconLabel);
    layout->addSpacing(ptInt(6));
    m_buttonsRow = new QWidget(this);
    m_buttonsLayout = new QHBoxLayout(m_buttonsRow);
    m_buttonsLayout->setContentsMargins(0, 0, 0, 0);
    m_buttonsLayout->setSpacing(ptInt(6));
    layout->addWidget(m_buttonsRow);
    m_moreButton = new VariantButton(QStringLiteral("…"), this);
    m_moreButton->setObjectName(QStringLiteral("moreButton"));
    m_moreButton->setFixedWidth(ptInt(28));
    layout->addWidget(m_moreButton);
    connect(m_moreButton, &QAbstractButton::clicked, this, &ScreenVariantsNavigatorView::moreButtonClicked);
    // At first the more button shows only for members who may manage variants; setVariants also
    // shows it when names overflow.
    m_moreButton->setVisible(canManageVariants());
}

ScreenVariantsNavigatorView::~ScreenVariantsNavigatorView() = default;

bool ScreenVariantsNavigatorView::canManageVariants() const
{
    return isActionPermitted(MemberAction::manageScreenVariants, m_memberRole);
}

void ScreenVariantsNavigatorView::setVariants(Variants variants, std::optional<int> selectedIndex)
{
    m_variants = std::move(variants);
    QStringList names;
    for (const auto& variant : m_variants)
        names << (variant ? QString::fromStdString(variant->variantName) : QString());
    // Displayed plus remaining names give back the whole previous list; equal names keep the
    // buttons, and if the selection is also unchanged nothing more is done, though m_variants was
    // already replaced.
    if (m_displayedVariants + m_remainingVariants == names) {
        if (selectedIndex == m_selectedIndex)
            return;
    } else {
        rebuild(names);
    }
    m_selectedIndex = selectedIndex;
    updateSelection();
    m_moreButton->setVisible(canManageVariants() || !m_remainingVariants.isEmpty());
}

void ScreenVariantsNavigatorView::rebuild(const QStringList& names)
{
    // Every button is remade, since any changed name can change the widths and so which names fit.
    for (VariantButton* button : m_variantButtons)
        delete button;
    m_variantButtons.clear();
    m_displayedVariants.clear();
    m_remainingVariants.clear();
    qreal total = 0;
    for (const QString& name : names) {
        auto* button = new VariantButton(name, m_buttonsRow);
        button->setTitleMarginLeft(ptInt(8));
        button->setTitleMarginRight(ptInt(8));
        // Were the limit 200, widths 120 and 100 would give one button: 120 fits, 220 does not,
        // and the second name goes to the menu.
        const qreal width = VariantNavigatorRules::buttonWidth(button->sizeHint().width());
        // Once one name does not fit, no later one gets a button either, however short.
        if (!m_remainingVariants.isEmpty() || total + width > VariantNavigatorRules::availableWidth) {
            delete button;
            m_remainingVariants << name;
            continue;
        }
        total += width;
        // The fixed width keeps the layout from stretching the button away from the width counted
        // in total.
        button->setFixedWidth(qRound(width));
        button->setToolTip(name);
        // Enter and Leave on each button reach eventFilter, which drives the hover keys.
        button->installEventFilter(this);
        connect(button, &QAbstractButton::clicked, this, [this, button] { variantButtonClicked(button); });
        m_buttonsLayout->addWidget(button);
        m_variantButtons.push_back(button);
        m_displayedVariants << name;
    }
}

void ScreenVariantsNavigatorView::variantDidChange(const std::shared_ptr<Quendle::VariantGroupScreen>& variant)
{
    if (!variant)
        return;
    // Every entry with the variant's identifier is replaced in a copy; a changed name then
    // rebuilds the buttons, while the same name only updates the stored variants.
    auto variants = m_variants;
    bool found = false;
    for (auto& existing : variants) {
        if (existing && existing->identifier == variant->identifier) {
            existing = variant;
            found = true;
        }
    }
    if (found)
        setVariants(std::move(variants), m_selectedIndex);
}

void ScreenVariantsNavigatorView::updateSelection()
{
    for (VariantButton* button : m_variantButtons)
        button->setSelected(false);
    m_moreButton->setSelected(false);
    if (!m_selectedIndex)
        return;
    // An index past the displayed buttons belongs to the overflow menu; e.g. with 3 buttons, index
    // 4 is the second overflow name and the more button shows as selected.
    if (*m_selectedIndex >= 0 && *m_selectedIndex < static_cast<int>(m_variantButtons.size()))
        m_variantButtons[*m_selectedIndex]->setSelected(true);
    else
        m_moreButton->setSelected(true);
}

void ScreenVariantsNavigatorView::variantButtonClicked(VariantButton* button)
{
    const auto found = std::find(m_variantButtons.begin(), m_variantButtons.end(), button);
    // A button not found in the list clears the selection and emits nothing.
    m_selectedIndex = found == m_variantButtons.end()
        ? std::nullopt
        : std::optional<int>(static_cast<int>(found - m_variantButtons.begin()));
    updateSelection();
    if (m_selectedIndex)
        Q_EMIT variantSelected(*m_selectedIndex);
}

QStringList ScreenVariantsNavigatorView::moreMenuTitles() const
{
    QStringList titles = m_remainingVariants;
    // The empty title stands for the separator, keeping these titles at the indices of the menu
    // items built in moreButtonClicked.
    if (canManageVariants())
        titles << QString() << QStringLiteral("Manage Variants");
    return titles;
}

void ScreenVariantsNavigatorView::moreButtonClicked()
{
    // With nothing overflowing, the button shows only because the member may manage variants, so
    // it goes to management without a menu.
    if (m_remainingVariants.isEmpty()) {
        Q_EMIT manageVariantsRequested(m_moreButton);
        return;
    }
    std::vector<MenuItem> items;
    const int displayed = static_cast<int>(m_displayedVariants.size());
    for (int i = 0; i < m_remainingVariants.size(); ++i)
        items.push_back(MenuItem::item(menuText(m_remainingVariants.at(i)), m_selectedIndex == displayed + i));
    if (canManageVariants()) {
        items.push_back(MenuItem::separator());
        items.push_back(MenuItem::item(QStringLiteral("Manage Variants")));
    }
    m_moreMenu = std::make_unique<MenuController>(items);
    // The guard drops the menu's answer if the navigator is destroyed before a choice arrives.
    QPointer<ScreenVariantsNavigatorView> guard(this);
    m_moreMenu->popUp(QPoint(0, m_moreButton->height() + ptInt(8)), m_moreButton, this,
        [guard](int index, auto) {
            if (guard)
                guard->moreMenuItemChosen(index);
        });
}

void ScreenVariantsNavigatorView::moreMenuItemChosen(int index)
{
    // The titles are rebuilt at choice time, so the index is checked against the current overflow
    // names and permission.
    const QStringList titles = moreMenuTitles();
    if (index < 0 || index >= titles.size())
        return;
    // Indices past the overflow names are the separator or Manage Variants; only the latter,
    // matched by its title, emits.
    if (index >= m_remainingVariants.size()) {
        if (titles.at(index) == QStringLiteral("Manage Variants"))
            Q_EMIT manageVariantsRequested(m_moreButton);
        return;
    }
    // E.g. 3 displayed buttons and menu index 1 select variant 4.
    m_selectedIndex = static_cast<int>(m_displayedVariants.size()) + index;
    updateSelection();
    Q_EMIT variantSelected(*m_selectedIndex);
}

void ScreenVariantsNavigatorView::variantButtonHovered(int index, bool entered)
{
    if (index < 0 || index >= static_cast<int>(m_variantButtons.size()))
        return;
    VariantButton* button = m_variantButtons[index];
    // Leaving a button, or hovering while nothing is selected, clears its focus keys.
    if (!entered || !m_selectedIndex) {
        button->setFocusKeys(std::nullopt);
        return;
    }
    button->setFocusKeys(VariantNavigatorRules::hoverKeys(index, *m_selectedIndex));
}

bool ScreenVariantsNavigatorView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        // Events from anything other than a current variant button pass on untouched.
        const auto found = std::find(m_variantButtons.begin(), m_variantButtons.end(), watched);
        if (found != m_variantButtons.end())
            variantButtonHovered(static_cast<int>(found - m_variantButtons.begin()), event->type() == QEvent::Enter);
    }
    return QWidget::eventFilter(watched, event);
}

void ScreenVariantsNavigatorView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Colors::separatorColor().resolve(), 1));
    painter.setBrush(Colors::secondaryBackgroundColor().resolve());
    // The half-pixel inset puts the 1-pixel border on whole pixels instead of spreading it over
    // two.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
}

} // namespace Moxary
