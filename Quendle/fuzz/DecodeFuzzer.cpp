// Feeds arbitrary bytes to every top-level decode entry point of the model. Decoding may only
// return an object or raise DecodingError; anything else (a crash, a sanitizer report, another
// exception, a hang) is a finding.

#include <Quendle/APIConfiguration.h>
#include <Quendle/Component.h>
#include <Quendle/Flow.h>
#include <Quendle/JsonDocument.h>
#include <Quendle/JsonEncoder.h>
#include <Quendle/Organization.h>
#include <Quendle/Project.h>
#include <Quendle/Screen.h>
#include <Quendle/SearchResult.h>
#include <Quendle/Snapshot.h>
#include <Quendle/Styleguide.h>
#include <Quendle/User.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

template <class T>
void decodeAndEncode(std::string_view json, const Quendle::DecoderOptions& options, bool encode)
{
    try {
        auto value = Quendle::decodeJson<std::shared_ptr<T>>(json, options);
        if constexpr (Quendle::EncodableType<T>) {
            if (encode && value) {
                try {
                    (void)Quendle::encodeJson(value);
                } catch (const Quendle::EncodingError&) { }
            }
        }
    } catch (const Quendle::DecodingError&) { }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks the entry point and the coder flags; the rest is the JSON.
    const std::uint8_t selector = data[0];
    const std::string_view json(reinterpret_cast<const char*>(data + 1), size - 1);
    Quendle::DecoderOptions options;
    if (selector & 0x80)
        options.userInfo[Quendle::CodingUserInfoKey::fromImportSource().rawValue] = true;
    const bool encode = selector & 0x40;
    switch (selector & 0x0F) {
    case 0:
        decodeAndEncode<Quendle::Project>(json, options, encode);
        break;
    case 1:
        decodeAndEncode<Quendle::Styleguide>(json, options, encode);
        break;
    case 2:
        decodeAndEncode<Quendle::User>(json, options, encode);
        break;
    case 3:
        decodeAndEncode<Quendle::Organization>(json, options, encode);
        break;
    case 4:
        decodeAndEncode<Quendle::APIConfiguration>(json, options, encode);
        break;
    case 5:
        decodeAndEncode<Quendle::Screen>(json, options, encode);
        break;
    case 6:
        decodeAndEncode<Quendle::Snapshot>(json, options, encode);
        break;
    case 7:
        decodeAndEncode<Quendle::Component>(json, options, encode);
        break;
    case 8:
        decodeAndEncode<Quendle::Flow>(json, options, encode);
        break;
    default:
        decodeAndEncode<Quendle::SearchResult>(json, options, encode);
        break;
    }
    return 0;
}
