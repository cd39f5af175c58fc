#include "AssetContents.h"

#include "ModelJson.h"

#include <Quillet/src/json/JsonWriter.h>

namespace Quillet::mxr::models {

std::string AssetContents::toJson() const
{
    JsonWriter writer;
    writer.beginObject();
    writer.key("contents");
    writer.beginArray();
    for (const auto& content : contents)
        appendJson(writer, content);
    writer.endArray();
    writer.endObject();
    return writer.take();
}

} // namespace Quillet::mxr::models
