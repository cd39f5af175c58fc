/*
 * Creates versions through make or decode and links each one's commit and snapshot back to it.
 * Both paths build the object with make_shared before wiring, because the wiring calls
 * shared_from_this, which needs an existing shared owner. The setters rewire on each change.
 * encode writes only the commit and the snapshot.
 */
#include "Version.h"

#include "Commit.h"
#include "Decoder.h"
#include "Encoder.h"
#include "Snapshot.h"
#include "URLCoding.h"
#include "User.h"

namespace Quendle {

std::string_view version()
{
    // QUENDLE_VERSION must be defined at build time as something that converts to a string_view.
    return QUENDLE_VERSION;
}

// Only make and decode can supply the PassKey, so every version is created already owned by a
// shared_ptr.
Version::Version(PassKey)
{ }

// Defined here, where Commit, Snapshot and User are complete types.
Version::~Version() = default;

std::shared_ptr<Version> Version::make(Identifier identifier, std::shared_ptr<Snapshot> snapshot,
    Date createDate, std::shared_ptr<Commit> commit, std::shared_ptr<User> creator,
    std::optional<std::string> snapshotURL)
{
    auto version = std::make_shared<Version>(PassKey {});
    version->m_identifier = std::move(identifier);
    version->m_commit = std::move(commit);
    version->m_creator = std::move(creator);
    version->m_snapshot = std::move(snapshot);
    version->m_createDate = createDate;
    version->m_snapshotURL = std::move(snapshotURL);
    // Runs last, once every field is set, so the commit and snapshot are linked to a fully built
    // version.
    version->wireCommit();
    version->wireSnapshot();
    return version;
}

std::shared_ptr<Version> Version::decode(const Decoder& decoder)
{
    auto version = std::make_shared<Version>(PassKey {});
    // An import made on this machine has no service identifier yet.
    if (decoder.isFromImportSource())
        version->m_identifier = Identifier::local();
    else
        version->m_identifier = decoder.decode<Identifier>("_id");
    // A missing commit or creator leaves a null pointer, not an error.
    version->m_commit
        = decoder.decodeIfPresent<std::shared_ptr<Commit>>("commit").value_or(nullptr);
    version->m_creator
        = decoder.decodeIfPresent<std::shared_ptr<User>>("creator").value_or(nullptr);
    // The snapshot is required; without it decoding fails.
    version->m_snapshot = decoder.decode<std::shared_ptr<Snapshot>>("snapshot");
    // A missing "created" date takes the current time, so decoding the same JSON twice can give
    // two different dates.
    version->m_createDate
        = decoder.decodeIfPresent<Date>("created").value_or(std::chrono::system_clock::now());
    version->m_snapshotURL = decodeURLIfPresent(decoder, "fullSnapshotUrl");
    version->wireCommit();
    version->wireSnapshot();
    return version;
}

void Version::encode(Encoder& encoder) const
{
    encoder.encode("commit", m_commit);
    encoder.encode("snapshot", m_snapshot);
}

void Version::setCommit(std::shared_ptr<Commit> commit)
{
    m_commit = std::move(commit);
    wireCommit();
}

void Version::setSnapshot(std::shared_ptr<Snapshot> snapshot)
{
    m_snapshot = std::move(snapshot);
    wireSnapshot();
}

void Version::wireCommit()
{
    // Skipped for a null commit; otherwise it overwrites the commit's version with this one.
    if (m_commit)
        m_commit->version = shared_from_this();
}

void Version::wireSnapshot()
{
    if (m_snapshot)
        m_snapshot->setVersion(shared_from_this());
}

} // namespace Quendle
