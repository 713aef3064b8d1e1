// A proxy between a program and a service on unix sockets, for tests of connections that
// break: it listens on a socket of its own and passes every connection on to the
// service's socket, both ways, until the client has sent `limit` bytes on one connection;
// from then on it takes the client's bytes without passing them on, and cuts the
// connection once the client has sent them all (closes the client's end) or stalls it
// (passes nothing either way). The service's end stays open until the proxy ends, so
// that the service waits for the rest as it would behind a broken network.
#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace vemo::testing {

class SocketProxy {
 public:
  enum class Fault { Cut, Stall };

  SocketProxy(std::string path, std::string service, size_t limit, Fault fault)
      : path_(std::move(path)), service_(std::move(service)), limit_(limit), fault_(fault) {
    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un a = address(path_);
    ::unlink(path_.c_str());
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(listener_, 16) != 0)
      return;
    listening_ = true;
    acceptor_ = std::thread([this] { acceptConnections(); });
  }

  ~SocketProxy() {
    stop_ = true;
    if (acceptor_.joinable()) acceptor_.join();
    for (std::thread& t : passers_) t.join();
    ::close(listener_);
    ::unlink(path_.c_str());
  }
  SocketProxy(const SocketProxy&) = delete;
  SocketProxy& operator=(const SocketProxy&) = delete;

  bool listening() const { return listening_; }
  // Whether a connection met the limit.
  bool faulted() const { return faulted_; }

 private:
  static sockaddr_un address(const std::string& path) {
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
    return a;
  }

  void acceptConnections() {
    while (!stop_) {
      pollfd p{listener_, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      int service = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_un a = address(service_);
      if (::connect(service, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(client);
        ::close(service);
        continue;
      }
      passers_.emplace_back([this, client, service] { pass(client, service); });
    }
  }

  // Passes the bytes of one connection both ways until either end closes it or the
  // client's bytes reach the limit; then takes the client's further bytes without passing
  // them on, so that the client finishes its request as on a network that lost them.
  void pass(int client, int service) {
    size_t fromClient = 0;
    bool faulted = false;
    char buffer[16384];
    while (!stop_ && client >= 0) {
      const short fromService = faulted ? 0 : POLLIN;
      pollfd p[2] = {{client, POLLIN, 0}, {service, fromService, 0}};
      const int ready = ::poll(p, 2, faulted ? kQuietMs : 50);
      if (ready == 0 && faulted && fault_ == Fault::Cut) {
        // The client has sent all it had and waits for an answer: the connection breaks.
        ::close(client);
        client = -1;
        break;
      }
      if (ready <= 0) continue;
      if (p[0].revents != 0) {
        ssize_t n = ::read(client, buffer, sizeof buffer);
        if (n <= 0) break;
        if (faulted) continue;
        size_t take = static_cast<size_t>(n);
        faulted = fromClient + take >= limit_;
        if (faulted) take = limit_ - fromClient;
        if (take > 0 && ::write(service, buffer, take) != static_cast<ssize_t>(take)) break;
        fromClient += take;
        faulted_ = faulted_ || faulted;
      }
      if (p[1].revents != 0) {
        ssize_t n = ::read(service, buffer, sizeof buffer);
        if (n <= 0 || ::write(client, buffer, static_cast<size_t>(n)) != n) break;
      }
    }
    // The service's end stays open as long as the proxy: it waits for the rest.
    while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (client >= 0) ::close(client);
    ::close(service);
  }

  static constexpr int kQuietMs = 200;  // a client this long quiet has sent its request

  std::string path_, service_;
  size_t limit_;
  Fault fault_;
  int listener_ = -1;
  bool listening_ = false;
  std::atomic<bool> stop_{false};
  std::atomic<bool> faulted_{false};
  std::thread acceptor_;
  std::vector<std::thread> passers_;  // one a connection; only the acceptor adds to them
};

}  // namespace vemo::testing
