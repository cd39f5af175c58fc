/*
 * Builds test inputs on disk and runs outside programs on them. A TemporaryFolder made with
 * mkdtemp gives the paths that the other helpers and the tests write to. Archives are written
 * through libzip with a compression method chosen per member. External tools run inside a given
 * folder with their output dropped. Paths turn into percent-encoded file URLs, and fixture files
 * are read whole.
 */
#include "TestArchive.h"

#include <zip.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>

extern char** environ;

namespace QuilletTest {

TemporaryFolder::TemporaryFolder()
{
    // mkdtemp replaces the trailing XXXXXX in place. If it fails, m_path stays empty and file()
    // then gives paths such as "/name" at the root.
    std::string pattern = (std::filesystem::temp_directory_path() / "quillet-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()))
        m_path = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code ignored;
    // An empty path means mkdtemp failed, so there is nothing to remove.
    if (!m_path.empty())
        std::filesystem::remove_all(m_path, ignored);
}

std::string TemporaryFolder::file(std::string_view name) const
{
    return m_path + "/" + std::string(name);
}

std::string TemporaryFolder::write(std::string_view name, std::string_view bytes) const
{
    const auto path = file(name);
    // Parent folders are created first, so nested names such as "artwork/.../x.agc" can be written
    // in one call. Write failures are not reported, and the path is returned regardless.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    return path;
}

bool writeArchive(const std::string& path, const std::vector<ArchiveMember>& members)
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    for (const auto& member : members) {
        // The final 0 tells libzip not to free the buffer. The buffer points into member.data, so
        // members must outlive zip_close, which is where the data is actually read.
        zip_source_t* source
            = zip_source_buffer(archive, member.data.data(), member.data.size(), 0);
        const auto index
            = source ? zip_file_add(archive, member.name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        // When the add fails, the source still belongs to this code and is freed here.
        if (index < 0) {
            zip_source_free(source);
            // zip_discard drops the archive without writing anything to path.
            zip_discard(archive);
            return false;
        }
        // Any method that is not Store or Bzip2 falls back to deflate, which is also the member
        // default.
        const std::int32_t method = member.method == ArchiveMember::Method::Store ? ZIP_CM_STORE
            : member.method == ArchiveMember::Method::Bzip2                       ? ZIP_CM_BZIP2
                                                                                  : ZIP_CM_DEFLATE;
        if (zip_set_file_compression(archive, std::uint64_t(index), method, 0) != 0) {
            zip_discard(archive);
            return false;
        }
    }
    // Compression and writing happen at close, so its result decides whether the whole archive
    // succeeded.
    return zip_close(archive) == 0;
}

int runTool(const std::vector<std::string>& arguments, const std::string& folder)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both output streams of the tool go to /dev/null, so tests stay quiet.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // The child starts in folder, so relative archive and member names among the arguments resolve
    // there.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    std::vector<std::string> texts = arguments;
    std::vector<char*> argv;
    for (auto& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    // argv[0] is both the program and its first argument; it is looked up through PATH when it has
    // no slash.
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    // A failed wait and a death by signal both give -1, the same as a failed spawn.
    if (::waitpid(child, &status, 0) < 0 || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

std::string fileUrl(std::string_view path)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z')
            || (byte >= '0' && byte <= '9') || c == '/' || c == '-' || c == '_' || c == '.'
            || c == '~';
        if (plain) {
            url.push_back(c);
        } else {
            // Each other byte becomes % followed by two uppercase hex digits, high nibble first;
            // byte 0xC3 becomes "%C3".
            url.push_back('%');
            url.push_back(hex[byte >> 4]);
            url.push_back(hex[byte & 0xF]);
        }
    }
    return url;
}

std::string fixture(std::string_view name)
{
    // A missing fixture gives an empty string rather than an error.
    std::ifstream in(std::string(MOXARY_FIXTURES_DIR) + "/" + std::string(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace QuilletTest
