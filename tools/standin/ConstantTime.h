#pragma once

#include <QByteArray>

namespace Moxary::Standin {

// Compares secrets (signatures, tokens) without letting the time taken tell how many leading
// bytes matched.
bool equalInConstantTime(const QByteArray& a, const QByteArray& b);

} // namespace Moxary::Standin
