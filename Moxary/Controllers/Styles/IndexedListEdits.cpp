/*
 * Turns a batch size into one ModelChangeNotification: a single element posts its index as qint64
 * with no child, and any other count drops the index entirely.
 */
#include "IndexedListEdits.h"

namespace Moxary {

void postIndexedListChange(NotificationCenter& center, const QString& name, const void* object,
    ChangeType single, std::size_t count, std::size_t index)
{
    if (count == 1) {
        ModelChangeNotification::post(center, name, single, static_cast<qint64>(index), {}, object);
    } else {
        ModelChangeNotification::post(center, name, ChangeType::reload, std::nullopt, {}, object);
    }
}

} // namespace Moxary
