#pragma once

#include <memory>
#include <vector>

class QString;

namespace Moxary {

class AsynchronousOperation;

// Runs operations on a thread of its own (with an event loop, so that operations may use Qt's
// asynchronous objects), at most a given number at once, higher priorities first, each only when
// its dependencies have finished.
class OperationQueue
{
public:
    OperationQueue(const QString& name, int maxConcurrentOperationCount);
    ~OperationQueue();
    OperationQueue(const OperationQueue&) = delete;
    OperationQueue& operator=(const OperationQueue&) = delete;

    void addOperation(std::shared_ptr<AsynchronousOperation> operation);
    // The operations waiting or executing.
    std::vector<std::shared_ptr<AsynchronousOperation>> operations() const;
    int maxConcurrentOperationCount() const;

private:
    struct Private;
    std::shared_ptr<Private> d;
};

} // namespace Moxary
