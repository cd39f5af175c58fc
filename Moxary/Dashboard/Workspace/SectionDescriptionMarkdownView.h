#pragma once

#include <QWidget>

#include <optional>

class QLabel;
class QPlainTextEdit;

namespace Moxary {

class Button;
class ClickTextField;

// A section's description with a small edit button, edited in place in a multi-line field with a
// Markdown hint, "Learn more" and Cancel / Add (or Update). It keeps no model object: the owner
// sets the text and saves what is submitted; every step is reported through the signals.
// Escape and Cancel send nothing.
class SectionDescriptionMarkdownView : public QWidget
{
    Q_OBJECT
public:
    enum class Kind { shortKind, normal };
    enum class MarkdownKind { normal, lightweight };

    SectionDescriptionMarkdownView(MarkdownKind markdownKind, Kind kind, QWidget* parent = nullptr);

    const QString& descriptionText() const { return m_descriptionText; }
    void setDescriptionText(const QString& text);
    bool isCollapsed() const { return m_isCollapsed; }
    void setCollapsed(bool collapsed) { m_isCollapsed = collapsed; }
    bool isEditable() const { return m_isEditable; }
    void setEditable(bool editable);
    bool isEditing() const { return m_isEditing; }
    // Switches between showing and editing; `updatingLineLimit` re-applies the collapse.
    void setEditing(bool editing, bool updatingLineLimit);
    // The lines the shown description takes at the current width, and whether it is cut to two.
    int laidOutLineCount() const;
    bool isLimitedToTwoLines() const { return m_isCollapsed && !m_isEditing; }

    void submit();
    void cancel();
    void beginEditingFromButton();
    // The field lost the keyboard: ends silently without changes, else asks.
    void fieldDidEndEditing();

    QPlainTextEdit* descriptionTextField() const { return m_field; }
    QLabel* markdownTextView() const { return m_markdown; }
    QLabel* hintTextField() const { return m_hint; }
    Button* addButton() const { return m_addButton; }
    Button* cancelButton() const { return m_cancelButton; }
    Button* editButton() const { return m_editButton; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void learnMoreClicked();
    void submitted();
    void cancelled();
    void willBeginEditing();
    // The height may have changed; carries the field's text while typing.
    void layoutChanged(const std::optional<QString>& editingText);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void descriptionTextDidChange();
    void applyShownText();
    void leaveEditing();
    void fieldTextDidChange();

    QString m_descriptionText;
    MarkdownKind m_markdownKind;
    Kind m_kind;
    bool m_isCollapsed = false;
    bool m_isEditing = false;
    bool m_isEditable = true;
    bool m_isAsking = false;
    int m_fieldLineCount = 0;
    qsizetype m_limit = 16384;

    QWidget* m_display = nullptr;
    QLabel* m_markdown = nullptr;
    Button* m_editButton = nullptr;
    QWidget* m_editor = nullptr;
    QPlainTextEdit* m_field = nullptr;
    QLabel* m_hint = nullptr;
    ClickTextField* m_learnMore = nullptr;
    Button* m_cancelButton = nullptr;
    Button* m_addButton = nullptr;
};

} // namespace Moxary
