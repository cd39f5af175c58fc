#pragma once

#include <QByteArray>

namespace Moxary::Standin {

// A secret from the system's random source, as lowercase hexadecimal text: signing keys and
// one-time codes that nobody can derive from what they see.
QByteArray randomSecret(int bytes = 32);

} // namespace Moxary::Standin
