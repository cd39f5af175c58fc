#pragma once

#include "FakeHost.h"

#include <Brindlet/LogRecord.h>
#include <Brindlet/PluginController.h>

#include <boost/json.hpp>

#include <string>
#include <vector>

namespace BrindletTest {

// Runs the entry point and reads its answer back, failing the test when the answer is not
// {"logs": [...]} with three strings per record.
inline std::vector<Brindlet::LogRecord> run(
    const boost::json::value& dictionary, FakeCommand& command)
{
    const std::string answer = Brindlet::PluginController::runActionWithDictionary(
        boost::json::serialize(dictionary), command);
    const auto parsed = boost::json::parse(answer).as_object();
    std::vector<Brindlet::LogRecord> logs;
    for (const auto& record : parsed.at("logs").as_array()) {
        const auto& object = record.as_object();
        logs.push_back({ std::string(object.at("type").as_string()),
            std::string(object.at("message").as_string()),
            std::string(object.at("detail").as_string()) });
    }
    return logs;
}

inline std::vector<std::string> messages(const std::vector<Brindlet::LogRecord>& logs)
{
    std::vector<std::string> result;
    for (const auto& record : logs)
        result.push_back(record.type + ": " + record.message);
    return result;
}

} // namespace BrindletTest
