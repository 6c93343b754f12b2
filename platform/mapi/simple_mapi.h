// Simple MAPI, ANSI form: the message, recipient and attachment records and the one
// call this system uses. Field order and meaning follow the published Simple MAPI
// interface so that a caller and a provider built apart agree on the layout.
#pragma once

#include <cstdint>

extern "C" {

using ULONG = uint32_t;
using FLAGS = uint32_t;
using LHANDLE = uintptr_t;
using ULONG_PTR = uintptr_t;
using LPSTR = char*;

struct MapiRecipDesc {
  ULONG ulReserved;
  ULONG ulRecipClass;  // MAPI_ORIG, MAPI_TO, MAPI_CC or MAPI_BCC
  LPSTR lpszName;
  LPSTR lpszAddress;   // optionally prefixed by its type, e.g. "SMTP:"
  ULONG ulEIDSize;
  void* lpEntryID;
};

struct MapiFileDesc {
  ULONG ulReserved;
  ULONG flFlags;
  ULONG nPosition;     // 0xFFFFFFFF: the mail client places the attachment
  LPSTR lpszPathName;
  LPSTR lpszFileName;  // shown name; null or empty: taken from the path
  void* lpFileType;
};

struct MapiMessage {
  ULONG ulReserved;
  LPSTR lpszSubject;
  LPSTR lpszNoteText;
  LPSTR lpszMessageType;
  LPSTR lpszDateReceived;
  LPSTR lpszConversationID;
  FLAGS flFlags;
  MapiRecipDesc* lpOriginator;
  ULONG nRecipCount;
  MapiRecipDesc* lpRecips;
  ULONG nFileCount;
  MapiFileDesc* lpFiles;
};

// Recipient classes.
constexpr ULONG MAPI_ORIG = 0;
constexpr ULONG MAPI_TO = 1;
constexpr ULONG MAPI_CC = 2;
constexpr ULONG MAPI_BCC = 3;

// Flags of MAPISendMail.
constexpr FLAGS MAPI_LOGON_UI = 0x00000001;
constexpr FLAGS MAPI_NEW_SESSION = 0x00000002;
constexpr FLAGS MAPI_DIALOG = 0x00000008;

// Result codes.
constexpr ULONG SUCCESS_SUCCESS = 0;
constexpr ULONG MAPI_USER_ABORT = 1;
constexpr ULONG MAPI_E_FAILURE = 2;
constexpr ULONG MAPI_E_LOGIN_FAILURE = 3;
constexpr ULONG MAPI_E_DISK_FULL = 4;
constexpr ULONG MAPI_E_INSUFFICIENT_MEMORY = 5;
constexpr ULONG MAPI_E_ATTACHMENT_NOT_FOUND = 11;
constexpr ULONG MAPI_E_ATTACHMENT_OPEN_FAILURE = 12;
constexpr ULONG MAPI_E_BAD_RECIPTYPE = 15;
constexpr ULONG MAPI_E_INVALID_RECIPS = 25;

constexpr unsigned kMapiNoPosition = 0xFFFFFFFFu;

using MAPISENDMAIL = ULONG (*)(LHANDLE lhSession, ULONG_PTR ulUIParam, MapiMessage* lpMessage,
                               FLAGS flFlags, ULONG ulReserved);

// The name under which a mail library exports its send call.
inline constexpr const char kMapiSendMailName[] = "MAPISendMail";
// The mail library, found through the normal run-time library search.
inline constexpr const char kMapiLibraryName[] = "libmapi32.so";

}  // extern "C"
