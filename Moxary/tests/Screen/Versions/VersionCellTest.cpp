/*
 * Drives a single VersionCell widget through a RecordingCellDelegate, which logs each callback as
 * a short event word and keeps every message and colour sent. Tests therefore read back exactly
 * what the cell asked its controller to do. The fixture puts two versions created by me into one
 * screen and gives me the user role. makeCell configures, sizes and shows a cell wired to the
 * delegate, and edit starts editing and replaces the whole text. The tests cover Escape, trimmed
 * posting, editing keys, the menu, colours, the creator line and the avatar.
 */
#include <Moxary/Screen/Versions/VersionCell.h>
#include <Moxary/Views/Controls/UserImageView.h>
#include <Moxary/Views/Menus/MenuItem.h>
#include <Moxary/Views/Text/TextView.h>
#include <Quendle/BarrelMember.h>
#include <Quendle/Color.h>
#include <Quendle/Commit.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/User.h>
#include <Quendle/Version.h>

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;
using Quendle::Identifier;
using Role = Quendle::BarrelMember::Role;

namespace {

// Each action callback appends one word to events, except commit and colour, which keep their
// argument in sentMessages or sentColors.
struct RecordingCellDelegate : VersionCellDelegate
{
    const Quendle::User* user = nullptr;
    // Read through isCompact, so a test can switch the cell's compact behaviour without rebuilding
    // it.
    bool compact = false;
    QStringList events;
    QStringList sentMessages;
    std::vector<std::shared_ptr<Quendle::Color>> sentColors;

    const Quendle::User* signedInUser() const override { return user; }
    bool isCompact() const override { return compact; }
    void versionCellDidBeginEditing(VersionCell&) override { events << "begin"; }
    void versionCellDidChangeMessage(VersionCell&, const QString&) override { events << "change"; }
    void versionCellDidEndEditing(VersionCell&) override { events << "end"; }
    void versionCellDidClickMessage(VersionCell&) override { events << "click"; }
    void versionCellCopyWebLink(VersionCell&) override { events << "web"; }
    void versionCellCopyAppURI(VersionCell&) override { events << "uri"; }
    void versionCellDeleteVersion(VersionCell&) override { events << "delete"; }
    void versionCellCommitMessage(VersionCell&, const QString& message) override
    {
        sentMessages << message;
    }
    void versionCellPickColor(VersionCell&, const std::shared_ptr<Quendle::Color>& color) override
    {
        sentColors.push_back(color);
    }
};

class VersionCellTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        me->username = "me";
        me->fullName = "Mia Example";
        older = Quendle::Version::make(Identifier("v1"), nullptr, {}, nullptr, me);
        latest = Quendle::Version::make(Identifier("v2"), nullptr, {}, nullptr, me);
        screen = Quendle::Screen::make(Identifier("s"), "S", "", latest, std::nullopt, std::nullopt,
            std::vector { older, latest }, std::nullopt, std::nullopt, nullptr, std::nullopt);
        std::unordered_map<Identifier, std::shared_ptr<Quendle::Screen>> screens {
            { screen->identifier(), screen }
        };
        project->setScreensByIdentifier(std::move(screens));
        setRole(Role::user);
        delegate.user = me.get();
    }

    void setRole(std::optional<Role> role)
    {
        project->setMembers(
            { std::make_shared<Quendle::BarrelMember>(me, role, std::nullopt, std::nullopt) });
    }

    // The commit has no author and no colour; std::nullopt stores no message at all.
    void setMessage(const std::shared_ptr<Quendle::Version>& version, std::optional<std::string> message)
    {
        version->setCommit(std::make_shared<Quendle::Commit>(nullptr, std::move(message), nullptr));
    }

    std::unique_ptr<VersionCell> makeCell(const std::shared_ptr<Quendle::Version>& version)
    {
        auto cell = std::make_unique<VersionCell>(version);
        cell->setDelegate(&delegate);
        // The cell is shown and sized so key clicks reach its text view.
        cell->configure(version, true, true);
        cell->resize(300, 120);
        cell->show();
        return cell;
    }

    // Starts editing and replaces the whole text.
    void edit(VersionCell& cell, const QString& text)
    {
        // After select-all, typing replaces everything; an empty target is made with the Delete
        // key instead.
        cell.beginEditing();
        cell.messageTextView()->selectAll();
        if (text.isEmpty())
            QTest::keyClick(cell.messageTextView(), Qt::Key_Delete);
        else
            cell.messageTextView()->insertPlainText(text);
    }

    RecordingCellDelegate delegate;
    std::shared_ptr<Quendle::User> me = std::make_shared<Quendle::User>(Identifier("me"), "mia@example.com");
    std::shared_ptr<Quendle::Project> project = std::make_shared<Quendle::Project>();
    std::shared_ptr<Quendle::Version> older;
    std::shared_ptr<Quendle::Version> latest;
    std::shared_ptr<Quendle::Screen> screen;
};

