/*
 * Tests for reading an unzipped design document folder: which page files a Path's page selection
 * makes Source read, and how read and decode failures surface. They surface either as exceptions
 * from the Source constructor or as a stored Error from Path::sourceResult. Other tests check that
 * page identifiers cannot reach files outside the pages folder, how the symbol index is built, and
 * how sources compare. Each test writes JSON into a fresh temporary folder through the SourceTest
 * fixture, then builds Path objects over it and constructs Source from them.
 */
#include <Tarnwick/Layer.h>
#include <Tarnwick/Path.h>
#include <Tarnwick/Source.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;
using Tarnwick::DocumentKind;
using Tarnwick::Path;
using Tarnwick::Source;

// Builds page JSON whose name is "Page " plus the identifier; layers is spliced in raw, so callers
// supply their own commas.
std::string page(const std::string& identifier, const std::string& layers = "")
{
    return R"({"_class":"page","do_objectID":")" + identifier + R"(","name":"Page )" + identifier
        + R"(","layers":[)" + layers + "]}";
}

// Builds minimal symbol-master JSON; its object identifier comes from the name while symbolID is
// separate, so several masters can share one symbolID.
std::string symbolMaster(const std::string& symbolID, const std::string& name)
{
    return R"({"_class":"symbolMaster","do_objectID":"M-)" + name + R"(","name":")" + name
        + R"(","symbolID":")" + symbolID
        + R"(","frame":{"x":0,"y":0,"width":10,"height":10},"isVisible":true,)"
          R"("isFlippedHorizontal":false,"isFlippedVertical":false,"layers":[],)"
          R"("hasBackgroundColor":false,"includeBackgroundColorInExport":false,)"
          R"("horizontalRulerData":{"base":0}})";
}

// An unzipped document in a fresh folder under the test's temporary directory.
class SourceTest : public testing::Test
{
protected:
    // Two random numbers in the folder name keep concurrent runs apart; each document starts with
    // an empty pages folder and a document.json that lists no pages.
    void SetUp() override
    {
        std::random_device random;
        m_root = fs::temp_directory_path()
            / ("tarnwick-source-" + std::to_string(random()) + "-" + std::to_string(random()));
        m_folder = m_root / "document";
        fs::create_directories(m_folder / "pages");
        write("document.json", R"({"do_objectID":"DOC","pages":[]})");
    }
    void TearDown() override { fs::remove_all(m_root); }

    void write(const fs::path& relative, const std::string& contents)
    {
        fs::create_directories((m_folder / relative).parent_path());
        std::ofstream(m_folder / relative) << contents;
    }

    // The document file design.sketch is only named, never written; reading goes through the
    // unzipped folder and the given page selection.
    std::shared_ptr<Path> path(
        std::optional<Path::Page> page, DocumentKind kind = DocumentKind::normal())
    {
        return std::make_shared<Path>(kind, m_root / "design.sketch", m_folder, std::move(page));
    }

    fs::path m_root;
    fs::path m_folder;
};

std::vector<std::string> pageIdentifiers(const Source& source)
{
    std::vector<std::string> identifiers;
    for (const auto& page : source.pages())
        identifiers.push_back(page.identifier);
    return identifiers;
}

TEST_F(SourceTest, PageSelectionDecidesWhichFilesAreRead)
{
    write("pages/p1.json", page("p1"));
    write("pages/p2.json", page("p2"));
    write("pages/b.JSON", page("upper"));
    write("pages/notes.txt", "not a page");

    // No page selection and an empty selection both read no pages, while an explicit list is read
    // in the order given, not in file order.
    EXPECT_TRUE(Source(*path(std::nullopt), std::nullopt).pages().empty());
    EXPECT_TRUE(Source(*path(Path::Page::only({})), std::nullopt).pages().empty());
    EXPECT_EQ(pageIdentifiers(Source(*path(Path::Page::only({ "p2", "p1" })), std::nullopt)),
        (std::vector<std::string> { "p2", "p1" }));
    // all() reads only files ending in lower-case .json, so b.JSON and notes.txt are skipped; its
    // order is not relied on, hence the sort.
    auto all = pageIdentifiers(Source(*path(Path::Page::all()), std::nullopt));
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<std::string> { "p1", "p2" })) << "only lower-case .json files";

    // With the pages folder gone, all() gives no pages rather than an error.
    fs::remove_all(m_folder / "pages");
    EXPECT_TRUE(Source(*path(Path::Page::all()), std::nullopt).pages().empty());
}

