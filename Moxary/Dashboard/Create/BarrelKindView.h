#pragma once

#include <Quendle/Barrel.h>

#include <QWidget>

#include <functional>

class QLabel;

namespace Moxary {

class Button;

// A large platform tile of the create sheets: the platform's name, its picture and what the
// platform means for measurements, code export and assets. A click is reported through
// `didSelect`; the sheet decides which tile shows as selected.
class BarrelKindView : public QWidget
{
    Q_OBJECT
public:
    // Android, iOS, Web and Base; macOS is always the compact option (`BarrelSecondaryKindView`).
    explicit BarrelKindView(Quendle::Barrel::Kind kind, QWidget* parent = nullptr);

    Quendle::Barrel::Kind kind() const { return m_kind; }
    bool isSelected() const { return m_isSelected; }
    void setSelected(bool selected);
    // Keeps the tile and its button in step; a disabled tile ignores clicks.
    bool isOptionEnabled() const { return m_isEnabled; }
    void setOptionEnabled(bool enabled);

    std::function<void(Quendle::Barrel::Kind)> didSelect;

    Button* button() const { return m_button; }
    QLabel* titleTextField() const { return m_title; }
    QWidget* imageView() const { return m_image; }
    QLabel* detailTextField() const { return m_detail; }

    // What the tile says of its platform, with a line break between the facts of a
    // platform-specific one.
    static QString detailText(Quendle::Barrel::Kind kind);

private:
    void applyColors();

    Quendle::Barrel::Kind m_kind;
    bool m_isSelected = false;
    bool m_isEnabled = true;
    Button* m_button = nullptr;
    QLabel* m_title = nullptr;
    QWidget* m_image = nullptr;
    QLabel* m_detail = nullptr;
};

} // namespace Moxary
