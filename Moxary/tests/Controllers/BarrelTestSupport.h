#pragma once

// What the barrel controller's tests share: the demo seed's identifiers and small recorders.

#include <Moxary/Controllers/Barrels/BarrelController.h>

#include <Quendle/Identifier.h>

#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace Moxary::Testing::BarrelSeed {

inline const QString ada = QStringLiteral("5f1a00000000000000000a01");
inline const QString ben = QStringLiteral("5f1a00000000000000000a02");
inline const std::string workspaceId = "5f1a00000000000000000b01";
inline const std::string weatherAppId = "5f1a00000000000000000c01";
inline const std::string checkoutId = "5f1a00000000000000000c02";
inline const std::string designSystemId = "5f1a00000000000000000h01";
inline const BarrelSource workspace = BarrelSource::organization(Quendle::Identifier(workspaceId));

// A barrel as a list holds it before its details arrive.
template <class T> std::shared_ptr<T> summary(const std::string& identifier)
{
    auto barrel = std::make_shared<T>();
    barrel->identifier = Quendle::Identifier(identifier);
    return barrel;
}

inline std::vector<std::string> identifierTexts(const auto& barrels)
{
    std::vector<std::string> result;
    for (const auto& barrel : barrels)
        result.push_back(barrel->identifier.rawValue);
    return result;
}

// A completion that records 0 for success and the error's code otherwise.
inline BarrelController::Completion recordInto(std::vector<int>& codes)
{
    return [&codes](const std::optional<Error>& error) { codes.push_back(error ? error->code() : 0); };
}

} // namespace Moxary::Testing::BarrelSeed
