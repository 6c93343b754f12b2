// Connections to the CUPS server the environment names (CUPS_SERVER, else the client
// configuration, else the local default), each wait on them bounded, and the IPP
// requests the CUPS printers make over them.
#pragma once

#include <cups/cups.h>

#include <functional>
#include <memory>
#include <string>

namespace spool {

// How long opening a connection may take, and how long one wait for the server to take
// or send data may last: short for questions, longer for a job's data.
// (libcups adds up to a second of its own while it waits for the server's go-ahead.)
constexpr int kCupsConnectTimeoutMs = 500;
constexpr double kCupsQueryTimeoutSeconds = 1.0;
constexpr double kCupsJobTimeoutSeconds = 10.0;
// A server that let a wait run out is not asked again for this long, so that one call
// of the library (which asks several times) costs one wait, not several.
constexpr double kCupsSilentServerPauseSeconds = 5.0;

struct IppDeleter {
  void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using IppPtr = std::unique_ptr<ipp_t, IppDeleter>;

class CupsConnection {
 public:
  // Connects at once; Ok() tells whether it worked (errno says why not: ETIMEDOUT also
  // while a silent server is paused).
  explicit CupsConnection(double timeoutSeconds);
  ~CupsConnection();
  CupsConnection(const CupsConnection&) = delete;
  CupsConnection& operator=(const CupsConnection&) = delete;

  bool Ok() const { return http_ != nullptr; }

  // Sends request, with the contents of documentFd (-1: none) as its data, and returns
  // the response when the server answers with a successful status; otherwise null,
  // with errno set from the server's status or the connection's failure.
  IppPtr Send(IppPtr request, const std::string& resource, int documentFd = -1);
  // The IPP status of the last Send (IPP_STATUS_OK when it succeeded or never got one).
  ipp_status_t LastStatus() const { return lastStatus_; }
  http_t* Http() const { return http_; }

 private:
  http_t* http_ = nullptr;
  ipp_status_t lastStatus_ = IPP_STATUS_OK;
  std::string server_;  // host or socket, and port
};

// The URI and HTTP resource of the queue called name (printer or class).
std::string CupsPrinterUri(const std::string& name);
std::string CupsPrinterResource(const std::string& name);

// A request of operation for the queue called name, by the current user.
IppPtr NewCupsPrinterRequest(ipp_op_t operation, const std::string& name);

// Walks the response's groups of tag (one a printer or job): take sees each named
// attribute, finish runs where each group ends.
void ForEachGroup(ipp_t* response, ipp_tag_t tag, const std::function<void(ipp_attribute_t*)>& take,
                  const std::function<void()>& finish);

// The errno value standing for a failed IPP status.
int ErrnoForIppStatus(ipp_status_t status);

}  // namespace spool
