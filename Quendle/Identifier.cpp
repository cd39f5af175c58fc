#include "Identifier.h"

#include "Decoder.h"
#include "Encoder.h"

#include <cstdint>
#include <random>
#include <string>
#include <utility>

namespace Quendle {

Identifier Identifier::local()
{
    thread_local std::mt19937_64 generator { [] {
        std::random_device device;
        std::seed_seq seed { device(), device(), device(), device(), device(), device() };
        return std::mt19937_64(seed);
    }() };
    std::uint64_t high = generator();
    std::uint64_t low = generator();
    // A version 4 (random) UUID of the RFC 4122 variant.
    high = (high & 0xFFFFFFFFFFFF0FFFULL) | 0x0000000000004000ULL;
    low = (low & 0x3FFFFFFFFFFFFFFFULL) | 0x8000000000000000ULL;
    // Formatted by hand: local identifiers are made for every colour and style the service sends
    // without one, and a formatted print costs more than the rest of making one.
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    std::string text = "MACOS-XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX";
    const auto put = [&text](std::size_t at, std::uint64_t value, int count) {
        for (int digit = count - 1; digit >= 0; --digit, value >>= 4)
            text[at + static_cast<std::size_t>(digit)] = hexDigits[value & 0xF];
    };
    put(6, high >> 32, 8);
    put(15, (high >> 16) & 0xFFFF, 4);
    put(20, high & 0xFFFF, 4);
    put(25, low >> 48, 4);
    put(30, low & 0xFFFFFFFFFFFFULL, 12);
    return Identifier(std::move(text));
}

Identifier Identifier::decode(const Decoder& decoder)
{
    return Identifier(decoder.decodeStringView());
}

void Identifier::encode(Encoder& encoder) const
{
    encoder.encodeString(rawValue);
}

} // namespace Quendle
