/*
 * Checks the rules that pick which hint card, onboarding box and onboarding step the dashboard
 * shows. Most tests fill a plain facts struct, either by hand or through
 * DashboardHintRules::cardFacts and membership from a Quendle project. The facts go in with a
 * predicate telling which hints are still showable or which steps are done, and the test compares
 * the chosen kind, step or text. The last tests pin the tooltip placement per step, the round trip
 * between steps and their string names, and how hint kinds compare and name themselves.
 */
#include <Moxary/Project/Dashboard/DashboardHintRules.h>

#include <Quendle/BarrelMember.h>
#include <Quendle/Flow.h>
#include <Quendle/FlowNode.h>
#include <Quendle/Geometry.h>
#include <Quendle/Project.h>
#include <Quendle/Section.h>
#include <Quendle/User.h>

#include <gtest/gtest.h>

using namespace Moxary;
using Role = Quendle::BarrelMember::Role;
using Case = DashboardHintKind::Case;
using Step = DashboardOnboardingStep;

namespace {

// Starts from facts with sections present and only the role and the screen count set, so each row
// changes just the fact under test.
DashboardHintRules::CardFacts cardFacts(std::optional<Role> role, int screens)
{
    DashboardHintRules::CardFacts facts;
    facts.role = role;
    facts.hasSections = true;
    facts.sectionScreenCount = screens;
    return facts;
}

// Showability predicate that keeps every hint name available, so only the facts limit chooseCard.
const auto everythingShowable = [](const QString&) { return true; };

} // namespace

TEST(DashboardHintRulesTest, TheCardFollowsTheLimitsTheRoleAndWhatTheProjectHasAlready)
{
    struct Row
    {
        const char* what;
        DashboardHintRules::CardFacts facts;
        std::optional<DashboardHintKind> expected;
    };
    auto withSubsection = cardFacts(Role::admin, 25);
    withSubsection.hasSubsection = true;
    auto withVariants = cardFacts(Role::admin, 25);
    withVariants.hasSubsection = true;
    withVariants.hasVariantGroups = true;
    auto withTags = cardFacts(Role::rook, 3);
    withTags.tagGroupsNameAProjectTag = true;
    auto tagsForAReviewer = withTags;
    tagsForAReviewer.role = Role::pawn;
    auto underTheOnboardingBox = cardFacts(Role::admin, 25);
    underTheOnboardingBox.onboardingHintVisible = true;
    auto whileOnboarding = cardFacts(Role::admin, 25);
    whileOnboarding.onboardingEnabled = true;
    auto configuredLimits = cardFacts(Role::admin, 5);
    configuredLimits.nestedSectionLimit = 5;
    // The rows expect the screen-variant card from 10 screens and the nested-sections card from
    // 20. Once a subsection exists, the nested card gives way to screen variants, and once variant
    // groups exist as well, nothing is shown. The screen-variant card carries the role, even when
    // there is none. Tag groups go to a rook with only 3 screens but not to a pawn. A visible
    // onboarding box hides the card, while merely enabled onboarding does not. A nested limit of 5
    // makes 5 screens enough.
    const std::vector<Row> rows {
        { "9 screens", cardFacts(Role::admin, 9), std::nullopt },
        { "10 screens", cardFacts(Role::admin, 10), DashboardHintKind::screenVariant(Role::admin) },
        { "19 screens", cardFacts(Role::admin, 19), DashboardHintKind::screenVariant(Role::admin) },
        { "20 screens", cardFacts(Role::admin, 20), DashboardHintKind::of(Case::nestedSections) },
        { "a subsection exists", withSubsection, DashboardHintKind::screenVariant(Role::admin) },
        { "a variant group exists", withVariants, std::nullopt },
        { "a developer", cardFacts(Role::knight, 25), DashboardHintKind::screenVariant(Role::knight) },
        { "not a member", cardFacts(std::nullopt, 25), DashboardHintKind::screenVariant(std::nullopt) },
        { "tag groups", withTags, DashboardHintKind::of(Case::tagGroups) },
        { "tag groups for a reviewer", tagsForAReviewer, std::nullopt },
        { "onboarding box shown", underTheOnboardingBox, std::nullopt },
        { "onboarding enabled", whileOnboarding, DashboardHintKind::screenVariant(Role::admin) },
        { "configured limit", configuredLimits, DashboardHintKind::of(Case::nestedSections) },
    };
    for (const auto& row : rows)
        EXPECT_EQ(DashboardHintRules::chooseCard(row.facts, everythingShowable), row.expected) << row.what;

    // A dismissed card gives way to the next one that applies.
    const auto nestedDismissed = [](const QString& hint) { return hint != QLatin1String("NestedSections"); };
    EXPECT_EQ(DashboardHintRules::chooseCard(cardFacts(Role::admin, 25), nestedDismissed),
        DashboardHintKind::screenVariant(Role::admin));
    // Without a predicate no card is chosen at all.
    EXPECT_EQ(DashboardHintRules::chooseCard(cardFacts(Role::admin, 25), nullptr), std::nullopt);
}

