// A mail library for the tests of varnock2: writes what MAPISendMail received to the
// file named by RECORDING_MAPI_LOG and returns RECORDING_MAPI_RESULT (default 0).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/mapi/simple_mapi.h"

namespace {

// Keeps each value on one log line. The backslash is doubled so that a real line break and a typed
// backslash with "n" stay different, and a null pointer shows as "(null)" where an empty string
// shows nothing.
std::string Shown(const char* text) {
  if (!text) return "(null)";
  std::string out;
  for (const char* p = text; *p; ++p) {
    switch (*p) {
      case '\\': out += "\\\\"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      default: out += *p;
    }
  }
  return out;
}

// Pointer values change from run to run, so only their presence can be compared.
const char* NullOrSet(const void* pointer) { return pointer ? "set" : "null"; }

// The wording must match, character for character, what Call() in varnock2_test.cpp builds; change
// both together.
void Record(FILE* out, LHANDLE session, ULONG_PTR ui_param, const MapiMessage* m, FLAGS flags, ULONG reserved) {
  std::fprintf(out, "call session=%lu parent=%s flags=0x%x reserved=%u\n", static_cast<unsigned long>(session),
               ui_param ? "window" : "none", flags, reserved);
  if (!m) {
    std::fprintf(out, "message=null\n");
    return;
  }
  std::fprintf(out, "subject=%s\n", Shown(m->lpszSubject).c_str());
  std::fprintf(out, "note=%s\n", Shown(m->lpszNoteText).c_str());
  std::fprintf(out, "reserved=%u type=%s date=%s conversation=%s flags=%u originator=%s\n", m->ulReserved,
               NullOrSet(m->lpszMessageType), NullOrSet(m->lpszDateReceived), NullOrSet(m->lpszConversationID),
               m->flFlags, NullOrSet(m->lpOriginator));
  std::fprintf(out, "recipients=%u %s\n", m->nRecipCount, NullOrSet(m->lpRecips));
  // The pointer is tested as well as the count, so a count without an array is logged as such
  // instead of crashing the program under test.
  for (ULONG i = 0; m->lpRecips && i < m->nRecipCount; ++i) {
    const MapiRecipDesc& r = m->lpRecips[i];
    std::fprintf(out, "recip class=%u name=%s address=%s eid=%u/%s reserved=%u\n", r.ulRecipClass,
                 Shown(r.lpszName).c_str(), NullOrSet(r.lpszAddress), r.ulEIDSize, NullOrSet(r.lpEntryID),
                 r.ulReserved);
  }
  std::fprintf(out, "files=%u %s\n", m->nFileCount, NullOrSet(m->lpFiles));
  for (ULONG i = 0; m->lpFiles && i < m->nFileCount; ++i) {
    const MapiFileDesc& f = m->lpFiles[i];
    std::fprintf(out, "file position=0x%x path=%s name=%s flags=%u type=%s reserved=%u\n", f.nPosition,
                 Shown(f.lpszPathName).c_str(), Shown(f.lpszFileName).c_str(), f.flFlags, NullOrSet(f.lpFileType),
                 f.ulReserved);
  }
}

}  // namespace

// C linkage and default visibility let dlsym find the function under its plain name.
extern "C" __attribute__((visibility("default"))) ULONG MAPISendMail(LHANDLE session, ULONG_PTR ui_param,
                                                                    MapiMessage* message, FLAGS flags,
                                                                    ULONG reserved) {
  // Opened for appending, so a second call in the same run leaves a second record and fails the
  // comparison.
  if (const char* path = std::getenv("RECORDING_MAPI_LOG")) {
    if (FILE* out = std::fopen(path, "a")) {
      Record(out, session, ui_param, message, flags, reserved);
      std::fclose(out);
    }
  }
  // Parsed as unsigned so that "4294967295" arrives as the largest 32-bit result.
  const char* result = std::getenv("RECORDING_MAPI_RESULT");
  return result ? static_cast<ULONG>(std::strtoul(result, nullptr, 10)) : SUCCESS_SUCCESS;
}
