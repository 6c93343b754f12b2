// libmapi32.so against a recording xdg-email placed first on PATH.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/mapi/simple_mapi.h"

// The header gives only a pointer type for this call, so the test declares it itself. The C
// linkage must match the library's export or the test will not link.
extern "C" ULONG MAPISendMail(LHANDLE, ULONG_PTR, MapiMessage*, FLAGS, ULONG);

namespace {

namespace fs = std::filesystem;

// Writes every argument it gets, each followed by a NUL byte, and exits as told.
constexpr const char kRecordingXdgEmail[] =
    "#!/bin/sh\n"
    "for a in \"$@\"; do printf '%s' \"$a\"; printf '\\000'; done > \"$XDG_EMAIL_RECORD\"\n"
    "exit \"${XDG_EMAIL_EXIT:-0}\"\n";

// Gives each test a fresh directory with a fake xdg-email in bin, and points PATH and
// XDG_EMAIL_RECORD at it. A test calls Send, then compares RecordedArguments with what it expects.
// The environment and the current directory belong to the whole process, so TearDown puts PATH and
// the directory back.
class XdgEmailTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    // The process id keeps test processes running side by side apart. Tests within one process
    // share the path, which is why old contents are removed first.
    root_ = fs::path(tmp ? tmp : "/tmp") / ("xdg_email_" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "bin");
    const fs::path script = root_ / "bin" / "xdg-email";
    // The temporary stream is destroyed at the end of this statement, so the script is flushed and
    // closed before anything runs it.
    std::ofstream(script) << kRecordingXdgEmail;
    fs::permissions(script, fs::perms::owner_all);
    record_ = root_ / "record";
    // Copied into a string because the setenv below may invalidate the pointer that getenv
    // returned.
    saved_path_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    saved_cwd_ = fs::current_path();
    setenv("PATH", ((root_ / "bin").string() + ":/usr/bin:/bin").c_str(), 1);
    setenv("XDG_EMAIL_RECORD", record_.c_str(), 1);
    // Without a value the script exits with 0; this also drops a code set by an earlier test in
    // the same process.
    unsetenv("XDG_EMAIL_EXIT");
  }
  void TearDown() override {
    setenv("PATH", saved_path_.c_str(), 1);
    // Some tests change into root_, so the process has to leave it before it is deleted.
    fs::current_path(saved_cwd_);
    fs::remove_all(root_);
  }

  fs::path MakeFile(const std::string& name) {
    const fs::path path = root_ / name;
    std::ofstream(path) << "attachment";
    return path;
  }

  // The arguments xdg-email received after its name; empty when it did not run.
  std::vector<std::string> RecordedArguments() const {
    // Every argument ends in a NUL byte, so empty arguments and ones with line breaks come back as
    // they were. A record that does not exist yields an empty list.
    std::vector<std::string> args;
    std::ifstream in(record_, std::ios::binary);
    std::string arg;
    while (std::getline(in, arg, '\0')) args.push_back(arg);
    return args;
  }

  fs::path root_;
  fs::path record_;
  std::string saved_path_;
  fs::path saved_cwd_;
};

// The record's fields are plain char pointers, hence the casts. The strings are borrowed and must
// outlive the call to Send; fields not set here stay zero.
MapiRecipDesc Recipient(ULONG recip_class, const char* name, const char* address = nullptr) {
  MapiRecipDesc recipient{};
  recipient.ulRecipClass = recip_class;
  recipient.lpszName = const_cast<char*>(name);
  recipient.lpszAddress = const_cast<char*>(address);
  return recipient;
}

// No position is asked for, so placing the attachment is left to the mail client. The path and
// name are borrowed, as in Recipient.
MapiFileDesc Attachment(const char* path, const char* name) {
  MapiFileDesc file{};
  file.nPosition = kMapiNoPosition;
  file.lpszPathName = const_cast<char*>(path);
  file.lpszFileName = const_cast<char*>(name);
  return file;
}

