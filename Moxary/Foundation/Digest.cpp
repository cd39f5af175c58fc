/*
 * Hashes the bytes with MD5 through Qt and hex-encodes the digest as Latin-1 text.
 */
#include "Digest.h"

#include <QCryptographicHash>
#include <QString>

namespace Moxary::Digest {

QString md5Hex(const QByteArray& data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex());
}

} // namespace Moxary::Digest
