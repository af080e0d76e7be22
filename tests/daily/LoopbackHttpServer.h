#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace Gigglewick::Testing {

/// A tiny HTTP server on 127.0.0.1 (a free port) for tests of real network code. It serves
/// one connection at a time on its own thread: reads the request head, then lets the
/// behaviour answer on the socket. Behaviours that stall watch `Stopping` so the destructor
/// never waits long.
class LoopbackHttpServer {
public:
    using Behaviour = std::function<void(LoopbackHttpServer& server, int socket)>;

    explicit LoopbackHttpServer(Behaviour behaviour);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    std::string Url(std::string_view path = "/") const;
    int Port() const { return _port; }
    /// Request heads read so far.
    int Requests() const { return _requests.load(); }
    bool Stopping() const { return _stop.load(); }

    /// Sends everything (no SIGPIPE when the peer is gone); false once the peer is gone.
    static bool SendAll(int socket, std::string_view data);
    /// Sleeps up to `ms`, waking early when the server stops; false when it stops.
    bool Pause(int ms) const;
    /// Holds the connection open without a word until the peer hangs up or the server stops.
    void Stall(int socket) const;
    /// A loopback port with nothing listening on it.
    static int ClosedPort();

private:
    void Serve();
    bool ReadHead(int socket);

    Behaviour _behaviour;
    int _listener = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    std::atomic<int> _requests{0};
    std::thread _thread;
};

}  // namespace Gigglewick::Testing
