#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Screen/Information/ScreenInformationRules.h>
#include <Moxary/Screen/Information/ScreenInformationViewController.h>
#include <Quendle/BarrelMember.h>
#include <Quendle/Integration.h>
#include <Quendle/IntegrationJira.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/Section.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/Snapshot.h>
#include <Quendle/User.h>
#include <Quendle/Version.h>

#include <gtest/gtest.h>

using namespace Moxary;
using Quendle::Identifier;
using Kind = Quendle::JiraAttachment::Kind;

namespace {

std::shared_ptr<Quendle::JiraAttachment> attachment(
    const std::string& key, std::optional<Kind> kind, const std::string& item, const std::string& site = "https://a.jira")
{
    auto made = std::make_shared<Quendle::JiraAttachment>();
    made->issueKey = key;
    made->url = site;
    made->kind = kind;
    made->itemIdentifier = Identifier(item);
    return made;
}

QStringList keys(const std::vector<std::shared_ptr<Quendle::JiraAttachment>>& attachments)
{
    QStringList result;
    for (const auto& one : attachments)
        result << QString::fromStdString(one->issueKey);
    return result;
}

class ScreenJiraSectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        project->identifier = Identifier("p1");
        auto snapshot = Quendle::Snapshot::make(Identifier("snap"), {}, std::nullopt, std::nullopt, {}, {}, {}, {}, {},
            {}, {}, {}, {}, {}, {});
        version = Quendle::Version::make(Identifier("v1"), snapshot, {});
        screen = Quendle::Screen::make(Identifier("s1"), "Home", "", version, std::nullopt, std::nullopt,
            std::nullopt, std::nullopt, std::nullopt, nullptr, std::nullopt);
        version->setCollection(screen);
        screen->setBarrel(project);
        Quendle::Project::Map<Quendle::Section> sections;
        sections.emplace();
        sections->emplace(Identifier("sec-other"),
            std::make_shared<Quendle::Section>(Identifier("sec-other"), "Other", std::nullopt,
                std::vector { Identifier("s9") }, std::nullopt, std::nullopt));
        sections->emplace(Identifier("sec-home"),
            std::make_shared<Quendle::Section>(Identifier("sec-home"), "Home", std::nullopt,
                std::vector { Identifier("s1") }, std::nullopt, std::nullopt));
        project->setSectionsByIdentifier(std::move(sections));
        setRole(Quendle::BarrelMember::Role::owner);
        UserController::shared().setUser(
            std::make_shared<Quendle::SignedInUser>(Quendle::User(Identifier("ada")), std::nullopt));
    }
    void TearDown() override { UserController::shared().setUser(nullptr); }

    void setRole(Quendle::BarrelMember::Role role)
    {
        project->setMembers({ std::make_shared<Quendle::BarrelMember>(
            std::make_shared<Quendle::User>(Identifier("ada")), role, std::nullopt, std::nullopt) });
    }

    void attach(std::vector<std::shared_ptr<Quendle::JiraAttachment>> attachments)
    {
        auto jira = std::make_shared<Quendle::IntegrationJira>();
        jira->attachments = std::move(attachments);
        project->integration = std::make_shared<Quendle::Integration>(std::nullopt, jira, std::nullopt);
    }

    std::unique_ptr<ScreenInformationViewController> make()
    {
        ScreenInformationViewController::Services services;
        services.makeJiraAttachmentView = [this](const auto& attachments) {
            shownAttachments.push_back(keys(attachments));
            return new QWidget;
        };
        services.makeJiraReminderView = [this](const QString& workspace) {
            reminders << workspace;
            return new QWidget;
        };
        services.showsJiraReminder = [this](const QString& project) { return !dismissedIn.contains(project); };
        auto information = std::make_unique<ScreenInformationViewController>(screen, version, services);
        information->view()->resize(320, 600);
        return information;
    }

    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    std::shared_ptr<Quendle::Version> version;
    std::shared_ptr<Quendle::Screen> screen;
    std::vector<QStringList> shownAttachments;
    QStringList reminders;
    QStringList dismissedIn;
};

} // namespace

TEST_F(ScreenJiraSectionTest, theScreensIssuesComeFirstThenItsSectionsEachIssueOnce)
{
    EXPECT_FALSE(ScreenInformationRules::jiraAttachments(*project, *screen)) << "no integration";
    attach({});
    EXPECT_FALSE(ScreenInformationRules::jiraAttachments(*project, *screen)) << "no attachments at all";

    attach({ attachment("SEC-1", Kind::section, "sec-home"), attachment("OTHER-1", Kind::screen, "s9"),
        attachment("HOME-1", Kind::screen, "s1"), attachment("FLOW-1", Kind::flow, "s1"),
        attachment("HOME-1", Kind::section, "sec-home"), attachment("HOME-1", Kind::screen, "s1", "https://b.jira"),
        attachment("SEC-9", Kind::section, "sec-other"), attachment("ODD-1", std::nullopt, "s1"), nullptr });
    const auto kept = ScreenInformationRules::jiraAttachments(*project, *screen);
    ASSERT_TRUE(kept);
    EXPECT_EQ(keys(*kept), (QStringList { "HOME-1", "HOME-1", "SEC-1" }))
        << "the same key on another site is another issue";

    attach({ attachment("OTHER-1", Kind::screen, "s9") });
    const auto none = ScreenInformationRules::jiraAttachments(*project, *screen);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}

TEST_F(ScreenJiraSectionTest, theColumnShowsTheIssuesOrElseTheReminderToWhoMayAttach)
{
    project->jiraIntegrationWorkspace = std::make_shared<Quendle::JiraWorkspace>(true, "https://a.jira", "Acme");
    const struct
    {
        std::vector<std::shared_ptr<Quendle::JiraAttachment>> attachments;
        Quendle::BarrelMember::Role role;
        bool dismissed;
        std::vector<QStringList> shown;
        QStringList reminders;
    } cases[] {
        { { attachment("HOME-1", Kind::screen, "s1") }, Quendle::BarrelMember::Role::owner, false, { { "HOME-1" } }, {} },
        // Attachments elsewhere: an empty list, and the reminder still.
        { { attachment("OTHER-1", Kind::screen, "s9") }, Quendle::BarrelMember::Role::owner, false, { {} }, { "Acme" } },
        { {}, Quendle::BarrelMember::Role::owner, false, {}, { "Acme" } },
        { {}, Quendle::BarrelMember::Role::owner, true, {}, {} },
        { {}, Quendle::BarrelMember::Role::pawn, false, {}, {} },
    };
    for (const auto& row : cases) {
        attach(row.attachments);
        setRole(row.role);
        dismissedIn = row.dismissed ? QStringList { "p1" } : QStringList {};
        shownAttachments.clear();
        reminders.clear();
        const auto information = make();
        EXPECT_EQ(shownAttachments, row.shown);
        EXPECT_EQ(reminders, row.reminders);
    }

    // A Jira workspace that arrives later rebuilds the column.
    project->jiraIntegrationWorkspace = nullptr;
    attach({});
    setRole(Quendle::BarrelMember::Role::owner);
    dismissedIn.clear();
    reminders.clear();
    const auto information = make();
    EXPECT_TRUE(reminders.isEmpty());
    project->jiraIntegrationWorkspace = std::make_shared<Quendle::JiraWorkspace>(true, "https://a.jira", "Acme");
    ModelChangeNotification::post(NotificationCenter::defaultCenter(), BarrelNotification::didChange,
        { BarrelNotification::KeyPath::jiraIntegrationWorkspace }, project.get());
    EXPECT_EQ(reminders, QStringList { "Acme" });
}
