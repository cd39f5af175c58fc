/*
 * Lays out sections of nodes, each an individual or a tree and either active or archived, into
 * frames, and adds connectors from parents to children. compute walks the sections in order with
 * an x cursor and a layout height shared between them: consecutive sections of one kind form a
 * band and continue side by side, while a change of kind starts a new band lower down, optionally
 * under a header. Within a section it builds rows from depths, pushes nodes right past overlaps,
 * centres rows and then builds connectors. A last pass may centre everything in the visible width.
 */
#include "TreeLayoutGeometry.h"

#include "GridLayoutGeometry.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace Moxary {

namespace {

using Geometry = TreeLayoutGeometry;

bool usableLength(qreal value)
{
    return GridLayoutGeometry::isUsableLength(value);
}

// Every input is checked before any geometry is built; an absent optional length counts as 0. Each
// section adds its node count plus one to the element count, which must stay within the grid's
// maximum.
bool usable(const Geometry::Parameters& p, const std::vector<Geometry::Section>& sections)
{
    const qreal lengths[] = { p.width, p.visibleWidth.value_or(0), p.itemSize.width(),
        p.itemSize.height(), p.insets.left(), p.insets.top(), p.insets.right(), p.insets.bottom(),
        p.interitemHorizontalMargin, p.interitemMaximumHorizontalMargin, p.topMargin,
        p.calculatedHorizontalMargin.value_or(0) };
    if (!std::all_of(std::begin(lengths), std::end(lengths), usableLength))
        return false;
    if (!(p.itemSize.width() > 0 && p.itemSize.height() > 0))
        return false;
    qint64 items = 0;
    for (const auto& section : sections) {
        if (section.levels.size() != section.parents.size())
            return false;
        if (section.header && !usableLength(section.header->topMargin))
            return false;
        items += qint64(section.levels.size()) + 1;
    }
    return items <= GridLayoutGeometry::maximumElementCount;
}

Geometry::Kind kindOf(const Geometry::Section& section)
{
    // A section of exactly one node is an individual; any other count, zero included, is a tree.
    const bool single = section.levels.size() == 1;
    if (section.active)
        return single ? Geometry::Kind::individual : Geometry::Kind::tree;
    return single ? Geometry::Kind::archivedIndividual : Geometry::Kind::archivedTree;
}

bool isTreeKind(Geometry::Kind kind)
{
    return kind == Geometry::Kind::tree || kind == Geometry::Kind::archivedTree;
}

qreal largestMaxX(const Geometry::Tree& tree)
{
    qreal result = 0;
    for (const auto& node : tree.nodes)
        result = std::max(result, node.frame.right());
    return result;
}

// Connectors from each parent to its children, and the sizes of the groups of consecutive
// connectors that overlap.
void buildConnections(Geometry::Tree& tree)
{
    // Connections are indexed by node: a parent's slot holds its connector and every other slot
    // stays empty.
    const auto count = tree.nodes.size();
    tree.connections.assign(count, std::nullopt);
    std::vector<std::vector<int>> children(count);
    for (size_t i = 0; i < count; ++i) {
        if (const auto parent = tree.nodes[i].parentIndex)
            children[size_t(*parent)].push_back(int(i));
    }
    // Consecutive overlapping connectors are collected in group and counted in groupSize; a
    // connector that overlaps neither neighbour is never written and keeps its default
    // intersectionCount.
    std::optional<int> previousParent;
    std::optional<size_t> previousConnection;
    std::vector<size_t> group;
    int groupSize = 1;
    const auto applyGroup = [&] {
        for (size_t slot : group)
            tree.connections[slot]->intersectionCount = groupSize;
        group.clear();
        groupSize = 1;
    };
    for (size_t i = 0; i < count; ++i) {
        const auto parent = tree.nodes[i].parentIndex;
        if (!parent)
            continue;
        // Siblings that follow one another share their parent's connector, so only the first of a
        // run builds it.
        if (previousParent == parent) {
            continue;
        }
        previousParent = parent;
        const auto q = size_t(*parent);
        const QRectF parentFrame = tree.nodes[q].frame;
        qreal lo = parentFrame.center().x();
        qreal hi = lo;
        for (int child : children[q]) {
            lo = std::min(lo, tree.nodes[size_t(child)].frame.center().x());
            hi = std::max(hi, tree.nodes[size_t(child)].frame.center().x());
        }
        Geometry::Connection connection;
        // The connector spans the centres of the parent and all its children, widened by 2 on each
        // side, and starts 3 above the parent's bottom edge. Its points are relative to this
        // frame: the root at height connectionHeight, the children at 0.
        connection.frame = QRectF(lo - 2, parentFrame.bottom() - 3, hi - lo + 4,
            Geometry::connectionHeight);
        connection.root = QPointF(parentFrame.center().x() - connection.frame.x(),
            Geometry::connectionHeight);
        for (int child : children[q])
            connection.nodes.emplace_back(
                tree.nodes[size_t(child)].frame.center().x() - connection.frame.x(), 0);
        // A parent whose children are not consecutive gets its connector built again; the last
        // one stands, as for any rebuilt slot.
        tree.connections[q] = std::move(connection);
        // Only the connector built just before is tested, so overlaps chain: if A meets B and B
        // meets C, all three get intersectionCount 3 even when A and C do not meet.
        if (previousConnection && *previousConnection != q) {
            if (tree.connections[*previousConnection]->frame.intersects(tree.connections[q]->frame)) {
                if (std::find(group.begin(), group.end(), *previousConnection) == group.end())
                    group.push_back(*previousConnection);
                group.push_back(q);
                ++groupSize;
            } else {
                applyGroup();
            }
        }
        previousConnection = q;
    }
    applyGroup();
}

} // namespace

