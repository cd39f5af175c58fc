#pragma once

#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <vector>

namespace Moxary {

// The geometry of the styleguides list: each section is a tree of items (a parent above its
// children, joined by connectors) or one standalone item; archived items form trees and standalone
// items of their own kinds. Consecutive sections of one kind share a horizontal band (trees side by
// side, standalone items in rows that wrap at the layout width); a kind change starts a new band
// below, optionally under a header. A single tree and the standalone items are centred in the
// visible width by a correction at the end, whose margin the next computation starts from.
//
// Pure arithmetic: the tree layout of the views asks its delegate for each item's level and parent
// and each section's header, computes here, and answers queries from the trees.
struct TreeLayoutGeometry
{
    enum class Kind { tree, individual, archivedTree, archivedIndividual };
    enum class HeaderState { shortHeader, normalSingleLine, normal };

    struct Header
    {
        HeaderState state = HeaderState::normal;
        qreal topMargin = 0;
    };

    struct Section
    {
        // Whether the section's first item is active (not archived).
        bool active = true;
        // Per item: its depth (0 for a root) and the index of its parent in the section. Items come
        // level by level; every change of level starts a new level.
        std::vector<int> levels;
        std::vector<std::optional<int>> parents;
        std::optional<Header> header;
    };

    struct Node
    {
        std::optional<int> parentIndex;
        QRectF frame;
        friend bool operator==(const Node&, const Node&) = default;
    };

    struct Connection
    {
        // In layout coordinates; `root` and `nodes` are relative to it.
        QRectF frame;
        QPointF root;
        std::vector<QPointF> nodes;
        // How many consecutive connections overlap in the group this one belongs to.
        int intersectionCount = 1;
    };

    struct Tree
    {
        // Slot p holds the connector from node p to its children.
        std::vector<std::optional<Connection>> connections;
        std::vector<Node> nodes;
        std::vector<std::vector<int>> nodesOfLevels;
        Kind kind = Kind::tree;
        std::optional<QRectF> headerFrame;

        // Moves nodes and connections; connection points (relative) and the header stay.
        void offsetBy(qreal dx, qreal dy);
    };

    struct Parameters
    {
        // The collection view's width, and its superview's (none: no centring).
        qreal width = 0;
        std::optional<qreal> visibleWidth;
        QSizeF itemSize;
        QMarginsF insets;
        qreal interitemHorizontalMargin = 0;
        qreal interitemMaximumHorizontalMargin = 0;
        qreal topMargin = 0;
        // The centring margin of the previous computation; none starts at the left inset.
        std::optional<qreal> calculatedHorizontalMargin;
    };

    struct Result
    {
        std::vector<Tree> trees;
        qreal layoutWidth = 0;
        qreal layoutHeight = 0;
        std::optional<qreal> calculatedHorizontalMargin;
    };

    static constexpr qreal connectionHeight = 54;
    static qreal headerHeight(HeaderState state);

    // Unusable parameters (negative, not finite or huge lengths, no item size) or too many items give
    // no trees. A parent index outside the section counts as no parent.
    static Result compute(const Parameters& parameters, const std::vector<Section>& sections);

    // Content size: the lowest node's bottom plus the bottom inset, and the width that the trees
    // need (rightmost node of the tree kinds plus the right inset).
    static qreal contentHeight(const Result& result, const QMarginsF& insets);
    static qreal minimumLayoutWidth(const Result& result, const QMarginsF& insets);

    // The bottom margins that stagger the horizontal bars of overlapping connectors: 24 alone,
    // 16 and 32 for two, 12, 24 and 36 for three or more, per connection slot of one tree (none for
    // empty slots).
    static std::vector<std::optional<qreal>> connectorBottomMargins(const Tree& tree);
};

} // namespace Moxary
