#pragma once

#include <Moxary/Controllers/Organizations/Snapshot+Queries.h>
#include <Moxary/Screen/Inspector/RangedTextStyleViewModel.h>

#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QPushButton;

namespace Moxary {
class VariableButton;
}
class QTextEdit;

namespace Quendle {
class TextStyle;
}

namespace Moxary {

// The "Content" section of a text layer's inspector: the text with each styled range underlined in
// its style's colour, the ranges of one style filled while its row is hovered, and copying by the
// title's button or a click on the text. The owner copies (clipboard and toast) on copyRequested.
class ScreenContentView : public QWidget
{
    Q_OBJECT

public:
    // variable: the design variable bound to the text; its button sits beside the copy button.
    explicit ScreenContentView(
        const std::optional<BoundVariable>& variable = std::nullopt, QWidget* parent = nullptr);

    void setContent(std::optional<QString> content,
        std::optional<std::vector<RangedTextStyleViewModel>> models);
    void setHighlightedTextStyle(std::shared_ptr<Quendle::TextStyle> style);

    // Every kind of line break becomes a line feed; the length stays, so style ranges still fit.
    static QString normalizedContent(const QString& content);

    QTextEdit* textView() const { return m_textView; }
    QPushButton* copyButton() const { return m_copyButton; }
    VariableButton* variableButton() const { return m_variableButton; }

Q_SIGNALS:
    // The text trimmed of surrounding blanks and line breaks; may be empty.
    void copyRequested(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateText();
    void copy();
    // The text box is as tall as its wrapped text at its present width.
    void fitTextHeight();

    QPushButton* m_copyButton;
    VariableButton* m_variableButton = nullptr;
    QTextEdit* m_textView;
    std::optional<QString> m_content;
    std::optional<std::vector<RangedTextStyleViewModel>> m_models;
    std::shared_ptr<Quendle::TextStyle> m_highlightedTextStyle;
};

} // namespace Moxary
