// varnock2: hands the mail request on its command line to the desktop mail client.
#include "mail/varnock2_app.h"

namespace {

CVarnock2App theApp;

}  // namespace

int main(int argc, char** argv) { return appframe::RunApplication(argc, argv); }
