/*
 * Builds the two kinds of Error, each carrying a ready what() text assembled from the underlying
 * error.
 */
#include "Error.h"

namespace Tarnwick {

namespace {

// Gives the what() text of a std::exception held by the pointer; a null pointer, or an exception
// of any other type, gives "unknown error".
std::string describe(std::exception_ptr error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        return exception.what();
    } catch (...) { }
    return "unknown error";
}

} // namespace

Error::Error(Kind kind, std::filesystem::path url, std::exception_ptr underlyingError,
    std::optional<Quendle::DecodingError> decodingError, std::string what)
    : m_kind(kind)
    , m_url(std::move(url))
    , m_underlyingError(std::move(underlyingError))
    , m_decodingError(std::move(decodingError))
    , m_what(std::move(what))
{ }

Error Error::reading(std::filesystem::path url, std::exception_ptr underlyingError)
{
    // The text is built before url is moved into the Error, so it still names the file.
    std::string what
        = "Reading Sketch document " + url.string() + " failed: " + describe(underlyingError);
    return Error(
        Kind::reading, std::move(url), std::move(underlyingError), std::nullopt, std::move(what));
}

Error Error::decoding(Quendle::DecodingError underlyingError)
{
    std::string what = "Decoding Sketch document failed at \"" + underlyingError.codingPathText()
        + "\": " + underlyingError.debugDescription();
    // The pointer takes its copy of the decoding error before that error is moved into the Error,
    // so both carry it in full; the URL stays empty for this kind.
    auto pointer = std::make_exception_ptr(underlyingError);
    return Error(
        Kind::decoding, {}, std::move(pointer), std::move(underlyingError), std::move(what));
}

} // namespace Tarnwick
