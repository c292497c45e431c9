/*
 * Tests SubprocessDialog, which tries zenity, kdialog and yad in that order and turns how one ran
 * into a DialogResult. A scripted DialogRunner checks how exit codes and output are mapped without
 * running anything. The DialogSpawner tests run real shell scripts placed on a private PATH and
 * read back the exact arguments each received.
 */
#include "orvane/platform/SubprocessDialog.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "orvane/platform/DialogCommand.h"
#include "orvane/platform/DialogSpawner.h"

namespace {

namespace fs = std::filesystem;
using orvane::platform::DialogCommand;
using orvane::platform::DialogRequest;
using orvane::platform::DialogResult;
using orvane::platform::DialogRun;
using orvane::platform::DialogRunner;
using orvane::platform::DialogSpawner;
using orvane::platform::SubprocessDialog;
using Status = DialogResult::Status;
using Argv = std::vector<std::string>;

// Builds a run that ended normally with the given exit code and standard output.
DialogRun exited(int code, std::string output = {}) {
  DialogRun run;
  run.status = DialogRun::Status::Exited;
  run.exitCode = code;
  run.output = std::move(output);
  return run;
}

// Answers per program name; a program it has no answer for is not installed.
class ScriptedRunner : public DialogRunner {
 public:
  explicit ScriptedRunner(std::map<std::string, DialogRun> answers) : answers_(std::move(answers)) {}
  // Records each program asked for, so a test can see which tools were tried and in what order. A
  // name without an answer reports NotFound, as a missing program would.
  DialogRun run(const Argv& argv) override {
    programs.push_back(argv.at(0));
    auto it = answers_.find(argv.at(0));
    if (it != answers_.end()) return it->second;
    DialogRun missing;
    missing.status = DialogRun::Status::NotFound;
    return missing;
  }
  std::vector<std::string> programs;

