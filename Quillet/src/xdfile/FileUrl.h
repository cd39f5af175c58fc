#pragma once

#include <Quillet/src/Result.h>
#include <Quillet/src/xdfile/XDFileError.h>

#include <string>
#include <string_view>

namespace Quillet::xdfile {

// The local file a document URL names: an absolute URL with a hierarchical path and no host
// other than "localhost"; each path segment is percent-decoded. Any scheme is accepted, as XD
// reports documents by URL without always saying "file".
Result<std::string, XDFileError> localPathOfUrl(std::string_view url);

} // namespace Quillet::xdfile
