#pragma once

#include <Quendle/DateCoding.h>
#include <Quendle/Identifier.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Quendle {

class Commit;
class Decoder;
class Encoder;
class Snapshot;
class User;
class VersionCollection;

// The library's version, as the build set it.
std::string_view version();

// One uploaded state of a screen or component: its snapshot, when it was made, who uploaded it and
// an optional commit record. It owns its commit and snapshot and keeps both pointing back to it.
class Version : public std::enable_shared_from_this<Version>
{
    struct PassKey
    {
        explicit PassKey() = default;
    };

public:
    // Builds a version and points its commit and snapshot back to it.
    static std::shared_ptr<Version> make(Identifier identifier, std::shared_ptr<Snapshot> snapshot,
        Date createDate, std::shared_ptr<Commit> commit = {}, std::shared_ptr<User> creator = {},
        std::optional<std::string> snapshotURL = {});

    // Under fromImportSource the version gets a new local identifier and "_id" is not read. A
    // missing "created" gives the time of decoding.
    static std::shared_ptr<Version> decode(const Decoder& decoder);
    // Writes only "commit" and "snapshot": the service assigns everything else.
    void encode(Encoder& encoder) const;

    explicit Version(PassKey);
    Version(const Version&) = delete;
    Version& operator=(const Version&) = delete;
    ~Version();

    const Identifier& identifier() const { return m_identifier; }
    void setIdentifier(Identifier identifier) { m_identifier = std::move(identifier); }

    const std::shared_ptr<Commit>& commit() const { return m_commit; }
    // A new commit is made to point back here; the replaced one keeps its pointer.
    void setCommit(std::shared_ptr<Commit> commit);

    // Who uploaded the version. Decoded only.
    const std::shared_ptr<User>& creator() const { return m_creator; }
    void setCreator(std::shared_ptr<User> creator) { m_creator = std::move(creator); }

    const std::shared_ptr<Snapshot>& snapshot() const { return m_snapshot; }
    // The new snapshot is made to point back here; the replaced one keeps its pointer.
    void setSnapshot(std::shared_ptr<Snapshot> snapshot);

    Date createDate() const { return m_createDate; }
    void setCreateDate(Date date) { m_createDate = date; }

    // The full rendered image ("fullSnapshotUrl"). Decoded only.
    const std::optional<std::string>& snapshotURL() const { return m_snapshotURL; }
    void setSnapshotURL(std::optional<std::string> url) { m_snapshotURL = std::move(url); }

    // The screen or component holding this version; empty until one stores it.
    std::shared_ptr<VersionCollection> collection() const { return m_collection.lock(); }
    void setCollection(const std::shared_ptr<VersionCollection>& collection)
    {
        m_collection = collection;
    }

    // Known only while the application runs, never coded: the address of the version's asset
    // list as the service gave it (empty when it gave none), and whether that list was loaded.
    std::optional<std::string> assetsURLString;
    bool areOptimizedAssetsFetched = false;

private:
    void wireCommit();
    void wireSnapshot();

    Identifier m_identifier;
    std::shared_ptr<Commit> m_commit;
    std::shared_ptr<User> m_creator;
    std::shared_ptr<Snapshot> m_snapshot;
    Date m_createDate {};
    std::optional<std::string> m_snapshotURL;
    std::weak_ptr<VersionCollection> m_collection;
};

} // namespace Quendle
