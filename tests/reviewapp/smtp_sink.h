#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/test_support.h"

extern char** environ;

// Mail servers on 127.0.0.1 for the mail tests: a real one that keeps what
// it receives (or hangs at a chosen point), and ones that never answer.
namespace marc::reviewapp::testing {

namespace fs = std::filesystem;
using marc::testing::ReadFileBytes;
using marc::testing::TempDir;

// The sink needs aiosmtpd, which Debian installs for its own Python.
inline constexpr const char* kPython = "/usr/bin/python3";
inline constexpr auto kSinkStartLimit = std::chrono::seconds(30);

inline fs::path sink_script() {
  if (const char* data = std::getenv("MARC_TEST_DATA")) return fs::path(data) / "smtp_sink.py";
  return marc::testing::TestsSourceDir() / "reviewapp" / "data" / "smtp_sink.py";
}

// 127.0.0.1 at `port`; port 0 lets the system pick a free one.
inline sockaddr_in loopback_address(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// A socket connected to 127.0.0.1 at `port`; -1 when none could be.
inline int connect_to(int port) {
  const int socket_fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (socket_fd < 0) return -1;
  const sockaddr_in address = loopback_address(port);
  if (::connect(socket_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
    return socket_fd;
  ::close(socket_fd);
  return -1;
}

inline bool accepts_connections(int port) {
  const int socket_fd = connect_to(port);
  if (socket_fd < 0) return false;
  ::close(socket_fd);
  return true;
}

// A port on 127.0.0.1 on which nothing listens: the system picks a free one,
// and it stays unused once closed.
inline int closed_port() {
  const int socket_fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address = loopback_address(0);
  socklen_t size = sizeof address;
  ::bind(socket_fd, reinterpret_cast<const sockaddr*>(&address), size);
  ::getsockname(socket_fd, reinterpret_cast<sockaddr*>(&address), &size);
  ::close(socket_fd);
  return ntohs(address.sin_port);
}

// The test mail server (data/smtp_sink.py) in a process of its own, on a free
// port of 127.0.0.1, for the lifetime of the object. Each message it accepts
// is stored, already taken apart, in a folder of its own.
class SmtpSink {
 public:
  explicit SmtpSink(std::vector<std::string> options = {}) {
    std::vector<std::string> arguments = {kPython, sink_script().string(), folder_.path().string()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    const std::string log = (folder_.path() / "log").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    const int spawned = posix_spawn(&pid_, kPython, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start the mail server");
    wait_until_listening();
  }

  ~SmtpSink() {
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }

  SmtpSink(const SmtpSink&) = delete;
  SmtpSink& operator=(const SmtpSink&) = delete;

  std::string port() const { return std::to_string(port_); }

  int message_count() const {
    int count = 0;
    while (fs::exists(message_folder(count + 1))) ++count;
    return count;
  }

  // One stored piece of message `number` (1 for the first), nullopt when the
  // sink stored no such piece.
  std::optional<std::string> piece(int number, const char* name) const {
    const fs::path file = message_folder(number) / name;
    if (!fs::exists(file)) return std::nullopt;
    return ReadFileBytes(file);
  }

  // Whether a sink started with "--stall" hangs (or has hung).
  bool stalled() const { return fs::exists(folder_.path() / "stalled"); }

  // Waits until a sink started with "--stall" hangs; false when it has not
  // within `limit`.
  bool wait_until_stalled(std::chrono::milliseconds limit) const {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!stalled()) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }

 private:
  fs::path message_folder(int number) const {
    return folder_.path() / ("message-" + std::to_string(number));
  }

  void wait_until_listening() {
    const auto deadline = std::chrono::steady_clock::now() + kSinkStartLimit;
    const fs::path port_file = folder_.path() / "port";
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_)
        throw std::runtime_error("the mail server ended: " + ReadFileBytes(folder_.path() / "log"));
      if (port_ == 0 && fs::exists(port_file)) port_ = std::stoi(ReadFileBytes(port_file));
      if (port_ != 0 && accepts_connections(port_)) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    throw std::runtime_error("the mail server did not start listening");
  }

  TempDir folder_;
  pid_t pid_ = 0;
  int port_ = 0;
};

// A server on 127.0.0.1 that takes connections and never says a word, as a
// mail server that has hung: a client waits for its greeting until it gives up.
// The system queues `backlog` connections for it.
class SilentServer {
 public:
  explicit SilentServer(int backlog = 16) {
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopback_address(0);
    socklen_t size = sizeof address;
    if (socket_ < 0 || ::bind(socket_, reinterpret_cast<const sockaddr*>(&address), size) != 0 ||
        ::listen(socket_, backlog) != 0 ||
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
      throw std::runtime_error("cannot start the silent server");
    port_ = ntohs(address.sin_port);
  }
  ~SilentServer() { ::close(socket_); }
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;

  std::string port() const { return std::to_string(port_); }
  int port_number() const { return port_; }

 private:
  int socket_ = -1;
  int port_ = 0;
};

// A server on 127.0.0.1 whose queue of connections waiting to be accepted is
// full: a client's connection is never set up, as with a server that has
// hung or a network that drops every packet. The system takes one connection
// into a queue of length 0, which the server makes itself; it drops what
// comes after.
class FullServer {
 public:
  FullServer() : queued_(connect_to(server_.port_number())) {
    if (queued_ < 0) throw std::runtime_error("cannot fill the full server's queue");
  }
  ~FullServer() { ::close(queued_); }
  FullServer(const FullServer&) = delete;
  FullServer& operator=(const FullServer&) = delete;

  std::string port() const { return server_.port(); }

 private:
  SilentServer server_{0};
  int queued_ = -1;
};

}  // namespace marc::reviewapp::testing
