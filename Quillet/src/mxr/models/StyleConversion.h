#pragma once

#include "Blur.h"
#include "Border.h"
#include "Color.h"
#include "Fill.h"
#include "Shadow.h"
#include "StyleRange.h"
#include "TextStyle.h"

#include <Quillet/src/xd/models/Shapes.h>
#include <Quillet/src/xd/models/Styles.h>
#include <Quillet/src/xdfile/models/DocumentLibrary.h>

#include <optional>
#include <vector>

namespace Quillet::mxr::models {

// Conversions of XD's style records into output styles. None of them fails.

// Zero or one fill: enabled solid and linear-gradient fills; images and radial gradients give none.
std::vector<Fill> fillsFromXd(const std::optional<xd::models::Fill>& fill);
// An enabled stroke.
std::optional<Border> borderFromXd(const std::optional<xd::models::Stroke>& stroke);
// An enabled shadow.
std::optional<Shadow> shadowFromXd(const std::optional<xd::models::Shadow>& shadow);
// The object blur, else the background blur, whether enabled or not.
std::optional<Blur> blurFromXd(const std::optional<xd::models::ObjectBlur>& objectBlur,
    const std::optional<xd::models::BackgroundBlur>& backgroundBlur);

// The style runs of a text node that cover something other than white space.
std::vector<StyleRange> styleRangesFromXd(const xd::models::Text& text);
// The output style of one run: the run's own style member by member over the node's.
TextStyle textStyleFromXd(const xd::models::StyleRange& range,
    const std::optional<xd::models::Fill>& nodeFill,
    const std::optional<xd::models::TextStyle>& nodeStyle);

// A library colour, from its first representation.
Color colorFromLibrary(const xdfile::models::Color& color);
// A library character style, from its first representation.
TextStyle textStyleFromLibrary(const xdfile::models::CharacterStyle& style);

} // namespace Quillet::mxr::models
