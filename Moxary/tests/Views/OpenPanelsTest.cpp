/*
 * Checks the factories that configure QFileDialog for choosing folders or files, and the D-Bus
 * message that asks the desktop file manager to show files. openPanelNameFilters turns a list of
 * extensions into name filters. Extensions the application cannot read are dropped, case is
 * ignored, and an empty result means no filter.
 */
#include <Moxary/Views/Panels/OpenPanels.h>

#include <QFileDialog>

#include <gtest/gtest.h>

#include <memory>

using namespace Moxary;

TEST(OpenPanels, FolderAndFilePanelsAreSetUpAsAsked)
{
    std::unique_ptr<QFileDialog> folder(makeFolderOpenPanel(QStringLiteral("Choose a folder"), QStringLiteral("Export")));
    EXPECT_EQ(folder->fileMode(), QFileDialog::Directory);
    EXPECT_TRUE(folder->testOption(QFileDialog::ShowDirsOnly));
    EXPECT_EQ(folder->labelText(QFileDialog::Accept), QStringLiteral("Export"));
    EXPECT_EQ(folder->windowTitle(), QStringLiteral("Choose a folder"));

    // true as the first argument allows several files (ExistingFiles), false allows one. Case does
    // not matter: JpG becomes *.jpg *.jpeg, and svg is dropped.
    std::unique_ptr<QFileDialog> images(makeFileOpenPanel(true, false,
        QStringList { QStringLiteral("PNG"), QStringLiteral("JpG"), QStringLiteral("svg") },
        QStringLiteral("Add images"), QStringLiteral("Add")));
    EXPECT_EQ(images->fileMode(), QFileDialog::ExistingFiles);
    EXPECT_EQ(images->nameFilters(), QStringList { QStringLiteral("*.png *.jpg *.jpeg") });

    // Only extensions the application cannot read: no restriction at all.
    std::unique_ptr<QFileDialog> any(makeFileOpenPanel(false, false, QStringList { QStringLiteral("svg") },
        QString(), QString()));
    EXPECT_EQ(any->fileMode(), QFileDialog::ExistingFile);
    EXPECT_TRUE(openPanelNameFilters({ QStringLiteral("svg") }).isEmpty());
    // Duplicates that differ only in case collapse into one pattern, and the order of first
    // appearance is kept.
    EXPECT_EQ(openPanelNameFilters({ QStringLiteral("json"), QStringLiteral("gif"), QStringLiteral("JSON") }),
        QStringList { QStringLiteral("*.json *.gif") });
}

#include <Moxary/Views/Panels/FileManagerReveal.h>

#include <QDBusMessage>

TEST(FileManagerReveal, AsksTheFileManagerToShowTheFilesByUri)
{
    // The paths contain a space and a '#', which must be percent-encoded in the file URIs.
    const QDBusMessage message = FileManagerReveal::showItemsMessage(
        { QStringLiteral("/tmp/exports/a b.png"), QStringLiteral("/tmp/exports/c#.svg") });
    EXPECT_EQ(message.service(), QStringLiteral("org.freedesktop.FileManager1"));
    EXPECT_EQ(message.path(), QStringLiteral("/org/freedesktop/FileManager1"));
    EXPECT_EQ(message.interface(), QStringLiteral("org.freedesktop.FileManager1"));
    EXPECT_EQ(message.member(), QStringLiteral("ShowItems"));
    ASSERT_EQ(message.arguments().size(), 2);
    EXPECT_EQ(message.arguments().at(0).toStringList(),
        (QStringList { QStringLiteral("file:///tmp/exports/a%20b.png"),
            QStringLiteral("file:///tmp/exports/c%23.svg") }));
    // The second argument is sent as an empty string.
    EXPECT_EQ(message.arguments().at(1).toString(), QString());
}
