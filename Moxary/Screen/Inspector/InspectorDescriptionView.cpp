/*
 * Switches a text view between a rendered, link-aware display and plain-text editing of a stored
 * description. The text view's first-responder signals drive beginEditing and endEditing, which
 * flip m_isEditing and call updateEditingState. That call swaps the contents and shows or hides
 * the counter and the Done button. The event filter turns clicks into link opening or focus, and
 * Escape or Ctrl+Return into the end of editing. endEditing emits descriptionChanged only when the
 * trimmed text differs from the stored text, and sizeHint measures a cloned document so the box
 * grows with its text.
 */
#include "InspectorDescriptionView.h"

#include <Moxary/Foundation/AttributedString+Links.h>
#include <Moxary/Foundation/AttributedString.h>
#include <Moxary/Foundation/TextFormatter.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/Points.h>
#include <Moxary/Views/Kit/SystemFont.h>
#include <Moxary/Views/Text/AttributedTextRendering.h>
#include <Moxary/Views/Text/TextView.h>

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextDocument>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <memory>

namespace Moxary {

InspectorDescriptionView::InspectorDescriptionView(
    const QString& description, bool isEditable, int maxCharacterCount, Style style, QWidget* parent)
    : QWidget(parent)
    , m_description(description)
    , m_isEditable(isEditable)
    , m_maxCharacterCount(maxCharacterCount)
    , m_style(style)
    , m_textView(new TextView)
    , m_submitButton(new Button(Button::BackgroundStyle::accent(), Button::TitleStyle::onAccent()))
    , m_letterCountLabel(makeLabel(systemFont(12), Colors::secondaryLabelColor()))
{
    setObjectName(QStringLiteral("inspectorDescription"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_textView->setObjectName(QStringLiteral("text"));
    m_textView->setFont(systemFont(13));
    m_textView->setFrameShape(QFrame::NoFrame);
    m_textView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_textView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_textView->viewport()->setAutoFillBackground(false);
    m_textView->setStyleSheet(QStringLiteral("background: transparent;"));
    m_textView->document()->setDocumentMargin(0);
    m_textView->setPlaceholderText(QStringLiteral("Got any notes?"));
    m_textView->setTabChangesFocus(true);
    // The formatter gets the same character cap that updateLetterCount counts down from.
    m_textView->setFormatter(std::make_shared<TextFormatter>(
        TextFormatter::Format(std::nullopt, QString(), qsizetype(maxCharacterCount))));
    m_textView->installEventFilter(this);
    // The viewport receives the mouse events, so it is filtered as well as the view itself.
    m_textView->viewport()->installEventFilter(this);
    m_submitButton->setObjectName(QStringLiteral("done"));
    m_submitButton->setTitle(QStringLiteral("Done"));
    m_submitButton->setTitleFont(systemFont(12));
    m_submitButton->setCornerRadius(pt(8));
    m_submitButton->setFixedHeight(ptInt(16));
    m_letterCountLabel->setObjectName(QStringLiteral("letterCount"));

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(ptInt(20), ptInt(12), ptInt(20), ptInt(12));
    layout->setVerticalSpacing(ptInt(6));
    layout->setHorizontalSpacing(ptInt(3));
    layout->addWidget(m_textView, 0, 0, 1, 3);
    layout->addWidget(m_letterCountLabel, 1, 1, Qt::AlignVCenter);
    layout->addWidget(m_submitButton, 1, 2);
    layout->setColumnStretch(0, 1);

    // Done only drops focus; the didResignFirstResponder connection then ends editing and commits
    // the text.
    connect(m_submitButton, &Button::clicked, this, [this] { m_textView->clearFocus(); });
    connect(m_textView, &TextView::didBecomeFirstResponder, this, &InspectorDescriptionView::beginEditing);
    connect(m_textView, &TextView::didResignFirstResponder, this, &InspectorDescriptionView::endEditing);
    // Each edit updates the remaining count and asks for a new size, since sizeHint depends on the
    // text height.
    connect(m_textView, &QTextEdit::textChanged, this, [this] {
        updateLetterCount();
        updateGeometry();
    });
    configure(description, isEditable);
}

InspectorDescriptionView::~InspectorDescriptionView()
{
    m_textView->removeEventFilter(this);
    m_textView->viewport()->removeEventFilter(this);
    // Disconnecting here keeps signals the text view sends while it is torn down from reaching
    // this widget's slots.
    disconnect(m_textView, nullptr, this, nullptr);
}

void InspectorDescriptionView::configure(const QString& description, bool isEditable)
{
    m_description = description;
    m_isEditable = isEditable;
    // Clicks decide in the filter whether they open a link or start editing.
    m_textView->setFocusPolicy(Qt::NoFocus);
    // Once focus arrives through the filter, these flags decide whether the text can actually be
    // edited.
    m_textView->setTextInteractionFlags(isEditable ? Qt::TextEditorInteraction : Qt::NoTextInteraction);
    updateEditingState();
}

void InspectorDescriptionView::showDescription(const QString& text)
{
    // Displayed, addresses become links in the accent colour; they open only through the link policy.
    TextAttributes attributes;
    attributes.font = systemFont(13);
    attributes.foregroundColor = Colors::labelColor().resolve();
    AttributedString rendered(text, attributes);
    addLinkAttributes(rendered, Colors::controlAccent().resolve());
    // Blocking signals keeps this rendering from firing textChanged, which would recount and
    // resize.
    const QSignalBlocker blocker(m_textView);
    AttributedTextRendering::setContents(*m_textView->document(), rendered);
}

void InspectorDescriptionView::updateEditingState()
{
    if (m_isEditing) {
        const QSignalBlocker blocker(m_textView);
        // Editing shows the raw stored text, without link formatting, with the cursor at its end.
        m_textView->setPlainText(m_description);
        m_textView->moveCursor(QTextCursor::End);
    } else {
        showDescription(m_description);
    }
    m_submitButton->setVisible(m_isEditing);
    m_letterCountLabel->setVisible(m_isEditing);
    updateLetterCount();
    updateGeometry();
    update();
}

void InspectorDescriptionView::updateLetterCount()
{
    // Counts down; e.g. a limit of 200 with 45 characters typed shows 155.
    m_letterCountLabel->setPlainText(QString::number(m_maxCharacterCount - m_textView->toPlainText().size()));
}

void InspectorDescriptionView::beginEditing()
{
    if (m_isEditing || !m_isEditable)
        return;
    m_isEditing = true;
    m_cancelled = false;
    updateEditingState();
}

void InspectorDescriptionView::endEditing()
{
    if (!m_isEditing)
        return;
    // Cancelling keeps the stored text. Otherwise the typed text is trimmed, so "Notes  " over a
    // stored "Notes" counts as no change and emits nothing.
    const QString text = m_cancelled ? m_description : m_textView->toPlainText().trimmed();
    m_isEditing = false;
    m_cancelled = false;
    updateEditingState();
    // Shows the committed text right away, replacing the stored text that updateEditingState just
    // rendered; m_description keeps the old value until configure is called again.
    showDescription(text);
    if (text != m_description)
        Q_EMIT descriptionChanged(text);
}

bool InspectorDescriptionView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_textView && event->type() == QEvent::KeyPress && m_isEditing) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl+Return or Ctrl+Enter ends editing; masking out the keypad modifier lets the
        // numeric-pad Enter count too.
        const bool commandReturn = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
        if (key->key() == Qt::Key_Escape) {
            // Cancelling restores the stored text as it was, so nothing counts as a change.
            m_cancelled = true;
            m_textView->clearFocus();
            return true;
        }
        if (commandReturn) {
            m_textView->clearFocus();
            return true;
        }
    }
    // Outside editing, the filter consumes every press and release on the viewport, so the text
    // view never places a cursor or selection by itself.
    if (watched == m_textView->viewport() && !m_isEditing
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
            // A click on a link opens it (if the policy lets it) and never starts editing.
            if (m_textView->linkURL(mouse->position().toPoint()))
                m_textView->openLink(mouse->position().toPoint());
            else if (m_isEditable)
                m_textView->setFocus(Qt::MouseFocusReason);
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

QSize InspectorDescriptionView::sizeHint() const
{
    // Measured on a copy wrapped at the width the text gets inside our margins: the view's own
    // document is laid out only once the text view has its size, which the layout gives it
    // from this very hint.
    const int margins = ptInt(40);
    // Before the first layout the width is 0 or tiny, so the text is wrapped at 200 pt instead.
    const int available = width() > margins ? width() - margins : ptInt(200);
    const std::unique_ptr<QTextDocument> measured(m_textView->document()->clone());
    measured->setTextWidth(available);
    const int textHeight = std::max(
        int(std::ceil(measured->size().height())), QFontMetrics(m_textView->font()).lineSpacing());
    // Adds 22 pt for the counter row while editing and 24 pt of vertical margins. E.g. 50 pt of
    // text while editing gives 96, and a one-line text in the normal style is raised to 72.
    const int height = textHeight + (m_isEditing ? ptInt(22) : 0) + ptInt(24);
    return { QWidget::sizeHint().width(), std::max(height, ptInt(m_style == Style::compact ? 32 : 72)) };
}

void InspectorDescriptionView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A new width rewraps the text, and the box follows its height.
    if (event->size().width() != event->oldSize().width())
        updateGeometry();
    // The box holds the whole text, so it never stays scrolled from a shorter first layout.
    m_textView->verticalScrollBar()->setValue(0);
}

QSize InspectorDescriptionView::minimumSizeHint() const
{
    // At least 80 pt wide but always the full preferred height, so the layout never squeezes the
    // text vertically.
    return { ptInt(80), sizeHint().height() };
}

void InspectorDescriptionView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Editing shows the accent at 10% opacity; otherwise the plain control background.
    QColor fill = m_isEditing ? Colors::controlAccent().resolve() : Colors::controlBackgroundColor().resolve();
    if (m_isEditing)
        fill.setAlphaF(0.1f);
    painter.setBrush(fill);
    // Inset 12 pt on each side and 6 pt top and bottom, with 2-pt corners.
    painter.drawRoundedRect(QRectF(rect()).adjusted(pt(12), pt(6), -pt(12), -pt(6)), pt(2), pt(2));
}

} // namespace Moxary
