/*
 * Runs the program as a child process with argument lists and a scripted fake peer. Each test
 * checks exit status, standard output and error, and how many connections the peer received. The
 * tests cover answers given without connecting, an export that pairs requested renditions with the
 * returned files, the failure sentences that end in status 42, a port with no listener, and debug
 * echoing.
 */
#include <gtest/gtest.h>

#include <string>
#include <support/FakeXDPeer.h>
#include <support/ProgramRun.h>
#include <vector>

using QuilletTest::FakeXDPeer;
using QuilletTest::runQuillet;

namespace {

TEST(QuilletProgram, AnswersHelpVersionAndUsageErrorsWithoutConnecting)
{
    // A peer with no scripts stays open for the whole test. Its connection count at the end shows
    // that no case tried to connect.
    FakeXDPeer peer({});
    const auto port = peer.portText();
    // Version and help exit 0 with known output. The other rows exit 1: they give export or dump
    // arguments the parser refuses, leave out the port or the command, or name an unknown command.
    const struct
    {
        std::vector<std::string> arguments;
        int status;
        const char* outStart;
    } cases[] = {
        { { "--version" }, 0, "Quillet 1.8.12\n" },
        { { "-V" }, 0, "Quillet 1.8.12\n" },
        { { "--help" }, 0, "Adobe XD export tool" },
        { { port, "export", "/d.xd" }, 1, "" },
        { { port, "export", "/d.xd", "--png", "A" }, 1, "" },
        { { port, "export", "/d.xd", "--png", "A", "--png", "B", "1" }, 1, "" },
        { { port, "dump", "-d" }, 1, "" },
        { { port }, 1, "" },
        { { "dump" }, 1, "" },
        { { port, "debug" }, 1, "" },
        { { port, "export", "/d.xd", "--svg", "\xff" }, 1, "" },
    };
    for (const auto& c : cases) {
        const auto run = runQuillet(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments.back();
        // rfind with position 0 tests that the output starts with outStart. An empty outStart
        // matches any output.
        EXPECT_EQ(run.out.rfind(c.outStart, 0), 0u) << run.out;
        if (c.status != 0) {
            // Every refused command line must say why on standard error.
            EXPECT_FALSE(run.err.empty()) << c.arguments.back();
        }
    }
    peer.finish();
    EXPECT_EQ(peer.connectionCount(), 0u);
}

TEST(QuilletProgram, ExportPrintsThePairedFilesOverOneConnection)
{
    FakeXDPeer peer({ FakeXDPeer::exchange(
        R"({"renditions":["/o/A@1x.png","/o/A@2x.png","/o/B.png","/o/s.svg"]})") });
    // The scales "1,2" produce two renditions of A. B is given twice, with "" and then "3", yet
    // the expected contents hold a single B at scale 3.0. Returned paths pair with renditions in
    // order, and the svg gets scale 1.0.
    const auto run = runQuillet({ peer.portText(), "export", "/d.xd", "--png", "A", "1,2", "--png",
        "B", "", "--png", "B", "3", "--svg", "s" });
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
        R"({"contents":[{"id":"A","format":"png","scale":1.0,"path":"/o/A@1x.png"},)"
        R"({"id":"A","format":"png","scale":2.0,"path":"/o/A@2x.png"},)"
        R"({"id":"B","format":"png","scale":3.0,"path":"/o/B.png"},)"
        R"({"id":"s","format":"svg","scale":1.0,"path":"/o/s.svg"}]})"
        "\n");
    peer.finish();
    EXPECT_EQ(peer.connectionCount(), 1u);
    // One connection and no recorded problems show the whole export went through a single
    // exchange.
    EXPECT_TRUE(peer.problems().empty());
}

TEST(QuilletProgram, FailuresEndWithTheirSentenceAndStatus42)
{
    // Expected on standard output whenever the peer answers api.too_old; standard error then adds
    // the API version line.
    const std::string tooOld = "Incompatible version, make sure that Moxary is up to date.\n";
    const struct
    {
        const char* name;
        FakeXDPeer::Script script;
        std::vector<std::string> arguments;
        std::string out;
        std::string err;
    } cases[] = {
        { "api too old", FakeXDPeer::exchange(R"({"error":"api.too_old"})"), { "dump" }, tooOld,
            "API Version: 1\n" },
        // The key is still found when it is written with escapes, or behind a large member.
        { "api too old, escaped key", FakeXDPeer::exchange(R"({"\u0065rror":"api.too_old"})"),
            { "dump" }, tooOld, "API Version: 1\n" },
        { "api too old, after a large member",
            FakeXDPeer::exchange(
                R"({"document":")" + std::string(100000, 'x') + R"(","error":"api.too_old"})"),
            { "dump" }, tooOld, "API Version: 1\n" },
        { "render too large", FakeXDPeer::exchange(R"({"error":"render.too_large"})"),
            { "export", "/d.xd", "--pdf", "p" },
            "Exporting image failed due to size, reducing artboard size may help.\n", "" },
        { "node not found",
            FakeXDPeer::exchange(R"({"error":"input.node_not_found","missing":["p"]})"),
            { "export", "/d.xd", "--pdf", "p" }, "\n",
            "Layers with ids [String(\"p\")] cannot be found in document\n" },
        { "unknown tag", FakeXDPeer::exchange(R"({"error":"something.new"})"), { "dump" }, "\n",
            "" },
        { "not JSON", FakeXDPeer::exchange("<html>"), { "dump" }, "Parsing document failed.\n",
            "" },
        { "handshake refused", { FakeXDPeer::read(), FakeXDPeer::reply(R"({"success":false})") },
            { "dump" }, "\n", "" },
        { "peer closes mid-reply",
            { FakeXDPeer::read(), FakeXDPeer::reply(FakeXDPeer::handshakeSuccess),
                FakeXDPeer::read(),
                FakeXDPeer::send(FakeXDPeer::frame("{\"renditions\":[]}").substr(0, 10)) },
            { "export", "/d.xd", "--pdf", "p" }, "\n", "" },
        { "fewer files than renditions", FakeXDPeer::exchange(R"({"renditions":["/o/a.pdf"]})"),
            { "export", "/d.xd", "--pdf", "p,q" }, "\n",
            "XD returned 1 files for 2 requested renditions\n" },
        { "peer never answers",
            { FakeXDPeer::read(), FakeXDPeer::reply(FakeXDPeer::handshakeSuccess),
                FakeXDPeer::read(), FakeXDPeer::waitForClose() },
            { "dump" }, "\n", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own peer, with the port put in front of the case's arguments.
        FakeXDPeer peer({ c.script });
        std::vector<std::string> arguments { peer.portText() };
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        // Only the peer that never answers waits on the read deadline; the others fail on what
        // arrives, so a generous deadline keeps a loaded machine from failing them.
        const bool testsTheDeadline = std::string_view(c.name) == "peer never answers";
        const auto run = runQuillet(arguments,
            { testsTheDeadline ? "QUILLET_READ_DEADLINE_SECONDS=0.3" : "QUILLET_READ_DEADLINE_SECONDS=60" });
        EXPECT_EQ(run.status, 42);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
        peer.finish();
        // Every failure, including a refused handshake or a peer that closes early, happens within
        // one connection.
        EXPECT_EQ(peer.connectionCount(), 1u);
    }
}

TEST(QuilletProgram, NoServiceOnThePortIsAnIoFailure)
{
    // The inner peer is destroyed at the end of its block, so its port has no listener when the
    // program runs.
    std::uint16_t port = 0;
    {
        FakeXDPeer closed({});
        port = closed.port();
    }
    const auto run = runQuillet({ std::to_string(port), "dump" });
    EXPECT_EQ(run.status, 42);
    // A connection failure also exits 42, and standard output holds only a newline.
    EXPECT_EQ(run.out, "\n");
}

TEST(QuilletProgram, DebugModeEchoesTheIndentedRequestBeforeTheResult)
{
    FakeXDPeer peer({ FakeXDPeer::exchange(R"({"renditions":["/o/p.pdf"]})") });
    // The -d flag comes before the port. The request is echoed indented by two spaces, the
    // response is echoed raw, and the normal result follows.
    const auto run = runQuillet({ "-d", peer.portText(), "export", "/d.xd", "--pdf", "p" });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
        "Request:\n{\n  \"request\": \"get.renditions\",\n  \"document\": \"/d.xd\",\n  "
        "\"renditions\": [\n"
        "    {\n      \"type\": \"pdf\",\n      \"node\": \"p\"\n    }\n  ]\n}\n\n"
        "Response:\n{\"renditions\":[\"/o/p.pdf\"]}\n\n"
        R"({"contents":[{"id":"p","format":"pdf","scale":1.0,"path":"/o/p.pdf"}]})"
        "\n");
}

} // namespace
