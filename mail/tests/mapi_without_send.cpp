// A mail library that lacks MAPISendMail, for the "invalid mail library" case.
#include "platform/mapi/simple_mapi.h"

extern "C" __attribute__((visibility("default"))) ULONG MAPILogon() { return SUCCESS_SUCCESS; }
