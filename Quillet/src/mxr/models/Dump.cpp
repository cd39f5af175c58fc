#include "Dump.h"

#include "ModelJson.h"

#include <Quillet/src/json/JsonWriter.h>

namespace Quillet::mxr::models {

namespace {

template <typename T> void appendList(JsonWriter& writer, const std::vector<T>& list)
{
    writer.beginArray();
    for (const auto& element : list)
        appendJson(writer, element);
    writer.endArray();
}

} // namespace

std::string Dump::toJson() const
{
    JsonWriter writer;
    writer.beginObject();
    writer.key("path");
    writer.string(path);
    writer.key("draft");
    writer.boolean(draft);
    writer.key("screens");
    appendList(writer, screens);
    writer.key("components");
    appendList(writer, components);
    writer.key("colors");
    appendList(writer, colors);
    writer.key("textStyles");
    appendList(writer, textStyles);
    writer.endObject();
    return writer.take();
}

} // namespace Quillet::mxr::models