void TreeLayoutGeometry::Tree::offsetBy(qreal dx, qreal dy)
{
    // Header frames are not moved here; compute shifts them separately where needed.
    for (auto& node : nodes)
        node.frame.translate(dx, dy);
    for (auto& connection : connections) {
        if (connection)
            connection->frame.translate(dx, dy);
    }
}

qreal TreeLayoutGeometry::headerHeight(HeaderState state)
{
    // A normal header, and any value not listed, is 140 high.
    switch (state) {
    case HeaderState::shortHeader:
        return 83;
    case HeaderState::normalSingleLine:
        return 123;
    case HeaderState::normal:
        break;
    }
    return 140;
}

TreeLayoutGeometry::Result TreeLayoutGeometry::compute(
    const Parameters& p, const std::vector<Section>& sections)
{
    Result result;
    if (!usable(p, sections))
        return result;
    const qreal w = p.itemSize.width();
    const qreal h = p.itemSize.height();
    const qreal g = p.interitemHorizontalMargin;
    const qreal G = p.interitemMaximumHorizontalMargin;
    const QMarginsF& insets = p.insets;

    result.layoutWidth = p.width;
    result.layoutHeight = insets.top() + p.topMargin;
    // s is the left edge every band starts from and c the running x cursor; treeBottom is the
    // deepest row top so far, and archivedTop the lowest archived-tree node top, used to place
    // archived individuals below them.
    const qreal s = p.calculatedHorizontalMargin.value_or(insets.left());
    qreal c = s;
    qreal treeBottom = p.topMargin;
    qreal archivedTop = 0;
    std::optional<Kind> previousKind;
    bool bandStarted = false;
    // Where the levels of the current band of active trees start.
    qreal activeBandTop = insets.top() + p.topMargin;

    result.trees.reserve(sections.size());
    for (const Section& section : sections) {
        Tree& tree = result.trees.emplace_back();
        const auto n = section.levels.size();
        const Kind kind = kindOf(section);
        tree.kind = kind;

        // Only a change of kind starts a new band; a section of the previous kind continues at the
        // cursor on the same rows.
        const bool same = previousKind == kind;
        qreal extraTop = 0;
        if (!same) {
            if (section.header) {
                const qreal height = headerHeight(section.header->state);
                // The first section's header sits below the top inset, a later one below a gap of
                // one item height. Example: layoutHeight 100, header topMargin 10 and item height
                // 60 in a later band give y 170.
                const qreal y = section.header->topMargin + (bandStarted ? h : insets.top())
                    + result.layoutHeight;
                tree.headerFrame = QRectF(s, y, p.width, height);
                result.layoutHeight = y + height + insets.top();
            } else if (bandStarted) {
                // A later band without a header is pushed down by one item height plus the bottom
                // inset.
                extraTop = h + insets.bottom();
            }
            c = s;
            // Active trees after another band or a header start below it rather than at the top
            // inset, where they would overlap it.
            if (kind == Kind::tree)
                activeBandTop = bandStarted || tree.headerFrame ? result.layoutHeight + extraTop
                                                                : insets.top() + p.topMargin;
        }
        // Active trees get absolute rows; other kinds start at 0 and are moved into place in the
        // switch below.
        qreal levelY = kind == Kind::tree ? activeBandTop : 0;
        if (kind == Kind::tree)
            treeBottom = std::max(treeBottom, levelY);

        std::vector<Node> working;
        working.reserve(n);
        std::vector<int> level;
        int previousLevel = 0;
        for (size_t j = 0; j < n; ++j) {
            level.push_back(int(j));
            const int depth = section.levels[j];
            // Each change of depth, up or down, starts a new row one item height plus the bottom
            // inset lower: levels [0, 1, 1, 2] give rows {0}, {1, 2}, {3}. A first depth other
            // than 0 leaves an empty first level and moves the whole tree one row down.
            if (isTreeKind(kind) && depth != previousLevel) {
                level.pop_back();
                levelY += h + insets.bottom();
                tree.nodesOfLevels.push_back(std::move(level));
                level = { int(j) };
                treeBottom = levelY;
            }
            auto parent = section.parents[j];
            // A parent index outside the section is dropped, so the node is treated as a root.
            if (parent && (*parent < 0 || size_t(*parent) >= n))
                parent.reset();
            working.push_back({ parent, QRectF(c, levelY, w, h) });
            previousLevel = depth;
        }
        if (n > 0)
            tree.nodesOfLevels.push_back(std::move(level));

        switch (kind) {
        case Kind::individual:
        case Kind::archivedIndividual: {
            // An archived individual opening its band starts no higher than the lowest
            // archived-tree node.
            if (kind == Kind::archivedIndividual && !same)
                result.layoutHeight = std::max(result.layoutHeight, archivedTop);
            // An individual that would pass the right inset wraps to s on a new row, one item
            // height plus half the bottom inset lower.
            if (w + c + insets.right() > result.layoutWidth) {
                extraTop = h + insets.bottom() * 0.5;
                c = s;
            }
            const qreal y = result.layoutHeight + extraTop;
            result.layoutHeight = y;
            for (auto& node : working)
                node.frame.moveTo(c, y);
            break;
        }
        case Kind::archivedTree:
            for (auto& node : working) {
                // Archived trees keep their relative rows and are moved below the layout so far.
                node.frame.moveTo(c, node.frame.y() + result.layoutHeight);
                archivedTop = std::max(archivedTop, node.frame.y());
            }
            break;
        case Kind::tree:
            break;
        }

        // Nodes of one row start at the same x and only move right, so a new node meets an
        // earlier one exactly when its row already holds a node starting before its right edge.
        std::unordered_map<qreal, qreal> rowStart;
        tree.nodes.reserve(working.size());
        for (size_t i = 0; i < working.size(); ++i) {
            Node node = working[i];
            const auto row = rowStart.find(node.frame.y());
            // The first node never moves. A later one goes right of the node placed just before
            // it: g after a sibling, G after a node of another parent on the same row, g
            // otherwise.
            if (row != rowStart.end() && row->second < node.frame.right() && i > 0) {
                const Node& previous = tree.nodes.back();
                const bool siblings = node.parentIndex == previous.parentIndex;
                const qreal gap = siblings ? g : node.frame.y() == previous.frame.y() ? G : g;
                node.frame.moveLeft(previous.frame.right() + gap);
            }
            auto [it, inserted] = rowStart.try_emplace(node.frame.y(), node.frame.x());
            if (!inserted)
                it->second = std::min(it->second, node.frame.x());
            tree.nodes.push_back(node);
        }
        const qreal M = largestMaxX(tree);

        result.layoutHeight = std::max(result.layoutHeight, treeBottom);
        if (isTreeKind(kind)) {
            // Trees widen the layout and leave the larger gap G before the next section of the
            // band; individuals leave only g and do not widen it, since they wrap instead.
            result.layoutWidth = std::max(result.layoutWidth, M + g);
            c = M + G;
        } else {
            c = M + g;
        }

        for (const auto& levelNodes : tree.nodesOfLevels) {
            if (levelNodes.empty())
                continue;
            // Each row moves right by half the distance from its last node's right edge to M; with
            // M 300 and a row ending at 200 the shift is 50. Empty levels are skipped.
            const qreal shift = (M - tree.nodes[size_t(levelNodes.back())].frame.right()) * 0.5;
            for (int index : levelNodes)
                tree.nodes[size_t(index)].frame.translate(shift, 0);
        }
        // Connectors are built from the final node positions of this section; offsetBy moves them
        // with the nodes afterwards.
        buildConnections(tree);
        previousKind = kind;
        bandStarted = true;
    }

    // Centring in the visible width.
    if (!p.visibleWidth || *p.visibleWidth < result.layoutWidth)
        return result;
    const qreal S = *p.visibleWidth;
    const int k = std::max(0,
        GridLayoutGeometry::columnCount(S - insets.left() - insets.right(), w, g));
    // The margin that centres k columns: visible width 1000, item width 200 and gap 20 fit 4
    // columns, giving (1000 - 800 - 60) / 2 = 70.
    const qreal C = (S - k * w - (k - 1) * g) * 0.5;
    result.calculatedHorizontalMargin = C;
    const auto countOf = [&](Kind kind) {
        return std::count_if(result.trees.begin(), result.trees.end(),
            [kind](const Tree& tree) { return tree.kind == kind; });
    };
    // Moves the span from s to the tree's right edge so its middle lies at S / 2: S 1000, s 20 and
    // right edge 420 give a shift of 280, placing the span at 300 to 700.
    const auto centre = [&](Tree& tree) { tree.offsetBy((S + s - largestMaxX(tree)) * 0.5 - s, 0); };
    const auto activeTrees = countOf(Kind::tree);
    const auto archivedTrees = countOf(Kind::archivedTree);
    // With two or more active trees nothing is centred.
    if (activeTrees > 1)
        return result;
    for (Tree& tree : result.trees) {
        if (tree.kind == Kind::tree)
            centre(tree);
        else if (tree.kind == Kind::individual)
            tree.offsetBy(C - s, 0);
        else if (tree.kind == Kind::archivedTree && archivedTrees == 1) {
            // offsetBy leaves headers alone, so archived headers are moved here; other sections'
            // headers stay where compute put them.
            if (tree.headerFrame)
                tree.headerFrame->translate(C - s, 0);
            centre(tree);
        } else if (tree.kind == Kind::archivedIndividual && archivedTrees <= 1) {
            tree.offsetBy(C - s, 0);
            if (tree.headerFrame)
                tree.headerFrame->translate(C - s, 0);
        }
    }
    return result;
}

