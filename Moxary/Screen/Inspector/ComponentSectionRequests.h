#pragma once

#include <Moxary/Controllers/Screens/Layer+ComponentKind.h>

#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>

namespace Quendle {
class Barrel;
class Component;
} // namespace Quendle

namespace Moxary {

// What the Storybook connections view is opened with.
struct StorybookConnectionsRequest
{
    std::shared_ptr<Quendle::Barrel> barrel;
    QStringList stories;
    QUrl storybookURL;
    std::optional<QString> selectedStoryKind;
    std::optional<QString> selectedStoryName;
};

// The requests of the component section hosted in the layer inspector. The inspector answers
// them; what leaves the column (sheets, panels, routes) goes on to its owner.
class ComponentSectionRequests
{
public:
    virtual ~ComponentSectionRequests() = default;
    virtual void componentSectionNavigateToComponent(const std::shared_ptr<Quendle::Component>& component) = 0;
    virtual void componentSectionVariantButtonClicked(const std::shared_ptr<Quendle::Component>& component) = 0;
    virtual void componentSectionNeedsLayout() = 0;
    virtual void componentSectionReloadLocalConfiguration() = 0;
    virtual void componentSectionConnectToCode(
        const std::shared_ptr<Quendle::Component>& component, const std::shared_ptr<Quendle::Barrel>& barrel)
        = 0;
    virtual void componentSectionOpenLocalConfigurationDocumentation() = 0;
    virtual void componentSectionAddStorybookIntegration(const std::shared_ptr<Quendle::Barrel>& barrel) = 0;
    virtual void componentSectionManageStorybookConnections(const StorybookConnectionsRequest& request) = 0;
    virtual void componentSectionOpenUsedInScreens(
        const LayerComponentKind& componentKind, const std::shared_ptr<Quendle::Barrel>& barrel)
        = 0;
    virtual void componentSectionFocusPropertySourceIdentifiers(const std::optional<QStringList>& identifiers) = 0;
};

} // namespace Moxary
