/*
 * Keeps secrets in a map keyed by service and account. Add and update both overwrite the value and
 * differ only in which counter they raise. Find reports itemNotFound for an absent pair, and
 * remove succeeds whether or not the pair existed.
 */
#pragma once

#include <Moxary/Controllers/Session/SecretStore.h>

#include <map>
#include <utility>

namespace Moxary::Testing {

// A secret store in memory, counting additions and updates so that tests see updates in place.
class MemorySecretStore final : public SecretStore
{
public:
    // Public so tests can seed stored values or inspect them directly.
    std::map<std::pair<QString, QString>, QByteArray> items;
    // Counts calls, not new keys: an add over an existing pair still counts here.
    int adds = 0;
    int updates = 0;

    bool isAvailable() override { return true; }
    Lookup find(const QString& service, const QString& account) override
    {
        const auto it = items.find({ service, account });
        if (it == items.end())
            return { { Status::itemNotFound, 0, {} }, {} };
        return { { Status::success, 0, {} }, it->second };
    }
    Result add(const QString& service, const QString& account, const QByteArray& data) override
    {
        ++adds;
        items[{ service, account }] = data;
        return { Status::success, 0, {} };
    }
    Result update(const QString& service, const QString& account, const QByteArray& data) override
    {
        ++updates;
        items[{ service, account }] = data;
        return { Status::success, 0, {} };
    }
    Result remove(const QString& service, const QString& account) override
    {
        items.erase({ service, account });
        return { Status::success, 0, {} };
    }
};

} // namespace Moxary::Testing
