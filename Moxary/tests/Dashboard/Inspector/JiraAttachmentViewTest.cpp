/*
 * Checks that JiraAttachmentView lays out one row per attachment with the style's row height and
 * left margin. With no style, or an empty one, it uses 30 and 12, and negative values come out as
 * 0. Each case builds the view, sizes it to its size hint, shows it and processes events so the
 * layout has placed the rows before their geometry is read.
 */
#include <Moxary/Dashboard/Inspector/JiraAttachmentView.h>

#include <Quendle/IntegrationJira.h>

#include <QApplication>
#include <QLayout>
#include <QUrl>

#include <gtest/gtest.h>

#include <optional>

using namespace Moxary;

namespace {

// Identifiers count from 0 but issue keys and URLs from 1: index 0 gives "A-0", "MOX-1" and a URL
// ending in MOX-1.
std::vector<std::shared_ptr<Quendle::JiraAttachment>> issues(int count)
{
    std::vector<std::shared_ptr<Quendle::JiraAttachment>> made;
    for (int index = 0; index < count; ++index) {
        auto attachment = std::make_shared<Quendle::JiraAttachment>();
        attachment->identifier = Quendle::Identifier("A-" + std::to_string(index));
        attachment->issueKey = "MOX-" + std::to_string(index + 1);
        attachment->issueURL = "https://demo.atlassian.test/browse/MOX-" + std::to_string(index + 1);
        attachment->details = std::make_shared<Quendle::JiraAttachment::Details>();
        attachment->details->summary = "Checkout totals";
        made.push_back(attachment);
    }
    return made;
}

} // namespace

TEST(JiraAttachmentViewStyle, RowsTakeTheStylesHeightAndMarginAndTheDefaultsOtherwise)
{
    struct Case
    {
        std::optional<JiraAttachmentView::Style> style;
        int rowHeight;
        int leftMargin;
    };
    // The last case shows negative values clamped: a row height of -4 and a margin of -1 both
    // become 0.
    const Case cases[] = {
        { std::nullopt, 30, 12 },
        { JiraAttachmentView::Style {}, 30, 12 },
        { JiraAttachmentView::Style { .rowHeight = 24 }, 24, 12 },
        { JiraAttachmentView::Style { .rowHeight = 24, .leftMargin = 6 }, 24, 6 },
        { JiraAttachmentView::Style { .rowHeight = -4, .leftMargin = -1 }, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "row height " << c.rowHeight << ", margin " << c.leftMargin);
        QUrl opened;
        const auto opener = [&](const QUrl& url) { opened = url; };
        std::unique_ptr<JiraAttachmentView> view(c.style ? new JiraAttachmentView(issues(3), opener, *c.style)
                                                         : new JiraAttachmentView(issues(3), opener));
        EXPECT_EQ(view->style().rowHeight, c.rowHeight);
        view->resize(320, view->sizeHint().height());
        view->show();
        QApplication::processEvents();

        // The hint is the row height times the row count with no spacing, e.g. 3 × 24 = 72.
        EXPECT_EQ(view->sizeHint().height(), 3 * c.rowHeight);
        const auto rows = view->findChildren<QWidget*>(QStringLiteral("jiraAttachmentRow"), Qt::FindDirectChildrenOnly);
        ASSERT_EQ(rows.size(), 3);
        for (int index = 0; index < rows.size(); ++index) {
            EXPECT_EQ(rows[index]->height(), c.rowHeight);
            // Rows are stacked edge to edge: at height 24 the third row starts at y 48.
            EXPECT_EQ(rows[index]->y(), index * c.rowHeight);
            EXPECT_EQ(rows[index]->layout()->contentsMargins().left(), c.leftMargin);
        }
        // Zero-height rows are not clicked, so the click is checked only when rows have height.
        if (c.rowHeight > 0) {
            // The style changes the looks only: a row still opens its issue.
            view->clickRow(1);
            EXPECT_EQ(opened, QUrl(QStringLiteral("https://demo.atlassian.test/browse/MOX-2")));
        }
    }
}
