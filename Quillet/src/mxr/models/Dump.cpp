#include "Dump.h"

#include "ModelJson.h"

#include <Quillet/src/json/JsonWriter.h>
#include <Quillet/src/xd/models/Document.h>
#include <Quillet/src/xd/models/Interactions.h>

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

Result<Dump, xd::models::XDError> Dump::fromXd(
    const std::string&, xd::models::Document, xd::models::Interactions, bool)
{
    // The conversion of nodes into layers is not part of this build yet; failing plainly keeps a
    // partial document from reaching the application as if it were complete.
    return xd::models::XDError(xd::models::XDErrorKind::Unknown,
        std::string("Converting the document is not available in this build"));
}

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
