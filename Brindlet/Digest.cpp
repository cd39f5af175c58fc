/*
 * Hashes the text's bytes with MD5 using OpenSSL's one-shot EVP_Digest. It writes the result as
 * lower-case hex, two characters per byte. A failed digest call throws instead of returning a
 * partial string.
 */
#include "Digest.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace Brindlet {

std::string md5(std::string_view text)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr) != 1)
        throw std::runtime_error("Computing an MD5 digest failed.");
    static constexpr char hexDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // The high nibble goes first, so the byte 0x9f becomes "9f".
        hex.push_back(hexDigits[digest[i] >> 4]);
        hex.push_back(hexDigits[digest[i] & 0xf]);
    }
    return hex;
}

} // namespace Brindlet
