#include <Moxary/Dashboard/Workspace/WorkspaceSectionHeaderView.h>
#include <Moxary/Views/Text/FocusTextField.h>
#include <Moxary/tests/Dashboard/GrabForALook.h>
#include <Moxary/tests/Support/EventLoopWaits.h>

#include <QFontMetricsF>
#include <QImage>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

struct MatchedSection final : WorkspaceSectionHeaderViewSectionRepresenting
{
    QString sectionName;
    std::optional<QList<TextRange>> ranges;

    Quendle::Identifier identifier() const override { return Quendle::Identifier("s1"); }
    QString name() const override { return sectionName; }
    bool isDraggable() const override { return true; }
    std::optional<QList<TextRange>> nameHighlightRanges() const override { return ranges; }
    std::optional<QString> description() const override { return std::nullopt; }
    bool isCollapsed() const override { return false; }
    bool isDescriptionCollapsed() const override { return true; }
    bool isEditingDescription() const override { return false; }
    void setEditingDescription(bool) override { }
    void setEditedDescription(const std::optional<QString>&) override { }
    bool isNew() const override { return false; }
    bool shouldPerformCreateProject() const override { return false; }
    int barrelItemCount() const override { return 3; }
    std::vector<QString> linkedStyleguideIdentifiers() const override { return {}; }
    std::vector<std::shared_ptr<Link>> links() const override { return {}; }
};

QImage nameImage(WorkspaceSectionHeaderView& header)
{
    Testing::drainEvents();
    return header.nameTextField()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// The columns in which the two images differ, as [first, last]; none when they are equal.
std::optional<std::pair<int, int>> changedColumns(const QImage& plain, const QImage& marked)
{
    std::optional<std::pair<int, int>> columns;
    for (int x = 0; x < std::min(plain.width(), marked.width()); ++x)
        for (int y = 0; y < std::min(plain.height(), marked.height()); ++y)
            if (plain.pixel(x, y) != marked.pixel(x, y)) {
                columns = columns ? std::pair(columns->first, x) : std::pair(x, x);
                break;
            }
    return columns;
}

} // namespace

// The owner hands the header the matches of the list's search (case and accents ignored, so a
// range may cover a letter and its combining accent); the header marks exactly those letters.
TEST(SectionNameHighlight, MarksTheMatchedLettersOnly)
{
    const struct
    {
        QString name;
        TextRange range;
    } cases[] = {
        { QStringLiteral("Mobile apps"), { 0, 3 } },
        { QStringLiteral("Mobile apps"), { 7, 4 } },
        { QStringLiteral("Cafe\u0301 menus"), { 0, 5 } }, // "cafe" typed, the accent marked with its letter
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name.toStdString() + " at " + std::to_string(testCase.range.location));
        MatchedSection section;
        section.sectionName = testCase.name;
        WorkspaceSectionHeaderView header;
        header.resize(700, 140);
        header.setEditable(false);
        header.setSection(&section);
        header.reload();
        header.show();
        const QImage plain = nameImage(header);

        section.ranges = QList<TextRange> { testCase.range };
        header.reload();
        const QImage marked = nameImage(header);
        EXPECT_EQ(header.shownNameHighlightRanges(), QList<TextRange> { testCase.range });

        const auto columns = changedColumns(plain, marked);
        ASSERT_TRUE(columns.has_value());
        const QFontMetricsF metrics(header.nameTextField()->font());
        const qreal start = metrics.horizontalAdvance(testCase.name.left(testCase.range.location));
        const qreal end = metrics.horizontalAdvance(testCase.name.left(testCase.range.location + testCase.range.length));
        // The mark spans the matched letters (a pixel of antialiasing either side), wherever the
        // field starts its text.
        EXPECT_NEAR(columns->second - columns->first, end - start, 3.0);
        const int textStart = columns->first - int(start);
        EXPECT_GE(textStart, 0);
        EXPECT_LE(textStart, 20);

        Testing::grabForALook(header, "section-name-highlight");
    }
}

// Ending the search reloads the header without matches: no mark stays behind.
TEST(SectionNameHighlight, EndingTheSearchLeavesThePlainName)
{
    MatchedSection section;
    section.sectionName = QStringLiteral("Mobile apps");
    WorkspaceSectionHeaderView header;
    header.resize(700, 140);
    header.setEditable(false);
    header.setSection(&section);
    header.reload();
    header.show();
    const QImage plain = nameImage(header);

    section.ranges = QList<TextRange> { { 0, 6 } };
    header.reload();
    ASSERT_TRUE(changedColumns(plain, nameImage(header)).has_value());

    section.ranges.reset();
    header.reload();
    EXPECT_TRUE(header.shownNameHighlightRanges().isEmpty());
    EXPECT_FALSE(changedColumns(plain, nameImage(header)).has_value());

    // Out-of-range matches (a name renamed since the search ran) mark nothing and do not crash.
    section.ranges = QList<TextRange> { { 9, 40 }, { -2, 3 } };
    header.reload();
    EXPECT_FALSE(changedColumns(plain, nameImage(header)).has_value());
}