 private:
  std::map<std::string, DialogRun> answers_;
};

DialogRequest openRequest() {
  DialogRequest request;
  request.title = "Open File";
  request.filter = "png";
  return request;
}

TEST(SubprocessDialog, ExitCodesAndOutputBecomeResults) {
  DialogRun killed;
  killed.status = DialogRun::Status::Failed;
  killed.message = "zenity was ended by signal 9";
  struct Case {
    const char* name;
    std::map<std::string, DialogRun> answers;
    Status status;
    std::string path;
    std::vector<std::string> programs;
    std::string message;
  };
  // Each case gives answers per tool, the expected result and the programs tried. Among these
  // cases only NotFound moves on to the next tool. Exit 1, yad's 252 and empty output all count as
  // a cancel, and kdialog is not asked after zenity cancels. The trailing newline is stripped, but
  // spaces before it stay.
  const std::vector<Case> cases = {
      {"chosen", {{"zenity", exited(0, "/home/me/pack one.png\n")}}, Status::Chosen, "/home/me/pack one.png",
       {"zenity"}, ""},
      {"trailing spaces belong to the name", {{"zenity", exited(0, "/tmp/a \n")}}, Status::Chosen, "/tmp/a ",
       {"zenity"}, ""},
      {"next tool when the first is missing", {{"kdialog", exited(0, "/k.png\n")}, {"yad", exited(0, "/y\n")}},
       Status::Chosen, "/k.png", {"zenity", "kdialog"}, ""},
      {"last tool", {{"yad", exited(0, "/y.png\n")}}, Status::Chosen, "/y.png", {"zenity", "kdialog", "yad"}, ""},
      {"cancel", {{"zenity", exited(1)}, {"kdialog", exited(0, "/no\n")}}, Status::Cancelled, "", {"zenity"}, ""},
      {"yad closed with escape", {{"yad", exited(252)}}, Status::Cancelled, "", {"zenity", "kdialog", "yad"}, ""},
      {"no output", {{"zenity", exited(0, "")}}, Status::Cancelled, "", {"zenity"}, ""},
      {"odd exit code", {{"zenity", exited(5)}}, Status::Failed, "", {"zenity"}, "zenity exited with status 5"},
      {"killed", {{"zenity", killed}}, Status::Failed, "", {"zenity"}, "zenity was ended by signal 9"},
      {"none installed", {}, Status::Unavailable, "", {"zenity", "kdialog", "yad"},
       "no file dialog program found (install zenity, kdialog or yad)"},
  };
  for (const auto& c : cases) {
    auto runner = std::make_shared<ScriptedRunner>(c.answers);
    SubprocessDialog dialog(runner);
    DialogResult result = dialog.show(openRequest());
    EXPECT_EQ(result.status, c.status) << c.name;
    EXPECT_EQ(result.path, c.path) << c.name;
    EXPECT_EQ(result.message, c.message) << c.name;
    EXPECT_EQ(runner->programs, c.programs) << c.name;
  }
}

TEST(DialogCommand, FilterPatterns) {
  EXPECT_EQ(DialogCommand::patterns(""), "");
  EXPECT_EQ(DialogCommand::patterns("png"), "*.png");
  EXPECT_EQ(DialogCommand::patterns("png,jpg,jpeg"), "*.png *.jpg *.jpeg");
  // Empty entries from leading, doubled or trailing commas are skipped.
  EXPECT_EQ(DialogCommand::patterns(",png,,"), "*.png");
}

// A private PATH holding stand-in dialog programs: shell scripts that record
// their arguments (NUL-separated), print an answer and exit with a code.
class StandInPath {
 public:
  StandInPath() {
    std::string pattern = (fs::temp_directory_path() / "dialog-standin-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
    const char* path = std::getenv("PATH");
    // The old PATH is kept, with an unset one stored as empty, so the destructor can put it back.
    oldPath_ = path ? path : "";
    ::setenv("PATH", (dir_ / "bin").c_str(), 1);
    // PATH now holds only this bin directory, so dialog programs installed elsewhere on the
    // machine cannot be found.
    fs::create_directory(dir_ / "bin");
  }
  ~StandInPath() {
    ::setenv("PATH", oldPath_.c_str(), 1);
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  void install(const std::string& program, const std::string& answer, int exitCode) {
    fs::path script = dir_ / "bin" / program;
    std::ofstream out(script);
    // The script writes each argument followed by a NUL to a record file, prints the answer on one
    // line and exits with the given code. The NUL separator keeps arguments containing spaces or
    // newlines apart.
    out << "#!/bin/sh\n"
        << "printf '%s\\0' \"$@\" > '" << record(program).string() << "'\n"
        << "printf '%s\\n' '" << answer << "'\n"
        << "exit " << exitCode << "\n";
    out.close();
    // owner_all includes the execute bit, which the spawner needs in order to run the script.
    fs::permissions(script, fs::perms::owner_all);
  }

  // The arguments the program received (without its name), or nothing when
  // it never ran.
  std::optional<Argv> received(const std::string& program) const {
    std::ifstream in(record(program), std::ios::binary);
    if (!in) return std::nullopt;
    Argv args;
    std::string arg;
    while (std::getline(in, arg, '\0')) args.push_back(arg);
    return args;
  }

  const fs::path& dir() const { return dir_; }

 private:
  fs::path record(const std::string& program) const { return dir_ / (program + ".args"); }

  fs::path dir_;
  std::string oldPath_;
};

// DialogCommand::build puts the program name first, while the scripts record only what follows it.
Argv withoutProgram(Argv argv) {
  argv.erase(argv.begin());
  return argv;
}

TEST(DialogSpawner, ShellSyntaxReachesTheProgramAsOneArgumentAndRunsNothing) {
  StandInPath path;
  path.install("zenity", "/chosen/file.png", 0);
  const std::string marker = (path.dir() / "pwned").string();
  // The text holds command substitution, backticks, quotes, a pipe, &&, a redirection and a glob.
  // Had any shell interpreted it, the marker file would exist.
  const std::string hostile = "$(touch " + marker + "); `touch " + marker + "` \"x\" 'y' | a && b > " + marker + " *";

  DialogRequest request;
  request.mode = DialogRequest::Mode::Save;
  request.title = hostile;
  request.filter = hostile;
  request.defaultPath = "-" + hostile;
  SubprocessDialog dialog(std::make_shared<DialogSpawner>());
  DialogResult result = dialog.show(request);

  EXPECT_EQ(result.status, Status::Chosen);
  EXPECT_EQ(result.path, "/chosen/file.png");
  Argv expected = withoutProgram(DialogCommand::build(DialogCommand::Tool::Zenity, request));
  EXPECT_EQ(path.received("zenity"), expected);
  // Save mode adds --save, and each request value travels inside a single --name=value argument,
  // including the default path that starts with '-'.
  EXPECT_EQ(expected, (Argv{"--file-selection", "--save", "--title=" + hostile, "--file-filter=*." + hostile,
                            "--filename=-" + hostile}));
  EXPECT_FALSE(fs::exists(marker));
}

TEST(DialogSpawner, FallsBackToTheNextInstalledProgram) {
  StandInPath path;
  path.install("kdialog", "/from/kdialog.png", 0);
  path.install("yad", "/from/yad.png", 0);
  DialogRequest request = openRequest();
  request.defaultPath = "-rf";
  DialogResult result = SubprocessDialog(std::make_shared<DialogSpawner>()).show(request);
  EXPECT_EQ(result.path, "/from/kdialog.png");
  // For kdialog the path and pattern are separate arguments after --, so -rf is taken as a path,
  // not as options.
  EXPECT_EQ(path.received("kdialog"), (Argv{"--title=Open File", "--getopenfilename", "--", "-rf", "*.png"}));
  // kdialog's answer ends the search, so yad never runs.
  EXPECT_FALSE(path.received("yad"));
}

TEST(DialogSpawner, CancelAndNothingInstalled) {
  StandInPath path;
  SubprocessDialog dialog(std::make_shared<DialogSpawner>());
  DialogResult none = dialog.show(openRequest());
  EXPECT_EQ(none.status, Status::Unavailable);

  // yad is installed after the first show and is found on the next one, so each show looks
  // programs up anew. Its exit 1 with empty output counts as a cancel.
  path.install("yad", "", 1);
  DialogResult cancelled = dialog.show(openRequest());
  EXPECT_EQ(cancelled.status, Status::Cancelled);
  EXPECT_TRUE(path.received("yad"));
}

}  // namespace
