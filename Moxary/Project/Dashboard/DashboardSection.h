#pragma once

#include <Moxary/Dashboard/Common/SectionRepresenting.h>
#include <Moxary/Foundation/StringHelpers.h>

#include <Quendle/Identifier.h>
#include <Quendle/IntegrationJira.h>
#include <Quendle/Screen.h>

#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Moxary {

// One section of a project dashboard's grid: a section of the project's tree, or a group the
// sorting made (dates, initials, tags), which no section action ever touches. The header views
// share the record, so a flag set through one of them is seen by all until the next rebuild.
class DashboardSection : public SectionRepresenting
{
public:
    enum class FlowStatus { added, unadded, loading };
    using Screens = std::vector<std::shared_ptr<Quendle::Screen>>;
    using FlowName = std::pair<Quendle::Identifier, QString>;

    // A group of the sorting: a fresh local identifier, level 0, never collapsed or draggable.
    static std::shared_ptr<DashboardSection> group(QString name, Screens screens);

    Owner owner() const override { return Owner::dashboard; }
    Quendle::Identifier identifier() const override { return sectionIdentifier; }
    QString name() const override { return title; }
    bool isDraggable() const override { return draggable; }
    int level() const override { return depthLevel; }
    std::optional<Quendle::Identifier> parentSectionIdentifier() const override { return parentIdentifier; }
    bool isDefault() const override { return defaultSection; }
    int numberOfContentItems() const override { return int(screens.size()); }
    int childDepth() const override { return childDepthLevel; }

    // The project section this record shows; nothing for a group.
    const std::optional<Quendle::Identifier>& projectSectionIdentifier() const { return kindIdentifier; }
    // The identifier section actions may send: a project section the service has stored.
    std::optional<Quendle::Identifier> actionableSectionIdentifier() const;

    Screens screens;
    Screens screensWithVariants;
    bool defaultSection = false;
    Quendle::Identifier sectionIdentifier;
    QString title;
    std::optional<QList<TextRange>> nameHighlightRanges;
    std::optional<QString> description;
    std::optional<Quendle::Identifier> kindIdentifier;
    bool isCollapsed = false;
    bool draggable = false;
    std::optional<std::vector<std::shared_ptr<Quendle::JiraAttachment>>> jiraAttachments;
    FlowStatus flowStatus = FlowStatus::unadded;
    int depthLevel = 0;
    int childDepthLevel = 0;
    std::optional<Quendle::Identifier> parentIdentifier;
    bool isNew = false;
    bool isAddingDescription = false;
    bool canMoveScreenSection = false;
    Screens screensAddedToFlow;
    int numberOfSubsections = 0;
    int numberOfItemsInSubsections = 0;
    std::vector<FlowName> flowNamesByIdentifiers;
};

using DashboardSections = std::vector<std::shared_ptr<DashboardSection>>;

// The records the grid shows: everything inside a collapsed section is left out.
DashboardSections visibleDashboardSections(const DashboardSections& sections);

} // namespace Moxary
