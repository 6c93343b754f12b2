/*
 * Runs a command as a child process, waits for it and turns the outcome into a Simple MAPI result.
 * Only a normal exit reaches ResultOfXdgEmailExit.
 */
#include "platform/mapi/mail_client_launch.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace mapi {
namespace {

// Exit codes of xdg-email (xdg-utils).
constexpr int kXdgSuccess = 0;
constexpr int kXdgFileMissing = 2;
constexpr int kXdgNoPermissionToRead = 5;

}  // namespace

ULONG ResultOfXdgEmailExit(int exit_code) {
  switch (exit_code) {
    case kXdgSuccess: return SUCCESS_SUCCESS;
    case kXdgFileMissing: return MAPI_E_ATTACHMENT_NOT_FOUND;
    case kXdgNoPermissionToRead: return MAPI_E_ATTACHMENT_OPEN_FAILURE;
    default: return MAPI_E_FAILURE;  // syntax error, no mail client, client failed
  }
}

ULONG LaunchMailClient(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return MAPI_E_FAILURE;
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  // The pointers borrow from arguments, which outlives the call; the list must end in a null
  // pointer.
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return MAPI_E_FAILURE;
  int status = 0;
  // A signal can interrupt the wait while the child still runs, so EINTR means waiting again.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return MAPI_E_FAILURE;
  }
  // A child killed by a signal has no exit code to map.
  if (!WIFEXITED(status)) return MAPI_E_FAILURE;
  return ResultOfXdgEmailExit(WEXITSTATUS(status));
}

}  // namespace mapi
