#pragma once

namespace Moxary {

// Work in flight that its starter may call off. Handles of this kind never cancel when they are
// destroyed, so that work started without a view (a controller's fire-and-forget request) is not
// lost with a handle nobody kept; the object that owns its work keeps the handle in a ScopedTask,
// which cancels on destruction.
class CancelableTask
{
public:
    virtual ~CancelableTask() = default;
    virtual void cancel() = 0;
};

} // namespace Moxary
