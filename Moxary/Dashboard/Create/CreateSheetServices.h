#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

#include <Quendle/Identifier.h>

namespace Quendle {
class Barrel;
}

namespace Moxary {

class BarrelController;

// What the create sheets read and where their outcome goes. A null controller is the shared one.
struct CreateSheetServices
{
    BarrelController* barrels = nullptr;
    // The signed-in user, whose own styleguides are the personal space's candidate parents; the
    // user controller's unless set.
    std::function<std::optional<Quendle::Identifier>()> signedInUser;
    // Where the creation event goes, with the new barrel as its group; none sends it to both
    // analytics targets through the tracker.
    std::function<void(const QString& event, const QVariantMap& properties, const Quendle::Barrel& barrel)> track;
};

} // namespace Moxary
