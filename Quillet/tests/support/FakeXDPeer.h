#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace QuilletTest {

// A loopback stand-in for XD's local API. It listens on 127.0.0.1 on a free port and serves the
// scripted connections in order, one script per accepted connection. Every wait is bounded, so
// a test against a misbehaving client fails instead of hanging, and every frame it receives is
// recorded.
class FakeXDPeer
{
public:
    struct Step
    {
        enum class Kind {
            ReadFrame, // read one length-prefixed message and record its body
            Send, // send bytes as they stand, in pieces of pieceSize (0: all at once)
            Close, // close the connection now
            WaitForClose, // send nothing more; wait until the client hangs up
        };
        Kind kind = Kind::ReadFrame;
        std::string bytes;
        std::size_t pieceSize = 0;
    };
    using Script = std::vector<Step>;

    static std::string frame(std::string_view body);
    static Step read() { return { Step::Kind::ReadFrame, {}, 0 }; }
    static Step send(std::string bytes, std::size_t pieceSize = 0)
    {
        return { Step::Kind::Send, std::move(bytes), pieceSize };
    }
    static Step reply(std::string_view body, std::size_t pieceSize = 0)
    {
        return send(frame(body), pieceSize);
    }
    static Step close() { return { Step::Kind::Close, {}, 0 }; }
    static Step waitForClose() { return { Step::Kind::WaitForClose, {}, 0 }; }

    // The usual connection: a successful handshake, then one request answered with replyBody.
    static Script exchange(std::string_view replyBody);
    static constexpr std::string_view handshakeSuccess = R"({"success":true})";

    explicit FakeXDPeer(std::vector<Script> scripts,
        std::chrono::milliseconds stepDeadline = std::chrono::seconds(10));
    ~FakeXDPeer();
    FakeXDPeer(const FakeXDPeer&) = delete;
    FakeXDPeer& operator=(const FakeXDPeer&) = delete;

    std::uint16_t port() const { return m_port; }
    std::string portText() const { return std::to_string(m_port); }

    // Stops accepting and waits for the serving thread; the recordings are final afterwards.
    void finish();
    // Connections accepted so far.
    std::size_t connectionCount();
    // The message bodies received on each connection, in order.
    std::vector<std::vector<std::string>> frames();
    // Failures of the peer itself (a step that timed out, a short frame).
    std::vector<std::string> problems();

private:
    void serve();
    void serveConnection(int descriptor, const Script& script, std::vector<std::string>& received);
    bool waitFor(int descriptor, short events);

    int m_listener = -1;
    std::uint16_t m_port = 0;
    std::vector<Script> m_scripts;
    std::chrono::milliseconds m_stepDeadline;
    std::mutex m_mutex;
    std::size_t m_connections = 0;
    std::vector<std::vector<std::string>> m_frames;
    std::vector<std::string> m_problems;
    int m_stopPipe[2] = { -1, -1 };
    std::thread m_thread;
};

} // namespace QuilletTest
