#pragma once

#include <QString>
#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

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

    // The title for a workspace among the loaded ones: "Personal Workspace", or the workspace's
    // name and "’s Workspace", with the chevron while the list is loaded and not empty; plain
    // without a title otherwise. A workspace that is no longer in the list is not an error: the
    // answer is the personal workspace's title, and `showsPersonal` (set for any personal title)
    // tells an owner that asked for a workspace to fall back to the personal one.
    struct Title
    {
        Kind kind;
        bool showsPersonal = false;
    };
    static Title title(const std::optional<QString>& workspaceIdentifier,
        const std::optional<std::vector<std::pair<QString, QString>>>& loadedWorkspaces);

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
