/*
 * Shows a description label that, when editable and clicked, is swapped for a plain-text editor
 * with a letters-left count and a Done button. configure stores the text and whether it may be
 * edited. beginEditing copies the stored text into the editor, and endEditing hides the editor
 * again. When the text is kept and differs, endEditing updates the label and emits
 * descriptionChanged. The event filter on the label and the editor drives these calls from clicks,
 * Escape and focus loss.
 */
#include "BarrelDescriptionEditor.h"

#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Appearance.h>
#include <Moxary/Views/Kit/NamedColors.h>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace Moxary {

BarrelDescriptionEditor::BarrelDescriptionEditor(int maxCharacterCount, QWidget* parent)
    : QWidget(parent)
    , m_maxCharacterCount(maxCharacterCount > 0 ? maxCharacterCount : 1024)
{
    setObjectName(QStringLiteral("barrelDescriptionEditor"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 0, 12, 6);
    layout->setSpacing(4);
    QFont font;
    font.setPixelSize(13);

    m_label = new QLabel;
    m_label->setObjectName(QStringLiteral("barrelInspectorDescription"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setTextInteractionFlags(Qt::NoTextInteraction);
    m_label->setWordWrap(true);
    m_label->setFont(font);
    m_label->installEventFilter(this);
    setFollowingPaletteColor(m_label, QPalette::WindowText, Colors::secondaryLabelColor());
    layout->addWidget(m_label);

    m_editing = new QWidget;
    auto* editing = new QVBoxLayout(m_editing);
    editing->setContentsMargins(0, 0, 0, 0);
    editing->setSpacing(4);
    m_editor = new QPlainTextEdit;
    m_editor->setObjectName(QStringLiteral("barrelDescriptionTextEdit"));
    m_editor->setFont(font);
    m_editor->setTabChangesFocus(true);
    m_editor->setFixedHeight(90);
    m_editor->installEventFilter(this);
    editing->addWidget(m_editor);
    auto* bottom = new QHBoxLayout;
    m_letterCount = new QLabel;
    m_letterCount->setObjectName(QStringLiteral("barrelDescriptionLetterCount"));
    m_letterCount->setTextFormat(Qt::PlainText);
    setFollowingPaletteColor(m_letterCount, QPalette::WindowText, Colors::tertiaryLabelColor());
    m_done = Button::makePlainButton(0);
    m_done->setObjectName(QStringLiteral("barrelDescriptionDone"));
    m_done->setTitle(tr("Done"));
    m_done->setTitleColor(Colors::controlAccent());
    bottom->addWidget(m_letterCount, 1);
    bottom->addWidget(m_done);
    editing->addLayout(bottom);
    layout->addWidget(m_editing);
    // isEditing reads this widget's visibility, so hiding it here is what makes the editor start
    // out not editing.
    m_editing->hide();

    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] {
        // Pasted text longer than the limit is cut to it.
        const QString text = m_editor->toPlainText();
        if (text.size() > m_maxCharacterCount) {
            // Blocks textChanged while the text is replaced, so the cut does not re-enter this
            // handler. Example: with a limit of 5, pasting "abcdefg" leaves "abcde" and a count of
            // 0 letters left.
            QSignalBlocker blocker(m_editor);
            m_editor->setPlainText(text.left(m_maxCharacterCount));
            m_editor->moveCursor(QTextCursor::End);
        }
        updateLetterCount();
    });
    connect(m_done, &QAbstractButton::clicked, this, [this] { endEditing(true); });
}

void BarrelDescriptionEditor::configure(const QString& description, bool isEditable)
{
    m_description = description;
    m_editable = isEditable;
    m_label->setText(description.isEmpty() ? tr("No description yet.") : description);
    m_label->setCursor(isEditable ? Qt::IBeamCursor : Qt::ArrowCursor);
    // Losing edit rights while editing throws the draft away instead of emitting it.
    if (!isEditable && isEditing())
        endEditing(false);
}

bool BarrelDescriptionEditor::isEditing() const
{
    return !m_editing->isHidden();
}

void BarrelDescriptionEditor::beginEditing()
{
    if (!m_editable || isEditing())
        return;
    {
        // The fill sends no textChanged, so the letter count is updated explicitly right after.
        QSignalBlocker blocker(m_editor);
        m_editor->setPlainText(m_description.left(m_maxCharacterCount));
    }
    updateLetterCount();
    m_label->hide();
    m_editing->show();
    m_editor->setFocus();
    m_editor->moveCursor(QTextCursor::End);
}

void BarrelDescriptionEditor::endEditing(bool keepsText)
{
    if (!isEditing())
        return;
    const QString text = m_editor->toPlainText();
    m_editing->hide();
    m_label->show();
    // Escape, a taken-away edit right or an unchanged text only restores the label; nothing is
    // emitted.
    if (!keepsText || text == m_description)
        return;
    // Shown at once; the owner saves it and the model's change confirms it.
    m_description = text;
    m_label->setText(text.isEmpty() ? tr("No description yet.") : text);
    Q_EMIT descriptionChanged(text);
}

void BarrelDescriptionEditor::updateLetterCount()
{
    // A limit of 1024 with 1000 letters typed gives "24 letters left"; a single letter left uses
    // the singular form.
    const qsizetype left = m_maxCharacterCount - m_editor->toPlainText().size();
    m_letterCount->setText(left == 1 ? tr("1 letter left") : tr("%1 letters left").arg(left));
}

bool BarrelDescriptionEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_label && event->type() == QEvent::MouseButtonRelease) {
        beginEditing();
        // The release is consumed even when beginEditing returns at once because the description
        // is read-only.
        return true;
    }
    if (watched == m_editor) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            endEditing(false);
            return true;
        }
        // Leaving the field ends the editing; a menu or another application coming to the front
        // does not.
        if (event->type() == QEvent::FocusOut && isEditing()) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                endEditing(true);
        }
    }
    // Focus-out and every other event still reach the base filter after editing ends.
    return QWidget::eventFilter(watched, event);
}

} // namespace Moxary
