#pragma once

#include <Moxary/Views/Collection/CollectionViewCell.h>

#include <memory>

namespace Moxary {

class BarrelItem;

// A project card in the projects list's collection view: hosts the card's face and keeps the
// card's selection and hover in step with the collection view's.
class ProjectCardCell : public CollectionViewCell
{
    Q_OBJECT
public:
    explicit ProjectCardCell(QWidget* parent = nullptr);
    ~ProjectCardCell() override;

    BarrelItem& item() const { return *m_item; }

    void prepareForReuse() override;
    void updateEmphasis() override;

protected:
    void selectionChanged() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::unique_ptr<BarrelItem> m_item;
};

} // namespace Moxary
