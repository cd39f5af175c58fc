#pragma once

#include <Quillet/src/Result.h>
#include <Quillet/src/xdfile/XDFileError.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Quillet::xdfile {

// A zip archive opened for reading: stored, deflated and bzip2 members, zip64 archives.
// Encrypted members and other compression methods are refused, and no member larger than the
// size limit is ever inflated, so a compression bomb ends as an error.
class XDArchive
{
public:
    static Result<XDArchive, XDFileError> open(
        const std::string& path, std::uint64_t maxMemberBytes);

    XDArchive(XDArchive&&) noexcept;
    XDArchive& operator=(XDArchive&&) noexcept;
    ~XDArchive();

    std::uint64_t memberCount() const;

    // One opened member. Opening checks its local header, encryption and method.
    class Member
    {
    public:
        Member(Member&&) noexcept;
        ~Member();

        const std::string& name() const { return m_name; }
        // All of its data, checked against its CRC, which must be valid UTF-8.
        Result<std::string, XDFileError> readText();

    private:
        friend class XDArchive;
        Member() = default;

        struct Handle;
        std::unique_ptr<Handle> m_handle;
        std::string m_name;
        std::uint64_t m_size = 0;
        std::uint64_t m_maxBytes = 0;
    };

    Result<Member, XDFileError> openMember(std::uint64_t index);

private:
    XDArchive() = default;

    struct Handle;
    std::unique_ptr<Handle> m_handle;
    std::uint64_t m_maxMemberBytes = 0;
};

} // namespace Quillet::xdfile
