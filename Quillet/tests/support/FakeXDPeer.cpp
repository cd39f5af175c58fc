/*
 * Serves scripted TCP exchanges on loopback from a background thread so client code can be tested
 * against length-prefixed frames. The constructor binds a kernel-chosen port, creates a stop pipe
 * and starts serve. serve accepts connections one by one and runs one script per connection
 * through serveConnection, then counts, without answering, any extra connections. Every poll also
 * watches the stop pipe and the step deadline, so finish can wake the thread with one byte and
 * join it. Connection counts, received frames and problems are shared with the test thread under
 * m_mutex, and the accessors return copies.
 */
#include "FakeXDPeer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace QuilletTest {

// Prefixes the body with its length as eight big-endian bytes, filled from the last byte backward;
// a 300-byte body gets 0x01 and 0x2C in its final two header bytes and zeros before them.
std::string FakeXDPeer::frame(std::string_view body)
{
    std::string message(8, '\0');
    std::uint64_t length = body.size();
    for (int i = 7; i >= 0; --i, length >>= 8)
        message[static_cast<std::size_t>(i)] = static_cast<char>(length & 0xFF);
    message.append(body);
    return message;
}

FakeXDPeer::Script FakeXDPeer::exchange(std::string_view replyBody)
{
    // The first read takes the client's handshake frame, which is answered with the fixed success
    // body.
    return { read(), reply(handshakeSuccess), read(), reply(replyBody) };
}

FakeXDPeer::FakeXDPeer(std::vector<Script> scripts, std::chrono::milliseconds stepDeadline)
    : m_scripts(std::move(scripts))
    , m_stepDeadline(stepDeadline)
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    // Port 0 lets the kernel pick a free port, which getsockname reads back below.
    address.sin_port = 0;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Any failing call aborts construction before the thread is started.
    if (m_listener < 0
        || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(m_listener, 8) != 0
        || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0
        || ::pipe2(m_stopPipe, O_CLOEXEC) != 0)
        throw std::runtime_error("the fake XD peer cannot listen on loopback");
    m_port = ntohs(address.sin_port);
    // The thread starts last, once the port and stop pipe are ready.
    m_thread = std::thread([this] { serve(); });
}

FakeXDPeer::~FakeXDPeer()
{
    // Joining first keeps the serving thread from polling descriptors that are about to be closed.
    finish();
    ::close(m_listener);
    ::close(m_stopPipe[0]);
    ::close(m_stopPipe[1]);
}

void FakeXDPeer::finish()
{
    // A second call, such as the destructor's after a test already called finish, does nothing.
    if (!m_thread.joinable())
        return;
    const char stop = 's';
    // The byte is never read back, so the pipe stays readable and every later poll sees the stop
    // request.
    [[maybe_unused]] auto written = ::write(m_stopPipe[1], &stop, 1);
    m_thread.join();
}

std::size_t FakeXDPeer::connectionCount()
{
    std::lock_guard lock(m_mutex);
    return m_connections;
}

std::vector<std::vector<std::string>> FakeXDPeer::frames()
{
    std::lock_guard lock(m_mutex);
    return m_frames;
}

std::vector<std::string> FakeXDPeer::problems()
{
    std::lock_guard lock(m_mutex);
    return m_problems;
}

bool FakeXDPeer::waitFor(int descriptor, short events)
{
    pollfd entries[2] = { { descriptor, events, 0 }, { m_stopPipe[0], POLLIN, 0 } };
    // A timeout, a poll error, or readiness of only the stop pipe all return false.
    const auto ready = ::poll(entries, 2, static_cast<int>(m_stepDeadline.count()));
    // Pending bytes or a hang-up are still served after a stop request, so that a client's
    // last act is seen.
    return ready > 0 && (entries[0].revents & (events | POLLHUP | POLLERR));
}

