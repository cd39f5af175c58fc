/*
 * Test double for SectionRepresenting. Each override returns a public field, so a test shapes a
 * section by setting the fields directly. The identifier is built from the name, so two sections
 * with the same name share an identifier. By default a section is a draggable, level-zero
 * workspace section with no parent, no items and no child depth.
 */
#pragma once

#include <Moxary/Dashboard/Common/SectionRepresenting.h>

namespace Moxary::Testing {

struct TestSection : SectionRepresenting
{
    Owner sectionOwner = Owner::workspace;
    QString sectionName;
    bool draggable = true;
    int sectionLevel = 0;
    std::optional<Quendle::Identifier> parent;
    bool isDefaultSection = false;
    int items = 0;
    int depthBelow = 0;

    TestSection(QString name, bool isDraggable = true, Owner owner = Owner::workspace)
        : sectionOwner(owner)
        , sectionName(std::move(name))
        , draggable(isDraggable)
    {
    }
    Owner owner() const override { return sectionOwner; }
    Quendle::Identifier identifier() const override { return Quendle::Identifier(sectionName.toStdString()); }
    QString name() const override { return sectionName; }
    bool isDraggable() const override { return draggable; }
    int level() const override { return sectionLevel; }
    std::optional<Quendle::Identifier> parentSectionIdentifier() const override { return parent; }
    bool isDefault() const override { return isDefaultSection; }
    int numberOfContentItems() const override { return items; }
    int childDepth() const override { return depthBelow; }
};

} // namespace Moxary::Testing
