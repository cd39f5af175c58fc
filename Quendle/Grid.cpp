/*
 * Reads and writes a layout grid and its row part; the column part is read and written by
 * GridVertical. Grid decoding forgives every missing key: an absent part becomes a null pointer
 * and an absent offset becomes 0. Row decoding still requires the row height and the gutter
 * height.
 */
#include "Grid.h"

#include "Decoder.h"
#include "Encoder.h"

namespace Quendle {

Grid::Horizontal::Horizontal(
    double rowHeight, double gutterHeight, std::optional<std::int64_t> rowCount)
    : rowHeight(rowHeight)
    , gutterHeight(gutterHeight)
    , rowCount(rowCount)
{ }

std::shared_ptr<Grid::Horizontal> Grid::Horizontal::decode(const Decoder& decoder)
{
    const auto rowHeight = decoder.decode<double>("rowHeight");
    const auto gutterHeight = decoder.decode<double>("gutterHeight");
    // The row count may be absent and stays nullopt; it is not treated as zero.
    const auto rowCount = decoder.decodeIfPresent<std::int64_t>("numberOfRows");
    return std::make_shared<Horizontal>(rowHeight, gutterHeight, rowCount);
}

void Grid::Horizontal::encode(Encoder& encoder) const
{
    encoder.encode("rowHeight", rowHeight);
    encoder.encode("gutterHeight", gutterHeight);
    encoder.encode("numberOfRows", rowCount);
}

Grid::Grid(std::shared_ptr<Horizontal> horizontal, double horizontalOffset,
    std::shared_ptr<Vertical> vertical, double verticalOffset)
    : horizontal(std::move(horizontal))
    , horizontalOffset(horizontalOffset)
    , vertical(std::move(vertical))
    , verticalOffset(verticalOffset)
{ }

std::shared_ptr<Grid> Grid::decode(const Decoder& decoder)
{
    // The grid starts default-built and its fields are filled in one by one; the snapshot link
    // stays empty until the owning snapshot sets it.
    auto grid = std::make_shared<Grid>();
    // An absent "horizontal" leaves a null pointer, meaning a grid without rows, so callers must
    // check it before use.
    grid->horizontal
        = decoder.decodeIfPresent<std::shared_ptr<Horizontal>>("horizontal").value_or(nullptr);
    // Here the default of 0.0 is passed to the decoder, so the offset is never left unset.
    grid->horizontalOffset = decoder.decodeIfPresent<double>("horizontalOffset", 0.0);
    grid->vertical
        = decoder.decodeIfPresent<std::shared_ptr<Vertical>>("vertical").value_or(nullptr);
    grid->verticalOffset = decoder.decodeIfPresent<double>("verticalOffset", 0.0);
    return grid;
}

void Grid::encode(Encoder& encoder) const
{
    encoder.encode("horizontal", horizontal);
    encoder.encode("horizontalOffset", horizontalOffset);
    encoder.encode("vertical", vertical);
    encoder.encode("verticalOffset", verticalOffset);
}

} // namespace Quendle