void FakeXDPeer::serve()
{
    for (const auto& script : m_scripts) {
        pollfd entries[2] = { { m_listener, POLLIN, 0 }, { m_stopPipe[0], POLLIN, 0 } };
        // Stops when no client connects within the deadline or a stop is requested; the stop check
        // wins even if a connection is also pending.
        if (::poll(entries, 2, static_cast<int>(m_stepDeadline.count())) <= 0
            || (entries[1].revents & POLLIN))
            return;
        const int descriptor = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (descriptor < 0)
            return;
        std::vector<std::string> received;
        {
            std::lock_guard lock(m_mutex);
            // Counted before serving, so a test can see the connection while its exchange is under
            // way.
            ++m_connections;
        }
        // A connection abandoned midway still records the frames read so far.
        serveConnection(descriptor, script, received);
        ::close(descriptor);
        std::lock_guard lock(m_mutex);
        // Frames are published only after the connection is closed.
        m_frames.push_back(std::move(received));
    }
    // Any further connection is a client bug the tests look for: count it, answer nothing.
    for (;;) {
        pollfd entries[2] = { { m_listener, POLLIN, 0 }, { m_stopPipe[0], POLLIN, 0 } };
        if (::poll(entries, 2, static_cast<int>(m_stepDeadline.count())) <= 0
            || (entries[1].revents & POLLIN))
            return;
        const int descriptor = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (descriptor < 0)
            return;
        ::close(descriptor);
        std::lock_guard lock(m_mutex);
        ++m_connections;
    }
}

void FakeXDPeer::serveConnection(
    int descriptor, const Script& script, std::vector<std::string>& received)
{
    auto problem = [this](std::string text) {
        std::lock_guard lock(m_mutex);
        m_problems.push_back(std::move(text));
    };
    // Returns false on timeout, stop request, end of stream or receive error; each recv asks for
    // at most the missing bytes, capped by the 4096-byte buffer.
    auto readExactly = [&](std::string& out, std::size_t count) {
        out.clear();
        char buffer[4096];
        while (out.size() < count) {
            if (!waitFor(descriptor, POLLIN))
                return false;
            const auto got
                = ::recv(descriptor, buffer, std::min(sizeof buffer, count - out.size()), 0);
            if (got <= 0)
                return false;
            out.append(buffer, static_cast<std::size_t>(got));
        }
        return true;
    };

    for (const auto& step : script) {
        switch (step.kind) {
        case Step::Kind::ReadFrame: {
            std::string header;
            if (!readExactly(header, 8)) {
                problem("no frame header from the client");
                return;
            }
            std::uint64_t length = 0;
            // Reassembles the big-endian length written by frame.
            for (unsigned char byte : header)
                length = (length << 8) | byte;
            std::string body;
            // Lengths above 64 MiB (67108864 bytes) are refused before any body is read.
            if (length > (64u << 20) || !readExactly(body, static_cast<std::size_t>(length))) {
                problem("short frame body from the client");
                return;
            }
            received.push_back(std::move(body));
            break;
        }
        case Step::Kind::Send: {
            std::string_view rest = step.bytes;
            while (!rest.empty()) {
                // With pieceSize 4 a 10-byte reply goes out as 4, 4 and 2 bytes; if send accepts
                // fewer, the loop sends the rest.
                const auto piece
                    = step.pieceSize == 0 ? rest.size() : std::min(step.pieceSize, rest.size());
                // A send timeout ends the connection without recording a problem.
                if (!waitFor(descriptor, POLLOUT))
                    return;
                // MSG_NOSIGNAL turns a write to a closed socket into an error return instead of
                // SIGPIPE.
                const auto sent = ::send(descriptor, rest.data(), piece, MSG_NOSIGNAL);
                if (sent <= 0)
                    return; // the client hung up early, which some tests expect
                rest.remove_prefix(static_cast<std::size_t>(sent));
            }
            break;
        }
        case Step::Kind::Close:
            // Returning lets serve close the descriptor.
            return;
        case Step::Kind::WaitForClose: {
            char byte;
            // Incoming bytes are discarded; recv returning 0 or an error counts as the client
            // hanging up.
            while (waitFor(descriptor, POLLIN)) {
                if (::recv(descriptor, &byte, 1, 0) <= 0)
                    return;
            }
            // Reached when the deadline passes or a stop is requested before the hang-up.
            problem("the client did not hang up");
            return;
        }
        }
    }
}

} // namespace QuilletTest
