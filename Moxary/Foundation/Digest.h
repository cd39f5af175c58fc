#pragma once

class QByteArray;
class QString;

namespace Moxary::Digest {

// 32 lower-case hexadecimal digits: a stable key for avatars and cached images.
QString md5Hex(const QByteArray& data);

} // namespace Moxary::Digest
