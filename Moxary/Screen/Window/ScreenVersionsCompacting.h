#pragma once

namespace Moxary {

// A versions pane with a compact form: a narrow column of the versions instead of the full list.
// The screen window switches it when the first divider is dragged across 125 points, when the
// versions command is used while an older version shows, and back to full when the pane collapses.
class ScreenVersionsCompacting
{
public:
    static constexpr int compactThreshold = 125;

    virtual ~ScreenVersionsCompacting() = default;
    virtual bool isCompact() const = 0;
    virtual void setCompact(bool compact) = 0;
};

} // namespace Moxary
