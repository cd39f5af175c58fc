/*
 * Tests VariableButton, the pill that shows a design variable, against a fixture decoded from
 * JSON. SetUp installs a RecordingClient as the Tracker's client with sending on, so each test can
 * read back the analytics events its actions caused. TearDown turns sending off and clears the
 * client again. The page tests read a page through rows, which depends on the object names mode,
 * value and spacer on the page's direct children.
 */
#include <Moxary/Controllers/Analytics/AnalyticsClient.h>
#include <Moxary/Controllers/Analytics/Tracker.h>
#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Controls/FocusView.h>
#include <Moxary/Views/Controls/VariableButton.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/Snapshot.h>
#include <Quendle/VariableReference.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

// Records the analytics events of a test.
class RecordingClient : public AnalyticsClient
{
public:
    // Keeps each event's name and properties in order and ignores the third map. The other
    // overrides do nothing.
    void track(
        const QString& event, const QVariantMap& properties, const QMap<QString, QString>&) override
    {
        events.append({ event, properties });
    }
    void registerSuperProperties(const QVariantMap&) override { }
    void identify(const QString&) override { }
    void reset() override { }
    void optOutTracking() override { }
    void optInTracking() override { }

    QList<std::pair<QString, QVariantMap>> events;
};

struct Variables : ::testing::Test
{
    void SetUp() override
    {
        client = std::make_shared<RecordingClient>();
        Tracker::setClient(client);
        Tracker::setSendsEvents(true);
        // Two variables. V1 holds a number in Light, an alias to V2 in Dark, and an alias to V9 in
        // Gone; V9 is not in the snapshot. V2 holds a solid colour, the same colour at 0.25 alpha,
        // and a text.
        snapshot = Quendle::decodeJson<std::shared_ptr<Quendle::Snapshot>>(
            R"({"_id":"s","width":1,"height":1,"variables":[)"
            R"({"sourceId":"V1","name":"Spacing/M","values":[)"
            R"({"modeId":"m1","modeName":"Light","type":"number","value":16},)"
            R"({"modeId":"m2","modeName":"Dark","type":"variable","variableSourceId":"V2"},)"
            R"({"modeId":"m3","modeName":"Gone","type":"variable","variableSourceId":"V9"}]},)"
            R"({"sourceId":"V2","name":"Brand/*Blue*","values":[)"
            R"({"modeId":"m1","modeName":"Solid","type":"color","color":{"r":65,"g":155,"b":249,"a":1}},)"
            R"({"modeId":"m2","modeName":"Faded","type":"color","color":{"r":65,"g":155,"b":249,"a":0.25}},)"
            R"({"modeId":"m3","modeName":"Label","type":"text","content":"Blue"}]}]})");
        // Refers to V1. Its propertyName "gap" is what the tracked events report as their Type.
        reference = Quendle::decodeJson<std::shared_ptr<Quendle::VariableReference>>(
            R"({"variableSourceId":"V1","propertyName":"gap"})");
    }
    void TearDown() override
    {
        Tracker::setSendsEvents(false);
        Tracker::setClient(nullptr);
    }

    std::shared_ptr<const Quendle::Variable> variable(int index) const
    {
        return snapshot->variables()->at(std::size_t(index));
    }

    // The texts of a page's rows, top down: mode names, values and "-" for each 2-point spacer.
    static QStringList rows(QWidget* page)
    {
        QStringList texts;
        for (auto* child : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child->objectName() == QStringLiteral("mode"))
                texts << static_cast<QLabel*>(child)->text();
            else if (child->objectName() == QStringLiteral("value")) {
                const auto labels = child->findChildren<QLabel*>();
                auto* asLabel = qobject_cast<QLabel*>(child);
                // A value that is itself a label gives its text, and a container gives its last
                // label's text. A container with no labels, which a nested alias page produces,
                // gives "[nested]".
                texts << (asLabel          ? asLabel->text()
                        : labels.isEmpty() ? QStringLiteral("[nested]")
                                           : labels.back()->text());
            } else if (child->objectName() == QStringLiteral("spacer") && child->height() == 2)
                texts << QStringLiteral("-");
        }
        return texts;
    }

    std::shared_ptr<RecordingClient> client;
    std::shared_ptr<Quendle::Snapshot> snapshot;
    std::shared_ptr<Quendle::VariableReference> reference;
};

} // namespace

TEST_F(Variables, TitleAndSizeOfThePill)
{
    VariableButton bare(
        variable(0), reference, std::nullopt, std::nullopt, VariableButton::Style::splitted);
    // With no value, the title is the bare variable name.
    EXPECT_EQ(bare.button()->title(), QStringLiteral("Spacing/M"));
    VariableButton valued(variable(0), reference, QStringLiteral("16"), std::nullopt,
        VariableButton::Style::splitted);
    // A value is appended in parentheses, and the tooltip repeats the whole title.
    EXPECT_EQ(valued.button()->title(), QStringLiteral("Spacing/M (16)"));
    EXPECT_EQ(valued.button()->toolTip(), valued.button()->title());
    // The popover button stays hidden until the pill is hovered.
    EXPECT_FALSE(valued.popoverButton()->isVisibleTo(&valued));
    // The hint reserves room for the popover button even while it is hidden: button + 4 + popover
    // button wide, 20 high.
    EXPECT_EQ(valued.sizeHint(),
        QSize(valued.button()->sizeHint().width() + 4 + valued.popoverButton()->sizeHint().width(),
            20));
    VariableButton compact(
        variable(0), reference, QStringLiteral("16"), std::nullopt, VariableButton::Style::compact);
    // The compact style is just the button.
    EXPECT_EQ(compact.sizeHint(), compact.button()->sizeHint());

    VariableButton starred(
        variable(1), reference, std::nullopt, std::nullopt, VariableButton::Style::splitted);
    // The title is measured as the raw text, so the asterisks are not treated as emphasis.
    EXPECT_EQ(starred.button()->titleSize().width(),
        std::ceil(
            QFontMetricsF(starred.button()->titleFont().value()).horizontalAdvance("Brand/*Blue*")))
        << "a name from a design keeps its asterisks";
}

TEST_F(Variables, ClickCopiesTheNameAndTracksIt)
{
    VariableButton button(variable(0), reference, QStringLiteral("16"), std::nullopt,
        VariableButton::Style::splitted);
    button.resize(button.sizeHint());
    button.show();
    QTest::mouseClick(button.button(), Qt::LeftButton);
    // Only the name is copied, not the "(16)" value.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Spacing/M"));
    ASSERT_EQ(client->events.size(), 1);
    EXPECT_EQ(client->events.at(0).first, QStringLiteral("Copied variable name"));
    EXPECT_EQ(client->events.at(0).second.value(QStringLiteral("Source")).toString(),
        QStringLiteral("button"));
    // Type comes from the reference's propertyName, not from the variable.
    EXPECT_EQ(client->events.at(0).second.value(QStringLiteral("Type")).toString(),
        QStringLiteral("gap"));
}

TEST_F(Variables, PageListsEveryModeWithSpacersBetween)
{
    VariableButton button(variable(0), reference, std::nullopt, QStringLiteral("px"),
        VariableButton::Style::splitted);
    // The caller owns the returned page. The second argument asks for a back button, which only
    // the true page has.
    std::unique_ptr<QWidget> first(button.makePage(*variable(0), false));
    // The number gets one decimal and the unit. Dark's alias to V2 renders nested. Gone's alias to
    // the missing V9 gives a mode row with no value row. Spacers fall between modes, never after
    // the last.
    EXPECT_EQ(
        rows(first.get()), QStringList({ "Light", "16.0px", "-", "Dark", "[nested]", "-", "Gone" }))
        << "a missing alias leaves its mode name alone";
    std::unique_ptr<QWidget> second(button.makePage(*variable(1), true));
    // The colour is shown as hex of r 65, g 155, b 249. An alpha of 0.25 adds ", 25%", and text is
    // shown as is.
    EXPECT_EQ(rows(second.get()),
        QStringList({ "Solid", "#419bf9", "-", "Faded", "#419bf9, 25%", "-", "Label", "Blue" }));
    EXPECT_NE(second->findChild<Button*>(QStringLiteral("back")), nullptr);
    EXPECT_EQ(first->findChild<Button*>(QStringLiteral("back")), nullptr);
}

TEST_F(Variables, PopoverOpensOnlyInAWindowAndPagesPushAndPop)
{
    VariableButton hidden(
        variable(0), reference, std::nullopt, std::nullopt, VariableButton::Style::splitted);
    // Not in a shown window, so toggling creates no popover.
    hidden.togglePopover(hidden.popoverButton());
    EXPECT_EQ(hidden.popover(), nullptr) << "no window, no popover";

    QWidget window;
    window.resize(400, 100);
    auto* button = new VariableButton(variable(0), reference, std::nullopt, std::nullopt,
        VariableButton::Style::splitted, &window);
    button->move(200, 40);
    button->resize(button->sizeHint());
    window.show();
    // Waits for exposure so the mouse move below is delivered to the button.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mouseMove(window.windowHandle(), button->geometry().center());
    ASSERT_TRUE(button->popoverButton()->isVisible()) << "shown on hover";
    // Kept to show that losing focus below leaves the open pill's colour alone.
    const ColorRef hovered = button->button()->backgroundColor();

    // Opening tracks "Viewed variable" with Is Nested false.
    button->togglePopover(button->popoverButton());
    ASSERT_NE(button->popover(), nullptr);
    ASSERT_EQ(client->events.size(), 1);
    EXPECT_EQ(client->events.at(0).first, QStringLiteral("Viewed variable"));
    EXPECT_EQ(client->events.at(0).second.value(QStringLiteral("Is Nested")).toBool(), false);

    button->focusView()->setFocused(false);
    EXPECT_EQ(button->button()->backgroundColor(), hovered)
        << "hovering changes nothing while open";

    QWidget* firstPage = button->currentPage();
    // Pushes a page for V2 over the first page and tracks another view, this time nested.
    button->showNestedVariable(variable(1));
    EXPECT_EQ(button->previousPageCount(), 1u);
    EXPECT_NE(button->currentPage(), firstPage);
    EXPECT_EQ(client->events.back().second.value(QStringLiteral("Is Nested")).toBool(), true);
    button->goBack();
    EXPECT_EQ(button->currentPage(), firstPage);
    // With only the first page left, going back again does nothing.
    button->goBack(); // nothing under the first page

    // A second toggle closes the popover.
    button->togglePopover(button->popoverButton());
    EXPECT_EQ(button->popover(), nullptr);
}
