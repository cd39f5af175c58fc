#pragma once

#include "CancelableTask.h"

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Moxary {

// One kind of request a controller shares between callers: per key, the request in flight and the
// callers waiting for its answer. A reply answers only while its request is still the registered
// one, so a request called off (by a reset, a removal) never touches what a newer one registered.
// Used on the main thread, like the controllers that keep it.
template <typename Key, typename Completion> struct RequestRegistry
{
    using Task = std::shared_ptr<CancelableTask>;

    std::unordered_map<Key, Task> tasks;
    std::unordered_map<Key, std::vector<Completion>> blocks;

    void enqueue(const Key& key, Completion completion) { blocks[key].push_back(std::move(completion)); }
    bool isInFlight(const Key& key) const { return tasks.contains(key); }
    bool hasWaiting(const Key& key) const { return blocks.contains(key); }

    // The callers waiting under `key`, taken out before anyone answers them, so that each runs
    // once even when one asks again from its completion.
    std::vector<Completion> takeWaiting(const Key& key)
    {
        auto node = blocks.extract(key);
        return node.empty() ? std::vector<Completion>() : std::move(node.mapped());
    }

    void start(const Key& key, Task task) { tasks[key] = std::move(task); }
    // True, and the request is no longer in flight, when `task` is the one registered under `key`.
    bool finish(const Key& key, const Task& task)
    {
        const auto registered = tasks.find(key);
        if (registered == tasks.end() || registered->second != task)
            return false;
        tasks.erase(registered);
        return true;
    }

    // Calls off the request under `key`; its waiting callers stay.
    void cancel(const Key& key)
    {
        auto node = tasks.extract(key);
        if (!node.empty() && node.mapped())
            node.mapped()->cancel();
    }

    // Empties the registry; the caller cancels the requests and answers the callers.
    struct Taken
    {
        std::vector<Task> tasks;
        std::vector<Completion> waiting;
    };
    Taken takeAll()
    {
        Taken taken;
        for (auto& [key, task] : std::exchange(tasks, {}))
            taken.tasks.push_back(std::move(task));
        for (auto& [key, completions] : std::exchange(blocks, {})) {
            for (auto& completion : completions)
                taken.waiting.push_back(std::move(completion));
        }
        return taken;
    }
    // Empties the registry, cancelling every request, then gives each caller to `answer`.
    template <typename Answer> void clear(const Answer& answer)
    {
        auto taken = takeAll();
        for (const auto& task : taken.tasks) {
            if (task)
                task->cancel();
        }
        for (const auto& completion : taken.waiting)
            answer(completion);
    }
};

} // namespace Moxary
