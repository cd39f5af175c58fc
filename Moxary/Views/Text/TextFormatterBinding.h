#pragma once

#include <Moxary/Foundation/TextFormatter.h>

#include <QObject>
#include <QPointer>

#include <memory>

class QLineEdit;
class QTextEdit;
class QWidget;

namespace Moxary {

// Runs a `TextFormatter`'s editing check on every user edit of a QLineEdit or QTextEdit: typing,
// pasting, dropping, deleting and input-method commits. An edit the formatter changes shows the
// formatter's text and caret; a refused edit leaves the text as it was. Text set from code
// (setText, setPlainText) is taken as it is, as it would be without the formatter.
//
//     TextFormatterBinding::attach(field, std::make_shared<TextFormatter>(
//         TextFormatter::Format::hexadecimalColor()));
//
// The binding is a child of the widget and lives as long as it; attaching again replaces it.
// User edits are told from text set by code through the undo history (an edit leaves an undo
// step, setText and setPlainText clear the history), so a QTextEdit must keep undo turned on,
// as it is by default. A replaced edit clears a line edit's undo history, as setText does.
class TextFormatterBinding : public QObject
{
    Q_OBJECT

public:
    static TextFormatterBinding* attach(
        QLineEdit* lineEdit, std::shared_ptr<const TextFormatter> formatter);
    static TextFormatterBinding* attach(
        QTextEdit* textEdit, std::shared_ptr<const TextFormatter> formatter);
    // Removes the binding of `widget`, if any.
    static void detach(QWidget* widget);
    // The binding attached to `widget`, or none; mention suggestions read the limit through it.
    static TextFormatterBinding* of(const QWidget* widget);

    ~TextFormatterBinding() override;

    const TextFormatter& formatter() const { return *m_formatter; }
    std::shared_ptr<const TextFormatter> sharedFormatter() const { return m_formatter; }

    // The formatter's check of an edit of the bound widget from the last state it showed to
    // `proposed` with the caret at `proposedCaret`; line edits run it through their validator.
    TextFormatter::PartialCheck check(const QString& proposed, qsizetype proposedCaret) const;

private:
    TextFormatterBinding(QWidget* widget, std::shared_ptr<const TextFormatter> formatter);
    void remember();
    void rememberSelection();
    QString currentText() const;
    void textEditContentsChanged();

    QPointer<QWidget> m_widget;
    QPointer<QLineEdit> m_lineEdit;
    QPointer<QTextEdit> m_textEdit;
    std::shared_ptr<const TextFormatter> m_formatter;
    // The text and selection the widget showed before the edit being checked.
    QString m_text;
    TextRange m_selection;
    bool m_applying = false;
};

} // namespace Moxary
