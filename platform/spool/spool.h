// Print spooler layer: printers, printer information, device modes, forms and printer
// device contexts, in the shape of the desktop spooler calls the label library was
// written against.
//
// Printers come from backends (printer_backend.h); the file printer is always there.
// Conventions shared by every call:
//  - strings are UTF-16, zero-terminated;
//  - the information calls (EnumPrintersW, GetPrinterW, EnumFormsW) pack their records
//    and the strings they point to into the caller's buffer. With too small a buffer
//    (a null buffer and 0 bytes included) they fail, set errno to
//    ERROR_INSUFFICIENT_BUFFER and store the bytes needed in *needed;
//  - every failure returns 0 (or a negative value where noted) and sets errno.
#pragma once

#include <cerrno>
#include <cstdint>

#include "platform/gdi/gdi.h"

namespace spool {

using gdi::BOOL;
using gdi::DWORD;
using HANDLE = uint32_t;  // a printer handle; 0 is none, closed handles are never reused

// errno values of the spooler's failures.
constexpr int ERROR_INSUFFICIENT_BUFFER = ENOBUFS;
constexpr int ERROR_INVALID_PRINTER_NAME = ENOENT;
constexpr int ERROR_INVALID_HANDLE = EBADF;
constexpr int ERROR_INVALID_PARAMETER = EINVAL;
constexpr int ERROR_INVALID_LEVEL = EINVAL;
constexpr int ERROR_FILE_EXISTS = EEXIST;
constexpr int ERROR_INVALID_FORM_NAME = ENOENT;

// ---- Device modes --------------------------------------------------------------------

constexpr int CCHDEVICENAME = 32;
constexpr int CCHFORMNAME = 32;

// dmFields bits.
constexpr DWORD DM_ORIENTATION = 0x00000001;
constexpr DWORD DM_PAPERSIZE = 0x00000002;
constexpr DWORD DM_PAPERLENGTH = 0x00000004;
constexpr DWORD DM_PAPERWIDTH = 0x00000008;
constexpr DWORD DM_COPIES = 0x00000100;
constexpr DWORD DM_PRINTQUALITY = 0x00000400;
constexpr DWORD DM_YRESOLUTION = 0x00002000;
constexpr DWORD DM_FORMNAME = 0x00010000;
constexpr DWORD DM_DITHERTYPE = 0x04000000;

constexpr int16_t DMORIENT_PORTRAIT = 1;
constexpr int16_t DMORIENT_LANDSCAPE = 2;
constexpr int16_t DMPAPER_USER = 256;
constexpr uint32_t DMDITHER_NONE = 1;

// A device mode without driver-private data.
struct DEVMODEW {
  char16_t dmDeviceName[CCHDEVICENAME] = {};
  uint16_t dmSpecVersion = 0x0401;
  uint16_t dmDriverVersion = 0;
  uint16_t dmSize = sizeof(DEVMODEW);
  uint16_t dmDriverExtra = 0;
  DWORD dmFields = 0;
  int16_t dmOrientation = 0;
  int16_t dmPaperSize = 0;
  int16_t dmPaperLength = 0;  // tenths of a millimetre
  int16_t dmPaperWidth = 0;   // tenths of a millimetre
  int16_t dmScale = 0;
  int16_t dmCopies = 0;
  int16_t dmDefaultSource = 0;
  int16_t dmPrintQuality = 0;  // dots per inch
  int16_t dmColor = 0;
  int16_t dmDuplex = 0;
  int16_t dmYResolution = 0;
  int16_t dmTTOption = 0;
  int16_t dmCollate = 0;
  char16_t dmFormName[CCHFORMNAME] = {};
  DWORD dmDitherType = 0;
};

// DocumentPropertiesW modes.
constexpr DWORD DM_OUT_BUFFER = 2;
constexpr DWORD DM_IN_BUFFER = 8;
constexpr int32_t IDOK = 1;

// Merges the fields of *input named by its dmFields (with DM_IN_BUFFER) into the
// printer's default device mode and writes the result to *output (with DM_OUT_BUFFER);
// input and output may be the same record. The printer keeps its own resolution.
// With mode 0 returns the size of a device mode. Returns IDOK, or a negative value
// on failure. window is ignored.
int32_t DocumentPropertiesW(void* window, HANDLE printer, const char16_t* deviceName, DEVMODEW* output,
                            const DEVMODEW* input, DWORD mode);

// ---- Printers ------------------------------------------------------------------------

constexpr DWORD PRINTER_ENUM_LOCAL = 0x00000002;
constexpr DWORD PRINTER_ENUM_CONNECTIONS = 0x00000004;
constexpr DWORD PRINTER_ATTRIBUTE_LOCAL = 0x00000040;

struct PRINTER_INFO_4W {
  char16_t* pPrinterName = nullptr;
  char16_t* pServerName = nullptr;
  DWORD Attributes = 0;
};

struct PRINTER_INFO_2W {
  char16_t* pServerName = nullptr;
  char16_t* pPrinterName = nullptr;
  char16_t* pShareName = nullptr;
  char16_t* pPortName = nullptr;  // the file printer: its output folder
  char16_t* pDriverName = nullptr;
  char16_t* pComment = nullptr;
  char16_t* pLocation = nullptr;
  DEVMODEW* pDevMode = nullptr;  // the printer's default device mode
  char16_t* pSepFile = nullptr;
  char16_t* pPrintProcessor = nullptr;
  char16_t* pDatatype = nullptr;
  char16_t* pParameters = nullptr;
  DWORD Attributes = 0;
  DWORD Priority = 0;
  DWORD DefaultPriority = 0;
  DWORD StartTime = 0;
  DWORD UntilTime = 0;
  DWORD Status = 0;
  DWORD cJobs = 0;
  DWORD AveragePPM = 0;
};

// Levels 2 and 4; name must be null. Printers in backend order.
BOOL EnumPrintersW(DWORD flags, const char16_t* name, DWORD level, uint8_t* buffer, DWORD bufferSize, DWORD* needed,
                   DWORD* returned);

struct PRINTER_DEFAULTSW;  // not used: defaults must be null
BOOL OpenPrinterW(const char16_t* printerName, HANDLE* printer, const PRINTER_DEFAULTSW* defaults);
BOOL ClosePrinter(HANDLE printer);
// Levels 2 and 4.
BOOL GetPrinterW(HANDLE printer, DWORD level, uint8_t* buffer, DWORD bufferSize, DWORD* needed);

// ---- Forms ---------------------------------------------------------------------------

constexpr DWORD FORM_USER = 0;
constexpr DWORD FORM_BUILTIN = 1;

struct SIZEL {
  int32_t cx = 0, cy = 0;
};
struct RECTL {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};
// Sizes in thousandths of a millimetre.
struct FORM_INFO_1W {
  DWORD Flags = FORM_USER;
  char16_t* pName = nullptr;
  SIZEL Size;
  RECTL ImageableArea;
};

// The forms of a printer last across processes. Built-in forms cannot be changed.
BOOL EnumFormsW(HANDLE printer, DWORD level, uint8_t* buffer, DWORD bufferSize, DWORD* needed, DWORD* returned);
// Adds a user form; fails with ERROR_FILE_EXISTS when the name is taken.
BOOL AddFormW(HANDLE printer, DWORD level, const FORM_INFO_1W* form);
// Changes the size and imageable area of the user form called name.
BOOL SetFormW(HANDLE printer, const char16_t* name, DWORD level, const FORM_INFO_1W* form);
BOOL DeleteFormW(HANDLE printer, const char16_t* name);

// ---- Printer device contexts ---------------------------------------------------------

// A printer device context for the printer called device, set up by initData (null:
// the printer's default device mode). driver and output are ignored. Pages printed on
// it go to the printer's backend. Returns 0 when there is no such printer.
gdi::HDC CreateDCW(const char16_t* driver, const char16_t* device, const char16_t* output,
                   const DEVMODEW* initData);
// Applies a device mode (page size, orientation) to a printer device context made by
// CreateDCW. Returns hdc, 0 on failure.
gdi::HDC ResetDCW(gdi::HDC hdc, const DEVMODEW* devMode);

}  // namespace spool
