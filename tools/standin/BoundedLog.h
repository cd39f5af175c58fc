#pragma once

#include <QList>
#include <QtGlobal>

#include <deque>
#include <functional>
#include <utility>

namespace Moxary::Standin {

// A log that keeps only its newest entries: at most `maxEntries` of them, and no more than
// `maxBytes` in all (the newest entry stays even when it alone is larger). A stand-in that runs
// for days, or is sent one huge request, must not grow without end. Entries are named by a
// sequence number that stays valid while they are kept, so one can be completed later.
template <typename Entry> class BoundedLog
{
public:
    using Size = std::function<qsizetype(const Entry&)>;

    BoundedLog(qsizetype maxEntries, qsizetype maxBytes, Size size)
        : m_maxEntries(qMax<qsizetype>(1, maxEntries))
        , m_maxBytes(maxBytes)
        , m_size(std::move(size))
    { }

    qint64 append(Entry entry)
    {
        m_bytes += m_size(entry);
        m_entries.push_back(std::move(entry));
        const qint64 sequence = m_first + qint64(m_entries.size()) - 1;
        trim();
        return sequence;
    }

    // Changes a kept entry; does nothing when it has already been dropped.
    template <typename Change> void modify(qint64 sequence, Change&& change)
    {
        if (sequence < m_first || sequence >= m_first + qint64(m_entries.size()))
            return;
        Entry& entry = m_entries[std::size_t(sequence - m_first)];
        m_bytes -= m_size(entry);
        change(entry);
        m_bytes += m_size(entry);
        trim();
    }

    QList<Entry> entries() const { return QList<Entry>(m_entries.begin(), m_entries.end()); }
    qsizetype bytes() const { return m_bytes; }

    void clear()
    {
        m_first += qint64(m_entries.size());
        m_entries.clear();
        m_bytes = 0;
    }

private:
    void trim()
    {
        while (qsizetype(m_entries.size()) > m_maxEntries
            || (m_bytes > m_maxBytes && m_entries.size() > 1)) {
            m_bytes -= m_size(m_entries.front());
            m_entries.pop_front();
            ++m_first;
        }
    }

    qsizetype m_maxEntries;
    qsizetype m_maxBytes;
    Size m_size;
    std::deque<Entry> m_entries;
    qint64 m_first = 0;
    qsizetype m_bytes = 0;
};

} // namespace Moxary::Standin
