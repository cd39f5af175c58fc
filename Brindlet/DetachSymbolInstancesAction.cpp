#include "DetachSymbolInstancesAction.h"

#include "DictionaryReading.h"

namespace Brindlet {

std::optional<DetachSymbolInstancesAction> DetachSymbolInstancesAction::fromDictionary(
    const boost::json::object& dictionary)
{
    DetachSymbolInstancesAction action;
    auto filePath = DictionaryReading::string(dictionary, "filePath");
    auto outputFilePath = DictionaryReading::string(dictionary, "outputFilePath");
    if (!filePath || !outputFilePath)
        return std::nullopt;
    action.filePath = std::move(*filePath);
    action.outputFilePath = std::move(*outputFilePath);

    // A temporary path of the wrong kind fails the action rather than being ignored: falling back
    // to the output file would write where the caller did not ask.
    if (dictionary.contains("temporaryFilePath")) {
        action.temporaryFilePath = DictionaryReading::string(dictionary, "temporaryFilePath");
        if (!action.temporaryFilePath)
            return std::nullopt;
    }

    const auto* identifiers = dictionary.if_contains("artboardIdentifiers");
    if (!identifiers || !identifiers->is_array())
        return std::nullopt;
    for (const auto& identifier : identifiers->get_array()) {
        if (!identifier.is_string())
            return std::nullopt;
        action.artboardIdentifiers.emplace_back(identifier.get_string());
    }

    const auto* useNames = dictionary.if_contains("useSymbolInstanceNames");
    if (!useNames || !useNames->is_bool())
        return std::nullopt;
    action.useSymbolInstanceNames = useNames->get_bool();
    return action;
}

} // namespace Brindlet
