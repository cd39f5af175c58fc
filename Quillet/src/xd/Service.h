#pragma once

#include <Quillet/src/Result.h>
#include <Quillet/src/Settings.h>
#include <Quillet/src/xd/Connection.h>
#include <Quillet/src/xd/ReplyText.h>
#include <Quillet/src/xd/models/Document.h>
#include <Quillet/src/xd/models/Interactions.h>
#include <Quillet/src/xd/models/Rendition.h>
#include <Quillet/src/xd/models/XDError.h>

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace Quillet::xd {

// The active document with the path XD gave for it.
struct ActiveDocument
{
    models::Document document;
    std::string path;
};

// What an export asked for and what XD wrote, in the order of each.
struct GeneratedAssets
{
    std::vector<models::Rendition> renditions;
    std::vector<std::string> paths;
};

// The client of XD's local API for one run. Every operation opens its own connection, does the
// handshake, sends one request, reads one reply and closes the connection again.
class Service
{
public:
    static constexpr int apiVersion = 1;
    static constexpr std::string_view clientId = "com.moxary.quillet";

    // port is kept as given; debugOutput receives the request and reply echoes in debug mode.
    Service(std::string port, bool debug, std::ostream& debugOutput, Settings settings = {});

    const std::string& port() const { return m_port; }
    bool debug() const { return m_debug; }

    // A connection that has completed the handshake.
    Result<Connection, models::XDError> connect() const;
    // Writes one framed message and reads one framed reply.
    Result<ReplyText, models::XDError> sendRequest(
        Connection& connection, std::string_view body) const;

    Result<std::string, models::XDError> getActiveDocumentPath() const;
    Result<ActiveDocument, models::XDError> getActiveDocument(const std::string& path) const;
    Result<models::Interactions, models::XDError> getInteractions(const std::string& path) const;
    Result<GeneratedAssets, models::XDError> generateAssets(const std::string& path,
        const std::vector<std::string>& png, const std::vector<std::string>& jpg,
        const std::vector<std::string>& svg, const std::vector<std::string>& pdf) const;

    // The error of an error reply: its tag's kind and, for some kinds, a message built from the
    // request as it was sent. replyText must be valid JSON.
    static models::XDError parseError(std::string_view requestBody, std::string_view replyText);

    // The fixed handshake text.
    static std::string handshakeBody();

private:
    // Connects, sends body and gives the reply text once it is known not to be an error reply.
    Result<ReplyText, models::XDError> exchange(
        std::string_view body, std::string_view echoBody) const;

    std::string m_port;
    bool m_debug = false;
    std::ostream& m_debugOutput;
    Settings m_settings;
};

} // namespace Quillet::xd
