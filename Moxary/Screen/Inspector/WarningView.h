#pragma once

#include <QWidget>

#include <optional>

namespace Moxary {

class Label;
class Button;

// An orange box with 🚸, a sentence and "Learn more": the screen's assets may have the wrong
// density, or the project cannot reach its linked styleguide.
class WarningView : public QWidget
{
    Q_OBJECT

public:
    enum class Kind { density, differentOwners, inactiveStyleguide };

    explicit WarningView(std::optional<Kind> kind, QWidget* parent = nullptr);

    std::optional<Kind> kind() const { return m_kind; }
    // The owner may change the kind later; "Learn more" follows it.
    void setKind(std::optional<Kind> kind);
    static QString description(std::optional<Kind> kind);

    Label* descriptionLabel() const { return m_descriptionLabel; }
    Button* learnMoreButton() const { return m_learnMoreButton; }

Q_SIGNALS:
    // The help article of the kind is the owner's to open; nothing without a kind.
    void learnMoreRequested(WarningView::Kind kind);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<Kind> m_kind;
    Label* m_descriptionLabel;
    Button* m_learnMoreButton;
};

} // namespace Moxary
