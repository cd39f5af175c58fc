#pragma once

#include <Quendle/Variable.h>

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

namespace Moxary {

class Button;
class FocusView;

// A small pill naming the design variable a property is bound to ("Spacing/M (16)"). In the
// `splitted` style a click copies the variable's name, and a second small button, shown on hover,
// opens a popover listing the variable's value in each of its modes; an alias value is a nested
// button that shows the aliased variable's page, with a back button. The `compact` style opens the
// popover from the pill itself. The pill is 20 high; a splitted one is as wide as the pill, 4 and
// the popover button, also while that button is hidden.
class VariableButton : public QWidget
{
    Q_OBJECT
public:
    enum class Style { compact, splitted };

    // Posted with the sender as object when a name has gone to the clipboard.
    static constexpr const char* didCopyToClipboardNotification = "didCopyToClipboardNotification";

    VariableButton(std::shared_ptr<const Quendle::Variable> variable,
        std::shared_ptr<const Quendle::Variable::Reference> reference,
        const std::optional<QString>& value, const std::optional<QString>& unit, Style style,
        QWidget* parent = nullptr);
    ~VariableButton() override;

    const Quendle::Variable& variable() const { return *m_variable; }
    Style style() const { return m_style; }
    Button* button() const { return m_button; }
    Button* popoverButton() const { return m_popoverButton; }
    FocusView* focusView() const { return m_focusView; }
    FocusView* popoverButtonContainer() const { return m_popoverButtonContainer; }

    // The open popover's window, empty while closed.
    QWidget* popover() const;
    // The popover's current page and the pages under it, most recent last.
    QWidget* currentPage() const;
    std::size_t previousPageCount() const { return m_previousPages.size(); }
    void togglePopover(QWidget* anchor);
    void showNestedVariable(const std::shared_ptr<const Quendle::Variable>& variable);
    void goBack();

    // A page of the popover for a variable: header (back button on nested pages, icon, name),
    // then for each mode its name and its value, 2 points apart.
    QWidget* makePage(const Quendle::Variable& variable, bool nested);

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class VariablePopover;
    void mainButtonClicked();
    void copyName(const char* source, QObject* sender);
    void popoverClosed();
    void setPopoverIcon(bool open);
    QVariantMap typeProperty() const;
    QWidget* wrapPage(QWidget* page);

    std::shared_ptr<const Quendle::Variable> m_variable;
    std::shared_ptr<const Quendle::Variable::Reference> m_reference;
    std::optional<QString> m_unit;
    Style m_style;
    FocusView* m_focusView = nullptr;
    Button* m_button = nullptr;
    FocusView* m_popoverButtonContainer = nullptr;
    Button* m_popoverButton = nullptr;
    QPointer<QWidget> m_popover;
    std::vector<QPointer<QWidget>> m_previousPages;
};

} // namespace Moxary
