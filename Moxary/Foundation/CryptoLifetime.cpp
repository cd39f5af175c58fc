/*
 * Tells OpenSSL to skip its exit-time cleanup of global state.
 */
#include "CryptoLifetime.h"

#include <openssl/crypto.h>

namespace Moxary {

void keepCryptoUntilExit()
{
    OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr);
}

} // namespace Moxary
