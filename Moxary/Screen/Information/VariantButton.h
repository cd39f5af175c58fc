#pragma once

#include <Moxary/Views/Controls/Button.h>

#include <QStringList>

#include <optional>

namespace Moxary {

// A button of the variants navigator (a variant's name, or "…"). Selected, it stands for the
// variant on display in the accent colour; hovered while another is selected, it shows the Option
// keys that reach it ("⌥→ or ⌥3").
class VariantButton : public Button
{
    Q_OBJECT

public:
    explicit VariantButton(const QString& title, QWidget* parent = nullptr);

    const QString& defaultTitle() const { return m_defaultTitle; }
    bool isSelected() const { return m_isSelected; }
    void setSelected(bool selected);
    // The keys shown while hovered; none shows the name.
    const std::optional<QStringList>& focusKeys() const { return m_focusKeys; }
    void setFocusKeys(std::optional<QStringList> keys);

private:
    void updateTitle();

    QString m_defaultTitle;
    bool m_isSelected = false;
    std::optional<QStringList> m_focusKeys;
};

} // namespace Moxary
