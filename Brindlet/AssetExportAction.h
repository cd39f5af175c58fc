#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace boost::json {
class object;
}

namespace Brindlet {

// What "exportAssets" asks for. Each record is read from its dictionary by fromDictionary(), which
// gives none when a required entry is missing or of the wrong kind; a nested record that gives
// none is dropped from its list, and a list left empty fails the record that holds it.
struct AssetExportAction
{
    struct Scale
    {
        double value = 1;
        std::string suffix;

        static std::optional<Scale> fromDictionary(const boost::json::object& dictionary);
    };

    struct Format
    {
        std::string type;
        std::vector<Scale> scales;

        static std::optional<Format> fromDictionary(const boost::json::object& dictionary);
    };

    struct Operation
    {
        std::string parentSymbolInstanceIdentifier;
        std::string layerIdentifier;
        std::optional<std::vector<std::int64_t>> indexes;
        std::vector<Format> formats;

        static std::optional<Operation> fromDictionary(const boost::json::object& dictionary);
    };

    struct Request
    {
        std::string filePath;
        std::vector<Operation> operations;

        static std::optional<Request> fromDictionary(const boost::json::object& dictionary);
    };

    std::string outputDirectoryPath;
    std::vector<Request> requests;

    static std::optional<AssetExportAction> fromDictionary(const boost::json::object& dictionary);
};

} // namespace Brindlet
