/*
 * Drives Service against a scripted FakeXDPeer listening on a port. The tests check the
 * handshake-then-request exchange, how each reply or transport failure maps to an XDErrorKind with
 * an optional message, port parsing, and the echo of request and response. Each test builds its
 * own peer and Service. peer.finish() is called before the peer's problems, frames or connection
 * count are read.
 */
#include <Quillet/src/xd/Service.h>

#include <gtest/gtest.h>

#include <sstream>
#include <support/FakeXDPeer.h>

using namespace Quillet;
using namespace Quillet::xd;
using models::XDErrorKind;
using QuilletTest::FakeXDPeer;

namespace {

constexpr std::string_view openDocumentsBody = R"({ "request": "list.open_documents" })";

// Replies that arrive get a generous read deadline, so a loaded machine cannot fail them; only the
// case that tests the deadline itself waits on a short one.
Settings settingsFor(bool testsTheDeadline)
{
    Settings settings;
    settings.readDeadline = testsTheDeadline ? std::chrono::milliseconds(300) : std::chrono::seconds(60);
    // A 1 MiB reply cap, well above every reply these cases expect to accept.
    settings.maxReplyBytes = 1 << 20;
    return settings;
}

// One scripted exchange. A set path means success is expected; otherwise the kind and the message,
// nullopt when the error carries none, are compared.
struct PathCase
{
    const char* name;
    FakeXDPeer::Script script;
    std::optional<std::string> path;
    // Unknown is also the kind expected for error tags that are not recognised.
    XDErrorKind kind = XDErrorKind::Unknown;
    std::optional<std::string> message = std::nullopt;
    bool testsTheDeadline = false;
};

TEST(Service, FindsTheActiveDocumentOverEveryKindOfReply)
{
    // A null activeDocument with two documents cannot be resolved. A reply with a single document
    // needs no activeDocument at all, as the "reply in 1-byte pieces" case shows.
    const std::string twoDocuments = R"({"activeDocument":null,"documents":["/a.xd","/b.xd"]})";
    // Error tags are matched only as exact lowercase strings. The body fails parsing when it is
    // empty, has trailing text, is not UTF-8 or lacks documents. A refused or failed handshake
    // ends with a wait for close, before any request is read. A reply cut short, one with a huge
    // announced length, and one that never arrives are all Io.
    const std::vector<PathCase> cases = {
        { "whole reply", FakeXDPeer::exchange(R"({"activeDocument":"/a.xd","documents":[]})"),
            "/a.xd" },
        { "reply in 1-byte pieces",
            { FakeXDPeer::read(), FakeXDPeer::reply(FakeXDPeer::handshakeSuccess, 1),
                FakeXDPeer::read(), FakeXDPeer::reply(R"({"documents":["/only.xd"]})", 1) },
            "/only.xd" },
        { "handshake with further members",
            { FakeXDPeer::read(), FakeXDPeer::reply(R"({"success":true,"server":"x"})"),
                FakeXDPeer::read(), FakeXDPeer::reply(R"({"documents":["/one.xd"]})") },
            "/one.xd" },
        { "no document", FakeXDPeer::exchange(R"({"documents":[]})"), std::nullopt,
            XDErrorKind::NoOpenDocument },
        { "two documents, none active", FakeXDPeer::exchange(twoDocuments), std::nullopt,
            XDErrorKind::NoActiveDocument },
        { "length then close",
            { FakeXDPeer::read(), FakeXDPeer::reply(FakeXDPeer::handshakeSuccess),
                FakeXDPeer::read(),
                FakeXDPeer::send(FakeXDPeer::frame("{\"documents\":[]}").substr(0, 12)),
                FakeXDPeer::close() },
            std::nullopt, XDErrorKind::Io },
        { "zero length", FakeXDPeer::exchange(""), std::nullopt, XDErrorKind::ParseFailed },
        { "trailing garbage", FakeXDPeer::exchange(R"({"documents":["/x"]} x)"), std::nullopt,
            XDErrorKind::ParseFailed },
        { "not UTF-8", FakeXDPeer::exchange("{\"documents\":[\"\xff\"]}"), std::nullopt,
            XDErrorKind::ParseFailed },
        { "missing member", FakeXDPeer::exchange(R"({"activeDocument":"/a"})"), std::nullopt,
            XDErrorKind::ParseFailed },
        { "too old", FakeXDPeer::exchange(R"({"error":"api.too_old"})"), std::nullopt,
            XDErrorKind::ApiTooOld, "API Version: 1" },
        { "unknown request", FakeXDPeer::exchange(R"({"error":"api.unknown_request"})"),
            std::nullopt, XDErrorKind::ApiUnknownRequest,
            "API Version: 1\nUnknown request type: \"list.open_documents\"" },
        { "bad request", FakeXDPeer::exchange(R"({"error":"api.bad_request"})"), std::nullopt,
            XDErrorKind::ApiBadRequest,
            "API Version: 1\nRequest: " + std::string(openDocumentsBody) },
        { "capitalised tag", FakeXDPeer::exchange(R"({"error":"API.TOO_OLD"})"), std::nullopt,
            XDErrorKind::Unknown },
        { "tag that is no text", FakeXDPeer::exchange(R"({"error":7})"), std::nullopt,
            XDErrorKind::Unknown },
        { "handshake refused",
            { FakeXDPeer::read(), FakeXDPeer::reply(R"({"success":false})"),
                FakeXDPeer::waitForClose() },
            std::nullopt, XDErrorKind::ConnectionFailed },
        { "handshake error",
            { FakeXDPeer::read(), FakeXDPeer::reply(R"({"error":"api.too_new"})"),
                FakeXDPeer::waitForClose() },
            std::nullopt, XDErrorKind::ApiTooNew, "API Version: 1" },
        { "handshake not JSON",
            { FakeXDPeer::read(), FakeXDPeer::reply("ok"), FakeXDPeer::waitForClose() },
            std::nullopt, XDErrorKind::ParseFailed },
        { "huge announced length",
            { FakeXDPeer::read(), FakeXDPeer::reply(FakeXDPeer::handshakeSuccess),
                FakeXDPeer::read(),
                FakeXDPeer::send(std::string("\x7f\xff\xff\xff\xff\xff\xff\xff", 8) + "{}"),
                FakeXDPeer::waitForClose() },
            std::nullopt, XDErrorKind::Io },
        { "never answers",
            { FakeXDPeer::read(), FakeXDPeer::reply(FakeXDPeer::handshakeSuccess),
                FakeXDPeer::read(), FakeXDPeer::waitForClose() },
            std::nullopt, XDErrorKind::Io, std::nullopt, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh peer per case lets connectionCount confirm exactly one connection per call,
        // failed calls included.
        FakeXDPeer peer({ c.script });
        std::ostringstream echo;
        // Echo is off, so the echo stream must stay empty for every case, successful or not.
        const Service service(peer.portText(), false, echo, settingsFor(c.testsTheDeadline));
        const auto path = service.getActiveDocumentPath();
        peer.finish();
        EXPECT_TRUE(peer.problems().empty());
        EXPECT_EQ(peer.connectionCount(), 1u);
        EXPECT_TRUE(echo.str().empty());
        if (c.path) {
            ASSERT_TRUE(path.hasValue()) << path.error().cause();
            EXPECT_EQ(path.value(), *c.path);
        } else {
            ASSERT_FALSE(path.hasValue());
            EXPECT_EQ(path.error().kind(), c.kind);
            // Comparing with an empty optional checks that plain failures carry no message.
            EXPECT_EQ(path.error().message(), c.message);
        }
    }
}

TEST(Service, FramesTheHandshakeAndTheRequest)
{
    FakeXDPeer peer({ FakeXDPeer::exchange(R"({"documents":["/x.xd"]})") });
    std::ostringstream echo;
    // Echo is on here, with the default Settings.
    const Service service(peer.portText(), true, echo);
    ASSERT_TRUE(service.getActiveDocumentPath().hasValue());
    peer.finish();
    const auto frames = peer.frames();
    ASSERT_EQ(frames.size(), 1u);
    ASSERT_EQ(frames[0].size(), 2u);
    // The handshake sends apiVersion 1, matching the "API Version: 1" in the error messages above.
    EXPECT_EQ(frames[0][0], R"({ "clientId": "com.moxary.quillet", "apiVersion": 1 })");
    EXPECT_EQ(frames[0][1], openDocumentsBody);
    // 36 is the body's exact byte count, which pins its spacing.
    EXPECT_EQ(frames[0][1].size(), 36u);
    // The handshake is never echoed.
    EXPECT_EQ(echo.str(),
        "Request:\n" + std::string(openDocumentsBody)
            + "\n\nResponse:\n{\"documents\":[\"/x.xd\"]}\n\n");
}

TEST(Service, RefusesPortsThatAreNotPlainNumbers)
{
    // Only digit strings from 1 to 65535 are accepted. Empty text, zero, values out of range,
    // signs, surrounding spaces, hex and other non-digits all give Io.
    for (const char* port : { "", "0", "65536", "+80", " 80", "80 ", "0x50", "8o", "123456" }) {
        std::ostringstream echo;
        const auto path = Service(port, false, echo).getActiveDocumentPath();
        ASSERT_FALSE(path.hasValue()) << port;
        EXPECT_EQ(path.error().kind(), XDErrorKind::Io) << port;
    }
    // parsePort can be called directly, so both ends of the valid range are checked without a
    // peer.
    EXPECT_EQ(Connection::parsePort("65535"), 65535u);
    EXPECT_EQ(Connection::parsePort("1"), 1u);
}

TEST(Service, AnExportSendsItsRenditionsAndPairsTheReply)
{
    FakeXDPeer peer({ FakeXDPeer::exchange(R"({"renditions":["/o/a.png","/o/b.svg"]})") });
    std::ostringstream echo;
    const Service service(peer.portText(), false, echo);
    // The lists come in make's order: PNG node and scale pairs, then JPG, SVG and PDF. "2" becomes
    // scale 2.0.
    const auto assets = service.generateAssets("/d.xd", { "A", "2" }, {}, { "S" }, {});
    ASSERT_TRUE(assets.hasValue());
    // paths come from the reply's renditions array and renditions from the request, two of each
    // here.
    EXPECT_EQ(assets->paths, (std::vector<std::string> { "/o/a.png", "/o/b.svg" }));
    EXPECT_EQ(assets->renditions.size(), 2u);
    peer.finish();
    EXPECT_EQ(peer.frames().at(0).at(1),
        R"({"request":"get.renditions","document":"/d.xd","renditions":[{"type":"png","node":"A","scale":2.0},)"
        R"({"type":"svg","node":"S","minify":false,"embedImages":true}]})");
}

TEST(Service, ErrorRepliesQuoteTheRequest)
{
    // The document path holds escaped quotes, and the messages must show it escaped the same way.
    const std::string documentRequest = R"({"request":"get.document","document":"/a \"b\".xd"})";
    // Only document-not-found, no-handshake and node-not-found with a missing list get messages.
    // The missing ids are shown with their JSON types, strings still escaped and the number bare.
    // The other kinds carry no message.
    const struct
    {
        std::string reply;
        XDErrorKind kind;
        std::optional<std::string> message;
    } cases[] = {
        { R"({"error":"input.document_not_found"})", XDErrorKind::DocumentNotFound,
            R"(Document "/a \"b\".xd" not found)" },
        { R"({"error":"api.no_handshake"})", XDErrorKind::ApiNoHandshake,
            R"(API handshake was not done before making "get.document" request)" },
        { R"({"error":"input.node_not_found","missing":["n1","q\"t",3]})",
            XDErrorKind::NodeNotFound,
            R"(Layers with ids [String("n1"), String("q\"t"), Number(3)] cannot be found in document)" },
        { R"({"error":"input.node_not_found"})", XDErrorKind::NodeNotFound, std::nullopt },
        { R"({"error":"render.too_large"})", XDErrorKind::RenderTooLarge, std::nullopt },
        { R"({"error":"io.failed"})", XDErrorKind::IoFailed, std::nullopt },
        { R"({"error":"xd.cloud_document"})", XDErrorKind::CloudDocument, std::nullopt },
        { R"({"error":"new.kind"})", XDErrorKind::Unknown, std::nullopt },
    };
    // parseError is static and needs only the request text and the reply, no connection.
    for (const auto& c : cases) {
        const auto error = Service::parseError(documentRequest, c.reply);
        EXPECT_EQ(error.kind(), c.kind) << c.reply;
        EXPECT_EQ(error.message(), c.message) << c.reply;
    }
}

} // namespace
