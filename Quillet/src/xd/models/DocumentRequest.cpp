/*
 * Builds the document request for one document and writes it as a JSON object with "request" then
 * "document". make sets only the document and keeps the default request text.
 */
#include "DocumentRequest.h"

#include <Quillet/src/json/JsonWriter.h>

namespace Quillet::xd::models {

DocumentRequest DocumentRequest::make(std::string document)
{
    DocumentRequest request;
    request.document = std::move(document);
    return request;
}

std::string DocumentRequest::toJson() const
{
    JsonWriter writer;
    writer.beginObject();
    writer.key("request");
    writer.string(request);
    writer.key("document");
    writer.string(document);
    writer.endObject();
    return writer.take();
}

} // namespace Quillet::xd::models
