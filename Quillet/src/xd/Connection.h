#pragma once

#include <Quillet/src/Result.h>
#include <Quillet/src/xd/models/XDError.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace Quillet::xd {

// One TCP connection to XD's local service on the loopback interface. Writes never raise
// SIGPIPE (a peer that hangs up is an ordinary failure) and every wait for incoming bytes ends
// after the read deadline.
class Connection
{
public:
    // Connects to 127.0.0.1 on the port given as text; only a plain decimal number from 1 to
    // 65535 is a port.
    static Result<Connection, models::XDError> open(
        std::string_view port, std::chrono::milliseconds readDeadline);

    // The port as a number, or 0 when the text is not a valid port.
    static unsigned parsePort(std::string_view port);

    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection&& other) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();

    // Writes every byte, or gives the system's error text.
    std::string writeAll(std::string_view bytes);
    // Reads at most size bytes as soon as some are available. Gives the count read (0 once the
    // peer has closed), or the error text in place of the count.
    Result<std::size_t, std::string> readSome(char* buffer, std::size_t size);

private:
    Connection(int descriptor, std::chrono::milliseconds readDeadline);
    void close();

    int m_descriptor = -1;
    std::chrono::milliseconds m_readDeadline;
};

} // namespace Quillet::xd
