// The plug-in writes layer user info that the document reader reads back; the two sides spell the
// names separately, so a rename on one side must fail here rather than silently drop the marks.
#include <Brindlet/PluginUserInfoKeys.h>
#include <Tarnwick/BrindletUserInfoKeys.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<std::string> sorted(const auto& keys)
{
    std::vector<std::string> result(keys.begin(), keys.end());
    std::sort(result.begin(), result.end());
    return result;
}

} // namespace

TEST(BrindletUserInfoKeys, ReaderLooksWhereThePluginWrites)
{
    EXPECT_EQ(Tarnwick::BrindletUserInfoKeys::brindletPluginIdentifier,
        Brindlet::PluginUserInfoKeys::pluginIdentifier);
    EXPECT_EQ(
        sorted(Tarnwick::BrindletUserInfoKeys::all), sorted(Brindlet::PluginUserInfoKeys::all));
}

TEST(BrindletUserInfoKeys, EachNameIsListedOnceAndMatchesItsCounterpart)
{
    namespace Reader = Tarnwick::BrindletUserInfoKeys;
    namespace Writer = Brindlet::PluginUserInfoKeys;
    const std::pair<std::string_view, std::string_view> pairs[] = {
        { Reader::componentIdentifier, Writer::componentIdentifier },
        { Reader::componentName, Writer::componentName },
        { Reader::libraryName, Writer::libraryName },
        { Reader::generatedIdentifier, Writer::generatedIdentifier },
        { Reader::exportIdentifier, Writer::exportIdentifier },
        { Reader::isEphemeral, Writer::isEphemeral },
        { Reader::isInteractive, Writer::isInteractive },
    };
    for (const auto& [reader, writer] : pairs)
        EXPECT_EQ(reader, writer);
    auto names = sorted(Writer::all);
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end())
        << "a name is listed twice";
}