qreal TreeLayoutGeometry::contentHeight(const Result& result, const QMarginsF& insets)
{
    qreal bottom = 0;
    for (const Tree& tree : result.trees) {
        // Each tree's last node is its lowest, as rows only go down in node order.
        if (!tree.nodes.empty())
            bottom = std::max(bottom, tree.nodes.back().frame.bottom());
    }
    return bottom + insets.bottom();
}

qreal TreeLayoutGeometry::minimumLayoutWidth(const Result& result, const QMarginsF& insets)
{
    qreal widest = 0;
    for (const Tree& tree : result.trees) {
        // Individuals are left out, since they wrap rather than need width.
        if (isTreeKind(tree.kind))
            widest = std::max(widest, largestMaxX(tree));
    }
    return widest + insets.right();
}

std::vector<std::optional<qreal>> TreeLayoutGeometry::connectorBottomMargins(const Tree& tree)
{
    std::vector<std::optional<qreal>> margins;
    margins.reserve(tree.connections.size());
    int counter = 1;
    for (const auto& connection : tree.connections) {
        // A slot without a connector gives none and restarts the cycle.
        if (!connection) {
            counter = 1;
            margins.emplace_back();
            continue;
        }
        if (connection->intersectionCount < 2) {
            margins.emplace_back(24);
            counter = 1;
            continue;
        }
        // Overlapping connectors take staggered margins as counter cycles 1, 2, 3: with
        // intersectionCount 2 that is 16, 32, 48, with 3 or more 12, 24, 36. The counter carries
        // over between adjacent slots.
        margins.emplace_back(counter * 48.0 / (std::min(connection->intersectionCount, 3) + 1));
        counter = counter % 3 + 1;
    }
    return margins;
}

} // namespace Moxary
