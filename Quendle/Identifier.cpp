#include "Identifier.h"

#include "Decoder.h"
#include "Encoder.h"

#include <cstdint>
#include <cstdio>
#include <random>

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
    char text[48];
    std::snprintf(text, sizeof text, "MACOS-%08X-%04X-%04X-%04X-%012llX",
        static_cast<unsigned>(high >> 32), static_cast<unsigned>((high >> 16) & 0xFFFF),
        static_cast<unsigned>(high & 0xFFFF), static_cast<unsigned>(low >> 48),
        static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFULL));
    return Identifier(text);
}

Identifier Identifier::decode(const Decoder& decoder)
{
    return Identifier(decoder.decodeString());
}

void Identifier::encode(Encoder& encoder) const
{
    encoder.encodeString(rawValue);
}

} // namespace Quendle
