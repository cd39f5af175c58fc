#pragma once

namespace Moxary {

// Work in flight that its starter may call off.
class CancelableTask
{
public:
    virtual ~CancelableTask() = default;
    virtual void cancel() = 0;
};

} // namespace Moxary
