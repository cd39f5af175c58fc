#pragma once

#include <Moxary/Dashboard/Common/SectionRepresenting.h>
#include <Moxary/Foundation/StringHelpers.h>
#include <Quendle/Organization.h>

#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace Moxary {

// What a workspace section's header reads and writes of the projects list's section record.
class WorkspaceSectionHeaderViewSectionRepresenting : public SectionRepresenting
{
public:
    using Link = Quendle::Organization::Section::Link;

    Owner owner() const override { return Owner::workspace; }

    virtual std::optional<QList<TextRange>> nameHighlightRanges() const { return std::nullopt; }
    virtual std::optional<QString> description() const = 0;
    virtual bool isCollapsed() const = 0;
    virtual bool isDescriptionCollapsed() const = 0;
    virtual bool isEditingDescription() const = 0;
    virtual void setEditingDescription(bool editing) = 0;
    virtual void setEditedDescription(const std::optional<QString>& text) = 0;
    // Made by the user a moment ago and still being named.
    virtual bool isNew() const = 0;
    virtual bool shouldPerformCreateProject() const = 0;
    // For the summary: the number of cards, the linked styleguides of its projects in card order
    // (repeats allowed) and the section's links.
    virtual int barrelItemCount() const = 0;
    virtual std::vector<QString> linkedStyleguideIdentifiers() const = 0;
    virtual std::vector<std::shared_ptr<Link>> links() const = 0;
};

} // namespace Moxary
