/*
 * Parses the action dictionary and dispatches on its "identifier" to the asset-export or
 * symbol-detaching controller. It then serializes the collected log records as the JSON answer.
 * Unparsable text, a missing identifier, an action that cannot be read and a host exception all
 * end up as records in the same logs vector rather than as exceptions. So the caller gets a
 * {"logs": [...]} object in each case.
 */
#include "PluginController.h"

#include "AssetExportAction.h"
#include "AssetExportController.h"
#include "Command.h"
#include "DetachSymbolInstancesAction.h"
#include "DetachSymbolInstancesController.h"
#include "LogController.h"

#include <boost/json.hpp>

namespace Brindlet {

namespace {

std::string answer(const Logs& logs)
{
    // Each record becomes an object with "type", "message" and "detail" keys, kept in the order
    // the steps logged them.
    boost::json::array records;
    records.reserve(logs.size());
    for (const auto& record : logs) {
        boost::json::object entry;
        entry["type"] = record.type;
        entry["message"] = record.message;
        entry["detail"] = record.detail;
        records.push_back(std::move(entry));
    }
    boost::json::object result;
    result["logs"] = std::move(records);
    return boost::json::serialize(result);
}

void runAction(std::string_view text, Command& command, Logs& logs)
{
    boost::system::error_code error;
    // The error_code overload reports bad JSON through error instead of throwing.
    const boost::json::value dictionary = boost::json::parse(text, error);
    // Text that is not a dictionary has no identifier either; the detail shows what came.
    const boost::json::object* object
        = !error && dictionary.is_object() ? &dictionary.get_object() : nullptr;
    const boost::json::value* identifier = object ? object->if_contains("identifier") : nullptr;
    // A valid dictionary is re-serialized for the detail. Anything else, such as "[1,2]" or
    // unparsable text, is echoed as it came.
    const std::string rendering = object ? boost::json::serialize(dictionary) : std::string(text);
    if (!identifier || !identifier->is_string()) {
        logs.push_back(LogController::createWithMessage(
            "Getting \u201cidentifier\u201d from dictionary failed.", LogController::Error,
            rendering));
        return;
    }

    const auto& name = identifier->get_string();
    // An identifier other than these two falls through with no record, which gives an answer with
    // empty logs.
    if (name == "exportAssets") {
        auto action = AssetExportAction::fromDictionary(*object);
        if (!action) {
            logs.push_back(LogController::createWithMessage(
                "Getting \u201cAsset Export Action\u201d from dictionary failed.",
                LogController::Error, rendering));
            return;
        }
        AssetExportController::exportAssetsWithAction(*action, command.host(), logs);
    } else if (name == "detachSymbolInstances") {
        auto action = DetachSymbolInstancesAction::fromDictionary(*object);
        if (!action) {
            logs.push_back(LogController::createWithMessage(
                "Getting \u201cDetach Symbol Instance Action\u201d from dictionary failed.",
                LogController::Error, rendering));
            return;
        }
        DetachSymbolInstancesController::detachSymbolInstancesWithAction(*action, command, logs);
    }
}

} // namespace

std::string PluginController::runActionWithDictionary(std::string_view dictionary, Command& command)
{
    Logs logs;
    // Nothing may escape into the host: it would take the whole application down with it.
    LogController::guarded(
        logs, "Running the action", [&] { runAction(dictionary, command, logs); });
    // If serializing the logs itself throws, an empty logs object is returned so that nothing
    // escapes here either.
    try {
        return answer(logs);
    } catch (...) {
        return R"({"logs":[]})";
    }
}

} // namespace Brindlet
