#pragma once

#include <QString>

#include <mutex>
#include <shared_mutex>
#include <utility>

namespace Moxary {

// A value shared between threads: any number of readers at once, writers one at a time and never
// beside a reader. A mutation must not be started from inside a block running on the same value.
template <typename T> class Atomic
{
public:
    Atomic(T value, QString name)
        : m_value(std::move(value))
        , m_name(std::move(name))
    { }
    Atomic(const Atomic&) = delete;
    Atomic& operator=(const Atomic&) = delete;

    T value() const
    {
        std::shared_lock lock(m_mutex);
        return m_value;
    }

    // Runs `read` with the value under the readers' lock and returns what it returns.
    template <typename Read> auto read(Read&& read) const
    {
        std::shared_lock lock(m_mutex);
        return std::forward<Read>(read)(std::as_const(m_value));
    }

    // Runs `mutate` with the value under the writer's lock; the change is visible to every read
    // that starts after this returns.
    template <typename Mutate> auto mutate(Mutate&& mutate)
    {
        std::unique_lock lock(m_mutex);
        return std::forward<Mutate>(mutate)(m_value);
    }

    const QString& name() const { return m_name; }

private:
    mutable std::shared_mutex m_mutex;
    T m_value;
    QString m_name;
};

} // namespace Moxary
