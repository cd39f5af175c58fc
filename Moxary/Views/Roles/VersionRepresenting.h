#pragma once

#include <memory>

namespace Quendle {
class Version;
}

namespace Moxary {

// A view that shows one version of one screen (the screen view).
class VersionRepresenting
{
public:
    virtual ~VersionRepresenting() = default;

    virtual std::shared_ptr<Quendle::Version> representedVersion() const = 0;
};

} // namespace Moxary
