/*
 * Draws `bytes` bytes from the system random source; the hex result is twice as long.
 */
#include "RandomSecret.h"

#include <QRandomGenerator>

namespace Moxary::Standin {

QByteArray randomSecret(int bytes)
{
    QByteArray secret(bytes, Qt::Uninitialized);
    for (char& byte : secret)
        byte = static_cast<char>(QRandomGenerator::system()->bounded(256));
    return secret.toHex();
}

} // namespace Moxary::Standin
