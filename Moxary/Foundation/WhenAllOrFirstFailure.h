#pragma once

#include <QFuture>
#include <QList>

namespace Moxary {

// One future for many: fulfilled once every given future is fulfilled, rejected as soon as the
// first one fails, with that failure (the others keep running and no longer matter). A cancelled
// member counts as a failure with Error::cancelled(). An empty list is fulfilled at once; a member
// that never settles keeps the whole from being fulfilled, while a later failure can still
// reject it.
//
// Callback-shaped work (a model action's completion) is combined with CompletionGroup instead;
// this is for callers that already hold futures and chain on the result.
QFuture<void> whenAllOrFirstFailure(const QList<QFuture<void>>& futures);

} // namespace Moxary
