/*
 * Tests the Jira part of the screen information column. The project holds two sections, one
 * containing the screen s1, plus an integration whose attachments each test replaces.
 * ScreenInformationRules::jiraAttachments chooses which attachments belong to the screen. The
 * controller then builds either an attachment view or a reminder through Services callbacks that
 * the fixture records. The reminder's clicks then lead to the site, the installation sheet or the
 * dismissal store, and the analytics events they send are checked for name, order and source.
 */
#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Controllers/Barrels/BarrelNotification.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Foundation/ModelChangeNotification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Screen/Information/ScreenInformationRules.h>
#include <Moxary/Screen/Information/ScreenInformationViewController.h>
#include <Moxary/tests/Support/RecordingAnalyticsClient.h>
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

// Issue keys in the given order, for comparing attachment lists.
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
        // The version and the screen refer to each other, and the screen belongs to the project
        // whose sections are set below.
        version->setCollection(screen);
        screen->setBarrel(project);
        Quendle::Project::Map<Quendle::Section> sections;
        sections.emplace();
        // sec-other holds s9 and sec-home holds s1, so only sec-home's section attachments apply
        // to this screen.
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

    // Replaces the project's integration with one that carries only these Jira attachments.
    void attach(std::vector<std::shared_ptr<Quendle::JiraAttachment>> attachments)
    {
        auto jira = std::make_shared<Quendle::IntegrationJira>();
        jira->attachments = std::move(attachments);
        project->integration = std::make_shared<Quendle::Integration>(std::nullopt, jira, std::nullopt);
    }

    std::unique_ptr<ScreenInformationViewController> make()
    {
        ScreenInformationViewController::Services services;
        // Records the keys each time an attachment view is built and returns an empty widget, so
        // tests check what was passed rather than what is drawn.
        services.makeJiraAttachmentView = [this](const auto& attachments, ScreenInformationViewController&) {
            shownAttachments.push_back(keys(attachments));
            return new QWidget;
        };
        // Records the workspace name and the asking column, one entry per reminder built.
        services.makeJiraReminderView = [this](const QString& workspace, ScreenInformationViewController& column) {
            columns << &column;
            reminders << workspace;
            return new QWidget;
        };
        // The reminder shows unless the project identifier is in dismissedIn; hiding it adds the
        // identifier there.
        services.showsJiraReminder = [this](const QString& project) { return !dismissedIn.contains(project); };
        services.hideJiraReminder = [this](const QString& project) { dismissedIn << project; };
        services.openURL = [this](const QUrl& url) { opened << url; };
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
    QList<QUrl> opened;
    QList<ScreenInformationViewController*> columns;
};

} // namespace

TEST_F(ScreenJiraSectionTest, theScreensIssuesComeFirstThenItsSectionsEachIssueOnce)
{
    // No integration at all gives nullopt, which is distinct from an empty list.
    EXPECT_FALSE(ScreenInformationRules::jiraAttachments(*project, *screen)) << "no integration";
    attach({});
    // An integration with no attachments also gives nullopt.
    EXPECT_FALSE(ScreenInformationRules::jiraAttachments(*project, *screen)) << "no attachments at all";

    // Kept are HOME-1 on s1 at a.jira, HOME-1 on s1 at b.jira, then SEC-1 from sec-home. Dropped
    // are OTHER-1 and SEC-9, which belong elsewhere; FLOW-1, a flow; ODD-1, which has no kind; the
    // null entry; and HOME-1 on sec-home, whose key and site were already taken from the screen.
    attach({ attachment("SEC-1", Kind::section, "sec-home"), attachment("OTHER-1", Kind::screen, "s9"),
        attachment("HOME-1", Kind::screen, "s1"), attachment("FLOW-1", Kind::flow, "s1"),
        attachment("HOME-1", Kind::section, "sec-home"), attachment("HOME-1", Kind::screen, "s1", "https://b.jira"),
        attachment("SEC-9", Kind::section, "sec-other"), attachment("ODD-1", std::nullopt, "s1"), nullptr });
    const auto kept = ScreenInformationRules::jiraAttachments(*project, *screen);
    ASSERT_TRUE(kept);
    EXPECT_EQ(keys(*kept), (QStringList { "HOME-1", "HOME-1", "SEC-1" }))
        << "the same key on another site is another issue";

    // Attachments exist but none match: the result is an empty list, not nullopt.
    attach({ attachment("OTHER-1", Kind::screen, "s9") });
    const auto none = ScreenInformationRules::jiraAttachments(*project, *screen);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}

