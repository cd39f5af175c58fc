/*
 * Tests the name given to a newly added workflow status, and the buffering of renames, recolors
 * and deletion made to a status whose create request has not returned yet. The edits stay attached
 * to the same status object even after its local identifier is replaced by a service one. take
 * hands over what is buffered for a status and clears it.
 */
#include <Moxary/Controllers/Organizations/WorkflowStatus+PendingEdits.h>

#include <gtest/gtest.h>

using namespace Moxary;

TEST(WorkflowStatusEdits, NewStatusNameCountsPastTheLargestNumber)
{
    // One case pairs the names already in use with the name expected for the next status.
    struct Case
    {
        std::vector<std::string> names;
        std::string expected;
    };
    // Only the exact text "New Status" is taken as the base. With "New Status", 4 and 2 taken, the
    // largest number is 4, so the result is 5 and the gap at 3 is not reused. Whitespace around
    // the number is tolerated, so "  7 \n" counts as 7 and gives 8.
    const Case cases[] = {
        { {}, "New Status" },
        { { "Design", "new status" }, "New Status" },
        { { "New Status" }, "New Status 1" },
        { { "New Status", "New Status 4", "New Status 2" }, "New Status 5" },
        { { "New Statusx", "New Status -3" }, "New Status 1" },
        { { "New Status  7 \n" }, "New Status 8" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(newWorkflowStatusName(c.names), c.expected);
    }
}

TEST(WorkflowStatusEdits, EditsBeforeTheCreateReturnsAreAppliedOnce)
{
    Quendle::WorkflowStatus added(Quendle::Identifier::local(), "New Status", nullptr);
    Quendle::WorkflowStatus other(Quendle::Identifier::local(), "Other", nullptr);
    // A status with a local identifier counts as pending, and one with a service identifier such
    // as "s1" does not.
    EXPECT_TRUE(PendingWorkflowStatusEdits::isPending(added));
    EXPECT_FALSE(PendingWorkflowStatusEdits::isPending(Quendle::WorkflowStatus(Quendle::Identifier("s1"), "x", nullptr)));

    PendingWorkflowStatusEdits pending;
    pending.rename(added, "Review");
    // The second rename overwrites the first, and the later recolor is kept alongside it.
    pending.rename(added, "In review");
    const auto color = std::make_shared<Quendle::Color>(Quendle::Identifier::local(), std::nullopt, std::nullopt, 254, 207, 51, 1);
    pending.recolor(added, color);
    // Edits to a different status are held apart and do not mix into the first one's result.
    pending.rename(other, "Kept apart");

    // The create returns: the service identifier replaces the local one on the same object.
    added.identifier = Quendle::Identifier("s2");
    const auto edits = pending.take(added);
    EXPECT_EQ(edits.name, "In review");
    EXPECT_EQ(edits.color, color);
    EXPECT_FALSE(edits.isDeleted);
    // take clears what it returned, so asking again yields nothing.
    EXPECT_TRUE(pending.take(added).isEmpty());
    EXPECT_EQ(pending.take(other).name, "Kept apart");
}

TEST(WorkflowStatusEdits, EscapeOnTheNewStatusDeletesItOnceCreated)
{
    Quendle::WorkflowStatus added(Quendle::Identifier::local(), "New Status", nullptr);
    PendingWorkflowStatusEdits pending;
    pending.rename(added, "Typed");
    // A remove after a rename leaves only the deletion, so take reports isDeleted with no name.
    pending.remove(added);
    const auto edits = pending.take(added);
    EXPECT_TRUE(edits.isDeleted);
    EXPECT_FALSE(edits.name);

    pending.rename(added, "Lost");
    // discard drops whatever is still buffered for the status.
    pending.discard(added);
    EXPECT_TRUE(pending.take(added).isEmpty());
}
