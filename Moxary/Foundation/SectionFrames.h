#pragma once

#include <QRectF>

#include <vector>

namespace Moxary {

// The precomputed geometry of one section of a sectioned collection, in the collection's content
// coordinates (y grows downward). Sections are stacked top to bottom; within a section the header
// lies above the items and the footer below them, and items are ordered by their top edge.
struct SectionFrames
{
    // Empty: the section has no header.
    QRectF headerFrame;
    // Empty: the section has no footer; its top edge still marks where the section ends.
    QRectF footerFrame;
    // One frame per item, at the item's index; an item that is not shown keeps an empty frame, so
    // that lookups by index stay aligned.
    std::vector<QRectF> itemFrames;

    friend bool operator==(const SectionFrames&, const SectionFrames&) = default;
};

} // namespace Moxary
