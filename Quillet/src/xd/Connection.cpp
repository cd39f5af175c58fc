/*
 * Opens a TCP connection to a port on the loopback address and moves bytes over it. Exactly one
 * Connection owns the descriptor: a move hands it over and leaves -1 behind. close runs on
 * destruction, and also before a move assignment takes another object's descriptor. connect, send,
 * poll and recv are retried when a signal interrupts them.
 */
#include "Connection.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Quillet::xd {

using models::XDError;
using models::XDErrorKind;

namespace {

std::string systemError(const char* step)
{
    // Reads errno at once, so it must be called before anything else can change errno.
    return std::string(step) + ": " + std::strerror(errno);
}

} // namespace

unsigned Connection::parsePort(std::string_view port)
{
    // A limit of five digits keeps value below 100000, so it cannot overflow. Leading zeros pass,
    // so "080" gives 80.
    if (port.empty() || port.size() > 5)
        return 0;
    unsigned value = 0;
    for (char c : port) {
        if (c < '0' || c > '9')
            return 0;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value <= 65535 ? value : 0;
}

Result<Connection, XDError> Connection::open(
    std::string_view port, std::chrono::milliseconds readDeadline)
{
    const unsigned number = parsePort(port);
    // 0 is the failure value, so the text "0" is refused as well.
    if (number == 0)
        return XDError(XDErrorKind::Io, std::nullopt, "invalid port number");

    const int descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0)
        return XDError(XDErrorKind::Io, std::nullopt, systemError("socket"));
    // Wrapped before connecting, so a failed connect still closes the descriptor when connection
    // goes out of scope.
    Connection connection(descriptor, readDeadline);

    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(number));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int result = 0;
    do {
        result = ::connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (result < 0 && errno == EINTR);
    if (result < 0)
        return XDError(XDErrorKind::Io, std::nullopt, systemError("connect"));
    return connection;
}

Connection::Connection(int descriptor, std::chrono::milliseconds readDeadline)
    : m_descriptor(descriptor)
    , m_readDeadline(readDeadline)
{ }

Connection::Connection(Connection&& other) noexcept
    : m_descriptor(std::exchange(other.m_descriptor, -1))
    , m_readDeadline(other.m_readDeadline)
{ }

Connection& Connection::operator=(Connection&& other) noexcept
{
    if (this != &other) {
        close();
        m_descriptor = std::exchange(other.m_descriptor, -1);
        m_readDeadline = other.m_readDeadline;
    }
    return *this;
}

Connection::~Connection()
{
    close();
}

void Connection::close()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_descriptor = -1;
}

std::string Connection::writeAll(std::string_view bytes)
{
    while (!bytes.empty()) {
        const auto written = ::send(m_descriptor, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return systemError("send");
        }
        // send may write only part of the bytes, and the loop sends the rest.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

Result<std::size_t, std::string> Connection::readSome(char* buffer, std::size_t size)
{
    for (;;) {
        pollfd entry { m_descriptor, POLLIN, 0 };
        const auto ready = ::poll(
            &entry, 1, static_cast<int>(std::min<std::int64_t>(m_readDeadline.count(), INT32_MAX)));
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return systemError("poll");
        }
        if (ready == 0)
            return std::string("no reply within the read deadline");
        const auto received = ::recv(m_descriptor, buffer, size, 0);
        if (received < 0) {
            if (errno == EINTR)
                continue;
            return systemError("recv");
        }
        return static_cast<std::size_t>(received);
    }
}

} // namespace Quillet::xd
