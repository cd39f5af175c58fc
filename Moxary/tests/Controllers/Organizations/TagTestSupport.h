/*
 * Builds the fixtures the tag tests share: fixed identifiers, factories for tags and screens, a
 * TagProject whose constructor registers its groups, tags and screens with a new project, and a
 * recorder of posted notifications. The helpers texts and names flatten identifiers and tags into
 * strings, so expectations can be written as plain string vectors.
 */
#pragma once

// A project shaped like the demo seed's "Weather App": a status group shown on thumbnails with
// "Ready" and "In review", a group of devices ordered by name with "Phone" and "Tablet", and two
// screens carrying one status tag each. The identifiers are the seed's.

#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Quendle/Color.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Tag.h>
#include <Quendle/TagGroup.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Moxary::Testing::TagSeed {

// Tests compare against these through texts(), so they must match the identifiers the groups, tags
// and screens are built with.
inline const std::string weatherAppId = "5f1a00000000000000000c01";
inline const std::string readyId = "5f1a00000000000000000c21";
inline const std::string inReviewId = "5f1a00000000000000000c22";
inline const std::string phoneId = "5f1a00000000000000000c24";
inline const std::string tabletId = "5f1a00000000000000000c25";
inline const std::string statusGroupId = "5f1a00000000000000000c31";
inline const std::string devicesGroupId = "5f1a00000000000000000c32";
inline const std::string welcomeId = "5f1a00000000000000000d01";
inline const std::string forecastId = "5f1a00000000000000000d02";

// A nullopt order leaves the tag without a key; color defaults to none.
inline std::shared_ptr<Quendle::Tag> makeTag(const std::string& identifier, const std::string& name,
    std::optional<std::string> order, std::shared_ptr<Quendle::Color> color = nullptr)
{
    return std::make_shared<Quendle::Tag>(Quendle::Identifier(identifier), name, std::move(order), std::move(color));
}

// Tag strings become identifiers in the given order; the screen's other fields are left empty or
// null.
inline std::shared_ptr<Quendle::Screen> makeScreen(const std::string& identifier, std::vector<std::string> tags)
{
    std::vector<Quendle::Identifier> tagIdentifiers;
    for (auto& tag : tags)
        tagIdentifiers.emplace_back(std::move(tag));
    return Quendle::Screen::make(Quendle::Identifier(identifier), identifier, "", nullptr, std::nullopt,
        std::move(tagIdentifiers), std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
}

// Members initialise in declaration order, so every group, tag and screen exists before the
// constructor body puts them into the project, and every instance starts from the same state.
struct TagProject
{
    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    // Manual order, listing Ready ("a0") then In review ("a1").
    std::shared_ptr<Quendle::TagGroup> status = std::make_shared<Quendle::TagGroup>(
        Quendle::Identifier(statusGroupId), "Status", Quendle::TagGroup::Kind::status, "a0", true,
        std::vector { Quendle::Identifier(readyId), Quendle::Identifier(inReviewId) },
        Quendle::TagGroup::TagsOrderBy::none);
    // Ordered by name; Phone ("a0") comes before Tablet ("a1") both by key and by name.
    std::shared_ptr<Quendle::TagGroup> devices = std::make_shared<Quendle::TagGroup>(
        Quendle::Identifier(devicesGroupId), "Devices", std::nullopt, "a1", false,
        std::vector { Quendle::Identifier(phoneId), Quendle::Identifier(tabletId) },
        Quendle::TagGroup::TagsOrderBy::ascendingAlphaNumeric);
    // The colour components 46, 204, 113, 1 are matched by value in the colour test.
    std::shared_ptr<Quendle::Tag> ready = makeTag(readyId, "Ready", "a0",
        std::make_shared<Quendle::Color>(Quendle::Identifier::local(), std::nullopt, std::nullopt, 46, 204, 113, 1));
    std::shared_ptr<Quendle::Tag> inReview = makeTag(inReviewId, "In review", "a1");
    std::shared_ptr<Quendle::Tag> phone = makeTag(phoneId, "Phone", "a0");
    std::shared_ptr<Quendle::Tag> tablet = makeTag(tabletId, "Tablet", "a1");
    std::shared_ptr<Quendle::Screen> welcome = makeScreen(welcomeId, { readyId });
    std::shared_ptr<Quendle::Screen> forecast = makeScreen(forecastId, { inReviewId });

    TagProject()
    {
        project->identifier = Quendle::Identifier(weatherAppId);
        project->setScreensByIdentifier(std::unordered_map<Quendle::Identifier, std::shared_ptr<Quendle::Screen>> {
            { welcome->identifier(), welcome }, { forecast->identifier(), forecast } });
        project->setTagGroups(std::vector { status, devices });
        // Keyed by each tag's own identifier; a test can drop the whole table with
        // setTagsByIdentifier(std::nullopt).
        project->setTagsByIdentifier(std::unordered_map<Quendle::Identifier, std::shared_ptr<Quendle::Tag>> {
            { ready->identifier, ready }, { inReview->identifier, inReview }, { phone->identifier, phone },
            { tablet->identifier, tablet } });
    }
};

// Every notification posted on a center, in order.
class NotificationRecorder
{
public:
    // Registers one observer per name, each appending to posted in posting order; the lambdas
    // capture this, so the recorder must stay at its address while the center can post.
    NotificationRecorder(NotificationCenter& center, const std::vector<QString>& names)
    {
        for (const QString& name : names)
            center.addObserver(name, nullptr, nullptr, [this](const Notification& notification) { posted.push_back(notification); });
    }

    // "name type" for list changes, "name keyPath" for property changes.
    std::vector<std::string> summary() const
    {
        std::vector<std::string> lines;
        for (const auto& notification : posted) {
            std::string line = notification.name.toStdString();
            // A change type wins over key paths, several key paths are joined with commas, and a
            // post carrying neither gives the bare name.
            if (const auto type = ModelChangeNotification::changeType(notification))
                line += " " + std::to_string(static_cast<int>(*type));
            else if (const auto keyPaths = ModelChangeNotification::keyPaths(notification))
                line += " " + keyPaths->join(QLatin1Char(',')).toStdString();
            lines.push_back(line);
        }
        return lines;
    }

    // Public so tests can clear it between steps and count what a single call posted.
    std::vector<Notification> posted;
};

// The rawValue of each identifier, in order.
inline std::vector<std::string> texts(const std::vector<Quendle::Identifier>& identifiers)
{
    std::vector<std::string> result;
    for (const auto& identifier : identifiers)
        result.push_back(identifier.rawValue);
    return result;
}

// Each tag's name, in order.
inline std::vector<std::string> names(const std::vector<std::shared_ptr<Quendle::Tag>>& tags)
{
    std::vector<std::string> result;
    for (const auto& tag : tags)
        result.push_back(tag->name);
    return result;
}

} // namespace Moxary::Testing::TagSeed
