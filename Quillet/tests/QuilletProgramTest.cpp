#include <gtest/gtest.h>

#include <poll.h>
#include <spawn.h>
#include <string>
#include <support/FakeXDPeer.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

using QuilletTest::FakeXDPeer;

namespace {

struct ProgramRun
{
    std::string out;
    std::string err;
    int status = -1;
};

// Runs the real Quillet binary and collects both streams and the exit status.
ProgramRun runQuillet(
    const std::vector<std::string>& arguments, std::vector<std::string> environment = {})
{
    int outPipe[2];
    int errPipe[2];
    if (::pipe(outPipe) != 0 || ::pipe(errPipe) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    posix_spawn_file_actions_addclose(&actions, outPipe[0]);
    posix_spawn_file_actions_addclose(&actions, errPipe[0]);
    std::vector<std::string> argumentTexts { QUILLET_BINARY };
    argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& text : argumentTexts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    for (char** variable = environ; *variable; ++variable)
        environment.emplace_back(*variable);
    std::vector<char*> envp;
    for (auto& text : environment)
        envp.push_back(text.data());
    envp.push_back(nullptr);
    pid_t child = 0;
    const int spawned
        = posix_spawn(&child, QUILLET_BINARY, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    ProgramRun run;
    if (spawned != 0)
        return run;
    pollfd entries[2] = { { outPipe[0], POLLIN, 0 }, { errPipe[0], POLLIN, 0 } };
    int open = 2;
    char buffer[4096];
    while (open > 0 && ::poll(entries, 2, 30000) > 0) {
        for (int i = 0; i < 2; ++i) {
            if (entries[i].fd < 0 || !entries[i].revents)
                continue;
            const auto got = ::read(entries[i].fd, buffer, sizeof buffer);
            if (got <= 0) {
                ::close(entries[i].fd);
                entries[i].fd = -1;
                --open;
            } else {
                (i == 0 ? run.out : run.err).append(buffer, static_cast<std::size_t>(got));
            }
        }
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(QuilletProgram, AnswersHelpVersionAndUsageErrorsWithoutConnecting)
{
    FakeXDPeer peer({});
    const auto port = peer.portText();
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
        EXPECT_EQ(run.out.rfind(c.outStart, 0), 0u) << run.out;
        if (c.status != 0) {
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
    EXPECT_TRUE(peer.problems().empty());
}

TEST(QuilletProgram, FailuresEndWithTheirSentenceAndStatus42)
{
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
        FakeXDPeer peer({ c.script });
        std::vector<std::string> arguments { peer.portText() };
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const auto run = runQuillet(arguments, { "QUILLET_READ_DEADLINE_SECONDS=0.3" });
        EXPECT_EQ(run.status, 42);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
        peer.finish();
        EXPECT_EQ(peer.connectionCount(), 1u);
    }
}

TEST(QuilletProgram, NoServiceOnThePortIsAnIoFailure)
{
    std::uint16_t port = 0;
    {
        FakeXDPeer closed({});
        port = closed.port();
    }
    const auto run = runQuillet({ std::to_string(port), "dump" });
    EXPECT_EQ(run.status, 42);
    EXPECT_EQ(run.out, "\n");
}

TEST(QuilletProgram, DebugModeEchoesTheIndentedRequestBeforeTheResult)
{
    FakeXDPeer peer({ FakeXDPeer::exchange(R"({"renditions":["/o/p.pdf"]})") });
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
