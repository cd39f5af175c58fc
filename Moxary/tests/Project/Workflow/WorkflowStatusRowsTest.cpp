/*
 * Tests for the workflow status helpers: which rows the status table lists for each mode and
 * state, the table and content heights, the status limit and its tooltip, the deletion question,
 * and the name collision check. Statuses are shared pointers built by a local helper. Expected
 * lists hold the shared pseudo-statuses from allWorkflowStatus and noWorkflowStatus, so the
 * comparison also checks that those exact rows are used.
 */
#include <Moxary/Controllers/Organizations/WorkflowStatus+PseudoStatuses.h>
#include <Moxary/Project/Workflow/WorkflowStatusRows.h>

#include <Quendle/WorkflowStatus.h>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

// Builds a status whose identifier and name are both the given text, with a null third argument.
std::shared_ptr<Quendle::WorkflowStatus> status(const char* name)
{
    return std::make_shared<Quendle::WorkflowStatus>(Quendle::Identifier(name), name, nullptr);
}

} // namespace

TEST(WorkflowStatusRows, RowsDependOnModeStateAndCounts)
{
    const WorkflowStatusList own { status("Doing"), status("Done") };
    const auto& all = allWorkflowStatus();
    const auto& none = noWorkflowStatus();
    using Mode = WorkflowStatusesMode;
    using State = WorkflowStatusesState;
    // In filter mode the "all" row leads and "none" trails only when counts exist. In assign mode
    // "none" trails only when the project has a status. While customizing, only the workspace's
    // own statuses are listed.
    const struct {
        Mode mode;
        State state;
        bool hasCounts;
        bool projectHasStatus;
        WorkflowStatusList expected;
    } cases[] = {
        { Mode::filter, State::normal, true, false, { all, own[0], own[1], none } },
        { Mode::filter, State::normal, false, true, { all, own[0], own[1] } },
        { Mode::assign, State::normal, true, true, { own[0], own[1], none } },
        { Mode::assign, State::normal, true, false, { own[0], own[1] } },
        { Mode::filter, State::customizing, true, true, own },
        { Mode::assign, State::customizing, true, true, own },
    };
    for (const auto& c : cases)
        EXPECT_EQ(workflowStatusRows(c.mode, c.state, own, c.hasCounts, c.projectHasStatus), c.expected);
}

TEST(WorkflowStatusRows, HeightsLimitsAndQuestions)
{
    // Pairs of row count and expected height. Each row adds 30, from 1 to 7 rows, so 3 rows give
    // 90 and 7 give 210. Zero rows still take one row's height. From 8 rows on, the height is
    // capped at 228.
    const std::pair<std::size_t, int> heights[] = { { 0, 30 }, { 1, 30 }, { 3, 90 }, { 7, 210 }, { 8, 228 }, { 500, 228 } };
    for (const auto& [rows, height] : heights)
        EXPECT_EQ(workflowStatusTableHeight(rows), height) << rows;
    EXPECT_EQ(workflowStatusContentHeight(1, false), 86);
    EXPECT_EQ(workflowStatusContentHeight(0, true), 182);

    // An absent or zero limit falls back to 20, while a positive limit is kept.
    EXPECT_EQ(effectiveWorkflowStatusLimit(std::nullopt), 20);
    EXPECT_EQ(effectiveWorkflowStatusLimit(0), 20);
    EXPECT_EQ(effectiveWorkflowStatusLimit(5), 5);
    // The tooltip appears only once the count reaches the limit, so 19 of 20 gives none.
    EXPECT_FALSE(workflowStatusLimitToolTip(19, 20));
    EXPECT_EQ(workflowStatusLimitToolTip(20, 20), "A workspace can have at most 20 statuses.");

    // No question is asked when the usage count is absent or zero. The wording is singular for one
    // project and plural otherwise.
    EXPECT_FALSE(workflowStatusDeletionQuestion(std::nullopt));
    EXPECT_FALSE(workflowStatusDeletionQuestion(0));
    EXPECT_EQ(workflowStatusDeletionQuestion(1),
        "There is 1 project using this status. Deleting the status will remove it from this project.");
    EXPECT_EQ(workflowStatusDeletionQuestion(3),
        "There are 3 projects using this status. Deleting the status will remove it from all of these projects.");

    const WorkflowStatusList own { status("Doing"), status("Done") };
    // Renaming own[0] collides only with another status's exact name, never with its own current
    // name.
    EXPECT_TRUE(isTakenWorkflowStatusName(own, own[0].get(), "Done"));
    EXPECT_FALSE(isTakenWorkflowStatusName(own, own[0].get(), "Doing"));
    EXPECT_FALSE(isTakenWorkflowStatusName(own, own[0].get(), "done")); // letter case is a change
}
