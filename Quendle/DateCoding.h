#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Quendle {

class Decoder;
class Encoder;

// The model's date value.
using Date = std::chrono::system_clock::time_point;

// The application's date text, "yyyy-MM-dd'T'HH:mm:ss.SSSZZZZZ" in GMT, for example
// "2023-04-05T06:07:08.009Z". Parsing is strict: four-digit year, every field two digits, exactly
// three fraction digits, a real calendar date, and a zone of "Z" or "+HH:MM" / "-HH:MM".
std::optional<Date> parseApplicationDate(std::string_view text);
// Always written in GMT ("Z"), the fraction truncated to milliseconds.
std::string formatApplicationDate(Date date);

// How a decoder reads a date. The library fixes no format; callers pick one.
class DateDecodingStrategy
{
public:
    using Function = std::function<Date(const Decoder&)>;

    // The application's text form (see parseApplicationDate). The default of DecoderOptions.
    static DateDecodingStrategy applicationFormat();
    // A number of seconds since 2001-01-01 00:00:00 GMT.
    static DateDecodingStrategy deferredToDate();
    static DateDecodingStrategy secondsSince1970();
    static DateDecodingStrategy millisecondsSince1970();
    static DateDecodingStrategy custom(Function function);

    Date decode(const Decoder& decoder) const { return m_function(decoder); }

private:
    explicit DateDecodingStrategy(Function function)
        : m_function(std::move(function))
    { }

    Function m_function;
};

// How an encoder writes a date.
class DateEncodingStrategy
{
public:
    using Function = std::function<void(Date, Encoder&)>;

    static DateEncodingStrategy applicationFormat();
    static DateEncodingStrategy deferredToDate();
    static DateEncodingStrategy secondsSince1970();
    static DateEncodingStrategy millisecondsSince1970();
    static DateEncodingStrategy custom(Function function);

    void encode(Date date, Encoder& encoder) const { m_function(date, encoder); }

private:
    explicit DateEncodingStrategy(Function function)
        : m_function(std::move(function))
    { }

    Function m_function;
};

} // namespace Quendle
