// CUPS printers: the queues of the CUPS server, described as printers of the spooler.
// The driver name is the queue's make and model, or the model the user's settings bind
// the queue to (queue_binding.h) when the make and model names none. The resolution is
// the queue's supported one nearest the model's own (never below it when the queue has
// one at least as fine), else the queue's default. The forms are kept in our own store
// (CUPS has none). Without a reachable server there are no CUPS printers, quietly.
#pragma once

#include <string>
#include <vector>

#include "platform/spool/printer_backend.h"

namespace spool {

constexpr int32_t kCupsFallbackDpi = 300;
constexpr char16_t kCupsPrintProcessor[] = u"nox-cups";

// What the server says of one queue (UTF-8; empty or 0 when it says nothing).
struct CupsQueue {
  std::string name;
  std::string makeAndModel;
  std::string info;
  std::string location;
  std::string deviceUri;
  std::string printerUri;
  int32_t resolutionX = 0;  // the default resolution, in resolutionUnits
  bool resolutionPerCm = false;
  std::string mediaDefault;  // a PWG media name
  std::vector<int32_t> resolutionsDpi;  // printer-resolution-supported, in dots per inch
  std::string boundModel;    // from the user's settings; empty when none
  std::vector<std::string> members;  // a class's queues; empty for a printer
};

// The resolution for a printer made for wantedDpi (0: no wish) from the queue's
// supported ones: the coarsest at least wantedDpi, else the finest; defaultDpi when the
// queue lists none or there is no wish.
int32_t ChooseCupsResolution(const std::vector<int32_t>& supported, int32_t defaultDpi, int32_t wantedDpi);

// The printer a queue stands for. A missing or unusable resolution gives 300 dpi and a
// debug line.
PrinterDescription DescribeCupsQueue(const CupsQueue& queue);

// The queues of the server, in its order, with their bindings; empty when it cannot be
// asked.
std::vector<CupsQueue> CupsQueues();

class CupsPrinterBackend : public PrinterBackend {
 public:
  std::vector<PrinterDescription> Printers() override;
  std::shared_ptr<PageSink> CreatePageSink(const PrinterDescription& printer) override;
};

}  // namespace spool