TEST(DashboardHintRulesTest, CardFactsCountPlacesAndReadTheConfiguredLimits)
{
    auto project = std::make_shared<Quendle::Project>();
    auto user = std::make_shared<Quendle::User>(Quendle::Identifier("u1"), "ada@example.test");
    project->setMembers({ std::make_shared<Quendle::BarrelMember>(user, Role::rook, std::nullopt, std::nullopt) });
    std::unordered_map<Quendle::Identifier, std::shared_ptr<Quendle::Section>> sections;
    auto top = std::make_shared<Quendle::Section>(Quendle::Identifier("a"), "A", std::nullopt,
        std::vector { Quendle::Identifier("s1"), Quendle::Identifier("s2") }, std::nullopt, std::nullopt);
    auto nested = std::make_shared<Quendle::Section>(Quendle::Identifier("b"), "B", std::nullopt,
        std::vector { Quendle::Identifier("s3") }, std::nullopt, Quendle::Identifier("a"));
    sections.emplace(top->identifier, top);
    sections.emplace(nested->identifier, nested);
    project->setSectionsByIdentifier(std::move(sections));

    // Section a holds two screens and b one, and b names a as its parent, so the count is 3 and a
    // subsection exists. With nullptr as the third argument, the limits are expected to be 20 and
    // 10.
    const auto facts = DashboardHintRules::cardFacts(*project, user.get(), nullptr);
    EXPECT_EQ(facts.role, Role::rook);
    EXPECT_EQ(facts.sectionScreenCount, 3);
    EXPECT_TRUE(facts.hasSubsection);
    EXPECT_EQ(facts.nestedSectionLimit, 20);
    EXPECT_EQ(facts.screenVariantLimit, 10);
    // Somebody else is no member.
    const Quendle::User stranger(Quendle::Identifier("u2"), "eve@example.test");
    EXPECT_FALSE(DashboardHintRules::membership(*project, &stranger).isMember);
    // A missing user is no member either.
    EXPECT_FALSE(DashboardHintRules::membership(*project, nullptr).isMember);
}

TEST(DashboardHintRulesTest, TheOnboardingBoxShowsToNewMembersWhoDoNotOwnTheProject)
{
    // Builds facts that pass every gate, so each row can flip one of them. The member flag
    // defaults to true.
    const auto facts = [](std::optional<Role> role, bool member = true) {
        DashboardHintRules::OnboardingHintFacts made;
        made.isShowable = made.isSignedIn = made.isEligible = made.hasScreens = true;
        made.membership = { member, role };
        return made;
    };
    struct Row
    {
        const char* what;
        DashboardHintRules::OnboardingHintFacts facts;
        bool shows;
        bool hasLink;
    };
    auto noScreens = facts(Role::rook);
    noScreens.hasScreens = false;
    auto notEligible = facts(Role::rook);
    notEligible.isEligible = false;
    auto dismissed = facts(Role::rook);
    dismissed.isShowable = false;
    // Owner and king never see the box. Rook and queen get it with a link, admin and knight
    // without one. Failing any single gate hides it: not a member, no screens, not eligible or not
    // showable.
    const std::vector<Row> rows {
        { "project owner", facts(Role::owner), false, false },
        { "workspace owner", facts(Role::king), false, false },
        { "workspace editor", facts(Role::rook), true, true },
        { "workspace admin", facts(Role::queen), true, true },
        { "project admin", facts(Role::admin), true, false },
        { "workspace developer", facts(Role::knight), true, false },
        { "not a member", facts(Role::admin, false), false, false },
        { "no screens", noScreens, false, false },
        { "registered long ago", notEligible, false, false },
        { "dismissed", dismissed, false, false },
    };
    for (const auto& row : rows) {
        const auto hint = DashboardHintRules::onboardingHint(row.facts);
        EXPECT_EQ(hint.has_value(), row.shows) << row.what;
        if (hint) {
            EXPECT_EQ(!hint->link.isEmpty(), row.hasLink) << row.what;
        }
    }
    const auto editor = DashboardHintRules::onboardingHint(facts(Role::rook));
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->title, "This is the project dashboard. 🗂");
    // The leading text, link and trailing text join into one sentence, so the link is a phrase
    // inside it.
    EXPECT_EQ(editor->leading + editor->link + editor->trailing,
        "All designs in this project are listed here. They can be organized using sections, tags and variants. You "
        "can also publish more designs using our plugins for design tools.");
}

