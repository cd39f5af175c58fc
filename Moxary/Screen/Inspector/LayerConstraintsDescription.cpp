/*
 * Describes a layer's constraints as runs of text, each marked for emphasis or not. For example,
 * it gives "pinned to left and top, fixed width and auto height".
 */
#include "LayerConstraintsDescription.h"

#include <Quendle/LayerConstraints.h>

#include <QStringList>

namespace Moxary {

std::vector<DescriptionRun> layerConstraintsDescription(
    const Quendle::LayerConstraints& constraints)
{
    using Mode = Quendle::LayerConstraints::SizingMode;
    QStringList edges;
    // An absent pin value counts as not pinned; with no pins at all, the "pinned to" part is left
    // out.
    if (constraints.horizontal.pinnedToMinEdge.value_or(false))
        edges << QStringLiteral("left");
    if (constraints.horizontal.pinnedToMaxEdge.value_or(false))
        edges << QStringLiteral("right");
    if (constraints.vertical.pinnedToMinEdge.value_or(false))
        edges << QStringLiteral("top");
    if (constraints.vertical.pinnedToMaxEdge.value_or(false))
        edges << QStringLiteral("bottom");

    std::vector<DescriptionRun> runs;
    if (!edges.isEmpty()) {
        // The last edge is joined with " and ": [left, right, top] gives "left, right and top",
        // and a single edge stands alone.
        const QString last = edges.takeLast();
        const QString pinned = edges.isEmpty()
            ? last
            : edges.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
        runs.push_back({ QStringLiteral("pinned to "), false });
        runs.push_back({ pinned, true });
        runs.push_back({ QStringLiteral(", "), false });
    }
    auto word = [](const Quendle::LayerConstraints::Constraint& constraint) {
        // Any sizing mode other than fixed reads as "auto".
        return constraint.sizingMode == Mode::fixed ? QStringLiteral("fixed")
                                                    : QStringLiteral("auto");
    };
    const QString horizontal = word(constraints.horizontal);
    const QString vertical = word(constraints.vertical);
    runs.push_back({ horizontal, true });
    runs.push_back({ QStringLiteral(" width and "), false });
    // When both axes use the same word it is said once. Fixed and fixed gives "fixed width and
    // height", while fixed and auto gives "fixed width and auto height".
    if (vertical != horizontal)
        runs.push_back({ vertical + QLatin1Char(' '), true });
    runs.push_back({ QStringLiteral("height"), false });
    return runs;
}

} // namespace Moxary
