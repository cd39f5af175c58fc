#pragma once

#include <Moxary/Views/Collection/CollectionViewCell.h>

#include <memory>

namespace Moxary {

class BarrelItem;

// A styleguide card in the styleguides list's collection view: hosts the card's face and keeps
// its selection and focus in step with the collection view's.
class StyleguideCardCell : public CollectionViewCell
{
    Q_OBJECT
public:
    explicit StyleguideCardCell(QWidget* parent = nullptr);
    ~StyleguideCardCell() override;

    BarrelItem& item() const { return *m_item; }

    void prepareForReuse() override;
    void updateEmphasis() override;

Q_SIGNALS:
    // Selection, highlight or focus changed what the card draws (its connection line follows).
    void appearanceChanged();

protected:
    void selectionChanged() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::unique_ptr<BarrelItem> m_item;
};

} // namespace Moxary
