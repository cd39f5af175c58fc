/*
 * Runs the built program's "dump" command against a fake peer. Each test checks the exact standard
 * output, error text and exit status, and some also check the requests the program sent. A dump
 * makes three connections in order: open documents, the document, and its interactions.
 * dumpScripts scripts one exchange for each connection. The active-document path in the first
 * reply decides whether the program looks for an archive on disk. The tests cover a full dump read
 * with an archive, runs that carry on when the archive cannot be read, and failures after the
 * document that exit with 42 and print no JSON.
 */
#include <gtest/gtest.h>

#include <string>
#include <support/FakeXDPeer.h>
#include <support/ProgramRun.h>
#include <support/TestArchive.h>
#include <vector>

using QuilletTest::FakeXDPeer;
using QuilletTest::runQuillet;

namespace {

// The three connections of a dump: the open documents, the document and its interactions.
std::vector<FakeXDPeer::Script> dumpScripts(
    const std::string& path, const std::string& document, const std::string& interactions)
{
    // The first reply names `path` as the active document and lists no other documents. The
    // document and interactions replies are passed through as given.
    return { FakeXDPeer::exchange(R"({"activeDocument":")" + path + R"(","documents":[]})"),
        FakeXDPeer::exchange(document), FakeXDPeer::exchange(interactions) };
}

TEST(DumpProgram, ReadsTheArchiveBetweenTheDocumentAndTheInteractions)
{
    QuilletTest::TemporaryFolder folder;
    const auto archive = folder.file("Design.xd");
    // The archive gets three graphic-content members from fixtures: an artboard, the pasteboard
    // and resources. The write is asserted, so a failed write stops the test before any peer is
    // started.
    ASSERT_TRUE(QuilletTest::writeArchive(archive,
        {
            { "artwork/artboard-A1/graphics/graphicContent.agc",
                QuilletTest::fixture("xd-archive-artboard-member.json") },
            { "artwork/pasteboard/graphics/graphicContent.agc",
                QuilletTest::fixture("xd-archive-pasteboard-member.json") },
            { "resources/graphics/graphicContent.agc",
                QuilletTest::fixture("xd-archive-resources-member.json") },
        }));
    // The active document is named by the archive's file URL. That URL is what leads the program
    // to read the archive written above.
    const auto url = QuilletTest::fileUrl(archive);
    FakeXDPeer peer(dumpScripts(url, QuilletTest::fixture("xd-document-symbols-links-grids.json"),
        QuilletTest::fixture("xd-interactions-taps.json")));
    // The first argument is the fake peer's port; the program connects there for each of its three
    // requests.
    const auto run = runQuillet({ peer.portText(), "dump" });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    // Only the artboard holding the selection is a screen once there is a component; the
    // pasteboard symbol and the artboard's instance take their names from the archive's masters.
    EXPECT_EQ(run.out,
        R"({"path":")" + url
            + R"(","draft":false,"screens":[{"sourceId":"A1","name":"Home",)"
              R"("latestVersion":{"snapshot":{"width":375.0,"height":800.0,)"
              R"("backgroundColor":{"r":255,"g":0,"b":0,"a":0.5019607843137255},)"
              R"("assets":[{"layerId":"R1","displayName":"Tap me","layerName":"Tap me","isBitmap":false},)"
              R"({"layerId":"G1","displayName":"Card","layerName":"Card","isBitmap":false},)"
              R"({"layerId":"snapshot","displayName":"Home","layerName":"Home","isBitmap":false}],)"
              R"("links":[{"sourceId":"R1","rect":{"x":110.0,"y":70.0,"width":20.0,"height":20.0},)"
              R"("destination":{"name":"Second","type":"screen"}},)"
              R"({"sourceId":"G1","rect":{"x":100.0,"y":50.0,"width":200.0,"height":200.0},)"
              R"("destination":{"type":"previous"}}],)"
              R"("layers":[{"sourceId":"G1","type":"group","name":"Card","exportable":true,)"
              R"("interactionLevel":"top","borderRadius":0.0,"opacity":1.0,)"
              R"("rect":{"x":100.0,"y":50.0,"width":200.0,"height":200.0},)"
              R"("borders":[],"fills":[],"shadows":[],"textStyles":[],)"
              R"("layers":[{"sourceId":"R1","type":"shape","name":"Tap me","exportable":true,)"
              R"("borderRadius":0.0,"opacity":1.0,"rect":{"x":10.0,"y":20.0,"width":20.0,"height":20.0},)"
              R"("borders":[],"fills":[],"shadows":[],"textStyles":[]}]},)"
              R"({"sourceId":"I1","componentName":"Button","type":"group","name":"Button instance",)"
              R"("borderRadius":0.0,"opacity":1.0,"rect":{"x":0.0,"y":300.0,"width":50.0,"height":50.0},)"
              R"("borders":[],"fills":[],"shadows":[],"textStyles":[],"layers":[]}],)"
              R"("componentNames":["Button","S3","S9"],"source":"xd",)"
              R"("grid":{"horizontalOffset":0.0,"vertical":{"gutterWidth":0.0,"columnWidth":8.0,)"
              R"("numberOfCols":47,"guttersOnOutside":false},)"
              R"("horizontal":{"gutterHeight":0.0,"rowHeight":8.0}}}}}],)"
              R"("components":[{"sourceId":"P1","name":"Button","latestVersion":{"snapshot":{)"
              R"("width":100.0,"height":40.0,"assets":[],)"
              R"("layers":[{"sourceId":"P1R","type":"shape","name":"Label","borderRadius":0.0,)"
              R"("opacity":1.0,"rect":{"x":10.0,"y":10.0,"width":80.0,"height":20.0},)"
              R"("borders":[],"fills":[],"shadows":[],"textStyles":[]}],)"
              R"("componentNames":[],"source":"xd"}}}],)"
              R"("colors":[{"name":"Brand Red","r":255,"g":0,"b":0,"a":0.5}],)"
              R"("textStyles":[{"sourceId":"s1","name":"Heading","fontSize":24.0,"fontFace":"Inter-Bold",)"
              R"("lineHeight":30.0,"textTransform":"uppercase","color":{"r":0,"g":0,"b":0,"a":1.0}}]})"
              "\n");
    peer.finish();
    const auto frames = peer.frames();
    // One frame list per connection, each with exactly two messages. The second message is
    // searched for the request name, in the order list, document, interactions.
    ASSERT_EQ(frames.size(), 3u);
    const char* requests[] = { "list.open_documents", "get.document", "get.interactions" };
    for (std::size_t i = 0; i < frames.size(); ++i) {
        ASSERT_EQ(frames[i].size(), 2u);
        EXPECT_NE(frames[i][1].find(requests[i]), std::string::npos) << frames[i][1];
    }
    // The interactions request must carry the document URL from the first reply.
    EXPECT_NE(frames[2][1].find(url), std::string::npos);
}

// One artboard that is not selected, a visible column grid, and an optional selected symbol on
// the pasteboard.
std::string oneArtboardDocument(bool selectedSymbol, const std::string& grid)
{
    // The bounds w 0 and h 10 become the screen's width 0.0 and height 10.0 in oneScreenDump. The
    // grid text is spliced in unchanged as layoutGrid. With selectedSymbol, the pasteboard also
    // holds a selected symbol container.
    return R"({"document":{"version":"1","artboards":[{"id":"A","name":"Only",)"
           R"("bounds":{"x":0,"y":0,"w":0,"h":10},"layoutGrid":)"
        + grid + R"(}],"pasteboard":[)"
        + (selectedSymbol ? R"({"type":"container","subType":"symbol","id":"S","selected":true,)"
                            R"("bounds":{"x":0,"y":0,"w":1,"h":1}})"
                          : "")
        + "]}}";
}

std::string oneScreenDump(const std::string& path, bool draft, const std::string& grid)
{
    // The grid argument must be the program's serialised form of the input grid, because it is
    // compared text for text. Among the cases below, only the plain path "Untitled-1" expects
    // draft true.
    return R"({"path":")" + path + R"(","draft":)" + (draft ? "true" : "false")
        + R"(,"screens":[{"sourceId":"A","name":"Only","latestVersion":{"snapshot":{)"
          R"("width":0.0,"height":10.0,"assets":[],"layers":[],"componentNames":[],)"
          R"("source":"xd","grid":)"
        + grid + R"(}}}],"components":[],"colors":[],"textStyles":[]})" + "\n";
}

TEST(DumpProgram, GoesOnWithoutTheArchiveWhenItCannotBeRead)
{
    // The expected output turns 2.3 columns into numberOfCols 3 and the left margin 16 into
    // horizontalOffset 16.0. With a zero-width artboard, columnWidth comes out as 0.0.
    const std::string columns
        = R"({"type":"columns","visible":true,"columns":2.3,)"
          R"("gutterWidth":8,"margins":{"top":0,"right":0,"bottom":0,"left":16}})";
    const std::string columnsOut
        = R"({"horizontalOffset":16.0,"vertical":{"gutterWidth":8.0,)"
          R"("columnWidth":0.0,"numberOfCols":3,"guttersOnOutside":false}})";
    // A zero spacing makes the count infinite; it saturates rather than overflowing.
    const std::string square = R"({"type":"square","visible":true,"spacing":0})";
    // With spacing 0, every count and size is expected to be 0 or 0.0.
    const std::string squareOut
        = R"({"horizontalOffset":0.0,"vertical":{"gutterWidth":0.0,"columnWidth":0.0,)"
          R"("numberOfCols":0,"guttersOnOutside":false},)"
          R"("horizontal":{"gutterHeight":0.0,"rowHeight":0.0}})";
    // Each path fails to yield an archive in a different way. An https URL is simply not read, and
    // no error is printed. "Untitled-1" cannot be parsed as a URL. The file URL points at a
    // missing file. The URL with a host cannot be turned into a path. All four still exit 0 with
    // the same screen.
    const struct
    {
        const char* name;
        std::string path;
        std::string grid;
        std::string out;
        std::string err;
    } cases[] = {
        { "document stored online", "https://xd.example/d/1", columns,
            oneScreenDump("https://xd.example/d/1", false, columnsOut), "" },
        { "plain path of a new document", "Untitled-1", square,
            oneScreenDump("Untitled-1", true, squareOut),
            "Failed to parse XD file path\nrelative URL without a base\n" },
        { "missing archive", "file:///nonexistent/Untitled.xd", columns,
            oneScreenDump("file:///nonexistent/Untitled.xd", false, columnsOut),
            "Failed to read XD file\nNo such file or directory\n" },
        { "URL of another host", "file://server/Untitled.xd", columns,
            oneScreenDump("file://server/Untitled.xd", false, columnsOut),
            "Failed to convert URL to a path\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh peer for each case, with no interaction triggers, so only the grid and the draft
        // flag vary in the output.
        FakeXDPeer peer(dumpScripts(
            c.path, oneArtboardDocument(false, c.grid), R"({"interactions":{"triggers":[]}})"));
        const auto run = runQuillet({ peer.portText(), "dump" });
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
        peer.finish();
        // All three connections are made even when the archive fails. So the archive failure does
        // not stop the interactions request.
        EXPECT_EQ(peer.connectionCount(), 3u);
    }
}

TEST(DumpProgram, FailuresAfterTheDocumentEndTheRunWithoutJson)
{
    const std::string noTriggers = R"({"interactions":{"triggers":[]}})";
    // An invisible column grid, so the grid plays no part in these failures.
    const std::string grid = R"({"type":"columns","visible":false})";
    // The three failures are a cloud document with a selected symbol, an error reply to the
    // interactions request, and triggers given as an object instead of a list.
    const struct
    {
        const char* name;
        std::string path;
        std::string document;
        std::string interactions;
        std::string out;
    } cases[] = {
        { "cloud document with a selected symbol", "https://xd.example/d/1",
            oneArtboardDocument(true, grid), noTriggers,
            "Due to technical limitations, exporting components from cloud documents is "
            "currently not supported. For now, you can save the file locally and export your "
            "components again.\n" },
        { "interactions refused", "https://xd.example/d/1", oneArtboardDocument(false, grid),
            R"({"error":"something.new"})", "\n" },
        { "interactions that do not decode", "https://xd.example/d/1",
            oneArtboardDocument(false, grid), R"({"interactions":{"triggers":{}}})",
            "Parsing document failed.\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeXDPeer peer(dumpScripts(c.path, c.document, c.interactions));
        const auto run = runQuillet({ peer.portText(), "dump" });
        // Every case here exits with 42, and only standard output is compared.
        EXPECT_EQ(run.status, 42);
        EXPECT_EQ(run.out, c.out);
        peer.finish();
        // Even the cloud-symbol case makes all three connections. Its refusal therefore comes only
        // after the interactions have been fetched.
        EXPECT_EQ(peer.connectionCount(), 3u);
    }
}

} // namespace
