#pragma once

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

namespace marc::reviewapp::testing {

// Waits for the child process `child` to end, for at most `limit`; a child
// still running then is killed. Its status in `status`; false when it had to
// be killed, as a child that waits for ever is.
inline bool WaitForChild(pid_t child, std::chrono::seconds limit, int& status) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  pid_t ended = 0;
  while ((ended = ::waitpid(child, &status, WNOHANG)) == 0 &&
         std::chrono::steady_clock::now() < deadline)
    ::usleep(10000);
  if (ended != 0) return true;
  ::kill(child, SIGKILL);
  ::waitpid(child, &status, 0);
  return false;
}

}  // namespace marc::reviewapp::testing