TEST_F(VersionCellTest, escapeDiscardsTheEditAndSendsNothing)
{
    // White space around the stored text must not turn a discarded edit into an update.
    for (const std::string stored : { "Stored", "  Padded message \n" }) {
        setMessage(latest, stored);
        auto cell = makeCell(latest);
        delegate.events.clear();
        edit(*cell, "Something else");
        QTest::keyClick(cell->messageTextView(), Qt::Key_Escape);
        EXPECT_EQ(cell->mode(), VersionCell::Mode::display);
        EXPECT_EQ(cell->messageTextView()->toPlainText(), QString::fromStdString(stored));
        EXPECT_TRUE(delegate.sentMessages.isEmpty()) << stored;
        // Escape ends editing once and sends no message, and "begin" comes first.
        EXPECT_EQ(delegate.events.count("end"), 1);
        EXPECT_EQ(delegate.events.first(), "begin");
    }
}

TEST_F(VersionCellTest, endingAnEditSendsOnlyAChangedTrimmedText)
{
    struct Case
    {
        std::optional<std::string> stored;
        QString typed;
        QStringList sent;
    };
    // Text is trimmed before comparing: "  Same  " sends nothing, " New text\n" sends "New text",
    // an empty box sends "" to clear a message, and with no stored message anything typed is sent.
    const Case cases[] = {
        { "Same", "  Same  ", {} },
        { "Old", " New text\n", { "New text" } },
        { "Old", "", { "" } },
        { std::nullopt, "First", { "First" } },
    };
    for (const auto& c : cases) {
        setMessage(latest, c.stored);
        auto cell = makeCell(latest);
        delegate.sentMessages.clear();
        edit(*cell, c.typed);
        cell->post();
        EXPECT_EQ(cell->mode(), VersionCell::Mode::display);
        EXPECT_EQ(delegate.sentMessages, c.sent) << c.typed.toStdString();
    }
}

