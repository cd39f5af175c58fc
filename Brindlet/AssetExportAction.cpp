/*
 * Reads an asset export action from a parsed JSON object level by level: the action holds
 * requests, a request holds operations, an operation holds formats, and a format holds scales.
 * Each level's fromDictionary checks its own entries and passes its list keys to records(), which
 * calls the next level's fromDictionary on every object element. Failure climbs upward only
 * through lists: a bad element is skipped, but a list with no good element makes its holder give
 * none, and so on up to the action.
 */
#include "AssetExportAction.h"

#include "DictionaryReading.h"

namespace Brindlet {

namespace {

// The records of the array at the key that read well; none when the key is missing or not an
// array, or when not one element could be read.
template <typename Record>
std::optional<std::vector<Record>> records(
    const boost::json::object& dictionary, std::string_view key)
{
    // if_contains gives null for a missing key, so a missing key and a value that is not an array
    // both end in none.
    const auto* list = dictionary.if_contains(key);
    if (!list || !list->is_array())
        return std::nullopt;
    std::vector<Record> result;
    for (const auto& element : list->get_array()) {
        // An element that is not an object, such as a bare number, is skipped rather than failing
        // the list.
        if (!element.is_object())
            continue;
        if (auto record = Record::fromDictionary(element.get_object()))
            result.push_back(std::move(*record));
    }
    // An array such as [1, {}] ends here with no records, so its holder fails just as if the key
    // were absent.
    if (result.empty())
        return std::nullopt;
    return result;
}

} // namespace

std::optional<AssetExportAction::Scale> AssetExportAction::Scale::fromDictionary(
    const boost::json::object& dictionary)
{
    const auto* value = dictionary.if_contains("value");
    const auto* suffix = dictionary.if_contains("suffix");
    // Both entries are required; is_number accepts integer and floating JSON numbers alike, so
    // {"value": 2} reads as 2.0.
    if (!value || !value->is_number() || !suffix || !suffix->is_string())
        return std::nullopt;
    // An empty suffix is valid: the file is then named by the layer identifier and "@" alone.
    return Scale { value->to_number<double>(), std::string(suffix->get_string()) };
}

std::optional<AssetExportAction::Format> AssetExportAction::Format::fromDictionary(
    const boost::json::object& dictionary)
{
    auto type = DictionaryReading::string(dictionary, "type");
    // A format whose scales all fail to read is itself unreadable, which in turn can empty and
    // fail the operation's format list.
    auto scales = records<Scale>(dictionary, "scales");
    if (!type || !scales)
        return std::nullopt;
    return Format { std::move(*type), std::move(*scales) };
}

std::optional<AssetExportAction::Operation> AssetExportAction::Operation::fromDictionary(
    const boost::json::object& dictionary)
{
    Operation operation;
    auto parent = DictionaryReading::string(dictionary, "parentSymbolInstanceId");
    auto layer = DictionaryReading::string(dictionary, "layerId");
    auto formats = records<Format>(dictionary, "formats");
    if (!parent || !layer || !formats)
        return std::nullopt;
    operation.parentSymbolInstanceIdentifier = std::move(*parent);
    operation.layerIdentifier = std::move(*layer);
    operation.formats = std::move(*formats);

    // The key is optional: when absent, indexes stays empty and the copy itself is exported, but
    // an entry that is present and is not an array, or is an empty array, fails the whole
    // operation.
    if (const auto* indexes = dictionary.if_contains("indexes")) {
        if (!indexes->is_array() || indexes->get_array().empty())
            return std::nullopt;
        std::vector<std::int64_t> path;
        for (const auto& index : indexes->get_array()) {
            boost::system::error_code error;
            // The error code is set for an element that cannot be converted, such as a string; one
            // such element fails the operation rather than being skipped. Negative numbers pass
            // here and end the path later, when it is walked.
            auto number = index.to_number<std::int64_t>(error);
            if (error)
                return std::nullopt;
            path.push_back(number);
        }
        operation.indexes = std::move(path);
    }
    return operation;
}

std::optional<AssetExportAction::Request> AssetExportAction::Request::fromDictionary(
    const boost::json::object& dictionary)
{
    auto filePath = DictionaryReading::string(dictionary, "filePath");
    auto operations = records<Operation>(dictionary, "operations");
    if (!filePath || !operations)
        return std::nullopt;
    return Request { std::move(*filePath), std::move(*operations) };
}

std::optional<AssetExportAction> AssetExportAction::fromDictionary(
    const boost::json::object& dictionary)
{
    auto directory = DictionaryReading::string(dictionary, "outputDirectoryPath");
    auto requests = records<Request>(dictionary, "requests");
    if (!directory || !requests)
        return std::nullopt;
    return AssetExportAction { std::move(*directory), std::move(*requests) };
}

} // namespace Brindlet
