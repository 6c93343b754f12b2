/*
 * Keeps one process-wide list of printer names. FindPrinters rebuilds it from the spooler,
 * optionally keeping label printers only, and GetPrinterName copies single names out by index.
 * FindPrinters must therefore run first, and an index holds only until its next run. Nothing here
 * locks the list.
 */
#include "labelapi/printing/printer_list.h"

#include <algorithm>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "labelapi/diagnostics/checked_spool.h"
#include "labelapi/diagnostics/log.h"
#include "platform/spool/queue_binding.h"

namespace nox {
namespace {

constexpr const char* kModule = "ApiNetPrinter";

std::vector<std::u16string>& PrinterList() {
  static std::vector<std::u16string> list;
  return list;
}

// Fills names from the spooler's level-4 list; false when the list cannot be had.
bool EnumeratePrinterNames(std::vector<std::u16string>* names) {
  constexpr spool::DWORD kFlags = spool::PRINTER_ENUM_LOCAL | spool::PRINTER_ENUM_CONNECTIONS;
  spool::DWORD needed = 0;
  spool::DWORD returned = 0;
  bool previous = EnablePlatformFailureReports(false);
  CheckedEnumPrinters(kModule, kFlags, nullptr, 4, nullptr, 0, &needed, &returned);
  // Saved at once, because the calls that follow may change errno.
  int error = errno;
  EnablePlatformFailureReports(previous);
  // The call without a buffer is meant to fail this way and yield the size; any other error value
  // ends the search.
  if (error != spool::ERROR_INSUFFICIENT_BUFFER) {
    SetSourceLocation(kModule);
    DebugLog(u"Failed EnumPrinters() #1 with error %d", error);
    return false;
  }
  std::vector<uint64_t> storage;
  try {
    storage.assign(needed / sizeof(uint64_t) + 1, 0);
  } catch (const std::bad_alloc&) {
    SetSourceLocation(kModule);
    DebugLog(u"Failed malloc(%d) with error %d", int32_t(needed), ENOMEM);
    return false;
  }
  auto* buffer = reinterpret_cast<uint8_t*>(storage.data());
  if (!CheckedEnumPrinters(kModule, kFlags, nullptr, 4, buffer, needed, &needed, &returned)) return false;
  auto* printers = reinterpret_cast<const spool::PRINTER_INFO_4W*>(buffer);
  for (spool::DWORD i = 0; i < returned; ++i) {
    std::u16string_view name = printers[i].pPrinterName != nullptr ? printers[i].pPrinterName : u"";
    // Cuts the name so that it and a terminator fit a slot of kPrinterNameSlot characters.
    names->emplace_back(name.substr(0, kPrinterNameSlot - 1));
  }
  return true;
}

}  // namespace

int32_t FindPrinters(bool all) {
  std::vector<std::u16string>& list = PrinterList();
  // Cleared before the search, so a failed enumeration leaves an empty list and answers 0, just as
  // when no printer matches.
  list.clear();
  std::vector<std::u16string> names;
  if (EnumeratePrinterNames(&names)) {
    // CUPS queues the user's settings bind to a model are label printers whatever their name.
    const std::vector<spool::QueueBinding> bindings = all ? std::vector<spool::QueueBinding>() : spool::QueueBindings();
    for (std::u16string& name : names) {
      if (all || spool::IsLabelPrinterName(name, bindings)) list.push_back(std::move(name));
    }
  }
  SetSourceLocation(kModule);
  DebugLog(u"Found %d printers", int32_t(list.size()));
  for (size_t i = 0; i < list.size(); ++i) {
    SetSourceLocation(kModule);
    // The log counts from 1, GetPrinterName from 0.
    DebugLog(u"Printer %d: [%s]", int32_t(i + 1), list[i]);
  }
  return int32_t(list.size());
}

// A negative index reads the first name; one past the end gives an empty string and 0.
int32_t GetPrinterName(int32_t index, char16_t* buffer, int32_t size) {
  const std::vector<std::u16string>& list = PrinterList();
  if (index < 0) index = 0;
  if (buffer == nullptr || index >= int32_t(list.size())) {
    if (buffer != nullptr && size > 0) buffer[0] = 0;
    return 0;
  }
  const std::u16string& name = list[size_t(index)];
  // The terminator needs room too: a name of 10 characters takes a size of at least 11. Otherwise
  // the buffer is left untouched.
  if (int32_t(name.size()) >= size) return 0;
  std::copy(name.begin(), name.end(), buffer);
  buffer[name.size()] = 0;
  return int32_t(name.size());
}

}  // namespace nox
