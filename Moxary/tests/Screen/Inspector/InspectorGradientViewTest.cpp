/*
 * Tests for the gradient section of the inspector: how stop positions become labels, how long the
 * bar is for a number of stops, and where each stop's dot sits. gradient() builds a gradient of
 * any kind from a list of positions. It gives the stops red values 10, 110, 210 and so on in list
 * order, so a row can be matched to its stop. The hover test forces instant motion, so dot scaling
 * is checked at its final value.
 */
#include <Moxary/Screen/Inspector/InspectorColorView.h>
#include <Moxary/Screen/Inspector/InspectorGradientView.h>
#include <Moxary/Views/Kit/Motion.h>

#include <Quendle/Color.h>
#include <Quendle/Gradient.h>

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

using namespace Moxary;

namespace {

std::shared_ptr<Quendle::Gradient> gradient(std::optional<Quendle::Gradient::Kind> kind, std::vector<double> positions)
{
    std::vector<std::shared_ptr<Quendle::Gradient::Stop>> stops;
    // Red starts at 10 and rises by 100 per stop, so the second stop in the list always has red
    // 110.
    double red = 10;
    for (double position : positions) {
        stops.push_back(std::make_shared<Quendle::Gradient::Stop>(position,
            std::make_shared<Quendle::Color>(Quendle::Identifier("c"), std::nullopt, std::nullopt, red, 0, 0, 1)));
        red += 100;
    }
    return std::make_shared<Quendle::Gradient>(kind, Quendle::Point {}, Quendle::Point { 1, 1 }, std::nullopt,
        std::nullopt, std::move(stops), std::nullopt);
}

} // namespace

TEST(InspectorGradientView, labelsOnlyInnerStopsWithOneOrTwoFractionDigits)
{
    const struct
    {
        double position;
        std::optional<QString> text;
    } cases[] = { { 0, std::nullopt }, { 1, std::nullopt }, { -0.2, std::nullopt }, { 1.5, std::nullopt },
        { 0.5, QStringLiteral("0.5") }, { 0.333, QStringLiteral("0.33") }, { 0.25, QStringLiteral("0.25") } };
    for (const auto& c : cases)
        EXPECT_EQ(InspectorGradientView::positionString(c.position), c.text) << c.position;
    EXPECT_EQ(InspectorGradientView::barLength(0), 0);
    EXPECT_EQ(InspectorGradientView::barLength(2), 64);
    // Three stops give a 104-point bar, the same height the layout test checks below.
    EXPECT_EQ(InspectorGradientView::barLength(3), 104);
}

TEST(InspectorGradientView, placesOneDotPerStopInListOrderWhateverTheKind)
{
    for (const auto kind : { Quendle::Gradient::Kind::linear, Quendle::Gradient::Kind::angular }) {
        InspectorGradientView view;
        // Out of order on purpose: nothing is sorted by position.
        view.configure(gradient(kind, { 0.25, 0, 1 }), nullptr, false);
        view.resize(260, 120);
        view.show();
        ASSERT_EQ(view.colorViews().size(), 3u);
        ASSERT_EQ(view.gradientStopViews().size(), 3u);
        // The second row has red 110, so it belongs to the second stop in the list, even though
        // its position 0 would sort it first.
        EXPECT_EQ(view.colorViews()[1]->color()->red(), 110);
        const int barTop = view.gradientBar()->y();
        EXPECT_EQ(barTop, 8);
        EXPECT_EQ(view.gradientBar()->height(), 104);
        // The three offsets fit position × 104 − 9 against the 104-point bar: 0.25 gives 26 − 9 =
        // 17, 0 gives −9, and 1 gives 104 − 9 = 95.
        EXPECT_EQ(view.gradientStopViews()[0]->y() - barTop, 17);
        EXPECT_EQ(view.gradientStopViews()[1]->y() - barTop, -9);
        EXPECT_EQ(view.gradientStopViews()[2]->y() - barTop, 95);
        EXPECT_EQ(view.gradientStopViews()[0]->x(), view.gradientBar()->x() + 6);

        // Configuring again replaces every row and dot.
        view.configure(gradient(kind, { 0, 1 }), nullptr, false);
        EXPECT_EQ(view.colorViews().size(), 2u);
        EXPECT_EQ(view.gradientStopViews().size(), 2u);
        // The old rows are also removed as children, not just dropped from the list.
        EXPECT_EQ(view.findChildren<InspectorColorView*>().size(), 2);
    }
}

TEST(InspectorGradientView, hoveringARowEnlargesItsDotAndShowsItsPosition)
{
    // This guard turns on instant motion for the test and restores the previous setting when it
    // goes out of scope, including when an assertion returns early.
    struct InstantMotion
    {
        bool was = Motion::isInstant();
        InstantMotion() { Motion::setInstant(true); }
        ~InstantMotion() { Motion::setInstant(was); }
    } instant;
    InspectorGradientView view;
    view.configure(gradient(Quendle::Gradient::Kind::radial, { 0, 0.5, 1 }), nullptr, false);
    view.resize(260, 120);
    view.show();
    auto* stop = view.gradientStopViews()[1];
    EXPECT_EQ(stop->property("positionText").toString(), QStringLiteral("0.5"));
    // The stop at position 0 has no label, so it has no positionText property at all.
    EXPECT_FALSE(view.gradientStopViews()[0]->property("positionText").isValid());

    QEvent enter(QEvent::Enter);
    // Entering the middle stop's row focuses its dot and scales it to 1.5, while the other dots
    // stay at 1.
    QCoreApplication::sendEvent(view.colorViews()[1], &enter);
    EXPECT_TRUE(stop->property("focused").toBool());
    EXPECT_DOUBLE_EQ(stop->property("dotScale").toReal(), 1.5);
    EXPECT_DOUBLE_EQ(view.gradientStopViews()[0]->property("dotScale").toReal(), 1.0);

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(view.colorViews()[1], &leave);
    EXPECT_FALSE(stop->property("focused").toBool());
    EXPECT_DOUBLE_EQ(stop->property("dotScale").toReal(), 1.0);
}
