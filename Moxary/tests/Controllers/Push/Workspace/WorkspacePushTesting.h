#pragma once

#include <Moxary/Controllers/Barrels/BarrelController.h>
#include <Moxary/Controllers/Organizations/OrganizationController.h>
#include <Moxary/Controllers/Push/PushEnvironment.h>
#include <Moxary/Controllers/Push/PusherController+Dispatch.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/tests/Support/NotificationRecorder.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/Project.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/TagGroup.h>
#include <Quendle/User.h>

#include <QFile>

#include <gtest/gtest.h>

#include <memory>
#include <string>

// The model graphs of the workspace, barrel and tag push tests: decoded by Quendle from the
// hand-written fixtures in fixtures/push-workspace/, and changed only through the dispatcher.
namespace Moxary::Testing::WorkspacePush {

inline std::string fixtureText(const std::string& name)
{
    QFile file(
        QStringLiteral(MOXARY_FIXTURES_DIR "/push-workspace/") + QString::fromStdString(name));
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "missing fixture " << name;
    return file.readAll().toStdString();
}

template <class T> T decodeText(const std::string& json)
{
    const Quendle::JsonDocument document(json);
    return document.root().decode<T>();
}

// A fixture holding one JSON object whose members are model records, each read by key.
class ModelFixture
{
public:
    explicit ModelFixture(const std::string& name)
        : m_text(fixtureText(name))
        , m_document(m_text)
    { }
    template <class T> T get(const char* key) const { return m_document.root().decode<T>(key); }

private:
    std::string m_text;
    Quendle::JsonDocument m_document;
};

inline std::vector<std::string> texts(const std::vector<Quendle::Identifier>& identifiers)
{
    std::vector<std::string> result;
    for (const auto& identifier : identifiers)
        result.push_back(identifier.rawValue);
    return result;
}

// The identifiers of a list of model objects, in order.
template <class List> std::vector<std::string> identifiersOf(const List& list)
{
    std::vector<std::string> result;
    for (const auto& item : list)
        result.push_back(item->identifier.rawValue);
    return result;
}

// Own controllers and center, the signed-in user "me" (the account controller's, which the barrel
// controller reads too), and a recorder of every name given.
class PushFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        organizations.provideLookups(barrels);
        organizations.setBarrelController(&barrels);
        organizations.setSignedInUserIdentifier(
            [] { return std::optional(Quendle::Identifier("me")); });
        UserController::shared().setUser(std::make_shared<Quendle::SignedInUser>(
            Quendle::User(Quendle::Identifier("me")), std::nullopt));
    }
    void TearDown() override { UserController::shared().setUser(nullptr); }

    // Dispatches one event as the push controller does; false when no table holds the name.
    bool push(const std::string& name, const std::string& data, bool isOwnChannel = false)
    {
        return dispatchPusherEvent(
            PusherEvent { name, "private-test", data }, isOwnChannel, nullptr, environment);
    }

    NotificationRecorder record(const QStringList& names)
    {
        return NotificationRecorder(center, names);
    }

    NotificationCenter center;
    BarrelController barrels { &center };
    OrganizationController organizations { &center };
    PushEnvironment environment { barrels, organizations, center, nullptr,
        [] { return QDateTime::currentDateTimeUtc(); }, {}, {}, &UserController::shared() };
};

// A project with two tag groups, four tags and two tagged screens, and one without tag groups;
// both listed in the personal space.
class TaggedProjectFixture : public PushFixture
{
protected:
    void SetUp() override
    {
        PushFixture::SetUp();
        barrels.setProjectsBySource({ { BarrelSource::personal(), { project, bare } } });
    }

    const Quendle::TagGroup& group(std::size_t index) const
    {
        return *project->tagGroups()->at(index);
    }

    ModelFixture model { "tags.json" };
    std::shared_ptr<Quendle::Project> project
        = model.get<std::shared_ptr<Quendle::Project>>("project");
    std::shared_ptr<Quendle::Project> bare
        = model.get<std::shared_ptr<Quendle::Project>>("bareProject");
};

} // namespace Moxary::Testing::WorkspacePush
