// The mail request as the framework's parser and CommandLine read it from argv.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "mail/commandline.h"

namespace {

using Strings = std::vector<std::string>;

// Copies the list into a vector so one EXPECT_EQ checks count, order and duplicates together and
// prints both sides on a mismatch.
Strings Entries(const appframe::CStringList& list) { return Strings(list.begin(), list.end()); }

// Filled in place by Parse, so each case needs a fresh one: the lists and boxes only ever grow.
struct Parsed {
  CommandLine request;
  Strings boxes;  // lines of the message box log
};

// Runs the framework's parser over "varnock2 <args>" with message boxes recorded.
void Parse(const Strings& args, Parsed& parsed) {
  // The process number in the name keeps test programs that run at the same time out of each
  // other's log.
  const char* tmp = std::getenv("TMPDIR");
  const std::string log = std::string(tmp ? tmp : "/tmp") + "/boxes_" + std::to_string(getpid()) + ".log";
  // A log left by an earlier process with the same number would be read back below as boxes of
  // this run.
  unlink(log.c_str());
  setenv("VARNOCK2_MESSAGE_LOG", log.c_str(), 1);
  // The first entry stands for the program name. The others point into args, which outlives the
  // call, and no null entry closes the array because the parser gets the count.
  std::vector<const char*> argv = {"varnock2"};
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  appframe::ParseCommandLine(parsed.request, static_cast<int>(argv.size()), argv.data());
  // When no box was shown there may be no file; the stream then fails to open, the loop adds
  // nothing and boxes stays empty.
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);) parsed.boxes.push_back(line);
  unlink(log.c_str());
}

// One log line is title, kind and text with bars between them. The argument is given as it looks
// after one leading slash or dash is gone: "--to=a" is expected as Box("-to=a").
std::string Box(const std::string& argument) { return "Varnock2|warning|Ungültiger Parameter: " + argument; }

// The table fills these fields by position, so a new field or another order means changing every
// row.
struct Case {
  const char* what;
  Strings args;
  std::string subject;
  Strings to, cc, bcc;
  std::string text;
  Strings line, file, attachment_name;
  Strings boxes;
};

// Subjects, texts and list entries are expected in Windows-1252, boxes in UTF-8: "subject=Grüße"
// is stored with the single bytes FC and DF, while the box for "größe=1" shows the umlaut as
// typed. That subject literal is split before its last "e", which would otherwise be read as one
// more hex digit. A line break inside a box text is expected as a backslash and "n", so a box
// still takes one log line.
const Case kCases[] = {
    {"no arguments", {}, "", {}, {}, {}, "", {}, {}, {}, {}},
    {"last subject wins", {"subject=Hi", "subject=Ho"}, "Ho", {}, {}, {}, "", {}, {}, {}, {}},
    {"lists keep argument order", {"to=a", "cc=b", "to=c"}, "", {"a", "c"}, {"b"}, {}, "", {}, {}, {}, {}},
    {"keys without regard to case",
     {"TEXT=Hallo", "Subject=S", "bCc=x", "AttachmentName=n", "LINE=l", "File=f", "To=t", "CC=c"},
     "S", {"t"}, {"c"}, {"x"}, "Hallo", {"l"}, {"f"}, {"n"}, {}},
    {"later equals signs belong to the value", {"text=a=b"}, "", {}, {}, {}, "a=b", {}, {}, {}, {}},
    {"empty values are stored", {"subject=", "to=", "file="}, "", {""}, {}, {}, "", {}, {""}, {}, {}},
    {"no equals sign", {"subject"}, "", {}, {}, {}, "", {}, {}, {}, {Box("subject")}},
    {"empty key", {"=x"}, "", {}, {}, {}, "", {}, {}, {}, {Box("=x")}},
    {"slash removed", {"/file=C:\\a.txt"}, "", {}, {}, {}, "", {}, {"C:\\a.txt"}, {}, {}},
    {"dash removed", {"-line=x"}, "", {}, {}, {}, "", {"x"}, {}, {}, {}},
    {"only one dash removed", {"--to=a"}, "", {}, {}, {}, "", {}, {}, {}, {Box("-to=a")}},
    {"blank before the key", {" to=a"}, "", {}, {}, {}, "", {}, {}, {}, {Box(" to=a")}},
    {"blank after the key", {"to =a"}, "", {}, {}, {}, "", {}, {}, {}, {Box("to =a")}},
    {"values never split", {"to=a;b"}, "", {"a;b"}, {}, {}, "", {}, {}, {}, {}},
    {"values kept exactly, duplicates too", {"line=  x  ", "to=a", "to=a", "subject=\"q\""},
     "\"q\"", {"a", "a"}, {}, {}, "", {"  x  "}, {}, {}, {}},
    {"framework switches are ordinary arguments", {"/p", "/dde", "-Embedding"},
     "", {}, {}, {}, "", {}, {}, {}, {Box("p"), Box("dde"), Box("Embedding")}},
    {"unknown keys do not stop parsing", {"bogus", "to=a", "colour=red", "cc=b"},
     "", {"a"}, {"b"}, {}, "", {}, {}, {}, {Box("bogus"), Box("colour=red")}},
    {"prefix of a keyword is no keyword", {"sub=x", "attachment=y", "tos=z"},
     "", {}, {}, {}, "", {}, {}, {}, {Box("sub=x"), Box("attachment=y"), Box("tos=z")}},
    {"arguments arrive in the ANSI code page", {"subject=Grüße", "größe=1"},
     "Gr\xFC\xDF" "e", {}, {}, {}, "", {}, {}, {}, {Box("größe=1")}},
    {"a value with a line break", {"text=a\nb", "x\ny"}, "", {}, {}, {}, "a\nb", {}, {}, {}, {Box("x\\ny")}},
};

// The trace adds the row's name to each failure, as all rows share the same expectations.
TEST(CommandLine, TableOfArguments) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Parsed parsed;
    Parse(c.args, parsed);
    const CommandLine& r = parsed.request;
    EXPECT_EQ(r.m_strSubject, c.subject);
    EXPECT_EQ(Entries(r.m_lstTo), c.to);
    EXPECT_EQ(Entries(r.m_lstCc), c.cc);
    EXPECT_EQ(Entries(r.m_lstBcc), c.bcc);
    EXPECT_EQ(r.m_strText, c.text);
    EXPECT_EQ(Entries(r.m_lstLine), c.line);
    EXPECT_EQ(Entries(r.m_lstFile), c.file);
    EXPECT_EQ(Entries(r.m_lstAttachmentName), c.attachment_name);
    EXPECT_EQ(parsed.boxes, c.boxes);
    // Nothing reaches the base class: the shell command stays "new document".
    EXPECT_EQ(r.m_nShellCommand, appframe::CCommandLineInfo::FileNew);
    // Holds for bare words such as "bogus" and for "file=" values alike: neither may turn into a
    // document to open.
    EXPECT_EQ(r.m_strFileName, "");
  }
}

// One request goes through three calls: a count of 3 without an array, an array with a null entry
// in the middle, and a null parameter passed directly. The single "a" at the end shows that none
// of them added an entry and that parsing went on past the null one.
TEST(CommandLine, MissingArgumentsAreSkipped) {
  CommandLine request;
  appframe::ParseCommandLine(request, 3, nullptr);
  const char* argv[] = {"varnock2", nullptr, "to=a"};
  appframe::ParseCommandLine(request, 3, argv);
  request.ParseParam(nullptr, false, true);
  EXPECT_EQ(Entries(request.m_lstTo), Strings{"a"});
}

}  // namespace
