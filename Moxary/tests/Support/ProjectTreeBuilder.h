#pragma once

#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Section.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Moxary::Testing {

// Builds a test project's screens and sections the way a fetched project holds them: every screen
// belongs to the project, sections name their screens, children and parent. Screens and sections
// enter their maps in the order they are added, so a tree comes out the same on every run.
//
//     ProjectTreeBuilder tree(project);
//     tree.screen("s1", "Home");
//     tree.section("start", "Start", { "s1" }, { "login" });
//     tree.section("login", "Login", {}, {}, "start");
//     tree.finish({ "start" });
class ProjectTreeBuilder
{
public:
    explicit ProjectTreeBuilder(std::shared_ptr<Quendle::Project> project)
        : m_project(std::move(project))
    { }

    // An empty tag list leaves the screen's tags unset.
    void screen(const char* identifier, const char* name,
        std::shared_ptr<Quendle::Version> latestVersion = nullptr,
        std::initializer_list<const char*> tags = {})
    {
        std::optional<std::vector<Quendle::Identifier>> tagIdentifiers;
        if (tags.size() > 0)
            tagIdentifiers = identifiers(tags);
        auto made = Quendle::Screen::make(Quendle::Identifier(identifier), name, "",
            std::move(latestVersion), std::nullopt, std::move(tagIdentifiers), std::nullopt,
            std::nullopt, std::nullopt, nullptr, std::nullopt);
        made->setBarrel(m_project);
        m_screens.emplace(Quendle::Identifier(identifier), std::move(made));
    }

    // A section whose child order is known, as the application fills it in; an empty list still
    // says "no children".
    void section(const char* identifier, const char* name,
        std::initializer_list<const char*> screens, std::initializer_list<const char*> children,
        const char* parent = nullptr)
    {
        addSection(identifier, name, screens, parent)->sectionIdentifiers = identifiers(children);
    }

    // A top-level section whose child order has not been filled in.
    void section(
        const char* identifier, const char* name, std::initializer_list<const char*> screens)
    {
        addSection(identifier, name, screens, nullptr);
    }

    // Hands the screens and sections to the project, with the top-level sections in this order.
    void finish(std::initializer_list<const char*> rootSections)
    {
        m_project->setScreensByIdentifier(std::move(m_screens));
        m_project->setSectionsByIdentifier(std::move(m_sections));
        m_project->rootSectionIdentifiers = identifiers(rootSections);
    }

private:
    static std::vector<Quendle::Identifier> identifiers(std::initializer_list<const char*> names)
    {
        std::vector<Quendle::Identifier> list;
        for (const char* name : names)
            list.emplace_back(name);
        return list;
    }

    std::shared_ptr<Quendle::Section> addSection(const char* identifier, const char* name,
        std::initializer_list<const char*> screens, const char* parent)
    {
        std::optional<Quendle::Identifier> parentIdentifier;
        if (parent)
            parentIdentifier = Quendle::Identifier(parent);
        auto made = std::make_shared<Quendle::Section>(Quendle::Identifier(identifier), name,
            std::nullopt, identifiers(screens), std::nullopt, std::move(parentIdentifier));
        m_sections.emplace(made->identifier, made);
        return made;
    }

    std::shared_ptr<Quendle::Project> m_project;
    std::unordered_map<Quendle::Identifier, std::shared_ptr<Quendle::Section>> m_sections;
    std::unordered_map<Quendle::Identifier, std::shared_ptr<Quendle::Screen>> m_screens;
};

// The small tree several dashboard tests share: "No Section" (Splash), Start > Login (Sign in),
// Billing (Invoice). `versionOf` gives a screen its latest version; without it screens have none.
inline void buildSplashLoginBillingTree(const std::shared_ptr<Quendle::Project>& project,
    const std::function<std::shared_ptr<Quendle::Version>(const char* screen)>& versionOf = {})
{
    ProjectTreeBuilder tree(project);
    for (const auto& [identifier, name] : { std::pair { "s0", "Splash" },
             std::pair { "s1", "Sign in" }, std::pair { "s2", "Invoice" } })
        tree.screen(identifier, name, versionOf ? versionOf(identifier) : nullptr);
    tree.section("def", "Default", { "s0" }, {});
    tree.section("start", "Start", {}, { "login" });
    tree.section("login", "Login", { "s1" }, {}, "start");
    tree.section("bill", "Billing", { "s2" }, {});
    tree.finish({ "def", "start", "bill" });
}

} // namespace Moxary::Testing
