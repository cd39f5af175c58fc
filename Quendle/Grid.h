#pragma once

#include <Quendle/GridVertical.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace Quendle {

class Decoder;
class Encoder;
class Snapshot;

// The layout grid a designer set on an artboard: rows, columns and an offset along each axis.
class Grid
{
public:
    using Vertical = GridVertical;

    // The row part of a grid.
    class Horizontal
    {
    public:
        Horizontal(
            double rowHeight, double gutterHeight, std::optional<std::int64_t> rowCount = {});

        static std::shared_ptr<Horizontal> decode(const Decoder& decoder);
        void encode(Encoder& encoder) const;

        double rowHeight = 0;
        double gutterHeight = 0;
        std::optional<std::int64_t> rowCount; // "numberOfRows"
    };

    Grid() = default;
    Grid(std::shared_ptr<Horizontal> horizontal, double horizontalOffset,
        std::shared_ptr<Vertical> vertical, double verticalOffset);

    static std::shared_ptr<Grid> decode(const Decoder& decoder);
    void encode(Encoder& encoder) const;

    // The snapshot holding this grid; set only by that snapshot, never keeps it alive.
    std::shared_ptr<Snapshot> snapshot() const { return m_snapshot.lock(); }
    void setSnapshot(const std::shared_ptr<Snapshot>& snapshot) { m_snapshot = snapshot; }

    std::shared_ptr<Horizontal> horizontal;
    double horizontalOffset = 0;
    std::shared_ptr<Vertical> vertical;
    double verticalOffset = 0;

private:
    std::weak_ptr<Snapshot> m_snapshot;
};

} // namespace Quendle
