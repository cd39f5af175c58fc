#pragma once

#include <Moxary/Views/Text/ClickTextField.h>

namespace Moxary {

// The centred description of the multi-factor set-up screens: a paragraph whose clickable part
// (the first occurrence of a phrase) is drawn in the accent colour and alone answers clicks.
class MFADescriptionField : public ClickTextField
{
    Q_OBJECT
public:
    explicit MFADescriptionField(QWidget* parent = nullptr);

    // Shows `text` with the first occurrence of `clickableText` as the clickable part (none when
    // it does not occur); returns that part's range.
    std::optional<TextRange> setDescription(const QString& text, const QString& clickableText);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace Moxary
