#pragma once

#include <optional>
#include <string>
#include <vector>

namespace boost::json {
class object;
}

namespace Brindlet {

// What "detachSymbolInstances" asks for.
struct DetachSymbolInstancesAction
{
    std::string filePath;
    std::string outputFilePath;
    std::optional<std::string> temporaryFilePath;
    std::vector<std::string> artboardIdentifiers;
    bool useSymbolInstanceNames = false;

    // None when a required entry is missing or any entry holds a value of the wrong kind.
    static std::optional<DetachSymbolInstancesAction> fromDictionary(
        const boost::json::object& dictionary);
};

} // namespace Brindlet
