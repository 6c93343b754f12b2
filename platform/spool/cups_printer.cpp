/*
 * Asks the CUPS server for its queues and turns each into a printer description for the spooler.
 * CupsQueues sends one request for the whole list, TakeAttribute fills a CupsQueue from the reply,
 * and two passes over the finished list add what a class takes from its first member and what the
 * user's bindings say. DescribeCupsQueue then works from that record alone to settle driver name,
 * resolution, default paper and forms file. CupsPrinterBackend joins these steps, keeping no list
 * between calls, and makes the page sinks.
 */
#include "platform/spool/cups_printer.h"

#include <algorithm>
#include <array>

#include "platform/spool/cups_connection.h"
#include "platform/spool/cups_page_sink.h"
#include "platform/spool/form_store.h"
#include "platform/spool/queue_binding.h"
#include "platform/spool/spool_debug.h"
#include "platform/spool/spool_paths.h"
#include "platform/text/codepage.h"

namespace spool {
namespace {

constexpr const char* kModule = "CupsPrinter";
// The resolutions a label canvas can be built for; the file printers accept the same.
constexpr int32_t kMinimumDpi = 72;
constexpr int32_t kMaximumDpi = 2400;

// The request names just these attributes and TakeAttribute matches the same strings, so a new
// CupsQueue field needs an entry in both places.
constexpr std::array kQueueAttributes = {
    "printer-name", "printer-make-and-model", "printer-info",  "printer-location",
    "device-uri",   "printer-uri-supported",  "media-default", "printer-resolution-default",
    "printer-resolution-supported", "member-names",
};

// Dots per inch, rounded, or 0 when unusable.
int32_t DotsPerInch(int32_t resolution, bool perCm) {
  // The added 50 rounds to the nearest whole dpi: 118 dots per cm gives (118 * 254 + 50) / 100 =
  // 300, where plain truncation would give 299. The 64-bit product keeps a huge reported value
  // from overflowing before the range check.
  int64_t dpi = perCm ? (int64_t(resolution) * 254 + 50) / 100 : resolution;
  return dpi >= kMinimumDpi && dpi <= kMaximumDpi ? int32_t(dpi) : 0;
}

// Keeps the server's order, which matters because DescribeCupsQueue falls back to the first entry
// when the default is unusable. Entries outside the dpi range are dropped, so a non-empty list
// holds usable values only.
void TakeResolutions(ipp_attribute_t* attribute, CupsQueue* queue) {
  for (int i = 0; i < ippGetCount(attribute); ++i) {
    int yres = 0;
    ipp_res_t units = IPP_RES_PER_INCH;
    int xres = ippGetResolution(attribute, i, &yres, &units);
    // Labels are drawn with square dots.
    if (xres != yres) continue;
    int32_t dpi = DotsPerInch(xres, units == IPP_RES_PER_CM);
    if (dpi != 0) queue->resolutionsDpi.push_back(dpi);
  }
}

std::string Text(ipp_attribute_t* attribute) {
  const char* text = ippGetString(attribute, 0, nullptr);
  return text != nullptr ? std::string(text) : std::string();
}

// An attribute that matches no branch is ignored, and a field whose attribute never arrives keeps
// its empty or zero value. The attribute must have a name, since a string_view cannot be built
// from null.
void TakeAttribute(ipp_attribute_t* attribute, CupsQueue* queue) {
  std::string_view name = ippGetName(attribute);
  if (name == "printer-name") {
    queue->name = Text(attribute);
  } else if (name == "printer-make-and-model") {
    queue->makeAndModel = Text(attribute);
  } else if (name == "printer-info") {
    queue->info = Text(attribute);
  } else if (name == "printer-location") {
    queue->location = Text(attribute);
  } else if (name == "device-uri") {
    queue->deviceUri = Text(attribute);
  } else if (name == "printer-uri-supported") {
    queue->printerUri = Text(attribute);
  } else if (name == "media-default") {
    queue->mediaDefault = Text(attribute);
  } else if (name == "printer-resolution-default" && ippGetValueTag(attribute) == IPP_TAG_RESOLUTION) {
    // The tag check above leaves resolutionX at 0 when the server sends something other than a
    // resolution, and DotsPerInch later turns that 0 into "unusable".
    int yres = 0;
    ipp_res_t units = IPP_RES_PER_INCH;
    queue->resolutionX = ippGetResolution(attribute, 0, &yres, &units);
    queue->resolutionPerCm = units == IPP_RES_PER_CM;
  } else if (name == "printer-resolution-supported" && ippGetValueTag(attribute) == IPP_TAG_RESOLUTION) {
    TakeResolutions(attribute, queue);
  } else if (name == "member-names") {
    for (int i = 0; i < ippGetCount(attribute); ++i) {
      const char* member = ippGetString(attribute, i, nullptr);
      if (member != nullptr) queue->members.emplace_back(member);
    }
  }
}

// The default paper: a built-in form of the same size by name, else its size.
void DescribeDefaultPaper(const std::string& mediaName, PrinterDescription* printer) {
  // Set first so that it stands when the media name is empty, unknown to CUPS or without a
  // positive size.
  printer->defaultFormName = kShippingFormName;
  pwg_media_t* media = mediaName.empty() ? nullptr : pwgMediaForPWG(mediaName.c_str());
  if (media == nullptr || media->width <= 0 || media->length <= 0) return;
  int32_t width = media->width / 10;  // hundredths to tenths of a millimetre
  int32_t length = media->length / 10;
  for (const Form& form : BuiltinForms()) {
    // Form sizes are in thousandths of a millimetre, so both sides compare in tenths: a 210 mm
    // width is 21000 / 10 on the media side and 210000 / 100 on the form side, 2100 each. Width
    // and length must match in that order; a turned form does not count.
    if (form.size.cx / 100 == width && form.size.cy / 100 == length) {
      printer->defaultFormName = form.name;
      return;
    }
  }
  // With the name empty, DefaultDeviceMode sets the width and length fields alone, so the paper is
  // found by size instead of by form.
  printer->defaultFormName.clear();
  printer->defaultPaperWidth = width;
  printer->defaultPaperLength = length;
}

}  // namespace

// With 203, 300 and 600 supported, a wish for 250 gives 300, and a wish for 1200 gives 600 because
// nothing reaches it. The list may be in any order; 0 in atLeast means that no entry has qualified
// yet.
int32_t ChooseCupsResolution(const std::vector<int32_t>& supported, int32_t defaultDpi, int32_t wantedDpi) {
  if (wantedDpi <= 0 || supported.empty()) return defaultDpi;
  int32_t atLeast = 0;
  int32_t finest = 0;
  for (int32_t dpi : supported) {
    if (dpi >= wantedDpi && (atLeast == 0 || dpi < atLeast)) atLeast = dpi;
    finest = std::max(finest, dpi);
  }
  return atLeast != 0 ? atLeast : finest;
}

PrinterDescription DescribeCupsQueue(const CupsQueue& queue) {
  PrinterDescription printer;
  printer.name = text::Utf8ToUtf16(queue.name);
  printer.driverName = text::Utf8ToUtf16(queue.makeAndModel);
  int32_t wantedDpi = ModelDpi(printer.driverName);
  // A binding counts only when the make and model yields no dpi, so it cannot override a model
  // that is recognised. If the bound model yields none either, wantedDpi stays 0 and the queue's
  // default resolution is used.
  if (wantedDpi == 0 && !queue.boundModel.empty()) {
    printer.driverName = text::Utf8ToUtf16(queue.boundModel);
    wantedDpi = ModelDpi(printer.driverName);
  }
  printer.printProcessor = kCupsPrintProcessor;
  printer.portName = text::Utf8ToUtf16(queue.deviceUri.empty() ? queue.printerUri : queue.deviceUri);
  printer.comment = text::Utf8ToUtf16(queue.info);
  printer.location = text::Utf8ToUtf16(queue.location);
  int32_t defaultDpi = DotsPerInch(queue.resolutionX, queue.resolutionPerCm);
  // The default must be settled before ChooseCupsResolution, which returns it unchanged when there
  // is no wish or no list. The assumed value is used only if the queue offers neither a usable
  // default nor a usable supported resolution.
  if (defaultDpi == 0 && queue.resolutionsDpi.empty()) {
    defaultDpi = kCupsFallbackDpi;
    WriteDebugLine(kModule, __LINE__,
                   u"CUPS queue '" + printer.name + u"' reports no usable default resolution; 300 dpi assumed");
  } else if (defaultDpi == 0) {
    defaultDpi = queue.resolutionsDpi.front();
  }
  printer.dpi = ChooseCupsResolution(queue.resolutionsDpi, defaultDpi, wantedDpi);
  DescribeDefaultPaper(queue.mediaDefault, &printer);
  // The path depends on the queue name alone, so a changed driver or binding keeps the forms,
  // while a renamed queue gets another file.
  printer.formsFile = SpoolRoot() + "/forms/cups/" + SafeFileName(printer.name) + ".txt";
  return printer;
}

std::vector<CupsQueue> CupsQueues() {
  CupsConnection connection(kCupsQueryTimeoutSeconds);
  if (!connection.Ok()) return {};
  IppPtr request(ippNewRequest(IPP_OP_CUPS_GET_PRINTERS));
  ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
  ippAddStrings(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(kQueueAttributes.size()),
                nullptr, kQueueAttributes.data());
  IppPtr response = connection.Send(std::move(request), "/");
  std::vector<CupsQueue> queues;
  if (response == nullptr) return queues;
  CupsQueue queue;
  // Ends one printer's group: a record without a name is dropped, and the reset keeps one queue's
  // attributes, such as its resolution lists, from carrying over into the next.
  auto finish = [&] {
    if (!queue.name.empty()) queues.push_back(std::move(queue));
    queue = CupsQueue{};
  };
  ForEachGroup(response.get(), IPP_TAG_PRINTER, [&](ipp_attribute_t* attribute) { TakeAttribute(attribute, &queue); },
               finish);
  // A class prints at the resolutions of its first queue.
  for (CupsQueue& each : queues) {
    // This needs the complete list, since a member may come after its class in the reply. A class
    // that lists usable resolutions keeps its own; otherwise the member's default replaces the
    // class's too, so that default and list belong together.
    if (each.members.empty() || !each.resolutionsDpi.empty()) continue;
    for (const CupsQueue& member : queues) {
      if (member.name != each.members.front()) continue;
      each.resolutionX = member.resolutionX;
      each.resolutionPerCm = member.resolutionPerCm;
      each.resolutionsDpi = member.resolutionsDpi;
    }
  }
  std::vector<QueueBinding> bindings = QueueBindings();
  for (CupsQueue& each : queues) {
    for (const QueueBinding& binding : bindings) {
      if (binding.queue == each.name) each.boundModel = binding.model;
    }
  }
  return queues;
}

std::vector<PrinterDescription> CupsPrinterBackend::Printers() {
  std::vector<PrinterDescription> printers;
  for (const CupsQueue& queue : CupsQueues()) printers.push_back(DescribeCupsQueue(queue));
  return printers;
}

std::shared_ptr<PageSink> CupsPrinterBackend::CreatePageSink(const PrinterDescription& printer) {
  return std::make_shared<CupsPageSink>(text::Utf16ToUtf8(printer.name), printer.dpi);
}

}  // namespace spool