TEST_F(VersionCellTest, keysWhileEditing)
{
    setMessage(latest, "A");
    auto cell = makeCell(latest);
    edit(*cell, "line");
    // Return adds a newline, Tab leaves the text unchanged, and the cell stays in edit mode.
    QTest::keyClick(cell->messageTextView(), Qt::Key_Return);
    QTest::keyClick(cell->messageTextView(), Qt::Key_Tab);
    EXPECT_EQ(cell->messageTextView()->toPlainText(), "line\n");
    EXPECT_EQ(cell->mode(), VersionCell::Mode::edit);
    // The counter reads 1019 with the five characters of "line\n" in the box.
    EXPECT_EQ(cell->letterCountLabel()->text(), "1019");
    // Ctrl+Return posts the edit, and the trailing newline is trimmed away.
    QTest::keyClick(cell->messageTextView(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(cell->mode(), VersionCell::Mode::display);
    EXPECT_EQ(delegate.sentMessages, QStringList { "line" });
}

TEST_F(VersionCellTest, menuOffersDeletionByRoleAndVersionCount)
{
    // Separators become "-", so the expected list shows where they sit.
    auto titles = [](const std::vector<MenuItem>& items) {
        QStringList result;
        for (const auto& item : items) {
            if (const auto* entry = std::get_if<MenuItem::Item>(&item.value()))
                result << entry->title;
            else
                result << "-";
        }
        return result;
    };
    const QStringList copies { "Copy Version Web Link", "Copy Version App URI" };
    auto cell = makeCell(latest);
    // With the user role and two versions loaded, a separator and "Delete Version" follow the copy
    // items.
    EXPECT_EQ(titles(cell->menuItems()), (copies + QStringList { "-", "Delete Version" }));
    setRole(Role::pawn);
    EXPECT_EQ(titles(cell->menuItems()), copies);
    setRole(Role::user);
    // One version loaded while the service counts more: deleting would take the screen.
    screen->setVersions(std::vector { latest });
    screen->setVersionCount(3);
    EXPECT_EQ(titles(cell->menuItems()), copies);

    screen->setVersionCount(1);
    delegate.events.clear();
    // Out of these six indices, exactly three produce events, in the order web, uri, delete; -1
    // and the high indices are ignored.
    for (int index : { -1, 0, 1, 2, 3, 9 })
        cell->handleMenuItem(index);
    EXPECT_EQ(delegate.events, (QStringList { "web", "uri", "delete" }));
}

TEST_F(VersionCellTest, labelColorAndPicking)
{
    auto cell = makeCell(latest);
    // A version created by me gets this label colour, and removing the creator changes it.
    EXPECT_EQ(VersionCell::labelColor(*latest), QColor(254, 207, 51));
    latest->setCreator(nullptr);
    EXPECT_NE(VersionCell::labelColor(*latest), QColor(254, 207, 51));
    latest->setCommit(std::make_shared<Quendle::Commit>(nullptr, std::nullopt,
        std::make_shared<Quendle::Color>(Identifier("c"), std::nullopt, std::nullopt, 10, 20, 30, 1)));
    // A commit colour replaces the default with its red, green and blue.
    EXPECT_EQ(VersionCell::labelColor(*latest), QColor(10, 20, 30));

    // The picker gives 0 to 1 components; the colour sent has components on the 0 to 255 scale and
    // alpha 1.
    cell->didSelectColor(QColor::fromRgbF(254 / 255.f, 207 / 255.f, 51 / 255.f, 1));
    ASSERT_EQ(delegate.sentColors.size(), 1u);
    const auto& sent = *delegate.sentColors.front();
    const std::vector<double> components { sent.red(), sent.green(), sent.blue(), sent.alpha() };
    EXPECT_EQ(components, (std::vector<double> { 254, 207, 51, 1 }));

    delegate.compact = true;
    // The picker expands only when the cell is not compact and the role may set colours.
    EXPECT_FALSE(cell->shouldExpandColorPicker());
    delegate.compact = false;
    EXPECT_TRUE(cell->shouldExpandColorPicker());
    setRole(Role::pawn);
    EXPECT_FALSE(cell->shouldExpandColorPicker());
}

TEST_F(VersionCellTest, creatorNameAndPrompt)
{
    auto cell = makeCell(latest);
    // My own version shows my full name, the prompt button and the placeholder for my newest
    // version.
    EXPECT_EQ(cell->nameLabel()->text(), "Mia Example");
    EXPECT_FALSE(cell->promptButton()->isHidden());
    EXPECT_EQ(cell->messageTextView()->placeholderText(), "Got any notes?");

    auto stranger = std::make_shared<Quendle::User>(Identifier("x"), "x@example.com");
    older->setCreator(stranger);
    // A stranger with no full name is shown as "Anonymous", with no prompt and the placeholder for
    // someone else's version.
    auto other = makeCell(older);
    EXPECT_EQ(other->nameLabel()->text(), "Anonymous");
    EXPECT_TRUE(other->promptButton()->isHidden());
    EXPECT_EQ(other->messageTextView()->placeholderText(), "No commit message yet.");
}

} // namespace

namespace {

// The row's avatar is the creator's own (their emoji or their picture), whatever their name reads.
TEST_F(VersionCellTest, theAvatarShowsTheCreatorsOwnImage)
{
    // The emotar is set before the cell is made, so the avatar shows it as an Emoji source for my
    // own identifier.
    me->emotar = Quendle::User::Emotar::heartEyes;
    auto cell = makeCell(latest);
    const auto* avatar = cell->avatarView();
    ASSERT_NE(avatar, nullptr);
    ASSERT_TRUE(avatar->user().has_value());
    EXPECT_EQ(avatar->user()->identifier, me->identifier);
    const auto* emoji = std::get_if<UserImageView::Emoji>(&avatar->source());
    ASSERT_NE(emoji, nullptr);
    EXPECT_EQ(emoji->emoji, QString::fromUtf8(Quendle::emoji(Quendle::User::Emotar::heartEyes)));

    auto stranger = std::make_shared<Quendle::User>(Identifier("x"), "x@example.com");
    // A creator with an avatar URL gets an ImageURLWithEmojiFallback source carrying that URL.
    stranger->avatarURL = "http://127.0.0.1:9/x.png";
    older->setCreator(stranger);
    auto other = makeCell(older);
    ASSERT_TRUE(other->avatarView()->user().has_value());
    EXPECT_EQ(other->avatarView()->user()->identifier, Identifier("x"));
    const auto* picture = std::get_if<UserImageView::ImageURLWithEmojiFallback>(&other->avatarView()->source());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->url, QUrl(QStringLiteral("http://127.0.0.1:9/x.png")));
}

} // namespace
