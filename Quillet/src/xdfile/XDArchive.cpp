/*
 * Wraps libzip for reading an archive. open takes a path and a per-member size limit, openMember
 * checks one entry's encryption and compression method before opening it, and Member::readText
 * inflates the whole entry into a string. Each object owns its libzip pointer through a private
 * Handle whose destructor releases it, so closing follows ownership. The limit given to open is
 * copied into every Member, which enforces it while reading.
 */
#include "XDArchive.h"

#include <simdjson.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Quillet::xdfile {

using Kind = XDFileError::Kind;

namespace {

std::string zipErrorText(zip_error_t* error)
{
    return zip_error_strerror(error);
}

std::string zipErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

} // namespace

// Kept out of the header, which holds only a unique_ptr to it, so zip.h stays private to this
// file.
struct XDArchive::Handle
{
    zip_t* archive = nullptr;
    ~Handle()
    {
        // zip_discard closes the archive without writing anything back.
        if (archive)
            zip_discard(archive);
    }
};

struct XDArchive::Member::Handle
{
    zip_file_t* file = nullptr;
    ~Handle()
    {
        if (file)
            zip_fclose(file);
    }
};

// Defaulted here, where both Handle types are complete, because unique_ptr needs the full type to
// destroy what it owns.
XDArchive::XDArchive(XDArchive&&) noexcept = default;
XDArchive& XDArchive::operator=(XDArchive&&) noexcept = default;
XDArchive::~XDArchive() = default;
XDArchive::Member::Member(Member&&) noexcept = default;
XDArchive::Member::~Member() = default;

Result<XDArchive, XDFileError> XDArchive::open(
    const std::string& path, std::uint64_t maxMemberBytes)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return XDFileError(Kind::ReadFailed, std::strerror(errno));
    int errorCode = 0;
    // ZIP_CHECKCONS asks libzip for extra consistency checks of the archive structure on opening.
    zip_t* archive = zip_fdopen(descriptor, ZIP_CHECKCONS, &errorCode);
    if (!archive) {
        ::close(descriptor);
        return XDFileError(Kind::ExtractFailed, zipErrorText(errorCode));
    }
    XDArchive result;
    result.m_handle = std::make_unique<Handle>();
    result.m_handle->archive = archive;
    result.m_maxMemberBytes = maxMemberBytes;
    return result;
}

std::uint64_t XDArchive::memberCount() const
{
    const auto count = zip_get_num_entries(m_handle->archive, 0);
    // A negative count, libzip's error return, is reported as an empty archive.
    return count < 0 ? 0 : static_cast<std::uint64_t>(count);
}

Result<XDArchive::Member, XDFileError> XDArchive::openMember(std::uint64_t index)
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    // Names are UTF-8 only where the member says so, code page 437 otherwise.
    if (zip_stat_index(m_handle->archive, index, ZIP_FL_ENC_STRICT, &stat) != 0)
        return XDFileError(Kind::ExtractFailed, zipErrorText(zip_get_error(m_handle->archive)));
    const std::string name = (stat.valid & ZIP_STAT_NAME) ? stat.name : "";
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
        return XDFileError(Kind::ExtractFailed, "member " + name + " is encrypted");
    if (stat.valid & ZIP_STAT_COMP_METHOD) {
        const auto method = stat.comp_method;
        if (method != ZIP_CM_STORE && method != ZIP_CM_DEFLATE && method != ZIP_CM_BZIP2)
            return XDFileError(Kind::ExtractFailed,
                "member " + name + " uses unsupported compression method "
                    + std::to_string(method));
    }
    // The size limit is applied when a member is read: members that are never read (images,
    // say) may be as large as they like.
    const std::uint64_t size = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;

    zip_file_t* file = zip_fopen_index(m_handle->archive, index, 0);
    if (!file)
        return XDFileError(Kind::ExtractFailed, zipErrorText(zip_get_error(m_handle->archive)));
    Member member;
    member.m_handle = std::make_unique<Member::Handle>();
    member.m_handle->file = file;
    member.m_name = name;
    // A size libzip did not report is stored as 0, so readText's first check passes and only the
    // running count holds the data to the limit.
    member.m_size = size;
    member.m_maxBytes = m_maxMemberBytes;
    return member;
}

Result<std::string, XDFileError> XDArchive::Member::readText()
{
    // A declared size already over the limit is refused before any buffer is made.
    if (m_size > m_maxBytes)
        return XDFileError(Kind::ReadFailed,
            "member " + m_name + " of " + std::to_string(m_size) + " bytes exceeds the limit of "
                + std::to_string(m_maxBytes) + " bytes");
    // Read straight into the text. The declared size is only a claim, so it never makes more
    // than a modest first allocation, and the data itself is held to the limit.
    constexpr std::uint64_t largestFirstAllocation = std::uint64_t { 256 } << 20;
    constexpr std::uint64_t smallestStep = 64 * 1024;
    std::string text;
    text.resize(static_cast<std::size_t>(
        std::max(std::min(m_size, largestFirstAllocation) + 1, smallestStep)));
    std::uint64_t filled = 0;
    for (;;) {
        if (filled == text.size()) {
            if (filled > m_maxBytes)
                return XDFileError(Kind::ReadFailed,
                    "member " + m_name + " exceeds the limit of " + std::to_string(m_maxBytes)
                        + " bytes");
            // Growth doubles but stops one byte past the limit, and filling that byte is how an
            // oversize member is caught, by the check above or the one after the loop. With a
            // limit of 100000, a full 65536-byte buffer grows to 100001.
            text.resize(static_cast<std::size_t>(std::min(filled * 2, m_maxBytes + 1)));
        }
        // zip_fread returns 0 at the end of the data and a negative count on failure.
        const auto count = zip_fread(m_handle->file, text.data() + filled, text.size() - filled);
        if (count < 0)
            return XDFileError(Kind::ReadFailed, zipErrorText(zip_file_get_error(m_handle->file)));
        if (count == 0)
            break;
        filled += static_cast<std::uint64_t>(count);
    }
    if (filled > m_maxBytes)
        return XDFileError(Kind::ReadFailed,
            "member " + m_name + " exceeds the limit of " + std::to_string(m_maxBytes) + " bytes");
    text.resize(static_cast<std::size_t>(filled));
    // Validation runs on the trimmed text, so unused buffer bytes are never checked.
    if (!simdjson::validate_utf8(text.data(), text.size()))
        return XDFileError(Kind::ReadFailed, "member " + m_name + " is not valid UTF-8");
    return text;
}

} // namespace Quillet::xdfile
