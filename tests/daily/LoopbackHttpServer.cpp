/*
 * Serves scripted answers on a loopback port from one background thread. Serve accepts a
 * connection, ReadHead consumes the request head, the behaviour writes whatever it likes, and the
 * socket is closed before the next connection is taken. The atomic _stop is the only signal to
 * that thread, so the waits here run in slices of 10 or 20 ms and check it in between.
 */
#include "tests/daily/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace Gigglewick::Testing {
namespace {

int ListenOnLoopback(int& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        throw std::runtime_error("socket");
    }
    int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port. The getsockname call below reads back which one it
    // was.
    address.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 8) != 0) {
        ::close(fd);
        throw std::runtime_error("bind/listen on 127.0.0.1");
    }
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(Behaviour behaviour) : _behaviour(std::move(behaviour)) {
    // The socket is already listening when the constructor returns, so a client may connect at
    // once and waits in the backlog until Serve accepts it.
    _listener = ListenOnLoopback(_port);
    _thread = std::thread([this] { Serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    _stop = true;
    // Joined before the listener is closed, since Serve may still be polling that descriptor.
    _thread.join();
    ::close(_listener);
}

std::string LoopbackHttpServer::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + std::string(path);
}

void LoopbackHttpServer::Stall(int socket) const {
    char buffer[256];
    while (!_stop) {
        pollfd p{socket, POLLIN, 0};
        // Incoming bytes are read and dropped. A recv result of 0 is a hang-up and a negative one
        // an error, and both end the stall.
        if (::poll(&p, 1, 20) > 0 && ::recv(socket, buffer, sizeof buffer, 0) <= 0) {
            return;
        }
    }
}

int LoopbackHttpServer::ClosedPort() {
    int port = 0;
    // Binding and then closing yields a port number that was free a moment ago.
    int fd = ListenOnLoopback(port);
    ::close(fd);
    return port;
}

bool LoopbackHttpServer::SendAll(int socket, std::string_view data) {
    while (!data.empty()) {
        ssize_t sent = ::send(socket, data.data(), data.size(), MSG_NOSIGNAL);
        if (sent <= 0) {
            return false;
        }
        // send may accept only part of the data, so the rest goes round again.
        data.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
}

bool LoopbackHttpServer::Pause(int ms) const {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
        if (_stop) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return !_stop;
}

bool LoopbackHttpServer::ReadHead(int socket) {
    std::string head;
    char buffer[4096];
    // Stops at the blank line that ends a head, or at 64 KiB. Hitting that limit also counts as a
    // request.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 64 * 1024) {
        pollfd p{socket, POLLIN, 0};
        if (::poll(&p, 1, 20) == 0) {
            if (_stop) {
                return false;
            }
            continue;
        }
        ssize_t n = ::recv(socket, buffer, sizeof buffer, 0);
        if (n <= 0) {
            return false;
        }
        head.append(buffer, static_cast<size_t>(n));
    }
    // Counted before the behaviour answers, so a client that has received any reply finds its
    // request included.
    ++_requests;
    return true;
}

void LoopbackHttpServer::Serve() {
    while (!_stop) {
        pollfd p{_listener, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) {
            continue;
        }
        int socket = ::accept4(_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket < 0) {
            continue;
        }
        // A client that hangs up early, or a stop during the read, skips the behaviour and goes
        // straight to the close.
        if (ReadHead(socket)) {
            _behaviour(*this, socket);
        }
        ::close(socket);
    }
}

}  // namespace Gigglewick::Testing
