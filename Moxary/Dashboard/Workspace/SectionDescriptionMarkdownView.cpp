/*
 * Shows a section description as a wrapped label and swaps it for an in-place plain-text editor
 * while editing. The owner sets the text with setDescriptionText and reacts to the submitted,
 * cancelled and layoutChanged signals. m_descriptionText is the committed text:
 * descriptionTextDidChange copies it into the field with signals blocked, then refreshes the label
 * and the Add/Update title. Edits are capped at m_limit characters, and key presses are filtered
 * for Escape, Tab, Return and Ctrl+Return. Losing focus either cancels silently or asks through an
 * alert; when collapsed and not editing, the label is cut to two lines and recomputed on each
 * resize.
 */
#include "SectionDescriptionMarkdownView.h"

#include <Moxary/Foundation/StringHelpers.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Dialogs.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Text/CharacterLimits.h>
#include <Moxary/Views/Text/ClickTextField.h>

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace Moxary {

namespace {

QString hintText(SectionDescriptionMarkdownView::MarkdownKind kind)
{
    // The normal kind also lists a header in its hint; the other kind shows only the inline
    // markers.
    if (kind == SectionDescriptionMarkdownView::MarkdownKind::normal)
        return QStringLiteral("# Header  **bold**  _italics_   `code`   >quote");
    return QStringLiteral("**bold**  _italics_   `code`   >quote");
}

QString trimmed(const QString& text)
{
    return text.trimmed();
}

// The description field: an address pasted over selected words links them in Markdown
// ("[words](address)"); anything else, or a paste with nothing selected, pastes as usual.
class MarkdownLinkPastingField : public QPlainTextEdit
{
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    // Only text pasted over a selection can become a link; any other paste goes to the base class.
    void insertFromMimeData(const QMimeData* source) override
    {
        QTextCursor cursor = textCursor();
        if (source && source->hasText() && cursor.hasSelection()) {
            const QString address = source->text().trimmed();
            const QUrl url(address, QUrl::StrictMode);
            // The address must pass both the app's URL check and Qt's strict parsing, else it
            // pastes as plain text. Example: selecting "docs" and pasting an address A inserts
            // "[docs](A)", with A trimmed.
            if (StringHelpers::isValidURL(address) && url.isValid()) {
                // The selection of a plain text edit may span paragraphs as U+2029.
                const QString selected = cursor.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
                // The address is written in QUrl's encoded form rather than exactly as typed.
                cursor.insertText(QLatin1Char('[') + selected + QStringLiteral("](") + QString::fromUtf8(url.toEncoded()) + QLatin1Char(')'));
                // Setting the cursor back puts the caret after the inserted link.
                setTextCursor(cursor);
                return;
            }
        }
        QPlainTextEdit::insertFromMimeData(source);
    }
};

} // namespace

SectionDescriptionMarkdownView::SectionDescriptionMarkdownView(
    MarkdownKind markdownKind, Kind kind, QWidget* parent)
    : QWidget(parent)
    , m_markdownKind(markdownKind)
    , m_kind(kind)
    , m_limit(CharacterLimits::limit(CharacterLimits::Kind::spacingSectionDescription))
{
    setObjectName(QStringLiteral("sectionDescription"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    m_display = new QWidget(this);
    auto* displayLayout = new QHBoxLayout(m_display);
    // The same 27 is subtracted in laidOutLineCount when the label has no width yet.
    displayLayout->setContentsMargins(27, 0, 0, 0);
    m_markdown = new QLabel(m_display);
    m_markdown->setObjectName(QStringLiteral("descriptionText"));
    // Plain text: the Markdown is shown as typed, not rendered.
    m_markdown->setTextFormat(Qt::PlainText);
    m_markdown->setWordWrap(true);
    m_markdown->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont textFont = m_markdown->font();
    textFont.setPointSizeF(13);
    m_markdown->setFont(textFont);
    displayLayout->addWidget(m_markdown, 1);
    m_editButton = new Button(m_display);
    m_editButton->setObjectName(QStringLiteral("editDescription"));
    m_editButton->setTitle(tr("Edit"));
    m_editButton->setFocusPolicy(Qt::NoFocus);
    m_editButton->setFixedHeight(24);
    displayLayout->addWidget(m_editButton, 0, Qt::AlignTop);
    connect(m_editButton, &QAbstractButton::clicked, this,
        &SectionDescriptionMarkdownView::beginEditingFromButton);
    outer->addWidget(m_display);

    m_editor = new QWidget(this);
    auto* editorLayout = new QVBoxLayout(m_editor);
    editorLayout->setContentsMargins(18, 0, 42, 0);
    editorLayout->setSpacing(6);
    m_field = new MarkdownLinkPastingField(m_editor);
    m_field->setObjectName(QStringLiteral("descriptionField"));
    m_field->setMinimumHeight(90);
    // Tab stays inside the field; the event filter turns an unmodified Tab into four spaces.
    m_field->setTabChangesFocus(false);
    // The view sees the field's key presses and focus-outs in eventFilter before the field does.
    m_field->installEventFilter(this);
    connect(m_field, &QPlainTextEdit::textChanged, this,
        &SectionDescriptionMarkdownView::fieldTextDidChange);
    editorLayout->addWidget(m_field);
    auto* footer = new QHBoxLayout;
    auto* notes = new QVBoxLayout;
    m_hint = new QLabel(hintText(m_markdownKind), m_editor);
    m_hint->setTextFormat(Qt::PlainText);
    notes->addWidget(m_hint);
    m_learnMore = new ClickTextField(tr("Learn more"), m_editor);
    connect(m_learnMore, &ClickTextField::clicked, this,
        &SectionDescriptionMarkdownView::learnMoreClicked);
    notes->addWidget(m_learnMore);
    footer->addLayout(notes, 1);
    m_cancelButton = new Button(m_editor);
    m_cancelButton->setObjectName(QStringLiteral("cancelDescription"));
    m_cancelButton->setTitle(tr("Cancel"));
    m_cancelButton->setFixedSize(80, 24);
    // NoFocus keeps a click on Cancel or Add from taking focus out of the field, which would
    // otherwise run the focus-out question first.
    m_cancelButton->setFocusPolicy(Qt::NoFocus);
    connect(
        m_cancelButton, &QAbstractButton::clicked, this, &SectionDescriptionMarkdownView::cancel);
    footer->addWidget(m_cancelButton, 0, Qt::AlignTop);
    m_addButton = new Button(m_editor);
    m_addButton->setObjectName(QStringLiteral("submitDescription"));
    m_addButton->applyStyle(Button::BackgroundStyle::accent(), Button::TitleStyle::onAccent(),
        Button::ImageStyle::standard());
    m_addButton->setFixedSize(80, 24);
    m_addButton->setFocusPolicy(Qt::NoFocus);
    connect(m_addButton, &QAbstractButton::clicked, this, &SectionDescriptionMarkdownView::submit);
    footer->addWidget(m_addButton, 0, Qt::AlignTop);
    editorLayout->addLayout(footer);
    outer->addWidget(m_editor);
    // The editor starts hidden; setEditing swaps it with the display.
    m_editor->hide();
    // Fills the label, field and button title from the still empty description.
    descriptionTextDidChange();
}

void SectionDescriptionMarkdownView::setDescriptionText(const QString& text)
{
    m_descriptionText = text;
    descriptionTextDidChange();
}

void SectionDescriptionMarkdownView::descriptionTextDidChange()
{
    {
        // The blocker keeps this fill from running fieldTextDidChange and emitting a typing layout
        // change.
        const QSignalBlocker blocker(m_field);
        m_field->setPlainText(m_descriptionText);
    }
    applyShownText();
    m_addButton->setTitle(m_descriptionText.isEmpty() ? tr("Add") : tr("Update"));
    // nullopt tells listeners the height may have changed without carrying any editing text.
    Q_EMIT layoutChanged(std::nullopt);
}

void SectionDescriptionMarkdownView::applyShownText()
{
    const QString shown
        = m_descriptionText.isEmpty() ? tr("No description yet") : m_descriptionText;
    // Before the widget has a width, or when not collapsed, the whole text is set and the label
    // wraps it.
    if (!isLimitedToTwoLines() || width() <= 0) {
        m_markdown->setText(shown);
        return;
    }
    // Two lines, the second ending in an ellipsis when the text goes on.
    const QFontMetricsF metrics(m_markdown->font());
    // At least 1 so a label not yet laid out still produces lines.
    const qreal lineWidth = std::max<qreal>(1, m_markdown->width());
    QTextLayout layout(shown, m_markdown->font());
    layout.beginLayout();
    QStringList lines;
    int consumed = 0;
    // Lays out at most two lines; consumed ends just past the last line laid out.
    for (int line = 0; line < 2; ++line) {
        QTextLine textLine = layout.createLine();
        if (!textLine.isValid())
            break;
        textLine.setLineWidth(lineWidth);
        lines << shown.mid(textLine.textStart(), textLine.textLength());
        consumed = textLine.textStart() + textLine.textLength();
    }
    layout.endLayout();
    // When text remains, the second line plus all the rest is elided into one line width. Example:
    // if two lines take 40 of 100 characters, the second line and the other 60 are cut to fit with
    // an ellipsis.
    if (consumed < shown.size() && !lines.isEmpty())
        lines.last() = metrics.elidedText(
            lines.last().trimmed() + shown.mid(consumed), Qt::ElideRight, lineWidth);
    // Joined with a newline so the label shows the lines exactly as they were cut.
    m_markdown->setText(lines.join(u'\n'));
}

int SectionDescriptionMarkdownView::laidOutLineCount() const
{
    const QString shown
        = m_descriptionText.isEmpty() ? tr("No description yet") : m_descriptionText;
    // Falls back to the view's width minus 27 and 24 when the label has no width yet, and never
    // below 1.
    const qreal lineWidth
        = m_markdown->width() > 0 ? m_markdown->width() : std::max(1, width() - 27 - 24);
    int count = 0;
    // Each newline-separated paragraph counts at least one line, so an empty one still adds one.
    // Example: "a\n\nb" at a wide width gives 3.
    for (const QString& paragraph : shown.split(u'\n')) {
        QTextLayout layout(paragraph, m_markdown->font());
        layout.beginLayout();
        int lines = 0;
        while (true) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(lineWidth);
            ++lines;
        }
        layout.endLayout();
        count += std::max(1, lines);
    }
    return count;
}

void SectionDescriptionMarkdownView::setEditable(bool editable)
{
    m_isEditable = editable;
    // The edit button stays hidden while editing, even when the view is editable.
    m_editButton->setVisible(editable && !m_isEditing);
}

void SectionDescriptionMarkdownView::setEditing(bool editing, bool updatingLineLimit)
{
    m_isEditing = editing;
    if (!editing) {
        m_editor->hide();
        m_display->show();
        m_editButton->setVisible(m_isEditable);
        applyShownText();
        if (updatingLineLimit && !m_isCollapsed)
            Q_EMIT layoutChanged(std::nullopt);
        else if (updatingLineLimit)
            Q_EMIT layoutChanged(std::nullopt);
    } else {
        m_display->hide();
        m_editor->show();
        // Focus moves on the next event loop turn, once the editor is shown; the guard and the
        // m_isEditing check drop it if the view is gone or editing ended meanwhile.
        QPointer<SectionDescriptionMarkdownView> guard(this);
        QTimer::singleShot(0, this, [guard] {
            if (!guard || !guard->m_isEditing)
                return;
            guard->m_field->setFocus(Qt::OtherFocusReason);
            QTextCursor cursor = guard->m_field->textCursor();
            // The caret goes to the end of the existing text.
            cursor.movePosition(QTextCursor::End);
            guard->m_field->setTextCursor(cursor);
        });
    }
    QPointer<SectionDescriptionMarkdownView> guard(this);
    // Geometry is updated and layoutChanged emitted on the next turn as well, after the display
    // and editor have swapped.
    QTimer::singleShot(0, this, [guard] {
        if (!guard)
            return;
        guard->updateGeometry();
        Q_EMIT guard->layoutChanged(std::nullopt);
    });
}

void SectionDescriptionMarkdownView::leaveEditing()
{
    setEditing(false, false);
}

void SectionDescriptionMarkdownView::beginEditingFromButton()
{
    Q_EMIT willBeginEditing();
    setEditing(true, false);
}

void SectionDescriptionMarkdownView::submit()
{
    // Surrounding whitespace is trimmed, and the field is set to the trimmed text without firing
    // textChanged.
    const QString text = trimmed(m_field->toPlainText());
    {
        const QSignalBlocker blocker(m_field);
        m_field->setPlainText(text);
    }
    // An empty submission with no existing description counts as a cancel, while clearing an
    // existing one still submits. Example: committed "" and field "  " trims to "", so cancel
    // runs.
    if (!m_descriptionText.isEmpty() || !text.isEmpty()) {
        // m_descriptionText is not changed here: the label and field hold the submitted text until
        // the owner sets it.
        m_markdown->setText(text);
        leaveEditing();
        Q_EMIT submitted();
        return;
    }
    cancel();
}

void SectionDescriptionMarkdownView::cancel()
{
    {
        const QSignalBlocker blocker(m_field);
        // Restores the committed text, dropping any edits, without running fieldTextDidChange.
        m_field->setPlainText(m_descriptionText);
    }
    leaveEditing();
    Q_EMIT cancelled();
}

void SectionDescriptionMarkdownView::fieldDidEndEditing()
{
    // Unchanged text ends editing silently through cancel, which still emits cancelled.
    if (m_field->toPlainText() == m_descriptionText) {
        cancel();
        return;
    }
    // No alert when not editing or while one is already shown; m_isAsking stays set until the
    // alert answers.
    if (!m_isEditing || m_isAsking)
        return;
    m_isAsking = true;
    Dialogs::Alert alert;
    alert.style = Dialogs::Alert::Style::warning;
    alert.messageText = tr("Update description?");
    alert.informativeText = tr("Discarded changes cannot be restored.");
    alert.buttonTitles = { tr("Update"), tr("Keep Editing"), tr("Discard") };
    // The caret is saved so that Keep Editing can restore it.
    const QTextCursor kept = m_field->textCursor();
    QPointer<SectionDescriptionMarkdownView> guard(this);
    // Buttons answer by index in buttonTitles order: 0 is Update, 1 is Keep Editing, any other is
    // Discard.
    Dialogs::shared().showAlert(window(), alert, this, [guard, kept](int button) {
        if (!guard)
            return;
        guard->m_isAsking = false;
        if (button == 0) {
            guard->submit();
        } else if (button == 1) {
            // Refocusing and restoring the saved caret wait for the next turn, after the alert has
            // answered.
            QTimer::singleShot(0, guard.data(), [guard, kept] {
                if (!guard)
                    return;
                if (!guard->m_field->hasFocus())
                    guard->m_field->setFocus(Qt::OtherFocusReason);
                guard->m_field->setTextCursor(kept);
            });
        } else {
            guard->cancel();
        }
    });
}

void SectionDescriptionMarkdownView::fieldTextDidChange()
{
    QString text = m_field->toPlainText();
    // Text over m_limit is truncated and the caret moved to the end; the blocker stops
    // setPlainText from re-entering this slot.
    if (text.size() > m_limit) {
        const QSignalBlocker blocker(m_field);
        text.truncate(m_limit);
        m_field->setPlainText(text);
        QTextCursor cursor = m_field->textCursor();
        cursor.movePosition(QTextCursor::End);
        m_field->setTextCursor(cursor);
    }
    // layoutChanged is emitted only when the field's line count changes, carrying the current
    // text.
    const int lines = m_field->document()->lineCount();
    if (lines != m_fieldLineCount) {
        m_fieldLineCount = lines;
        Q_EMIT layoutChanged(text);
    }
}

bool SectionDescriptionMarkdownView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The keypad modifier is masked off so keypad keys match like the main ones.
        const auto modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_Escape) {
            cancel();
            return true;
        }
        // Only an unmodified Tab inserts spaces; Tab with any modifier passes on to the field.
        if (key->key() == Qt::Key_Tab && modifiers == Qt::NoModifier) {
            m_field->textCursor().insertText(QStringLiteral("    "));
            return true;
        }
        // Ctrl+Return or Ctrl+Enter submits; any other Return or Enter falls to the next check.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && modifiers == Qt::ControlModifier) {
            submit();
            return true;
        }
        // Every Return or Enter other than Ctrl+Return becomes a plain line break, whatever its
        // modifiers.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            m_field->textCursor().insertText(QStringLiteral("\n"));
            return true;
        }
    }
    // Only while editing; any other focus loss goes to fieldDidEndEditing, which cancels or asks.
    if (watched == m_field && event->type() == QEvent::FocusOut && m_isEditing) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Leaving the window or opening a menu is not the end of editing.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            fieldDidEndEditing();
    }
    // Focus events are never consumed here, so the field still handles losing focus itself.
    return QWidget::eventFilter(watched, event);
}

void SectionDescriptionMarkdownView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The two-line cut depends on the width, so it is recomputed after each resize while the text
    // is shown.
    if (!m_isEditing)
        applyShownText();
}

QSize SectionDescriptionMarkdownView::sizeHint() const
{
    return QWidget::sizeHint();
}

} // namespace Moxary
