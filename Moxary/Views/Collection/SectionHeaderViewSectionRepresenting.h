#pragma once

namespace Moxary {

// What the section views need to know of a section of a dashboard or grid: the features' section
// records adopt it.
class SectionHeaderViewSectionRepresenting
{
public:
    virtual ~SectionHeaderViewSectionRepresenting() = default;

    virtual bool isCollapsed() const = 0;
};

} // namespace Moxary
