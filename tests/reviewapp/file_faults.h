#pragma once

#include <linux/capability.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <stdexcept>
#include <vector>

// Faults of the file system for the review tests: a folder that cannot be
// written, a disk that is full, and a program killed at a deletion or a
// rename.
namespace marc::reviewapp::testing {

// While the object lives, the calling thread cannot create, rename or delete
// files in `folder`, even when the tests run as root: the folder loses its
// write permission, and the thread the right to pass over permissions
// (taken from its effective set only, so that it comes back).
class UnwritableFolder {
 public:
  explicit UnwritableFolder(std::filesystem::path folder) : folder_(std::move(folder)) {
    ::chmod(folder_.c_str(), 0555);
    header_.version = _LINUX_CAPABILITY_VERSION_3;
    header_.pid = 0;
    if (::syscall(SYS_capget, &header_, saved_) != 0) throw std::runtime_error("capget failed");
    __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
    reduced[0].effective &= ~(capability_bit(CAP_DAC_OVERRIDE) | capability_bit(CAP_DAC_READ_SEARCH));
    if (::syscall(SYS_capset, &header_, reduced) != 0) throw std::runtime_error("capset failed");
  }
  ~UnwritableFolder() {
    ::syscall(SYS_capset, &header_, saved_);
    ::chmod(folder_.c_str(), 0755);
  }
  UnwritableFolder(const UnwritableFolder&) = delete;
  UnwritableFolder& operator=(const UnwritableFolder&) = delete;

 private:
  static std::uint32_t capability_bit(int capability) { return std::uint32_t{1} << capability; }

  std::filesystem::path folder_;
  __user_cap_header_struct header_{};
  __user_cap_data_struct saved_[2]{};
};

// While the object lives, no file this process writes can grow beyond
// `bytes`, as on a full disk: a write past it fails (EFBIG) instead of
// raising SIGXFSZ.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    previous_signal_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved_;
    limited.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, previous_signal_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  sighandler_t previous_signal_ = SIG_DFL;
};

// From this call on, the system kills the calling process (with SIGSYS) the
// moment it makes one of the system calls `numbers`, before anything of the
// call is done: a kill that falls right at that step. For a child process
// made for the purpose; false when the system refuses the rule, the process
// unchanged.
inline bool KillAtTheNextCallOf(std::initializer_list<std::uint32_t> numbers) {
  std::vector<sock_filter> rules{BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))};
  for (const std::uint32_t number : numbers) {
    rules.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, number, 0, 1));
    rules.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS));
  }
  rules.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  sock_fprog program{static_cast<unsigned short>(rules.size()), rules.data()};
  return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// KillAtTheNextCallOf the calls that delete a file by name.
inline bool KillAtTheNextDeletion() {
  return KillAtTheNextCallOf({
#ifdef __NR_unlink
      __NR_unlink,
#endif
      __NR_unlinkat});
}

// KillAtTheNextCallOf the calls that rename a file.
inline bool KillAtTheNextRename() {
  return KillAtTheNextCallOf({
#ifdef __NR_rename
      __NR_rename,
#endif
#ifdef __NR_renameat
      __NR_renameat,
#endif
      __NR_renameat2});
}

}  // namespace marc::reviewapp::testing
