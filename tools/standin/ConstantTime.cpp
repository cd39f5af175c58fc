/*
 * Compares two byte arrays by OR-ing the XOR of every byte pair, so equal-length inputs are always
 * read to the end; different lengths return at once.
 */
#include "ConstantTime.h"

namespace Moxary::Standin {

bool equalInConstantTime(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

} // namespace Moxary::Standin
