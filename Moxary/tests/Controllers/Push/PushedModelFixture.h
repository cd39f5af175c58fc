#pragma once

// A loaded project and styleguide, decoded from the fixtures, behind a push environment of their
// own: events go in through the dispatcher as the push channel hands them over, and what the
// model announced is recorded.
#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Barrels/BarrelSource.h>
#include <Moxary/Controllers/Barrels/Project+Additions.h>
#include <Moxary/Controllers/Organizations/OrganizationController.h>
#include <Moxary/Controllers/Push/PushEnvironment.h>
#include <Moxary/Controllers/Push/PusherController+Dispatch.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/tests/Support/NotificationRecorder.h>

#include <Quendle/Extension.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/Project.h>
#include <Quendle/Section.h>
#include <Quendle/Styleguide.h>

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Moxary::Testing {
namespace {

inline std::string pushFixture(const char* name)
{
    QFile file(QStringLiteral(MOXARY_FIXTURES_DIR "/push/") + QString::fromLatin1(name));
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "missing fixture " << name;
    return file.readAll().toStdString();
}

// Every notification of the given names on one center, observed until the recorder goes (the
// default center outlives every test).
class PostedChanges
{
public:
    PostedChanges(NotificationCenter& center, const QStringList& names)
        : m_center(center)
    {
        for (const QString& name : names)
            m_tokens.push_back(center.addObserver(
                name, nullptr, nullptr, [this](const Notification& notification) { posted.push_back(notification); }));
    }
    ~PostedChanges()
    {
        for (const auto token : m_tokens)
            m_center.removeObserver(token);
    }
    PostedChanges(const PostedChanges&) = delete;
    PostedChanges& operator=(const PostedChanges&) = delete;

    // Each as NotificationRecorder writes it: "<name> <type> @<index> <key paths>".
    std::vector<std::string> summary() const
    {
        NotificationCenter unused;
        NotificationRecorder recorder(unused, {});
        recorder.posted = posted;
        return recorder.changes();
    }

    std::vector<Notification> posted;

private:
    NotificationCenter& m_center;
    std::vector<ObserverToken> m_tokens;
};

class PushedModel
{
public:
    PushedModel()
    {
        project = Quendle::decodeJson<std::shared_ptr<Quendle::Project>>(
            pushFixture("project-with-sections-and-notes.json"));
        rebuildSectionTree(*project);
        project->extensions
            = Quendle::decodeJson<std::vector<std::shared_ptr<Quendle::Extension>>>(pushFixture("extensions-two.json"));
        styleguide = Quendle::decodeJson<std::shared_ptr<Quendle::Styleguide>>(pushFixture("styleguide-brand.json"));
        barrels.setProjectsBySource({ { BarrelSource::personal(), { project } } });
        barrels.setStyleguidesBySource({ { BarrelSource::personal(), { styleguide } } });
    }

    // Hands the event to its family's handler as the push channel would; false when no family
    // has the name.
    bool push(const std::string& name, const std::string& data, bool isOwnChannel = false)
    {
        return dispatchPusherEvent(
            PusherEvent { name, isOwnChannel ? "private-user@u1" : "private-project@p1", data }, isOwnChannel, nullptr,
            environment);
    }

    std::shared_ptr<Quendle::Section> section(const char* identifier) const
    {
        return project->sectionsByIdentifier()->at(Quendle::Identifier(identifier));
    }
    std::vector<std::string> screensOf(const char* identifier) const
    {
        std::vector<std::string> result;
        for (const auto& screen : section(identifier)->screenIdentifiers)
            result.push_back(screen.rawValue);
        return result;
    }
    static std::vector<std::string> texts(const std::optional<std::vector<Quendle::Identifier>>& identifiers)
    {
        std::vector<std::string> result;
        for (const auto& identifier : identifiers.value_or(std::vector<Quendle::Identifier> {}))
            result.push_back(identifier.rawValue);
        return result;
    }

    NotificationCenter center;
    BarrelController barrels { &center };
    OrganizationController organizations { &center };
    PushEnvironment environment { barrels, organizations, center, nullptr,
        [] { return QDateTime::fromString(QStringLiteral("2024-01-02T03:04:05Z"), Qt::ISODate); }, {}, {}, nullptr };
    std::shared_ptr<Quendle::Project> project;
    std::shared_ptr<Quendle::Styleguide> styleguide;
};

} // namespace
} // namespace Moxary::Testing