TEST_F(ScreenJiraSectionTest, theColumnShowsTheIssuesOrElseTheReminderToWhoMayAttach)
{
    project->jiraIntegrationWorkspace = std::make_shared<Quendle::JiraWorkspace>(true, "https://a.jira", "Acme");
    // Each row gives the attachments, the role, whether p1 was dismissed, the key lists passed to
    // attachment views and the workspace names passed to reminders.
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
    // Matching issues show without a reminder. An empty match shows an empty list plus the
    // reminder, and no attachments show no list. A dismissal or the pawn role suppresses the
    // reminder.
    for (const auto& row : cases) {
        attach(row.attachments);
        setRole(row.role);
        // The dismissal is stored under the project identifier p1.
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
    // didChange with the jiraIntegrationWorkspace key path for this project makes the open column
    // rebuild, and this time it builds the reminder.
    ModelChangeNotification::post(NotificationCenter::defaultCenter(), BarrelNotification::didChange,
        { BarrelNotification::KeyPath::jiraIntegrationWorkspace }, project.get());
    EXPECT_EQ(reminders, QStringList { "Acme" });
}

TEST_F(ScreenJiraSectionTest, theReminderAttachesThroughTheSiteOrTheSheetAndLeavesForThisProject)
{
    auto analytics = std::make_shared<Testing::RecordingAnalyticsClient>();
    Tracker::setClient(analytics);
    Tracker::setSendsEvents(true);
    auto workspace = std::make_shared<Quendle::JiraWorkspace>(false, "https://acme.jira", "Acme");
    project->jiraIntegrationWorkspace = workspace;
    const auto information = make();
    ASSERT_NE(information->jiraReminderView(), nullptr);
    // The reminder was built with this very controller passed in as its column.
    ASSERT_EQ(columns, QList<ScreenInformationViewController*> { information.get() });

    std::vector<std::pair<std::shared_ptr<Quendle::Barrel>, QUrl>> sheets;
    QObject::connect(information.get(), &ScreenInformationViewController::jiraInstallationRequested,
        [&sheets](const auto& barrel, const QUrl& url) { sheets.emplace_back(barrel, url); });
    // With hasToken false, attaching asks for the installation sheet with the project and the site
    // URL instead of opening the site.
    information->jiraAttachClicked();
    ASSERT_EQ(sheets.size(), 1u) << "not connected yet: the installation sheet";
    EXPECT_EQ(sheets[0].first, project);
    EXPECT_EQ(sheets[0].second, QUrl("https://acme.jira"));
    EXPECT_TRUE(opened.isEmpty());
    workspace->hasToken = true;
    // With a token, the site opens directly and no second sheet is requested.
    information->jiraAttachClicked();
    EXPECT_EQ(opened, QList<QUrl> { QUrl("https://acme.jira") });
    EXPECT_EQ(sheets.size(), 1u);

    information->jiraIssueClicked();
    // Dismissing stores p1 and removes the reminder view at once.
    information->jiraReminderDismissed();
    EXPECT_EQ(dismissedIn, QStringList { "p1" });
    EXPECT_EQ(information->jiraReminderView(), nullptr);
    information->updateContent();
    EXPECT_EQ(information->jiraReminderView(), nullptr) << "gone for good in this project";

    QStringList events;
    // Each of the four clicks sent one event, every one with source "Screen detail".
    for (const auto& event : analytics->events) {
        EXPECT_EQ(event.properties.value("source").toString(), "Screen detail") << event.name.toStdString();
        events << event.name;
    }
    EXPECT_EQ(events,
        (QStringList { "Clicked attach Jira issue", "Clicked attach Jira issue", "Clicked Jira issue",
            "Dismissed attach Jira issue" }));
    // Unset so the recorder receives no events from later tests.
    Tracker::setClient(nullptr);
}
