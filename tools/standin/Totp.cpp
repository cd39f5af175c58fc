/*
 * Computes and checks time-based one-time codes: decodeBase32 turns the shared secret into key
 * bytes, code derives six digits for a time, and accepts tests a submitted code against three
 * neighbouring steps.
 */
#include "Totp.h"

#include "ConstantTime.h"

#include <QMessageAuthenticationCode>

namespace Moxary::Standin {

QByteArray Totp::decodeBase32(const QString& secret)
{
    static const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ234567");
    QByteArray bytes;
    quint32 buffer = 0;
    int bits = 0;
    for (const QChar c : secret) {
        // Padding and spaces are skipped so grouped or padded secrets decode; any other
        // non-alphabet character makes the whole secret invalid.
        if (c == QLatin1Char('=') || c == QLatin1Char(' '))
            continue;
        const qsizetype value = alphabet.indexOf(c.toUpper());
        if (value < 0)
            return {};
        buffer = (buffer << 5) | quint32(value);
        bits += 5;
        // A byte is emitted whenever eight bits have collected; leftover bits below eight at the
        // end are dropped.
        if (bits >= 8) {
            bits -= 8;
            bytes.append(char((buffer >> bits) & 0xff));
        }
    }
    return bytes;
}

QString Totp::code(const QByteArray& key, qint64 unixSeconds)
{
    // Thirty-second steps: times 0 to 29 give step 0, 59 gives step 1.
    const quint64 step = quint64(unixSeconds / 30);
    QByteArray counter(8, '\0');
    // The step is written big-endian into eight bytes.
    for (int i = 0; i < 8; ++i)
        counter[7 - i] = char((step >> (8 * i)) & 0xff);
    const QByteArray mac = QMessageAuthenticationCode::hash(counter, key, QCryptographicHash::Sha1);
    // The low four bits of the last MAC byte pick an offset from 0 to 15, so the four bytes read
    // end no later than index 18 of the 20-byte SHA-1 MAC.
    const int offset = mac.at(mac.size() - 1) & 0x0f;
    const quint32 binary = (quint32(quint8(mac.at(offset)) & 0x7f) << 24)
        | (quint32(quint8(mac.at(offset + 1))) << 16) | (quint32(quint8(mac.at(offset + 2))) << 8)
        | quint32(quint8(mac.at(offset + 3)));
    // The top bit is masked off above; the remainder is zero-padded, so 4213 becomes "004213".
    return QStringLiteral("%1").arg(binary % 1000000, 6, 10, QLatin1Char('0'));
}

bool Totp::accepts(const QByteArray& key, const QString& code, qint64 unixSeconds)
{
    if (key.isEmpty() || code.size() != 6)
        return false;
    bool accepted = false;
    // All three steps are always computed and compared, without stopping at a match, so the time
    // taken does not show which step matched.
    for (const qint64 drift : { -30, 0, 30 })
        accepted |= equalInConstantTime(
            Totp::code(key, unixSeconds + drift).toLatin1(), code.toLatin1());
    return accepted;
}

} // namespace Moxary::Standin
