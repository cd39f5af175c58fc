#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace QuilletTest {

// A folder of its own for one test, removed with everything in it afterwards.
class TemporaryFolder
{
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& path() const { return m_path; }
    // The path of `name` inside the folder.
    std::string file(std::string_view name) const;
    // Writes `bytes` to `name` inside the folder and gives its path.
    std::string write(std::string_view name, std::string_view bytes) const;

private:
    std::string m_path;
};

struct ArchiveMember
{
    enum class Method { Store, Deflate, Bzip2 };
    std::string name;
    std::string data;
    Method method = Method::Deflate;
};

// Writes a zip archive through libzip's writer; false when libzip refused.
bool writeArchive(const std::string& path, const std::vector<ArchiveMember>& members);

// Runs a program with its arguments in `folder` and gives its exit status (-1 when it could not
// run). Standard output and error are dropped.
int runTool(const std::vector<std::string>& arguments, const std::string& folder);

// The file URL of an absolute path, every byte outside the unreserved set percent-encoded.
std::string fileUrl(std::string_view path);

// The whole content of a fixture file.
std::string fixture(std::string_view name);

} // namespace QuilletTest
