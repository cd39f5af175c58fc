#include <Moxary/Project/Tags/TagGroupView.h>

#include <Moxary/Views/Kit/Label.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/tests/Dashboard/GrabForALook.h>

#include <Quendle/Tag.h>

#include <QDrag>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

TagGroupView::Group devices(TagGroupView::Group::Kind kind)
{
    TagGroupView::Group group;
    group.identifier = Quendle::Identifier("g1");
    group.name = QStringLiteral("Devices");
    group.kind = kind;
    group.tags = { std::make_shared<Quendle::Tag>(Quendle::Identifier("t1"), "Phone", std::string("a0"), nullptr),
        std::make_shared<Quendle::Tag>(Quendle::Identifier("t2"), "Tablet", std::string("a1"), nullptr) };
    // A pill that is on fills with the accent colour: it must not reach into the picture.
    group.selectedTags = { group.tags.front() };
    return group;
}

int distanceFrom(const QColor& color, const QColor& target)
{
    return std::abs(color.red() - target.red()) + std::abs(color.green() - target.green())
        + std::abs(color.blue() - target.blue()) + std::abs(color.alpha() - target.alpha());
}

} // namespace

// The picture of a dragged group is its name's line only, on a plate tinted and outlined in the
// accent colour; a variant group's name field lends it no background of its own.
TEST(TagGroupDragImage, IsTheNameLineOnATintedPlate)
{
    const struct {
        const char* name;
        TagGroupView::Group::Kind kind;
    } cases[] = { { "normal", TagGroupView::Group::Kind::normal }, { "variant", TagGroupView::Group::Kind::variant } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TagGroupView view(devices(c.kind), true, TagGroupView::AddTagButtonDisplay::never);
        view.resize(300, 90);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        QLineEdit* field = view.nameField();
        ASSERT_EQ(field != nullptr, c.kind == TagGroupView::Group::Kind::variant);
        const QColor fieldBase = field ? field->palette().color(QPalette::Base) : QColor();

        const QPixmap pixmap = view.groupDragImage();
        ASSERT_FALSE(pixmap.isNull());
        EXPECT_EQ(pixmap.deviceIndependentSize(), QSizeF(304, 38));
        const QImage image = pixmap.toImage().scaled(304, 38);
        QLabel look;
        look.setPixmap(pixmap);
        Testing::grabForALook(look, c.kind == TagGroupView::Group::Kind::variant ? "tag-group-drag-variant" : "tag-group-drag");

        // The name shows: many shades in its line.
        QSet<QRgb> nameShades;
        for (int y = 4; y < 24; ++y)
            for (int x = 12; x < 120; ++x)
                nameShades.insert(image.pixel(x, y));
        EXPECT_GT(nameShades.size(), 4);
        // Below it the plate is one tint: no pill, not even the top of one.
        QSet<QRgb> belowName;
        for (int y = 28; y < 36; ++y)
            for (int x = 12; x < 290; ++x)
                belowName.insert(image.pixel(x, y));
        EXPECT_LE(belowName.size(), 2);
        // The outline carries the accent more strongly than the plate inside it.
        const QColor accent = Colors::controlAccent().resolve();
        EXPECT_LT(distanceFrom(image.pixelColor(1, 19), accent), distanceFrom(image.pixelColor(250, 30), accent));
        EXPECT_GT(image.pixelColor(1, 19).alpha(), 0);
        // The field is handed back as it was, still following the appearance.
        if (field) {
            EXPECT_EQ(field->palette().color(QPalette::Base), fieldBase);
            EXPECT_FALSE(field->testAttribute(Qt::WA_SetPalette));
        }
        // The group itself is left as it was: its pills still show.
        EXPECT_TRUE(view.tagButtons().front()->isVisible());
    }
}

// Dragging a group by its name shows that picture, not the whole box.
TEST(TagGroupDragImage, ADragByTheNameShowsIt)
{
    TagGroupView view(devices(TagGroupView::Group::Kind::normal), true, TagGroupView::AddTagButtonDisplay::never);
    view.resize(300, 90);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QImage expected = view.groupDragImage().toImage();
    QImage shown;
    QObject::connect(&view, &TagGroupView::dragEnded, [&] {
        if (auto* drag = view.findChild<QDrag*>())
            shown = drag->pixmap().toImage();
    });
    QSignalSpy started(&view, &TagGroupView::tagGroupDragStarted);

    const QPoint start = view.nameLabel()->rect().center();
    QTest::mousePress(view.nameLabel(), Qt::LeftButton, {}, start);
    QTest::mouseMove(view.nameLabel(), start + QPoint(0, 10));
    ASSERT_EQ(started.count(), 1);
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.size(), expected.size());
    EXPECT_TRUE(shown == expected);
}