TEST(DashboardHintRulesTest, TheStepWalkSkipsDoneStepsAndThoseWhoseConditionFails)
{
    DashboardHintRules::StepFacts facts;
    facts.role = Role::admin;
    facts.screenCount = 5;
    facts.memberCount = 1;
    facts.hasTargetSection = true;
    const auto none = [](Step) { return false; };
    // Base facts are an admin with 5 screens, one member and a target section, with no flow screen
    // nodes, no ten-screen section and no split view.
    const std::vector sequence { Step::createFlow, Step::createSubsection, Step::viewFlow, Step::inviteUser };

    EXPECT_EQ(DashboardHintRules::nextStep(sequence, none, facts), Step::createFlow);
    // With createFlow done, none of the later steps' conditions hold for the base facts, so the
    // walk ends empty.
    EXPECT_EQ(DashboardHintRules::nextStep(sequence, [](Step step) { return step == Step::createFlow; }, facts),
        std::nullopt);

    struct Row
    {
        const char* what;
        std::function<void(DashboardHintRules::StepFacts&)> change;
        std::optional<Step> expected;
    };
    // Each row copies the base facts and changes a few. createFlow is passed over for pawn,
    // knight, no role, or when flows already hold screens. viewFlow also needs the access bar.
    // createSubsection needs both a target section and a section with ten screens. inviteUser
    // needs split view and a single member.
    const std::vector<Row> rows {
        { "a reviewer makes no flow", [](auto& f) { f.role = Role::pawn; }, std::nullopt },
        { "flows hold screens", [](auto& f) { f.flowScreenNodes = 2; }, std::nullopt },
        { "flows hold screens and the bar shows", [](auto& f) { f.flowScreenNodes = 2; f.hasFlowAccessBar = true; },
            Step::viewFlow },
        { "no target section", [](auto& f) { f.hasTargetSection = false; f.hasSectionWithTenScreens = true; },
            std::nullopt },
        { "a full section", [](auto& f) { f.role = Role::knight; f.hasSectionWithTenScreens = true; },
            Step::createSubsection },
        { "alone beside the inspector", [](auto& f) { f.role = std::nullopt; f.isInSplitView = true; },
            Step::inviteUser },
        { "two members", [](auto& f) { f.role = std::nullopt; f.isInSplitView = true; f.memberCount = 2; },
            std::nullopt },
    };
    for (const auto& row : rows) {
        auto changed = facts;
        row.change(changed);
        EXPECT_EQ(DashboardHintRules::nextStep(sequence, none, changed), row.expected) << row.what;
    }
    // Steps the dashboard has no rule for are passed over; the Storybook step always applies.
    EXPECT_EQ(DashboardHintRules::nextStep({ Step::viewComment, Step::integrateStorybook }, none, {}),
        Step::integrateStorybook);
}

