#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace Quillet {

// Appends JSON text to one growing buffer in a single pass. The layout is compact unless an
// indent is given; numbers and texts are written the one way the application expects them
// (see appendNumber and appendString), so equal values always give equal text.
class JsonWriter
{
public:
    // indent 0 writes compact text; otherwise each member goes on its own line.
    explicit JsonWriter(int indent = 0);
    // Compact text handed to `sink` in pieces as it grows, so that a large document is never
    // held whole; flush() hands over the rest.
    explicit JsonWriter(std::ostream& sink);

    void flush();

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // Writes the separator that the previous member needs, then the key.
    void key(std::string_view name);

    void string(std::string_view text);
    void number(double value);
    void unsignedInteger(std::uint64_t value);
    void boolean(bool value);
    void null();

    const std::string& text() const { return m_text; }
    std::string take() { return std::move(m_text); }

    // The writing rules, usable on their own.
    static void appendString(std::string& out, std::string_view text);
    static void appendNumber(std::string& out, double value);

private:
    void beforeValue();
    void newline();

    std::string m_text;
    int m_indent = 0;
    std::ostream* m_sink = nullptr;
    // Per open container: whether it already holds an element.
    std::vector<char> m_hasElement;
    bool m_afterKey = false;
};

} // namespace Quillet
