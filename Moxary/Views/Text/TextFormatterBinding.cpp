#include "TextFormatterBinding.h"

#include <QLineEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QValidator>

namespace Moxary {

namespace {

const char* const bindingProperty = "moxaryTextFormatterBinding";

// QLineEdit asks its validator after every change, user edits and setText alike; text set from
// code clears the undo history first, which is how the two are told apart.
class FormatterValidator : public QValidator
{
public:
    FormatterValidator(TextFormatterBinding* binding, QLineEdit* lineEdit)
        : QValidator(binding)
        , m_binding(binding)
        , m_lineEdit(lineEdit)
    { }

    State validate(QString& input, int& position) const override
    {
        if (!m_lineEdit || !m_lineEdit->isUndoAvailable())
            return Acceptable;
        const auto result = m_binding->check(input, position);
        switch (result.outcome) {
        case TextFormatter::PartialCheck::Outcome::accepted:
            return Acceptable;
        case TextFormatter::PartialCheck::Outcome::refused:
            return Invalid;
        case TextFormatter::PartialCheck::Outcome::replaced:
            input = result.text;
            position = int(result.selection ? result.selection->location : input.size());
            return Acceptable;
        }
        return Acceptable;
    }

private:
    TextFormatterBinding* m_binding;
    QPointer<QLineEdit> m_lineEdit;
};

} // namespace

TextFormatterBinding::TextFormatterBinding(
    QWidget* widget, std::shared_ptr<const TextFormatter> formatter)
    : QObject(widget)
    , m_widget(widget)
    , m_formatter(std::move(formatter))
{
    Q_ASSERT(m_formatter);
    widget->setProperty(bindingProperty, QVariant::fromValue<QObject*>(this));
}

// A binding usually goes with its widget, which must not be touched while it is being destroyed;
// `detach` undoes the attachment when the widget stays.
TextFormatterBinding::~TextFormatterBinding() = default;

TextFormatterBinding* TextFormatterBinding::attach(
    QLineEdit* lineEdit, std::shared_ptr<const TextFormatter> formatter)
{
    detach(lineEdit);
    auto* binding = new TextFormatterBinding(lineEdit, std::move(formatter));
    binding->m_lineEdit = lineEdit;
    binding->remember();
    lineEdit->setValidator(new FormatterValidator(binding, lineEdit));
    // The text changes only after the validator has run; the caret may move before it (an input
    // method's commit), and such a move is not the state before the edit.
    connect(lineEdit, &QLineEdit::textChanged, binding, &TextFormatterBinding::remember);
    connect(lineEdit, &QLineEdit::cursorPositionChanged, binding,
        &TextFormatterBinding::rememberSelection);
    connect(
        lineEdit, &QLineEdit::selectionChanged, binding, &TextFormatterBinding::rememberSelection);
    return binding;
}

TextFormatterBinding* TextFormatterBinding::attach(
    QTextEdit* textEdit, std::shared_ptr<const TextFormatter> formatter)
{
    detach(textEdit);
    auto* binding = new TextFormatterBinding(textEdit, std::move(formatter));
    binding->m_textEdit = textEdit;
    binding->remember();
    connect(
        textEdit, &QTextEdit::textChanged, binding, &TextFormatterBinding::textEditContentsChanged);
    // The caret moves before the text change is announced; see rememberSelection.
    connect(textEdit, &QTextEdit::cursorPositionChanged, binding,
        &TextFormatterBinding::rememberSelection);
    connect(
        textEdit, &QTextEdit::selectionChanged, binding, &TextFormatterBinding::rememberSelection);
    return binding;
}

void TextFormatterBinding::detach(QWidget* widget)
{
    TextFormatterBinding* binding = of(widget);
    if (!binding)
        return;
    if (binding->m_lineEdit && binding->m_lineEdit->validator()
        && binding->m_lineEdit->validator()->parent() == binding)
        binding->m_lineEdit->setValidator(nullptr);
    widget->setProperty(bindingProperty, QVariant());
    delete binding;
}

TextFormatterBinding* TextFormatterBinding::of(const QWidget* widget)
{
    if (!widget)
        return nullptr;
    return qobject_cast<TextFormatterBinding*>(widget->property(bindingProperty).value<QObject*>());
}

void TextFormatterBinding::remember()
{
    if (m_applying)
        return;
    if (m_lineEdit) {
        m_text = m_lineEdit->text();
        if (m_lineEdit->hasSelectedText())
            m_selection = { m_lineEdit->selectionStart(), m_lineEdit->selectedText().size() };
        else
            m_selection = { m_lineEdit->cursorPosition(), 0 };
    } else if (m_textEdit) {
        m_text = m_textEdit->toPlainText();
        const QTextCursor cursor = m_textEdit->textCursor();
        m_selection = { cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart() };
    }
}

QString TextFormatterBinding::currentText() const
{
    if (m_lineEdit)
        return m_lineEdit->text();
    if (m_textEdit)
        return m_textEdit->toPlainText();
    return {};
}

void TextFormatterBinding::rememberSelection()
{
    // A selection that moved together with a text change not yet checked belongs to the edit.
    if (currentText() == m_text)
        remember();
}

TextFormatter::PartialCheck TextFormatterBinding::check(
    const QString& proposed, qsizetype proposedCaret) const
{
    return m_formatter->isPartialStringValid(
        proposed, TextRange { proposedCaret, 0 }, m_text, m_selection);
}

void TextFormatterBinding::textEditContentsChanged()
{
    if (m_applying || !m_textEdit)
        return;
    QTextDocument* document = m_textEdit->document();
    // setPlainText and setHtml leave no undo step behind; a user edit always does.
    if (!document->isUndoAvailable()) {
        remember();
        return;
    }
    const QString proposed = m_textEdit->toPlainText();
    const auto result = check(proposed, m_textEdit->textCursor().position());
    if (result.outcome == TextFormatter::PartialCheck::Outcome::accepted) {
        remember();
        return;
    }
    const bool refused = result.outcome == TextFormatter::PartialCheck::Outcome::refused;
    const QString text = refused ? m_text : result.text;
    const TextRange selection = refused ? m_selection : result.selection.value_or(TextRange {});
    m_applying = true;
    // One edit block, so a single undo takes the user back to what they typed.
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
    cursor.endEditBlock();
    QTextCursor caret(document);
    caret.setPosition(std::clamp(selection.location, qsizetype(0), qsizetype(text.size())));
    caret.setPosition(
        std::clamp(selection.location + selection.length, qsizetype(0), qsizetype(text.size())),
        QTextCursor::KeepAnchor);
    m_textEdit->setTextCursor(caret);
    m_applying = false;
    remember();
}

} // namespace Moxary
