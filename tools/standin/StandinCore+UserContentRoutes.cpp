/*
 * Stores attachment bytes together with their content type, and serves them back. The storage
 * route writes the bytes under a key built from the path's user and file. The content-delivery
 * route looks up that same key, so a file put through storage/users/u/contents/f is read back
 * through cdn/users/u/contents/f.
 */
#include "HttpCall.h"
#include "StandinCore.h"
#include "StandinStore.h"

namespace Moxary::Standin {

// Files that people attach to notes and comments are kept under
// "users/{user}/contents/{file}" in the upload storage and read back through the content-delivery
// address, as the service lays them out.
void StandinCore::installUserContentRoutes()
{
    using Access = Router::Access;
    // The key is shared by both routes: user "u1" and file "a.png" give "users/u1/contents/a.png".
    auto keyOf = [](const HttpCall& call) {
        return QStringLiteral("users/%1/contents/%2")
            .arg(call.parameters.value(QStringLiteral("user")),
                call.parameters.value(QStringLiteral("file")));
    };
    m_router.add("PUT", QStringLiteral("storage/users/{user}/contents/{file}"), Access::Public,
        [this, keyOf](HttpCall& call) {
            // Only the "AWS " prefix is checked, so a request with any other Authorization value,
            // or with none, gets 403.
            if (!call.header(QByteArrayLiteral("Authorization")).startsWith("AWS "))
                return HttpReply::error(403, QStringLiteral("Access denied"),
                    QStringLiteral("Uploads need an \"AWS\" authorization header."));
            m_store->putUpload(
                keyOf(call), call.header(QByteArrayLiteral("Content-Type")), call.body);
            return HttpReply::empty(200);
        });
    m_router.add("GET", QStringLiteral("cdn/users/{user}/contents/{file}"), Access::Public,
        [this, keyOf](HttpCall& call) {
            const auto upload = m_store->upload(keyOf(call));
            if (!upload)
                return HttpReply::error(
                    404, QStringLiteral("Not found"), QStringLiteral("No such upload."));
            HttpReply reply;
            // An upload stored without a Content-Type is served as generic binary.
            reply.contentType = upload->first.isEmpty()
                ? QByteArrayLiteral("application/octet-stream")
                : upload->first;
            reply.body = upload->second;
            return reply;
        });
}

} // namespace Moxary::Standin
