#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

namespace Moxary {

class Button;
class FocusView;

// The workspace's name above the dashboard: plain centred text, or a button with a chevron that
// opens the workspace switcher (its clicks go to the owner as `chevronClicked`).
class WorkspaceTitleView : public QWidget
{
    Q_OBJECT
public:
    struct Kind
    {
        enum class Form { normal, withChevron };
        Form form = Form::normal;
        std::optional<QString> title;

        static Kind normal(std::optional<QString> title) { return { Form::normal, std::move(title) }; }
        static Kind withChevron(std::optional<QString> title) { return { Form::withChevron, std::move(title) }; }
    };

    explicit WorkspaceTitleView(QWidget* parent = nullptr);

    const Kind& kind() const { return m_kind; }
    void setKind(Kind kind);

    QLabel* textField() const { return m_textField; }
    Button* button() const { return m_button; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void chevronClicked();

private:
    void applyKind();

    Kind m_kind;
    FocusView* m_focusView = nullptr;
    QLabel* m_textField = nullptr;
    Button* m_button = nullptr;
};

} // namespace Moxary