// Characters a percent-encoded mailto: URI is made of.
constexpr const char kUriCharacters[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~@%:,?&=";

// A mailto: URI taken apart again by Decode, with both lists in the order of the URI.
struct Mailto {
  std::vector<std::string> to;
  std::vector<std::string> fields;  // "name=value", value decoded
};

std::string PercentDecoded(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Decodes only when two more characters follow: in "%C3" at the very end, i + 2 is still the
    // last valid index. A shorter rest is copied as it stands.
    if (text[i] == '%' && i + 2 < text.size()) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Empty text gives no parts at all, so a URI without addresses decodes to an empty list and not to
// one empty address.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) parts.push_back(part);
  return parts;
}

// Splits at the separators first and decodes each piece afterwards, so a comma or '&' that was
// percent-encoded inside a value does not cut it in two. The text must start with "mailto:",
// because that many characters are dropped unchecked.
Mailto Decode(const std::string& uri) {
  Mailto mailto;
  const std::string rest = uri.substr(std::string("mailto:").size());
  const size_t query = rest.find('?');
  // Without a query, query is npos and substr takes the whole rest as addresses.
  for (const std::string& address : Split(rest.substr(0, query), ',')) mailto.to.push_back(PercentDecoded(address));
  if (query == std::string::npos) return mailto;
  for (const std::string& field : Split(rest.substr(query + 1), '&')) {
    const size_t equals = field.find('=');
    // The name and its '=' are kept as they are and only the value is decoded. For a field without
    // '=', npos + 1 wraps to 0, so the whole field is treated as a value.
    mailto.fields.push_back(field.substr(0, equals + 1) + PercentDecoded(field.substr(equals + 1)));
  }
  return mailto;
}

// MAPISendMail ignores everything but the message, so the window value and the flags here must
// make no difference.
ULONG Send(MapiMessage& message) { return MAPISendMail(0, 0x1234, &message, MAPI_LOGON_UI | MAPI_DIALOG, 0); }

TEST_F(XdgEmailTest, FullRequestGivesTheExactArgumentVector) {
  const std::string first = MakeFile("a.pdf").string();
  const std::string second = MakeFile("b.txt").string();
  // Five recipients carry their address in the name field; the last has both, and then the address
  // is used, without its "SMTP:" prefix. The order within each class must be kept.
  MapiRecipDesc recipients[] = {
      Recipient(MAPI_TO, "anna@example.com"), Recipient(MAPI_TO, "bert@example.com"),
      Recipient(MAPI_CC, "carl@example.com"), Recipient(MAPI_CC, "dora@example.com"),
      Recipient(MAPI_BCC, "emil@example.com"), Recipient(MAPI_BCC, "Fritz", "SMTP:fritz@example.com"),
  };
  // One shown name is set and one is empty, yet only the paths appear in the expected arguments.
  MapiFileDesc files[] = {Attachment(first.c_str(), "Rechnung.pdf"), Attachment(second.c_str(), "")};
  MapiMessage message{};
  // The literal is split because 'e' is a hex digit and would otherwise join the \xDF escape. The
  // single bytes FC and DF must arrive as the UTF-8 pairs C3 BC and C3 9F.
  message.lpszSubject = const_cast<char*>("Gr\xFC\xDF" "e");  // Windows-1252
  message.lpszNoteText = const_cast<char*>("Zeile 1\r\nZeile 2\r\n\r\nEnde");
  message.nRecipCount = 6;
  message.lpRecips = recipients;
  message.nFileCount = 2;
  message.lpFiles = files;

  EXPECT_EQ(Send(message), SUCCESS_SUCCESS);
  const std::vector<std::string> expected = {
      "--utf8",
      "mailto:anna@example.com,bert@example.com"
      "?cc=carl@example.com&cc=dora@example.com&bcc=emil@example.com&bcc=fritz@example.com"
      "&subject=Gr%C3%BC%C3%9Fe&body=Zeile%201%0D%0AZeile%202%0D%0A%0D%0AEnde",
      "--attach", first, "--attach", second,
  };
  EXPECT_EQ(RecordedArguments(), expected);
}

TEST_F(XdgEmailTest, ShellMetacharactersArriveUnchangedAsSingleArguments) {
  const std::string hostile = "$(touch pwned); `touch pwned2` | cat && rm -rf x > y 'q' \"dq\" * ? ~ \\ #";
  const std::string path = MakeFile("we ird;$(x) & 'n'.txt").string();
  const std::string recipient = "\"Max; Muster\" <max@example.com> $HOME";
  // "-n" would look like an option if it were passed as an argument of its own; inside the URI it
  // is just the value of cc.
  MapiRecipDesc recipients[] = {Recipient(MAPI_TO, recipient.c_str()), Recipient(MAPI_CC, "-n")};
  MapiFileDesc files[] = {Attachment(path.c_str(), nullptr)};
  MapiMessage message{};
  message.lpszSubject = const_cast<char*>(hostile.c_str());
  message.lpszNoteText = const_cast<char*>(hostile.c_str());
  message.nRecipCount = 2;
  message.lpRecips = recipients;
  message.nFileCount = 1;
  message.lpFiles = files;

  // If a shell did run the touch commands, their relative names would end up in root_, where the
  // checks at the end look for them.
  ASSERT_EQ(chdir(root_.c_str()), 0);
  EXPECT_EQ(Send(message), SUCCESS_SUCCESS);
  const std::vector<std::string> args = RecordedArguments();
  // Stops here on a wrong count, since the lines below index up to args[3].
  ASSERT_EQ(args.size(), 4u);
  EXPECT_EQ(args[0], "--utf8");
  EXPECT_EQ(args[2], "--attach");
  EXPECT_EQ(args[3], path);
  // The URI holds nothing a shell or echo could act on, and decodes to the values.
  EXPECT_EQ(args[1].find_first_not_of(kUriCharacters), std::string::npos) << args[1];
  const Mailto mailto = Decode(args[1]);
  // The quotes, the semicolon and the angle brackets must all come back within one address, not
  // split into several.
  EXPECT_EQ(mailto.to, std::vector<std::string>{recipient});
  EXPECT_EQ(mailto.fields, (std::vector<std::string>{"cc=-n", "subject=" + hostile, "body=" + hostile}));
  EXPECT_FALSE(fs::exists(root_ / "pwned"));
  EXPECT_FALSE(fs::exists(root_ / "pwned2"));
}

TEST_F(XdgEmailTest, EmptyFieldsAreLeftOutAndRelativePathsMadeAbsolute) {
  MakeFile("relative.txt");
  // The empty address is skipped and the originator is not a recipient, so one address remains.
  // The empty subject and the null body leave no query at all.
  MapiRecipDesc recipients[] = {Recipient(MAPI_TO, ""), Recipient(MAPI_ORIG, "me@example.com"),
                                Recipient(MAPI_TO, "x@example.com")};
  MapiFileDesc files[] = {Attachment("relative.txt", "shown")};
  MapiMessage message{};
  message.lpszSubject = const_cast<char*>("");
  message.nRecipCount = 3;
  message.lpRecips = recipients;
  message.nFileCount = 1;
  message.lpFiles = files;

  // The relative path is resolved against the current directory, so the change has to come before
  // Send.
  ASSERT_EQ(chdir(root_.c_str()), 0);
  EXPECT_EQ(Send(message), SUCCESS_SUCCESS);
  const std::vector<std::string> expected = {"--utf8", "mailto:x@example.com", "--attach",
                                             (root_ / "relative.txt").string()};
  EXPECT_EQ(RecordedArguments(), expected);
}

TEST_F(XdgEmailTest, LineBreaksOfAnyKindBecomeCrLf) {
  MapiMessage message{};
  // One LF, one CR and one CR LF, which must count as a single break. The backslash is encoded as
  // %5C, so nothing later can read it as an escape.
  message.lpszNoteText = const_cast<char*>("a\nb\rc\r\nd\\e");
  EXPECT_EQ(Send(message), SUCCESS_SUCCESS);
  EXPECT_EQ(RecordedArguments(), (std::vector<std::string>{"--utf8", "mailto:?body=a%0D%0Ab%0D%0Ac%0D%0Ad%5Ce"}));
}

// The real xdg-email, with its MAILER setting pointing at a recorder in place of a
// mail client: what the client would be started with.
TEST_F(XdgEmailTest, RealXdgEmailPassesTheMessageOnIntact) {
  // The skip leaves the test at once, so nothing below runs without the real script.
  if (!fs::exists("/usr/bin/xdg-email")) GTEST_SKIP() << "xdg-utils not installed";
  const fs::path mailer = root_ / "bin" / "mail-client";
  // Records only its first argument, the URI, and writes no NUL after it, so the getline below
  // reads up to the end of the file.
  std::ofstream(mailer) << "#!/bin/sh\nprintf '%s' \"$1\" > \"$XDG_EMAIL_RECORD\"\n";
  fs::permissions(mailer, fs::perms::owner_all);
  // Leaves out root_/bin so that the recording xdg-email set up by the fixture is not found in
  // place of the real one.
  setenv("PATH", "/usr/bin:/bin", 1);
  setenv("MAILER", mailer.c_str(), 1);
  const std::string attachment = MakeFile("Bericht 1.pdf").string();
  MapiRecipDesc recipients[] = {Recipient(MAPI_TO, "a@example.com"), Recipient(MAPI_CC, "b@example.com")};
  MapiFileDesc files[] = {Attachment(attachment.c_str(), nullptr)};
  MapiMessage message{};
  // Backslash sequences such as \t and \n in a path would turn into a tab and a line break if any
  // step interpreted them.
  message.lpszSubject = const_cast<char*>("Pfad C:\\temp\\new");
  message.lpszNoteText = const_cast<char*>("Zeile 1\r\n\\c $(x) Gr\xFC\xDF" "e");
  message.nRecipCount = 2;
  message.lpRecips = recipients;
  message.nFileCount = 1;
  message.lpFiles = files;

  const ULONG result = Send(message);
  // Done before the ASSERT, which returns on failure and would leave MAILER set for later tests.
  unsetenv("MAILER");
  ASSERT_EQ(result, SUCCESS_SUCCESS);
  std::ifstream in(record_);
  std::string uri;
  std::getline(in, uri, '\0');
  const Mailto mailto = Decode(uri);
  EXPECT_EQ(mailto.to, std::vector<std::string>{"a@example.com"});
  // The attachment arrives as a further query field here, because xdg-email folds its --attach
  // option into the URI.
  EXPECT_EQ(mailto.fields, (std::vector<std::string>{"cc=b@example.com", "subject=Pfad C:\\temp\\new",
                                                     "body=Zeile 1\r\n\\c $(x) Grüße", "attach=" + attachment}));
}

// Nothing is mandatory in a message: with all fields zero the program is still started, with a
// bare "mailto:".
TEST_F(XdgEmailTest, EmptyMessageStillOpensTheComposeWindow) {
  MapiMessage message{};
  EXPECT_EQ(Send(message), SUCCESS_SUCCESS);
  EXPECT_EQ(RecordedArguments(), (std::vector<std::string>{"--utf8", "mailto:"}));
}

TEST_F(XdgEmailTest, ExitStatusMapsToSimpleMapiResult) {
  // The codes are strings because they travel through XDG_EMAIL_EXIT, which the recording script
  // hands to exit.
  const struct {
    const char* exit_code;
    ULONG result;
  } cases[] = {
      {"0", SUCCESS_SUCCESS},
      {"1", MAPI_E_FAILURE},               // syntax error
      {"2", MAPI_E_ATTACHMENT_NOT_FOUND},  // file vanished before xdg-email looked
      {"3", MAPI_E_FAILURE},               // no mail client
      {"4", MAPI_E_FAILURE},               // mail client failed
      {"5", MAPI_E_ATTACHMENT_OPEN_FAILURE},
  };
  for (const auto& c : cases) {
    setenv("XDG_EMAIL_EXIT", c.exit_code, 1);
    MapiMessage message{};
    EXPECT_EQ(Send(message), c.result) << "exit " << c.exit_code;
  }
}

TEST_F(XdgEmailTest, MissingXdgEmailIsAFailure) {
  // PATH names only a directory that does not exist. The result is the same whether the spawn
  // itself fails or a child exits with 127, since that code maps to MAPI_E_FAILURE too.
  setenv("PATH", (root_ / "nothing-here").c_str(), 1);
  MapiMessage message{};
  EXPECT_EQ(Send(message), MAPI_E_FAILURE);
}

TEST_F(XdgEmailTest, RefusedMessagesNeverStartXdgEmail) {
  const std::string folder = root_.string();
  const std::string missing_path = (root_ / "missing.txt").string();
  const std::string unreadable = MakeFile("secret.txt").string();
  // Permission bits do not stop root from reading, so access finds out whether the lock works for
  // this user. If it does not, the "unreadable" case expects success.
  chmod(unreadable.c_str(), 0);
  const bool root_reads_anything = access(unreadable.c_str(), R_OK) == 0;
  // 7 is none of the four recipient classes, which run from 0 to 3.
  MapiRecipDesc bad_class[] = {Recipient(7, "a@example.com")};
  MapiFileDesc missing[] = {Attachment(missing_path.c_str(), nullptr)};
  MapiFileDesc a_folder[] = {Attachment(folder.c_str(), nullptr)};
  MapiFileDesc empty_path[] = {Attachment("", nullptr)};
  MapiFileDesc locked[] = {Attachment(unreadable.c_str(), nullptr)};

  // The initialisers follow the field order of MapiMessage: the ninth and tenth values are the
  // recipient count and list, the last two the file count and list. Two cases pair a non-zero
  // count with a null list, which must be refused and not read.
  const struct {
    const char* what;
    MapiMessage message;
    ULONG result;
  } cases[] = {
      {"bad class", {0, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 1, bad_class, 0, nullptr},
       MAPI_E_BAD_RECIPTYPE},
      {"recipients missing", {0, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 2, nullptr, 0, nullptr},
       MAPI_E_INVALID_RECIPS},
      {"files missing", {0, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 0, nullptr, 1, nullptr},
       MAPI_E_ATTACHMENT_NOT_FOUND},
      {"no such file", {0, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 0, nullptr, 1, missing},
       MAPI_E_ATTACHMENT_NOT_FOUND},
      {"folder", {0, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 0, nullptr, 1, a_folder},
       MAPI_E_ATTACHMENT_NOT_FOUND},
      {"empty path", {0, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 0, nullptr, 1, empty_path},
       MAPI_E_ATTACHMENT_NOT_FOUND},
      {"unreadable", {0, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 0, nullptr, 1, locked},
       root_reads_anything ? SUCCESS_SUCCESS : MAPI_E_ATTACHMENT_OPEN_FAILURE},
  };
  // Copies each case because Send takes a message it may change, while the table is const.
  for (auto c : cases) {
    // A record left by an earlier case would look like a start of xdg-email in this one.
    fs::remove(record_);
    EXPECT_EQ(Send(c.message), c.result) << c.what;
    if (c.result != SUCCESS_SUCCESS) {
      EXPECT_FALSE(fs::exists(record_)) << c.what;
    }
  }
  fs::remove(record_);
  // Called directly because Send takes a reference and cannot pass a null message.
  EXPECT_EQ(MAPISendMail(0, 0, nullptr, MAPI_DIALOG, 0), MAPI_E_FAILURE);
  EXPECT_FALSE(fs::exists(record_));
}

}  // namespace
