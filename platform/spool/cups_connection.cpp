#include "platform/spool/cups_connection.h"

#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <mutex>

namespace spool {
namespace {

// The library runs inside a desktop program: it never asks for a password on a
// terminal. A server that wants one refuses the request instead.
const char* NoPassword(const char* /*prompt*/, http_t* /*http*/, const char* /*method*/, const char* /*resource*/,
                       void* /*data*/) {
  return nullptr;
}

// The server that last let a wait run out, and until when it is not asked.
struct SilentServer {
  std::string name;
  std::chrono::steady_clock::time_point until;
};

SilentServer& LastSilentServer() {
  static SilentServer server;
  return server;
}

// The CUPS module serves the library and noxlabel's queue watch, which asks from a
// thread of its own.
std::mutex& SilentServerMutex() {
  static std::mutex mutex;
  return mutex;
}

bool Paused(const std::string& server) {
  std::lock_guard<std::mutex> lock(SilentServerMutex());
  const SilentServer& silent = LastSilentServer();
  return silent.name == server && std::chrono::steady_clock::now() < silent.until;
}

void NoteTimeOut(const std::string& server) {
  auto pause = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(kCupsSilentServerPauseSeconds));
  std::lock_guard<std::mutex> lock(SilentServerMutex());
  LastSilentServer() = SilentServer{server, std::chrono::steady_clock::now() + pause};
}

}  // namespace

CupsConnection::CupsConnection(double timeoutSeconds) {
  // The server is read again each time, so that a changed environment takes effect.
  cupsSetServer(nullptr);
  cupsSetPasswordCB2(NoPassword, nullptr);
  const char* server = cupsServer();
  int port = ippPort();
  server_ = std::string(server) + ":" + std::to_string(port);
  if (Paused(server_)) {
    errno = ETIMEDOUT;
    return;
  }
  errno = 0;
  http_ = httpConnect2(server, port, nullptr, AF_UNSPEC, cupsEncryption(), 1, kCupsConnectTimeoutMs, nullptr);
  if (http_ == nullptr) {
    if (errno == 0) errno = ECONNREFUSED;
    if (errno == ETIMEDOUT) NoteTimeOut(server_);
    return;
  }
  httpSetTimeout(http_, timeoutSeconds, nullptr, nullptr);
}

CupsConnection::~CupsConnection() {
  if (http_ != nullptr) httpClose(http_);
}

IppPtr CupsConnection::Send(IppPtr request, const std::string& resource, int documentFd) {
  if (http_ == nullptr || request == nullptr) {
    errno = EINVAL;
    return nullptr;
  }
  lastStatus_ = IPP_STATUS_OK;
  // libcups frees the request.
  IppPtr response(cupsDoIORequest(http_, request.release(), resource.c_str(), documentFd, -1));
  if (response == nullptr) {
    // A broken or silent connection tells more than the status libcups makes of it.
    int error = httpError(http_);
    lastStatus_ = cupsLastError();
    errno = error != 0 ? error : ErrnoForIppStatus(lastStatus_);
    if (errno == ETIMEDOUT) NoteTimeOut(server_);
    return nullptr;
  }
  ipp_status_t status = ippGetStatusCode(response.get());
  if (status >= IPP_STATUS_REDIRECTION_OTHER_SITE) {
    lastStatus_ = status;
    errno = ErrnoForIppStatus(status);
    return nullptr;
  }
  return response;
}

std::string CupsPrinterUri(const std::string& name) {
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s", name.c_str());
  return uri;
}

std::string CupsPrinterResource(const std::string& name) {
  std::string uri = CupsPrinterUri(name);
  size_t resource = uri.find("/printers/");
  return resource == std::string::npos ? std::string("/") : uri.substr(resource);
}

IppPtr NewCupsPrinterRequest(ipp_op_t operation, const std::string& name) {
  IppPtr request(ippNewRequest(operation));
  ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, CupsPrinterUri(name).c_str());
  ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
  return request;
}

void ForEachGroup(ipp_t* response, ipp_tag_t tag, const std::function<void(ipp_attribute_t*)>& take,
                  const std::function<void()>& finish) {
  // The groups follow each other, each ending where another group (or a separator) begins.
  for (ipp_attribute_t* attribute = ippFirstAttribute(response); attribute != nullptr;
       attribute = ippNextAttribute(response)) {
    if (ippGetGroupTag(attribute) != tag || ippGetName(attribute) == nullptr) {
      finish();
      continue;
    }
    take(attribute);
  }
  finish();
}

int ErrnoForIppStatus(ipp_status_t status) {
  switch (status) {
    case IPP_STATUS_ERROR_NOT_FOUND:
    case IPP_STATUS_ERROR_GONE:
      return ENOENT;
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED:
      return EACCES;
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
    case IPP_STATUS_ERROR_BUSY:
    case IPP_STATUS_ERROR_TOO_MANY_JOBS:
    case IPP_STATUS_ERROR_TEMPORARY:
      return EBUSY;
    case IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED:
    case IPP_STATUS_ERROR_ATTRIBUTES_OR_VALUES:
    case IPP_STATUS_ERROR_OPERATION_NOT_SUPPORTED:
      return ENOTSUP;
    case IPP_STATUS_ERROR_REQUEST_ENTITY:
      return EFBIG;
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
      return ECONNREFUSED;
    default:
      return EIO;
  }
}

}  // namespace spool
