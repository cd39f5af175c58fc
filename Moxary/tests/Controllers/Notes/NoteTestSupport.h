/*
 * Builds the Quendle objects for the note tests with fixed defaults, so that each test names only
 * the values it varies. LoadedProject wires one screen and one flow into a project in its
 * constructor, and tests then attach dots and annotations to those two. The factories return
 * shared pointers because the model objects are linked to one another through them.
 */
#pragma once

// What the note tests share: a project with one screen and one flow, dots and comments made the
// way the views make them, and a recorder of the notifications the updates post.

#include <Moxary/tests/Support/NotificationRecorder.h>
#include <Quendle/Color.h>
#include <Quendle/Comment.h>
#include <Quendle/Dot.h>
#include <Quendle/Flow.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Styleguide.h>
#include <Quendle/User.h>

#include <QStringList>

#include <memory>
#include <string>
#include <vector>

namespace Moxary::Testing::Notes {

// The demo seed's project, its screen with a stored dot, and a member.
inline const std::string projectId = "5f1a00000000000000000c01";
inline const std::string screenId = "5f1a00000000000000000d02";
inline const std::string seededDotId = "5f1a00000000000000000g01";
inline const QString adaId = QStringLiteral("5f1a00000000000000000a01");

// Only red is required; green and blue default to 0, alpha is 1 and the identifier is a new local
// one.
inline std::shared_ptr<Quendle::Color> color(double red, double green = 0, double blue = 0)
{
    return std::make_shared<Quendle::Color>(
        Quendle::Identifier::local(), std::nullopt, std::nullopt, red, green, blue, 1);
}

// The second argument is the e-mail, and the username stays empty unless given; the mention tests
// depend on telling those two apart.
inline std::shared_ptr<Quendle::User> user(const std::string& identifier, const std::string& email,
    std::optional<std::string> username = {})
{
    auto result = std::make_shared<Quendle::User>(Quendle::Identifier(identifier), email);
    result->username = std::move(username);
    return result;
}

// The author may be null for comments that no user wrote; both dates are default-constructed.
inline std::shared_ptr<Quendle::Comment> comment(const std::string& identifier,
    const std::string& note, std::shared_ptr<Quendle::User> author = nullptr)
{
    return std::make_shared<Quendle::Comment>(Quendle::Identifier(identifier), note,
        std::move(author), Quendle::Date {}, Quendle::Date {});
}

// The defaults give an open dot named "1" at the fixed position 0.25, 0.5 with color(200), so
// callers pass only the identifier unless the name, status or comments matter.
inline std::shared_ptr<Quendle::Dot> dot(const std::string& identifier,
    const std::string& name = "1",
    std::optional<Quendle::Dot::Status> status = Quendle::Dot::Status::open,
    std::vector<std::shared_ptr<Quendle::Comment>> comments = {})
{
    return Quendle::Dot::create(Quendle::Identifier(identifier), status, name, nullptr, 0.25, 0.5,
        color(200), std::move(comments));
}

// A screen named "Forecast" that starts with no dots; the note tests insert dots into it.
inline std::shared_ptr<Quendle::Screen> screen(const std::string& identifier = screenId)
{
    return Quendle::Screen::make(Quendle::Identifier(identifier), "Forecast", "", nullptr,
        std::nullopt, std::nullopt, std::nullopt, std::nullopt,
        std::vector<std::shared_ptr<Quendle::Dot>> {}, nullptr, std::nullopt);
}

inline std::shared_ptr<Quendle::Flow> flow(
    const std::string& identifier = "5f1a0000000000000000f001")
{
    return Quendle::Flow::create(Quendle::Identifier(identifier), "Onboarding", std::nullopt,
        std::nullopt, std::nullopt, std::vector<std::shared_ptr<Quendle::Dot>> {});
}

// A project holding the screen and the flow, as the barrel controller holds them.
struct LoadedProject
{
    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    // Each LoadedProject builds its own screen and flow, so tests do not share model state.
    std::shared_ptr<Quendle::Screen> screen = Notes::screen();
    std::shared_ptr<Quendle::Flow> flow = Notes::flow();

    LoadedProject()
    {
        project->identifier = Quendle::Identifier(projectId);
        // The screen map is optional, so emplace() engages it before the screen is inserted; an
        // unengaged map would mean no screens are loaded.
        Quendle::Project::Map<Quendle::Screen> screens;
        screens.emplace();
        screens->emplace(screen->identifier(), screen);
        project->setScreensByIdentifier(std::move(screens));
        // The project holds exactly this one flow, which the flow-dot cases insert into.
        project->setFlows(std::vector { flow });
    }
};

using Testing::NotificationRecorder;

} // namespace Moxary::Testing::Notes
