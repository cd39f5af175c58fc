#pragma once

#include <Quendle/Barrel.h>

#include <QWidget>

#include <functional>

class QLabel;

namespace Moxary {

class Button;

// The wide macOS option of the create sheets: a bold title and what the platform means for
// exports. A click is reported; the sheet decides what is selected.
class BarrelSecondaryKindView : public QWidget
{
    Q_OBJECT
public:
    // Only macOS has such an option; another kind is a programmer error.
    explicit BarrelSecondaryKindView(Quendle::Barrel::Kind kind, QWidget* parent = nullptr);

    Quendle::Barrel::Kind kind() const { return m_kind; }
    bool isSelected() const { return m_isSelected; }
    void setSelected(bool selected);
    // Keeps the option and its button in step.
    void setOptionEnabled(bool enabled);
    bool isOptionEnabled() const { return m_isEnabled; }

    std::function<void(Quendle::Barrel::Kind)> didSelect;

    Button* button() const { return m_button; }
    QLabel* titleTextField() const { return m_title; }
    QLabel* detailTextField() const { return m_detail; }

private:
    void applyColors();

    Quendle::Barrel::Kind m_kind;
    bool m_isSelected = false;
    bool m_isEnabled = true;
    Button* m_button = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_detail = nullptr;
};

} // namespace Moxary
