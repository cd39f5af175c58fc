/*
 * Checks how PreviewWindow pages through items, decides what kind of content to show, hands files
 * to an external opener and reloads. The fixture writes files into a temporary folder. show
 * installs a data source that reads the fixture's items vector by index, and an opener that
 * records each URL instead of launching anything, then opens the window at an index. Because the
 * data source reads items live, a test can edit items and call reloadData to see the window pick
 * up the change.
 */
#include <Moxary/Views/Preview/PreviewWindow.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

class PreviewWindowTest : public ::testing::Test
{
protected:
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        // A failed write is recorded without stopping the test, and the path is still returned.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QString writeImage(const QString& name, QSize size, const char* format)
    {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::red);
        const QString path = folder.filePath(name);
        EXPECT_TRUE(image.save(path, format)) << name.toStdString();
        return path;
    }

    void show(std::vector<PreviewItem> shown, int index = 0)
    {
        items = std::move(shown);
        window.setDataSource({ [this] { return int(items.size()); },
            [this](int index) -> std::optional<PreviewItem> {
                // Out-of-range indices give no item, as the window's data source contract expects.
                if (index < 0 || index >= int(items.size()))
                    return std::nullopt;
                return items[std::size_t(index)];
            } });
        window.setExternalOpener([this](const QUrl& url) { opened << url; });
        window.showItems(index);
    }

    static PreviewItem item(const QString& title, const QString& path)
    {
        return { title, QUrl::fromLocalFile(path) };
    }

    QTemporaryDir folder;
    std::vector<PreviewItem> items;
    // Declared after folder and items, so it is destroyed before them. Its data source lambdas
    // read items through this.
    PreviewWindow window;
    QList<QUrl> opened;
};

} // namespace

TEST_F(PreviewWindowTest, pagesThroughEveryImageFormatWithTheArrowKeys)
{
    // The SVG's declared size of 30 by 20 is the size expected for the fourth item.
    const QByteArray svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="20"><rect width="30" height="20" fill="blue"/></svg>)";
    show({ item("png", writeImage("a.png", { 12, 8 }, "PNG")),
        item("jpg", writeImage("b.jpg", { 14, 8 }, "JPG")),
        item("webp", writeImage("c.webp", { 16, 8 }, "WEBP")), item("svg", write("d.svg", svg)) });
    const std::vector<QSize> expected { { 12, 8 }, { 14, 8 }, { 16, 8 }, { 30, 20 } };
    for (std::size_t index = 0; index < expected.size(); ++index) {
        EXPECT_EQ(window.currentIndex(), int(index));
        EXPECT_EQ(window.contentKind(), PreviewWindow::ContentKind::image) << index;
        EXPECT_EQ(window.image().size(), expected[index]) << index;
        EXPECT_EQ(window.titleText(),
            items[index].previewItemTitle + QStringLiteral(" (%1 of 4)").arg(index + 1));
        QTest::keyClick(&window, Qt::Key_Right);
    }
    // After four Right presses the index stays at 3.
    EXPECT_EQ(window.currentIndex(), 3) << "paging stops at the last item";
    QTest::keyClick(&window, Qt::Key_Left);
    EXPECT_EQ(window.currentIndex(), 2);
    // Escape hides the window.
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(PreviewWindowTest, pdfOpensOnlyInTheDesktopViewer)
{
    // A minimal PDF is enough, since a PDF is only passed to the opener and never drawn.
    const QString pdf = write("e.pdf", "%PDF-1.4\n%%EOF\n");
    // A lone PDF goes to the viewer at once.
    show({ item("pdf", pdf) });
    // A lone PDF goes straight to the opener and the window never shows.
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(opened, QList<QUrl> { QUrl::fromLocalFile(pdf) });

    // Among other items it waits for the user.
    opened.clear();
    show({ item("png", writeImage("a.png", { 4, 4 }, "PNG")), item("pdf", pdf) });
    EXPECT_TRUE(opened.isEmpty());
    // isVisibleTo checks the button relative to the window, so the result does not depend on the
    // window itself being on screen.
    EXPECT_FALSE(window.openButton()->isVisibleTo(&window));
    QTest::keyClick(&window, Qt::Key_Right);
    EXPECT_EQ(window.contentKind(), PreviewWindow::ContentKind::pdf);
    EXPECT_TRUE(opened.isEmpty()) << "paging onto a PDF opens nothing";
    ASSERT_TRUE(window.openButton()->isVisibleTo(&window));
    window.openButton()->click();
    EXPECT_EQ(opened, QList<QUrl> { QUrl::fromLocalFile(pdf) });
}

TEST_F(PreviewWindowTest, onlyReadableLocalFilesShowAndNothingElseOpens)
{
    const QString fake = write("fake.png", "not an image at all");
    // The four items are: a file whose bytes are not an image (unreadable), a remote URL
    // (unsupported), an item with no URL yet (none), and a text file (unsupported).
    show({ item("broken", fake), { "remote", QUrl(QStringLiteral("https://example.com/a.pdf")) },
        { "copying", std::nullopt }, item("text", write("notes.txt", "hello")) });
    EXPECT_EQ(window.contentKind(), PreviewWindow::ContentKind::unreadable);
    EXPECT_TRUE(window.image().isNull());
    QTest::keyClick(&window, Qt::Key_Right);
    EXPECT_EQ(window.contentKind(), PreviewWindow::ContentKind::unsupported);
    // Return on the remote item must not reach the opener.
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_TRUE(opened.isEmpty()) << "a remote address never leaves the application";
    QTest::keyClick(&window, Qt::Key_Right);
    EXPECT_EQ(window.contentKind(), PreviewWindow::ContentKind::none);
    QTest::keyClick(&window, Qt::Key_Right);
    EXPECT_EQ(window.contentKind(), PreviewWindow::ContentKind::unsupported);

    // The copy arrived: a reload shows it where the window stands.
    items[3] = item("text", writeImage("late.png", { 6, 6 }, "PNG"));
    window.reloadData();
    EXPECT_EQ(window.currentIndex(), 3);
    EXPECT_EQ(window.image().size(), QSize(6, 6));
    // Fewer items: the index stays in range.
    items.resize(1);
    // With one item left, the index is clamped from 3 to 0.
    window.reloadData();
    EXPECT_EQ(window.currentIndex(), 0);
}

TEST_F(PreviewWindowTest, largeImagesAreReadScaledDown)
{
    const QString path = writeImage("wide.png", { 6000, 30 }, "PNG");
    // Reading the 6000 by 30 image within a 4096 square box keeps its proportions: 30 × 4096 /
    // 6000 = 20.48, so the height becomes 20.
    const auto image = PreviewWindow::readImage(path, { 4096, 4096 });
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 4096);
    EXPECT_EQ(image->height(), 20);
}
