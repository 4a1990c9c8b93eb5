// Real blocks for tests of saves: read-only mounts and small file systems.
// Tests run as root, which ignores file modes, so modes alone prove nothing.
#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

namespace fe::test {

// A mount undone at the end of the test.
class Mount {
 public:
  Mount() = default;
  Mount(const Mount&) = delete;
  ~Mount() { undo(); }
  // Binds path over itself, read-only or writable; a failure fails the test.
  bool bind(const std::filesystem::path& path, bool readOnly) {
    target_ = path;
    if (::mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0) return fail("bind");
    const unsigned long flags = MS_REMOUNT | MS_BIND | (readOnly ? MS_RDONLY : 0);
    if (::mount(nullptr, path.c_str(), nullptr, flags, nullptr) != 0) return fail("remount");
    return true;
  }
  bool tmpfs(const std::filesystem::path& path, const char* options) {
    target_ = path;
    return ::mount("tmpfs", path.c_str(), "tmpfs", 0, options) == 0 || fail("tmpfs");
  }
  void undo() {
    if (!target_.empty()) ::umount2(target_.c_str(), MNT_DETACH);
    target_.clear();
  }

 private:
  bool fail(const char* what) {
    ADD_FAILURE() << "cannot mount (" << what << ") " << target_ << ": " << std::strerror(errno)
                  << "; these tests need to mount (run as root)";
    target_.clear();
    return false;
  }
  std::filesystem::path target_;
};

// Runs body in a child process as the unprivileged user nobody (when run as
// root; as itself otherwise) and returns its result, or -1 when the child
// could not drop its rights or did not end normally. The test must not have
// SQLite connections open while it forks.
inline int runAsNobody(const std::function<int()>& body, uid_t nobody = 65534) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setresgid(nobody, nobody, nobody) != 0 ||
                             ::setresuid(nobody, nobody, nobody) != 0))
      ::_exit(255);
    ::_exit(body());
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) == 255)
    return -1;
  return WEXITSTATUS(status);
}

}  // namespace fe::test
