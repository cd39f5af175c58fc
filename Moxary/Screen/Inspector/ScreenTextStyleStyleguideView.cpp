/*
 * Shows which barrel text style a layer's text style stands for and lets the user add, remove,
 * rename or open it. configure stores the model, both barrels, editability, restriction and
 * controller, rebuilds the notification observers and calls updateConformingTextStyle. That call
 * finds the match and sets the name field, font line, buttons and height from it. Every action
 * leaves the row as a signal, and style changes that arrive as notifications run the match again.
 * An event filter on the name field and the button handles Escape, Tab, focus and hover, which set
 * the button's visibility and look.
 */
#include "ScreenTextStyleStyleguideView.h"

#include "InspectorPropertyView.h"

#include <Moxary/Controllers/Barrels/Barrel+InheritedValues.h>
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Foundation/NotificationObserverCollection.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Kit/SystemFont.h>
#include <Quendle/Barrel.h>
#include <Quendle/BarrelTextStyle.h>
#include <Quendle/Styleguide.h>
#include <Quendle/TextStyle.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

#include <unordered_set>

namespace Moxary {

namespace {

// The removal look of the selected button while the pointer is over it.
const QColor removeColor(238, 103, 35);

// The first style of the list with the source identifier.
std::shared_ptr<Quendle::BarrelTextStyle> withSourceIdentifier(
    const Quendle::Barrel::List<Quendle::BarrelTextStyle>& styles, const Quendle::Identifier& identifier)
{
    // A null list gives null, and null entries are skipped.
    if (!styles)
        return nullptr;
    for (const auto& style : *styles) {
        if (style && style->sourceIdentifier() == identifier)
            return style;
    }
    return nullptr;
}

} // namespace

ScreenTextStyleStyleguideView::ScreenTextStyleStyleguideView(QWidget* parent)
    : QWidget(parent)
    , m_nameField(new QLineEdit)
    , m_fontNameView(new InspectorPropertyView(std::nullopt, QString()))
    , m_button(new Button)
    , m_navigateButton(new Button)
{
    setObjectName(QStringLiteral("styleguideRow"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    m_nameField->setObjectName(QStringLiteral("styleguideName"));
    // With no frame and a transparent background the field reads as a label until it is edited.
    m_nameField->setFrame(false);
    m_nameField->setStyleSheet(QStringLiteral("background: transparent;"));
    // The filter lets the row handle Escape and Tab itself and follow the field's focus.
    m_nameField->installEventFilter(this);
    m_fontNameView->setObjectName(QStringLiteral("styleguideFontName"));
    m_button->setObjectName(QStringLiteral("styleguideButton"));
    m_button->setFixedSize(ptSize(24, 24));
    // A radius of half the 24-point side makes the button a circle.
    m_button->setCornerRadius(pt(12));
    m_navigateButton->setObjectName(QStringLiteral("navigateButton"));
    m_navigateButton->setDrawsBackground(false);
    m_navigateButton->setTitle(QStringLiteral("→"));
    m_navigateButton->setFixedSize(ptSize(24, 24));

    auto* texts = new QWidget;
    auto* textLayout = new QVBoxLayout(texts);
    textLayout->setContentsMargins(ptInt(9), ptInt(4), 0, 0);
    textLayout->setSpacing(ptInt(4));
    textLayout->addWidget(m_nameField);
    textLayout->addWidget(m_fontNameView);
    // The stretch keeps the name and font at the top when the row is taller than they are.
    textLayout->addStretch(1);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(ptInt(12), 0, ptInt(8), 0);
    layout->setSpacing(ptInt(6));
    layout->addWidget(texts, 1);
    layout->addWidget(m_button, 0, Qt::AlignTop);
    layout->addWidget(m_navigateButton, 0, Qt::AlignTop);

    m_button->installEventFilter(this);
    connect(m_button, &Button::clicked, this, &ScreenTextStyleStyleguideView::buttonClicked);
    connect(m_navigateButton, &Button::clicked, this, [this] {
        // Copies keep the style and barrel alive through the emit even if a receiver reconfigures
        // the row.
        const auto style = m_match.textStyle;
        const auto barrel = m_barrel;
        if (style && barrel)
            Q_EMIT showTextStyleRequested(style, barrel);
    });
    // QLineEdit emits editingFinished on Return and on loss of focus, so both end a rename.
    connect(m_nameField, &QLineEdit::editingFinished, this, &ScreenTextStyleStyleguideView::finishRenaming);
    // All three stay hidden until updateConformingTextStyle finds a match; the add or remove
    // button also waits for focus or hover.
    m_fontNameView->hide();
    m_navigateButton->hide();
    m_button->hide();
}

ScreenTextStyleStyleguideView::~ScreenTextStyleStyleguideView()
{
    // Removed first so events sent while QWidget's destructor deletes the children don't reach the
    // filter of this half-destroyed object.
    m_nameField->removeEventFilter(this);
    m_button->removeEventFilter(this);
}

const BarrelController& ScreenTextStyleStyleguideView::controller() const
{
    // Falls back to the shared controller when configure got none.
    return m_controller ? *m_controller : BarrelController::shared();
}

void ScreenTextStyleStyleguideView::configure(RangedTextStyleViewModel model, std::shared_ptr<Quendle::Barrel> barrel,
    std::shared_ptr<Quendle::Barrel> textStyleBarrel, bool isEditable, const std::optional<QString>& restriction,
    const BarrelController* controller)
{
    m_model = std::move(model);
    m_barrel = std::move(barrel);
    m_textStyleBarrel = std::move(textStyleBarrel);
    m_isEditable = isEditable;
    m_restriction = restriction;
    m_controller = controller;
    // The observers are rebuilt for the new barrel before the match is computed.
    observe();
    updateConformingTextStyle();
}

void ScreenTextStyleStyleguideView::observe()
{
    // Each call replaces the collection and destroys the old one; a row without a barrel keeps an
    // empty collection.
    m_observers = std::make_unique<NotificationObserverCollection>(NotificationCenter::defaultCenter());
    if (!m_barrel)
        return;
    // Only the properties the row or its match depend on.
    static const QStringList watchedKeyPaths { QStringLiteral("name"), QStringLiteral("fontName"),
        QStringLiteral("fontSize"), QStringLiteral("lineHeight"), QStringLiteral("letterSpacing"),
        QStringLiteral("alignment"), QStringLiteral("color"), QStringLiteral("fontVariationSettings") };
    m_observers->addObservers({ QStringLiteral("BarrelTextStyleDidChangeNotification") }, nullptr, this,
        [this](const Notification& notification) {
            const auto keyPaths = ModelChangeNotification::keyPaths(notification);
            // Notifications without key paths are ignored.
            if (!keyPaths || !m_barrel)
                return;
            bool watched = false;
            for (const auto& keyPath : *keyPaths)
                watched = watched || watchedKeyPaths.contains(keyPath);
            if (!watched)
                return;
            // Only a style of this barrel or of its ancestors triggers the refresh, and the return
            // stops the search at the first hit.
            for (const auto& style : textStylesIncludingAncestors(*m_barrel, controller())) {
                if (style.get() == notification.object)
                    return updateConformingTextStyle();
            }
        });
    m_observers->addObservers({ QStringLiteral("BarrelTextStylesDidChangeNotification") }, nullptr, this,
        [this](const Notification& notification) {
            if (!m_barrel)
                return;
            // Related when the list that changed belongs to the barrel itself or to one of its
            // ancestor styleguides.
            bool related = notification.object == m_barrel.get();
            for (const auto& styleguide : controller().ancestorStyleguides(*m_barrel))
                related = related || notification.object == styleguide.get();
            if (related)
                updateConformingTextStyle();
        });
}

void ScreenTextStyleStyleguideView::updateConformingTextStyle()
{
    // Without a model, both barrels and a text style, the row keeps whatever it last showed.
    if (!m_model || !m_barrel || !m_textStyleBarrel || !m_model->textStyle())
        return;
    const auto& style = *m_model->textStyle();
    const auto ancestors = controller().ancestorStyleguides(*m_barrel);

    // A style of the design that was made from a styleguide's style names it by source
    // identifier, whatever its values are now.
    TextStyleMatch match;
    if (const auto& identifier = m_model->sourceIdentifier()) {
        // A style of the barrel itself wins over one in a styleguide.
        if (const auto own = withSourceIdentifier(m_barrel->textStyles, *identifier)) {
            match.textStyle = own;
        } else {
            // Ancestors are searched in order; the first with the identifier gives both the style
            // and the styleguide it came from.
            for (const auto& styleguide : ancestors) {
                if (!styleguide)
                    continue;
                if (const auto inherited = withSourceIdentifier(styleguide->textStyles, *identifier)) {
                    match = { inherited, styleguide };
                    break;
                }
            }
        }
    }
    // No identifier, or one that found nothing, falls back to matching by values.
    if (!match.textStyle)
        match = matchingBarrelTextStyle(style, *m_barrel, *m_textStyleBarrel, ancestors);
    m_match = match;

    const bool matched = m_match.textStyle != nullptr;
    m_nameField->setFont(systemFont(12, matched ? QFont::DemiBold : QFont::Normal));
    // Matched: the style's name in demi bold. Unmatched: the layer's font name in normal weight.
    m_nameField->setText(matched ? currentName() : QString::fromStdString(style.fontName()));
    // Styles inherited from a styleguide are renamed there.
    m_nameField->setReadOnly(!(matched && m_isEditable && !m_match.styleguide));
    // The cursor at the start shows the beginning of a long name.
    m_nameField->setCursorPosition(0);
    if (matched) {
        m_fontNameView->configure(std::nullopt, QString::fromStdString(m_match.textStyle->fontName()));
        m_fontNameView->show();
    } else {
        m_fontNameView->configure(std::nullopt, QString());
        m_fontNameView->hide();
    }
    m_navigateButton->setVisible(matched);
    updateButtonLook(false);
    // The height switches between 30 and 60 points with the font line, so the layout must query it
    // again.
    updateGeometry();
    // The button's visibility depends on m_isEditable, which configure may have changed.
    updateFocusState();
}

void ScreenTextStyleStyleguideView::updateButtonLook(bool pointerInside)
{
    const bool matched = m_match.textStyle != nullptr;
    // Unmatched rows always show a plus on a transparent background, wherever the pointer is.
    if (!matched) {
        m_button->setTitle(QStringLiteral("+"));
        m_button->setBackgroundColor(ColorRef(QColor(Qt::transparent)));
        m_button->setTitleColor(Colors::labelColor());
        return;
    }
    // Over the selected button, the look says what a click does: remove.
    const bool removes = pointerInside && m_isEditable;
    m_button->setTitle(removes ? QStringLiteral("−") : QStringLiteral("✓"));
    m_button->setBackgroundColor(removes ? ColorRef(removeColor) : Colors::controlAccent());
    m_button->setTitleColor(Colors::selectedLabelColor());
}

void ScreenTextStyleStyleguideView::setFocused(bool focused)
{
    m_isFocused = focused;
    updateFocusState();
}

void ScreenTextStyleStyleguideView::updateFocusState()
{
    const bool active = m_nameField->hasFocus() || m_isFocused;
    // The button shows while the name field has focus or the box reports hover, and never in a
    // read-only row.
    m_button->setVisible(active && m_isEditable);
}

QString ScreenTextStyleStyleguideView::currentName() const
{
    return m_match.textStyle ? QString::fromStdString(m_match.textStyle->name()) : QString();
}

void ScreenTextStyleStyleguideView::buttonClicked()
{
    const bool matched = m_match.textStyle != nullptr;
    // A restriction blocks every action. Example: with "Only admins can %@" and a matched row, the
    // explanation reads "Only admins can remove text styles."
    if (m_restriction) {
        Q_EMIT restrictionExplained(QString(*m_restriction)
                .replace(QStringLiteral("%@"), matched ? QStringLiteral("remove text styles.") : QStringLiteral("add text styles.")));
        return;
    }
    // Receivers may change the barrel's styles at once, which refreshes this row: they get copies
    // of what the refresh replaces.
    const auto match = m_match;
    // A styleguide's style is never removed from here; the user gets an explanation instead.
    if (match.textStyle && match.styleguide) {
        Q_EMIT restrictionExplained(QStringLiteral("This text style belongs to a Styleguide that is linked to other "
                                                   "projects as well."));
    } else if (match.textStyle) {
        Q_EMIT removeTextStyleRequested(match.textStyle);
    } else if (m_model && m_model->textStyle()) {
        // The layer's own style goes out, for the receiver to add to the barrel.
        Q_EMIT addTextStyleRequested(m_model->textStyle());
    }
}

void ScreenTextStyleStyleguideView::finishRenaming()
{
    // Runs on every editingFinished; unmatched or read-only rows never rename.
    if (!m_match.textStyle || m_nameField->isReadOnly())
        return;
    // Trimmed first: "  Title " becomes "Title", so a name that differs only by surrounding spaces
    // counts as unchanged.
    const QString typed = m_nameField->text().trimmed();
    const QString current = currentName();
    // An empty name is refused by putting the old one back.
    if (typed.isEmpty() || typed == current) {
        m_nameField->setText(current);
        return;
    }
    // A copy is emitted, since the receiver may refresh the row and replace m_match.
    const auto style = m_match.textStyle;
    Q_EMIT renameTextStyleRequested(style, typed);
}

bool ScreenTextStyleStyleguideView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_nameField) {
        // Keys are only handled while a style matches; unmatched, the field is read-only.
        if (event->type() == QEvent::KeyPress && m_match.textStyle) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Escape) {
                // Escape gives the name back and sends nothing.
                m_nameField->setText(currentName());
                m_nameField->clearFocus();
                return true;
            }
            // Tab consumes the key and only clears focus, which ends editing through
            // editingFinished, so focus doesn't move to the next widget.
            if (key == Qt::Key_Tab) {
                m_nameField->clearFocus();
                return true;
            }
        }
        // Gaining or losing focus shows or hides the button.
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            updateFocusState();
    } else if (watched == m_button && m_isEditable && m_match.textStyle) {
        if (event->type() == QEvent::Enter)
            updateButtonLook(true);
        else if (event->type() == QEvent::Leave)
            updateButtonLook(false);
    }
    // Events not consumed above go on to their target.
    return QWidget::eventFilter(watched, event);
}

QSize ScreenTextStyleStyleguideView::sizeHint() const
{
    // 60 points with the font line and 30 without; isVisibleTo counts the explicit hide even
    // before the row is on screen.
    return { QWidget::sizeHint().width(), ptInt(m_fontNameView->isVisibleTo(this) ? 60 : 30) };
}

} // namespace Moxary