TEST_F(SourceTest, FailuresAreReadingOrDecodingErrors)
{
    write("pages/p1.json", page("p1"));
    write("pages/nameless.json", R"({"do_objectID":"n","name":5,"layers":[]})");
    write("pages/layerless.json", R"({"do_objectID":"x"})");
    write("pages/badlayer.json", page("b", R"({"do_objectID":"L"})"));

    // A name of the wrong type decodes as an empty name, while a page without layers is a decoding
    // error.
    EXPECT_EQ(Source(*path(Path::Page::only({ "nameless" })), std::nullopt).pages()[0].name, "");
    // A missing page file throws from the constructor even when an earlier page was read.
    EXPECT_THROW(Source(*path(Path::Page::only({ "p1", "missing" })), std::nullopt),
        std::filesystem::filesystem_error);
    EXPECT_THROW(
        Source(*path(Path::Page::only({ "layerless" })), std::nullopt), Quendle::DecodingError);
    EXPECT_THROW(
        Source(*path(Path::Page::only({ "badlayer" })), std::nullopt), Quendle::DecodingError)
        << "one bad top-level layer fails the page";

    // Through Path::sourceResult the failure becomes a stored Error of decoding kind instead of an
    // exception.
    write("document.json", "{ not json");
    const auto broken = path(std::nullopt);
    const auto& result = broken->sourceResult();
    ASSERT_TRUE(std::holds_alternative<Tarnwick::Error>(result));
    EXPECT_EQ(std::get<Tarnwick::Error>(result).kind(), Tarnwick::Error::Kind::decoding);
    ASSERT_NE(std::get<Tarnwick::Error>(result).decodingError(), nullptr);

    // A failure is kept for the life of the path; a new path loads afresh.
    write("document.json", R"({"do_objectID":"DOC"})");
    // sourceResult returns the same stored object after the file is repaired, so the error stays
    // until a new Path is made.
    EXPECT_EQ(&broken->sourceResult(), &result);
    EXPECT_TRUE(std::holds_alternative<Tarnwick::Error>(broken->sourceResult()));
    EXPECT_TRUE(
        std::holds_alternative<std::shared_ptr<Source>>(path(std::nullopt)->sourceResult()));

    fs::remove_all(m_folder);
    const auto missingPath = path(std::nullopt);
    const auto& missing = missingPath->sourceResult();
    ASSERT_TRUE(std::holds_alternative<Tarnwick::Error>(missing));
    EXPECT_EQ(std::get<Tarnwick::Error>(missing).kind(), Tarnwick::Error::Kind::reading);
    EXPECT_EQ(std::get<Tarnwick::Error>(missing).url(), m_root / "design.sketch")
        << "names the document file, not the folder";
}

TEST_F(SourceTest, PageIdentifiersCannotReachOutsideThePagesFolder)
{
    // A readable, valid page file outside "pages" that a crafted identifier would reach.
    write("secret.json", page("secret"));
    write("pages/p1.json", page("p1"));
    // Parent steps, subfolders and absolute paths are all rejected with a filesystem error, just
    // like a missing page.
    for (const char* identifier :
        { "../secret", "../../document/secret", "sub/p1", "..", "/etc/passwd" }) {
        SCOPED_TRACE(identifier);
        EXPECT_THROW(Source(*path(Path::Page::only({ identifier })), std::nullopt),
            std::filesystem::filesystem_error);
        // A valid page listed first does not rescue the selection: the result is still a reading
        // error.
        const auto crafted = path(Path::Page::only({ "p1", identifier }));
        const auto& result = crafted->sourceResult();
        ASSERT_TRUE(std::holds_alternative<Tarnwick::Error>(result));
        EXPECT_EQ(std::get<Tarnwick::Error>(result).kind(), Tarnwick::Error::Kind::reading);
    }
    EXPECT_EQ(Source(*path(Path::Page::only({ "p1" })), std::nullopt).pages().size(), 1u);
    // Even an absolute identifier yields a URL inside the document folder.
    const auto urls = path(Path::Page::only({ "/etc/passwd" }))->directoryPageURLs();
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_TRUE(urls[0].string().starts_with(m_folder.string())) << urls[0];
}

TEST_F(SourceTest, SymbolIndexHoldsTopLevelMastersLastOneWinning)
{
    const std::string nested
        = R"({"_class":"group","do_objectID":"G","frame":{"x":0,"y":0,"width":1,"height":1},)"
          R"("isVisible":true,"isFlippedHorizontal":false,"isFlippedVertical":false,"layers":[)"
        + symbolMaster("NESTED", "nested") + "]}";
    write("pages/p1.json",
        page("p1", symbolMaster("S", "first") + "," + symbolMaster("S", "second") + "," + nested));
    write(
        "pages/p2.json", page("p2", symbolMaster("S", "third") + "," + symbolMaster("T", "other")));

    // Only masters directly on a page enter the index, keyed by symbolID; when two masters share
    // one, the one read later replaces the earlier across pages in selection order, so S maps to
    // third.
    const Source source(*path(Path::Page::only({ "p1", "p2" })), std::nullopt);
    const auto& index = source.symbolsByIdentifier();
    EXPECT_EQ(&index, &source.symbolsByIdentifier());
    ASSERT_EQ(index.size(), 2u);
    EXPECT_EQ(index.at("S")->name, "third");
    EXPECT_EQ(index.count("NESTED"), 0u);

    const Source reversed(*path(Path::Page::only({ "p2", "p1" })), std::nullopt);
    // Reading p1 last makes its second S master the winner.
    EXPECT_EQ(reversed.symbolsByIdentifier().at("S")->name, "second");
    EXPECT_TRUE(Source(*path(std::nullopt), std::nullopt).symbolsByIdentifier().empty());
}

TEST_F(SourceTest, SourcesAreEqualByKindAndDocumentFile)
{
    // Equality ignores the page selection and artboard names, but not the document kind, including
    // a library's name.
    const Source normal(*path(std::nullopt), std::nullopt);
    EXPECT_TRUE(normal == Source(*path(Path::Page::all()), Source::ArtboardNames { { "A", "B" } }));
    EXPECT_FALSE(normal == Source(*path(std::nullopt, DocumentKind::library("L")), std::nullopt));
    EXPECT_FALSE(Source(*path(std::nullopt, DocumentKind::library("L")), std::nullopt)
        == Source(*path(std::nullopt, DocumentKind::library("M")), std::nullopt));
}

} // namespace
