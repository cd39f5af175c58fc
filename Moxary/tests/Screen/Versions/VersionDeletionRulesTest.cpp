/*
 * Checks which step VersionDeletionRules::stepForDeletingVersion picks for a screen, from two
 * sources that can disagree: the version list loaded into the screen, which may be missing or
 * partial, and the count the service reports. Screen deletion is expected only when both agree on
 * exactly one version.
 */
#include <Moxary/Screen/Versions/VersionDeletionRules.h>
#include <Quendle/Screen.h>
#include <Quendle/Version.h>

#include <gtest/gtest.h>

using namespace Moxary;
using Step = VersionDeletionRules::Step;

namespace {

TEST(VersionDeletionRules, theScreenGoesOnlyWhenItSurelyHoldsOneVersion)
{
    // Each case is the loaded list's length, the service's count and the step the rules must
    // choose, for example 1 loaded out of 5 on the service still only confirms deleting a version.
    struct Case
    {
        std::optional<int> loadedVersions; // none: the list was never loaded
        std::int64_t serviceCount;
        Step expected;
    };
    const Case cases[] = {
        { 2, 2, Step::confirmVersionDeletion },
        { 1, 1, Step::deleteScreen },
        { 1, 5, Step::confirmVersionDeletion }, // a partial list
        { std::nullopt, 3, Step::confirmVersionDeletion },
        { std::nullopt, 1, Step::none },
        { 0, 0, Step::none },
    };
    for (const Case& c : cases) {
        std::optional<std::vector<std::shared_ptr<Quendle::Version>>> versions;
        if (c.loadedVersions) {
            versions.emplace();
            for (int i = 0; i < *c.loadedVersions; ++i)
                versions->push_back(Quendle::Version::make(
                    Quendle::Identifier("v" + std::to_string(i)), nullptr, Quendle::Date {}));
        }
        // The newest version is the front of the loaded list, or null when nothing was loaded.
        const auto latest = versions && !versions->empty() ? versions->front() : nullptr;
        auto screen
            = Quendle::Screen::make(Quendle::Identifier("s1"), "Home", "", latest, std::nullopt,
                std::nullopt, versions, std::nullopt, std::nullopt, nullptr, std::nullopt);
        // The service count is set apart from the list, so the two can disagree as in the
        // partial-list case.
        screen->setVersionCount(c.serviceCount);
        EXPECT_EQ(VersionDeletionRules::stepForDeletingVersion(*screen), c.expected)
            << c.loadedVersions.value_or(-1) << " loaded, " << c.serviceCount << " on the service";
    }
}

} // namespace
