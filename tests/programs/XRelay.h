// Carries a program's connections to an X server through the test, on 127.0.0.1 at a
// display number of its own, counting what the program sends on each connection. When the
// server ends, the relay ends each connection as the server would have; asked to, it ends
// each connection right after the server's setup, as a server that goes at that moment.
#pragma once

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class XRelay {
 public:
  // `serverDisplay` is ":N", served on its local socket.
  explicit XRelay(const std::string& serverDisplay) : mServerSocket("/tmp/.X11-unix/X" + serverDisplay.substr(1)) {
    mListener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (mListener < 0) return;
    for (int number = 100; number < 400 && mDisplay.empty(); ++number) {
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      address.sin_port = htons(static_cast<std::uint16_t>(6000 + number));
      if (bind(mListener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(mListener, 8) == 0)
        mDisplay = "127.0.0.1:" + std::to_string(number);
    }
    if (!mDisplay.empty()) mThread = std::thread([this] { Run(); });
  }
  ~XRelay() {
    mStop = true;
    if (mThread.joinable()) mThread.join();
    for (Connection& connection : mConnections) {
      if (connection.program >= 0) close(connection.program);
      if (connection.server >= 0) close(connection.server);
    }
    if (mListener >= 0) close(mListener);
  }
  XRelay(const XRelay&) = delete;
  XRelay& operator=(const XRelay&) = delete;

  // The display to give the program; empty when the relay could not listen.
  const std::string& Display() const { return mDisplay; }
  // How many connections the program opened so far.
  std::size_t Connections() {
    std::lock_guard<std::mutex> guard(mLock);
    return mConnections.size();
  }
  // From now on a connection ends at the program's first request after the server's
  // first answer (the connection's setup).
  void EndConnectionsAfterSetup() { mEndAfterSetup = true; }
  // Bytes the program sent on its connection of that index (0: the first it opened).
  std::size_t BytesFrom(std::size_t index) {
    std::lock_guard<std::mutex> guard(mLock);
    return index < mConnections.size() ? mConnections[index].fromProgram : 0;
  }

 private:
  struct Connection {
    int program = -1, server = -1;
    std::size_t fromProgram = 0;
    std::size_t fromServer = 0;
  };

  void Run() {
    while (!mStop) {
      std::vector<pollfd> polls{{mListener, POLLIN, 0}};
      {
        std::lock_guard<std::mutex> guard(mLock);
        for (const Connection& connection : mConnections) {
          polls.push_back({connection.program, POLLIN, 0});
          polls.push_back({connection.server, POLLIN, 0});
        }
      }
      if (poll(polls.data(), polls.size(), 20) <= 0) continue;
      if (polls[0].revents & POLLIN) Accept();
      for (std::size_t i = 1; i < polls.size(); ++i)
        if (polls[i].fd >= 0 && (polls[i].revents & (POLLIN | POLLHUP | POLLERR))) Carry((i - 1) / 2, (i - 1) % 2 == 0);
    }
  }

  void Accept() {
    const int program = accept4(mListener, nullptr, nullptr, SOCK_CLOEXEC);
    if (program < 0) return;
    const int server = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, mServerSocket.c_str(), sizeof address.sun_path - 1);
    if (server < 0 || connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      close(program);
      if (server >= 0) close(server);
      return;
    }
    std::lock_guard<std::mutex> guard(mLock);
    mConnections.push_back({program, server, 0});
  }

  // One read from one side written to the other; at an end both sides end.
  void Carry(std::size_t index, bool fromProgram) {
    std::lock_guard<std::mutex> guard(mLock);
    Connection& connection = mConnections[index];
    if (connection.program < 0) return;
    char buffer[65536];
    const ssize_t got = read(fromProgram ? connection.program : connection.server, buffer, sizeof buffer);
    bool ended = got <= 0 || (fromProgram && mEndAfterSetup && connection.fromServer > 0);
    for (ssize_t sent = 0; !ended && sent < got;) {
      const ssize_t put = send(fromProgram ? connection.server : connection.program, buffer + sent,
                               static_cast<std::size_t>(got - sent), MSG_NOSIGNAL);
      ended = put <= 0;
      sent += put > 0 ? put : 0;
    }
    if (got > 0) (fromProgram ? connection.fromProgram : connection.fromServer) += static_cast<std::size_t>(got);
    if (ended) {
      close(connection.program);
      close(connection.server);
      connection.program = connection.server = -1;
    }
  }

  std::string mServerSocket;
  std::string mDisplay;
  int mListener = -1;
  std::atomic<bool> mStop{false};
  std::atomic<bool> mEndAfterSetup{false};
  std::mutex mLock;
  std::vector<Connection> mConnections;
  std::thread mThread;
};
