/*
 * Builds zip archives in temporary folders with libzip, an external zip program and Python's
 * zipfile, then reads them with XDFile::parse through file URLs under a member size limit. On
 * success, the tests check symbol instance names per artboard, library colors and character
 * styles. On failure, they check the error kind, its text and whether a cause is attached. A last
 * test checks localPathOfUrl on its own.
 */
#include <Quillet/src/xdfile/FileUrl.h>
#include <Quillet/src/xdfile/XDFile.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <support/TestArchive.h>

using Quillet::xdfile::XDFile;
using Quillet::xdfile::XDFileError;
using QuilletTest::ArchiveMember;
using QuilletTest::TemporaryFolder;
using Kind = XDFileError::Kind;
using Method = ArchiveMember::Method;

namespace {

// A 1 GiB limit, far above any member here, so only the size case hits a limit.
constexpr std::uint64_t noLimit = std::uint64_t { 1 } << 30;
// The three member paths whose content the tests expect to be read: one artboard, the pasteboard
// and the resources.
const std::string artboardName = "artwork/artboard-A1/graphics/graphicContent.agc";
const std::string pasteboardName = "artwork/pasteboard/graphics/graphicContent.agc";
const std::string resourcesName = "resources/graphics/graphicContent.agc";

// Each member uses a different compression method, so one archive mixes store, deflate and bzip2.
std::vector<ArchiveMember> documentMembers()
{
    // The resources come first, so names are resolved only once every member is known.
    return {
        { "mimetype", "application/vnd.adobe.sparkler.project+dcxucf", Method::Store },
        { resourcesName, QuilletTest::fixture("xd-archive-resources-member.json"), Method::Bzip2 },
        { artboardName, QuilletTest::fixture("xd-archive-artboard-member.json"), Method::Store },
        { pasteboardName, QuilletTest::fixture("xd-archive-pasteboard-member.json"),
            Method::Deflate },
    };
}

void expectDocumentContents(const XDFile& file)
{
    // Instance names are keyed by artboard: "A1", taken from the artboard-A1 folder, and
    // "pasteboard".
    const std::map<std::string, XDFile::InstanceNames> expected {
        // I2 names a master that is only nested inside another one; I3's master has no name.
        { "A1", { { "I1", "Button" }, { "I2", "S9" }, { "I3", "S3" } } },
        { "pasteboard", { { "P1", "Button" } } },
    };
    EXPECT_EQ(file.symbolNames, expected);
    ASSERT_EQ(file.colors.size(), 1u);
    EXPECT_EQ(file.colors[0].name, "Brand Red");
    ASSERT_EQ(file.characterStyles.size(), 1u);
    EXPECT_EQ(file.characterStyles[0].name, "Heading");
}

TEST(XDFile, ReadsInstancesMastersAndLibraryFromLibzipArchive)
{
    TemporaryFolder folder;
    // A folder name with a space reaches the reader percent-encoded, as XD reports it.
    const auto path = folder.file("My Designs.xd");
    // The file name contains a space, which fileUrl encodes as %20.
    ASSERT_TRUE(QuilletTest::writeArchive(path, documentMembers()));
    auto file = XDFile::parse(QuilletTest::fileUrl(path), noLimit);
    ASSERT_TRUE(file) << file.error().text() << ": " << file.error().cause().value_or("");
    expectDocumentContents(file.value());
}

TEST(XDFile, ReadsArchivesWrittenByInfoZip)
{
    const struct
    {
        const char* name;
        std::vector<std::string> options;
    } cases[] = {
        { "bzip2", { "-Z", "bzip2" } },
        { "zip64", { "-fz" } },
        { "stored", { "-0" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        for (const auto& member : documentMembers())
            folder.write(member.name, member.data);
        std::vector<std::string> command { QUILLET_ZIP_PROGRAM, "-q", "-X" };
        command.insert(command.end(), c.options.begin(), c.options.end());
        command.insert(
            command.end(), { "doc.xd", "mimetype", resourcesName, artboardName, pasteboardName });
        // The member names are relative, so the zip program runs inside the folder.
        ASSERT_EQ(QuilletTest::runTool(command, folder.path()), 0);
        // The URL here has the localhost host form rather than an empty host.
        auto file = XDFile::parse("file://localhost" + folder.file("doc.xd"), noLimit);
        ASSERT_TRUE(file) << file.error().text() << ": " << file.error().cause().value_or("");
        expectDocumentContents(file.value());
    }
}

TEST(XDFile, AnArchiveWithoutKnownMembersGivesEmptyResults)
{
    TemporaryFolder folder;
    const auto path = folder.file("doc.xd");
    // The only member is named manifest, which matches none of the member paths above.
    ASSERT_TRUE(QuilletTest::writeArchive(path, { { "manifest", "{}" } }));
    auto file = XDFile::parse(QuilletTest::fileUrl(path), noLimit);
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->symbolNames.empty());
    EXPECT_TRUE(file->colors.empty());
    EXPECT_TRUE(file->characterStyles.empty());
}

// Replaces the first occurrence of `from` in the file's bytes.
bool patchFile(const std::string& path, std::string_view from, std::string_view to)
{
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep the declaration from being read as a function declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto at = bytes.find(from);
    if (at == std::string::npos)
        return false;
    bytes.replace(at, from.size(), to);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return true;
}

TEST(XDFile, FailuresNameTheirKind)
{
    const std::string artboard = QuilletTest::fixture("xd-archive-artboard-member.json");
    // limit defaults to noLimit; only the oversized member case lowers it, to 64 KiB.
    const struct
    {
        const char* name;
        // Makes the document in the folder and gives the URL to read.
        std::function<std::string(const TemporaryFolder&)> make;
        Kind kind;
        std::string text;
        std::uint64_t limit = noLimit;
    } cases[] = {
        { "plain path", [](auto& f) { return f.file("doc.xd"); }, Kind::UrlParseFailed,
            "Failed to parse XD file path" },
        { "other host", [](auto&) { return std::string("file://server/doc.xd"); },
            Kind::UrlConversionFailed, "Failed to convert URL to a path" },
        { "missing file", [](auto& f) { return QuilletTest::fileUrl(f.file("none.xd")); },
            Kind::ReadFailed, "Failed to read XD file" },
        { "not an archive",
            [](auto& f) { return QuilletTest::fileUrl(f.write("doc.xd", "plain text")); },
            Kind::ExtractFailed, "Failed to extract compressed XD file content" },
        { "artboard without children",
            [](auto& f) {
                // An artboard member with an empty children list is UnexpectedContent.
                QuilletTest::writeArchive(
                    f.file("doc.xd"), { { artboardName, R"({"version":"1","children":[]})" } });
                return QuilletTest::fileUrl(f.file("doc.xd"));
            },
            Kind::UnexpectedContent, "XD file content doesn't meet expectations for artboard" },
        { "text file in an artboard folder",
            [](auto& f) {
                // A plain text member inside the artboard folder fails as JSON, although its name
                // is not the graphics path.
                QuilletTest::writeArchive(
                    f.file("doc.xd"), { { "artwork/artboard-A1/notes.txt", "notes" } });
                return QuilletTest::fileUrl(f.file("doc.xd"));
            },
            Kind::JsonFailed, "Failed to parse XD file as JSON" },
        { "resources without symbols",
            [](auto& f) {
                // resources with a ux entry but no symbols is rejected, and the text names
                // symbols.
                QuilletTest::writeArchive(f.file("doc.xd"),
                    { { resourcesName,
                        R"({"version":"1","children":[],"resources":{"meta":{"ux":{}}}})" } });
                return QuilletTest::fileUrl(f.file("doc.xd"));
            },
            Kind::UnexpectedContent, "XD file content doesn't meet expectations for symbols" },
        { "resources without library",
            [](auto& f) {
                // Once symbols are present, the colors are the next thing the check asks for.
                QuilletTest::writeArchive(f.file("doc.xd"),
                    { { resourcesName,
                        R"({"version":"1","children":[],)"
                        R"("resources":{"meta":{"ux":{"symbols":[]}}}})" } });
                return QuilletTest::fileUrl(f.file("doc.xd"));
            },
            Kind::UnexpectedContent, "XD file content doesn't meet expectations for colors" },
        { "member that is not UTF-8",
            [](auto& f) {
                // A member that is not valid UTF-8 is a read failure, not a JSON failure.
                QuilletTest::writeArchive(f.file("doc.xd"), { { artboardName, "\"\xff\"" } });
                return QuilletTest::fileUrl(f.file("doc.xd"));
            },
            Kind::ReadFailed, "Failed to read XD file" },
        { "member over the size limit",
            [&](auto& f) {
                // Mostly spaces: a few hundred bytes in the archive, far more once inflated.
                QuilletTest::writeArchive(
                    f.file("doc.xd"), { { artboardName, artboard + std::string(1 << 20, ' ') } });
                // The member is over 1 MiB once inflated, well past the 64 KiB limit.
                return QuilletTest::fileUrl(f.file("doc.xd"));
            },
            Kind::ReadFailed, "Failed to read XD file", 64 * 1024 },
        { "encrypted member that is never read",
            [&](auto& f) {
                // The artboard is added plainly, then a second zip run adds secret.txt encrypted
                // with -P. Parse still fails, although nothing in the test reads that member.
                f.write(artboardName, artboard);
                f.write("secret.txt", "hidden");
                QuilletTest::runTool(
                    { QUILLET_ZIP_PROGRAM, "-q", "doc.xd", artboardName }, f.path());
                QuilletTest::runTool(
                    { QUILLET_ZIP_PROGRAM, "-q", "-P", "password", "doc.xd", "secret.txt" },
                    f.path());
                return QuilletTest::fileUrl(f.file("doc.xd"));
            },
            Kind::ExtractFailed, "Failed to extract compressed XD file content" },
        { "LZMA member",
            [&](auto& f) {
                f.write("a.json", artboard);
                // zipfile stores the artboard without compression by default. The second member is
                // LZMA-compressed, and that alone makes extraction fail.
                QuilletTest::runTool({ QUILLET_PYTHON_PROGRAM, "-c",
                                         "import zipfile\n"
                                         "with zipfile.ZipFile('doc.xd', 'w') as z:\n"
                                         "    z.write('a.json', 'artwork/artboard-A1/g.agc')\n"
                                         "    z.writestr('other.bin', 'x' * 100, "
                                         "compress_type=zipfile.ZIP_LZMA)\n" },
                    f.path());
                return QuilletTest::fileUrl(f.file("doc.xd"));
            },
            Kind::ExtractFailed, "Failed to extract compressed XD file content" },
        { "data that fails its CRC",
            [&](auto& f) {
                // Stored, so the member's bytes appear unchanged in the archive, where patchFile
                // can find them.
                QuilletTest::writeArchive(
                    f.file("doc.xd"), { { artboardName, artboard, Method::Store } });
                // Same length and still JSON, so only the checksum can tell.
                patchFile(f.file("doc.xd"), "\"I1\"", "\"J1\"");
                return QuilletTest::fileUrl(f.file("doc.xd"));
            },
            Kind::ReadFailed, "Failed to read XD file" },
        { "broken local header",
            [&](auto& f) {
                QuilletTest::writeArchive(
                    f.file("doc.xd"), { { artboardName, artboard, Method::Store } });
                // Overwrites the first local header signature, which libzip writes at the start of
                // the archive.
                patchFile(f.file("doc.xd"), std::string_view("PK\3\4", 4), "XXXX");
                return QuilletTest::fileUrl(f.file("doc.xd"));
            },
            Kind::ExtractFailed, "Failed to extract compressed XD file content" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        const auto url = c.make(folder);
        auto file = XDFile::parse(url, c.limit);
        ASSERT_FALSE(file);
        EXPECT_EQ(file.error().kind(), c.kind) << file.error().cause().value_or("");
        EXPECT_EQ(file.error().text(), c.text);
        // UnexpectedContent and UrlConversionFailed carry no cause; every other kind must carry a
        // non-empty one.
        const bool carriesCause
            = c.kind != Kind::UnexpectedContent && c.kind != Kind::UrlConversionFailed;
        EXPECT_EQ(file.error().cause().has_value(), carriesCause);
        if (carriesCause) {
            EXPECT_FALSE(file.error().cause()->empty());
        }
    }
}

TEST(FileUrl, LocalPathsOfDocumentUrls)
{
    const struct
    {
        const char* url;
        const char* path; // null when it fails
        Kind kind = Kind::UrlParseFailed;
    } cases[] = {
        { "file:///Users/a/My%20Designs/doc.xd", "/Users/a/My Designs/doc.xd" },
        { "file://localhost/Users/a/doc.xd", "/Users/a/doc.xd" },
        { "file:///a/caf%C3%A9.xd?version=2#top", "/a/caf\xC3\xA9.xd" },
        { "file:///a%2Fb", "/a/b" },
        { "file://", "/" },
        { "file://server/share/doc.xd", nullptr, Kind::UrlConversionFailed },
        { "file://user@localhost/doc.xd", nullptr, Kind::UrlConversionFailed },
        { "mailto:someone", nullptr, Kind::UrlConversionFailed },
        // A NUL would cut the path short at the file system.
        { "file:///doc.xd%00.png", nullptr, Kind::UrlConversionFailed },
        { "/Users/a/doc.xd", nullptr, Kind::UrlParseFailed },
        { "doc.xd", nullptr, Kind::UrlParseFailed },
        { "", nullptr, Kind::UrlParseFailed },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const auto path = Quillet::xdfile::localPathOfUrl(c.url);
        if (c.path) {
            ASSERT_TRUE(path);
            EXPECT_EQ(path.value(), c.path);
        } else {
            ASSERT_FALSE(path);
            EXPECT_EQ(path.error().kind(), c.kind);
        }
    }
}

} // namespace
