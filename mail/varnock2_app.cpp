#include "mail/varnock2_app.h"

#include <cstdlib>
#include <memory>

#include "mail/commandline.h"
#include "mail/mapihandoff.h"
#include "platform/appframe/string_ids.h"

namespace {

constexpr const char kRegistryKey[] = "Brenvik Varnock";

}  // namespace

bool CVarnock2App::InitInstance() {
  // Common controls, OLE and ActiveX hosting have no counterpart here: nothing to
  // start, nothing that can fail.
  SetRegistryKey(kRegistryKey);
  LoadStdProfileSettings(0);
  AddDocTemplate({appframe::kIdMainFrame, [] { return std::make_unique<CVarnock2Doc>(); },
                  [] { return std::make_unique<CMainFrame>(); }, [] { return std::make_unique<CVarnock2View>(); }});

  CommandLine request;
  ParseCommandLine(request);
  if (!ProcessShellCommand(request)) return false;

  m_pMainWnd->ShowWindow(appframe::ShowCommand::kHide);

  CVarnock2Doc document;
  document.SendCommandLineMail(request);
  // Ends here, before any message loop; exit handlers and static destructors run.
  std::exit(0);
}
