/*
 * Derives reuse identifiers from C++ types: qualifiedName demangles the compiler's type name, and
 * unqualifiedName keeps the text after the last top-level "::".
 */
#include "ReuseIdentifier.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Moxary {

QString ReuseIdentifier::unqualifiedName(const QString& qualifiedName)
{
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < qualifiedName.size(); ++i) {
        const QChar c = qualifiedName.at(i);
        // Separators inside angle brackets are ignored, so "a::B<c::D>::E" starts at "E", past the
        // last "::" at depth 0.
        if (c == QLatin1Char('<'))
            ++depth;
        else if (c == QLatin1Char('>'))
            --depth;
        else if (depth == 0 && c == QLatin1Char(':') && i + 1 < qualifiedName.size()
            && qualifiedName.at(i + 1) == QLatin1Char(':')) {
            start = i + 2;
            ++i;
        }
    }
    return qualifiedName.mid(start);
}

QString ReuseIdentifier::qualifiedName(const std::type_info& type)
{
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    // When demangling fails, the raw compiler name is used instead.
    return QString::fromLatin1(status == 0 && demangled ? demangled.get() : type.name());
}

} // namespace Moxary
