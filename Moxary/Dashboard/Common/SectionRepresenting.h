#pragma once

#include <Quendle/Identifier.h>

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace Moxary {

// What the section headers and the floating section list read of a section of a dashboard list.
// The projects list's sections and a project dashboard's sections adopt it.
class SectionRepresenting
{
public:
    enum class Owner { workspace, dashboard };

    virtual ~SectionRepresenting() = default;

    virtual Owner owner() const = 0;
    virtual Quendle::Identifier identifier() const = 0;
    virtual QString name() const = 0;
    virtual bool isDraggable() const = 0;
    // 0 for a top-level section.
    virtual int level() const { return 0; }
    virtual std::optional<Quendle::Identifier> parentSectionIdentifier() const { return std::nullopt; }
    // A project dashboard's "No Section" section, which always comes first.
    virtual bool isDefault() const { return false; }
    // The items that are real content (no placeholder, empty or loading entries).
    virtual int numberOfContentItems() const { return 0; }
    // The depth of the deepest subsection below it: 0 without subsections.
    virtual int childDepth() const { return 0; }
};

} // namespace Moxary