TEST(DashboardHintRulesTest, FlowNodesCountOnlyScreensAndVariantGroups)
{
    Quendle::Project project;
    // An empty project has no flows and counts 0.
    EXPECT_EQ(DashboardHintRules::flowScreenNodeCount(project), 0);
    std::vector<std::shared_ptr<Quendle::Flow::Node>> nodes {
        std::make_shared<Quendle::Flow::ScreenNode>(Quendle::Identifier("n1"), std::nullopt, nullptr),
        std::make_shared<Quendle::Flow::LabelNode>(Quendle::Identifier("n2"), Quendle::Point {}, std::nullopt, "Hi"),
        std::make_shared<Quendle::Flow::ScreenNode>(Quendle::Identifier("n3"), std::nullopt, nullptr),
    };
    // Only the two ScreenNode entries count. The LabelNode and the flow created without nodes add
    // nothing.
    project.setFlows(std::vector { Quendle::Flow::create(Quendle::Identifier("f1"), "Checkout", std::move(nodes),
                                       std::nullopt, std::nullopt, std::nullopt),
        Quendle::Flow::create(Quendle::Identifier("f2"), "Empty", std::nullopt, std::nullopt, std::nullopt, std::nullopt) });
    EXPECT_EQ(DashboardHintRules::flowScreenNodeCount(project), 2);
    // 1 takes the singular form and 2 the plural.
    EXPECT_EQ(DashboardHintRules::flowScreenCountText(1), "1 screen");
    EXPECT_EQ(DashboardHintRules::flowScreenCountText(2), "2 screens");
}

TEST(DashboardHintRulesTest, TooltipsTakeTheirStepsEdgeAndWidthAndStepsKeepTheirNames)
{
    // Each step maps to a preferred edge and a width; inviteUser, for example, opens from the left
    // edge at 220 wide.
    EXPECT_EQ(tooltipPlacement(Step::inviteUser), (DashboardOnboardingTooltipPlacement { Qt::LeftEdge, 220 }));
    EXPECT_EQ(tooltipPlacement(Step::viewScreen), (DashboardOnboardingTooltipPlacement { Qt::TopEdge, 190 }));
    EXPECT_EQ(tooltipPlacement(Step::viewFlow), (DashboardOnboardingTooltipPlacement { Qt::RightEdge, 270 }));
    EXPECT_EQ(tooltipPlacement(Step::viewOrganizationWorkspace).preferredEdge, Qt::BottomEdge);
    EXPECT_EQ(tooltipPlacement(Step::toggleNoteKind).width, 250);
    EXPECT_EQ(tooltipPlacement(Step::createFlow).width, 270);
    // Casts every integer from 0 through viewVersionDiff to a step, so all those values must be
    // enumerators. Each must survive the trip to its raw name and back.
    for (int index = 0; index <= int(Step::viewVersionDiff); ++index)
        EXPECT_EQ(dashboardOnboardingStep(rawValue(Step(index))), Step(index));
    EXPECT_EQ(rawValue(Step::viewFlow), "viewFlow");
    // An unknown name maps to no step.
    EXPECT_EQ(dashboardOnboardingStep(QStringLiteral("flyToTheMoon")), std::nullopt);
}

TEST(DashboardHintRulesTest, ScreenVariantCardsDifferByRoleAndOtherKindsByCaseOnly)
{
    // Screen-variant kinds are equal only with the same role, and two with no role are equal.
    EXPECT_EQ(DashboardHintKind::screenVariant(std::nullopt), DashboardHintKind::screenVariant(std::nullopt));
    EXPECT_NE(DashboardHintKind::screenVariant(Role::admin), DashboardHintKind::screenVariant(Role::pawn));
    EXPECT_NE(DashboardHintKind::screenVariant(Role::admin), DashboardHintKind::screenVariant(std::nullopt));
    // For the other cases the role is ignored, so a tagGroups kind with admin equals one made by
    // of().
    EXPECT_EQ((DashboardHintKind { Case::tagGroups, Role::admin }), DashboardHintKind::of(Case::tagGroups));
    // Hint names are the strings the showability predicate is checked against, as with
    // NestedSections earlier, and their casing differs from case to case.
    EXPECT_EQ(DashboardHintKind::screenVariant(std::nullopt).hintName(), "screenVariants");
    EXPECT_EQ(DashboardHintKind::of(Case::nestedSections).hintName(), "NestedSections");
    EXPECT_EQ(DashboardHintKind::of(Case::tagGroups).hintName(), "TagGroups");
}
