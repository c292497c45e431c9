/*
 * Tests the file open and save helpers by installing a fake Dialog that gives every request one
 * preset answer, then checking the request it saw, the bytes read or written, the thread each step
 * ran on and how often the error callback fired. Each call runs blocking (last argument false) or
 * asynchronously (the default). Asynchronous results only run when deliver() pumps the main thread
 * queue, so every test calls it before checking anything. SetUp installs the fake and makes a
 * fresh temporary folder, and TearDown drains the queue, restores the previous dialog and removes
 * the folder. One test swaps in SubprocessDialog with a runner that finds no program, to pin the
 * exact command lines.
 */
#include "orvane/File.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "orvane/Log.h"
#include "orvane/platform/Dialog.h"
#include "orvane/platform/DialogRunner.h"
#include "orvane/platform/DialogWorker.h"
#include "orvane/platform/FileSystem.h"
#include "orvane/platform/MainThreadQueue.h"
#include "orvane/platform/SubprocessDialog.h"

namespace {

namespace fs = std::filesystem;
using orvane::Bytes;
using orvane::File;
using orvane::platform::Dialog;
using orvane::platform::DialogRequest;
using orvane::platform::DialogResult;
using orvane::platform::DialogRun;
using orvane::platform::DialogRunner;
using orvane::platform::DialogWorker;
using orvane::platform::FileError;
using orvane::platform::SubprocessDialog;
using Argv = std::vector<std::string>;

// Answers every dialog with one result and records the requests and the
// thread each was shown on.
class FakeDialog : public Dialog {
 public:
  // Locked because an asynchronous call shows its dialog on another thread. The same answer is
  // returned until a test calls choose or edits answer.
  DialogResult show(const DialogRequest& request) override {
    std::lock_guard lock(mutex_);
    requests.push_back(request);
    threads.push_back(std::this_thread::get_id());
    return answer;
  }
  // Later show calls return this path as chosen, so a test sets the file before starting the call.
  void choose(const std::string& path) {
    answer.status = DialogResult::Status::Chosen;
    answer.path = path;
  }

  DialogResult answer;  // cancelled unless a test chooses
  // Tests read these without the lock, but only after deliver has waited for every dialog started
  // so far.
  std::vector<DialogRequest> requests;
  std::vector<std::thread::id> threads;

 private:
  std::mutex mutex_;
};

class FileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Installed before each test so every File call reaches the fake; the returned dialog is kept
    // so TearDown can put it back.
    previous_ = Dialog::install(dialog_);
    std::string pattern = (fs::temp_directory_path() / "file-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, which is why the string's own buffer is passed; a null
    // result means no folder was made, and the assertion ends SetUp.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // Drained first, so a result still queued runs while the fake and the folder still exist.
    deliver();
    Dialog::install(previous_);
    std::error_code ignored;
    // The error_code overload keeps a failed cleanup from throwing during teardown.
    fs::remove_all(dir_, ignored);
  }

  // Waits for every dialog started so far and runs its result here, as the
  // frame loop would; the minute is for a slow, busy machine.
  static void deliver() {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Each pass waits at most 100 ms for queued results and runs them; the loop ends when no
    // dialog is left outstanding. Past the deadline the assertion fails and returns from deliver.
    while (DialogWorker::outstanding() > 0) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "a dialog result never arrived";
      orvane::platform::MainThreadQueue::instance().drainWaiting(std::chrono::milliseconds(100));
    }
  }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  // Binary mode and truncation mean the file holds exactly these bytes; the temporary stream is
  // closed at the end of the statement, before the path is returned.
  std::string write(const std::string& name, const Bytes& bytes) const {
    std::ofstream(path(name), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                       static_cast<std::streamsize>(bytes.size()));
    return path(name);
  }
  static Bytes read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    // Reads the whole file as bytes; a missing file gives an empty result.
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }

  std::shared_ptr<FakeDialog> dialog_ = std::make_shared<FakeDialog>();
  std::shared_ptr<Dialog> previous_;
  fs::path dir_;
  // Holds a zero byte, 255 and a newline, which a binary read or write must keep unchanged.
  const Bytes bytes_{0x89, 'P', 'N', 'G', 0, 255, '\n'};
};

TEST_F(FileTest, FiltersTitlesAndDefaultNames) {
  struct Case {
    const char* name;
    std::function<void(File::ErrorCallback)> call;
    DialogRequest::Mode mode;
    std::optional<std::string> title;
    std::string filter;
    std::optional<std::string> defaultPath;
  };
  const Bytes data{1, 2, 3};
  auto ignoreOpen = [](const Bytes&, const std::string&) {};
  // The filter is the extensions joined by commas in the given order; for a save it is the default
  // name's text after its last dot ("a.b.tar" gives "tar"), the whole name when there is no dot
  // ("README"), and empty after a trailing dot. Open always gets the title "Open File"; only the
  // asynchronous save leaves the title unset.
  const std::vector<Case> cases = {
      {"no extensions", [&](auto e) { File::openBytes({}, ignoreOpen, e, false); }, DialogRequest::Mode::Open,
       "Open File", "", std::nullopt},
      {"one extension", [&](auto e) { File::openBytes({"png"}, ignoreOpen, e, false); }, DialogRequest::Mode::Open,
       "Open File", "png", std::nullopt},
      {"extensions in order", [&](auto e) { File::openBytes({"png", "jpg", "jpeg"}, ignoreOpen, e); },
       DialogRequest::Mode::Open, "Open File", "png,jpg,jpeg", std::nullopt},
      {"raw filter", [&](auto e) { File::_openBytes("txt", ignoreOpen, e); }, DialogRequest::Mode::Open,
       "Open File", "txt", std::nullopt},
      {"no raw filter", [&](auto e) { File::_openBytes(std::nullopt, ignoreOpen, e, false); },
       DialogRequest::Mode::Open, "Open File", "", std::nullopt},
      {"blocking save", [&](auto e) { File::saveBytes(data, "shot.png", nullptr, e, false); },
       DialogRequest::Mode::Save, "Save File", "png", "shot.png"},
      {"save keeps the tool's title", [&](auto e) { File::saveBytes(data, "shot.png", nullptr, e); },
       DialogRequest::Mode::Save, std::nullopt, "png", "shot.png"},
      {"last dot", [&](auto e) { File::saveBytes(data, "a.b.tar", nullptr, e, false); }, DialogRequest::Mode::Save,
       "Save File", "tar", "a.b.tar"},
      {"no dot", [&](auto e) { File::saveBytes(data, "README", nullptr, e, false); }, DialogRequest::Mode::Save,
       "Save File", "README", "README"},
      {"ends in a dot", [&](auto e) { File::saveBytes(data, "shot.", nullptr, e, false); },
       DialogRequest::Mode::Save, "Save File", "", "shot."},
      {"no default name", [&](auto e) { File::saveBytes(data, std::nullopt, nullptr, e, false); },
       DialogRequest::Mode::Save, "Save File", "", std::nullopt},
  };
  // The fake's answer is still cancelled here, so every call must end in exactly one error
  // callback; clearing the requests makes index 0 this case's request.
  for (const auto& c : cases) {
    dialog_->requests.clear();
    int errors = 0;
    c.call([&] { ++errors; });
    deliver();
    ASSERT_EQ(dialog_->requests.size(), 1u) << c.name;
    const DialogRequest& request = dialog_->requests[0];
    EXPECT_EQ(request.mode, c.mode) << c.name;
    EXPECT_EQ(request.title, c.title) << c.name;
    EXPECT_EQ(request.filter, c.filter) << c.name;
    EXPECT_EQ(request.defaultPath, c.defaultPath) << c.name;
    EXPECT_EQ(errors, 1) << c.name << ": a cancel calls the error callback once";
  }
}

// Records every command line and reports every program missing.
class NothingInstalled : public DialogRunner {
 public:
  // Every command fails as not found, so SubprocessDialog goes on to the next program and each
  // call records all of its attempts.
  DialogRun run(const Argv& argv) override {
    calls.push_back(argv);
    DialogRun missing;
    missing.status = DialogRun::Status::NotFound;
    return missing;
  }
  std::vector<Argv> calls;
};

TEST_F(FileTest, ExactCommandLinesAndNoDialogProgram) {
  auto runner = std::make_shared<NothingInstalled>();
  Dialog::install(std::make_shared<SubprocessDialog>(runner));
  orvane::LogCapture log;
  int errors = 0;
  bool completed = false;
  auto error = [&] { ++errors; };

  File::openBytes({"png"}, [&](const Bytes&, const std::string&) { completed = true; }, error, false);
  File::saveBytes(bytes_, "shot.png", [&] { completed = true; }, error, false);
  File::saveBytes(bytes_, "shot.png", [&] { completed = true; }, error);
  deliver();

  // Three programs per call, tried in the order zenity, kdialog, yad, giving nine command lines.
  // The third call is the asynchronous save, whose request has no title, so its commands carry no
  // title argument.
  EXPECT_EQ(runner->calls, (std::vector<Argv>{
                               {"zenity", "--file-selection", "--title=Open File", "--file-filter=*.png"},
                               {"kdialog", "--title=Open File", "--getopenfilename", "--", ".", "*.png"},
                               {"yad", "--file", "--title=Open File", "--file-filter=*.png"},
                               {"zenity", "--file-selection", "--save", "--title=Save File", "--file-filter=*.png",
                                "--filename=shot.png"},
                               {"kdialog", "--title=Save File", "--getsavefilename", "--", "shot.png", "*.png"},
                               {"yad", "--file", "--save", "--title=Save File", "--file-filter=*.png",
                                "--filename=shot.png"},
                               {"zenity", "--file-selection", "--save", "--file-filter=*.png", "--filename=shot.png"},
                               {"kdialog", "--getsavefilename", "--", "shot.png", "*.png"},
                               {"yad", "--file", "--save", "--file-filter=*.png", "--filename=shot.png"},
                           }));
  // Reported like a cancel, with a log line each time.
  EXPECT_EQ(errors, 3);
  // No program gave a path, so no completion may run.
  EXPECT_FALSE(completed);
  EXPECT_TRUE(log.contains("No file dialog could be shown: no file dialog program found"));
}

TEST_F(FileTest, OpenReadsTheChosenFile) {
  const std::string file = write("pack.png", bytes_);
  dialog_->choose(file);
  // The same chosen file is opened blocking and then asynchronously; per-run state is reset inside
  // the loop.
  for (bool async : {false, true}) {
    Bytes got;
    std::string gotPath;
    std::thread::id completionThread;
    int errors = 0;
    dialog_->threads.clear();
    File::openBytes(
        {"png"},
        [&](const Bytes& b, const std::string& p) {
          got = b;
          gotPath = p;
          completionThread = std::this_thread::get_id();
        },
        [&] { ++errors; }, async);
    if (async) {
      // An asynchronous call only queues its completion, so it cannot have run yet.
      EXPECT_TRUE(got.empty()) << "nothing arrives before the frame loop delivers";
    }
    deliver();
    EXPECT_EQ(got, bytes_) << async;
    EXPECT_EQ(gotPath, file) << async;
    EXPECT_EQ(errors, 0) << async;
    // Only the dialog leaves the calling thread.
    EXPECT_EQ(completionThread, std::this_thread::get_id()) << async;
    ASSERT_EQ(dialog_->threads.size(), 1u);
    // The blocking call shows its dialog on this thread, the asynchronous one on another.
    EXPECT_EQ(dialog_->threads[0] != std::this_thread::get_id(), async);
  }
}

TEST_F(FileTest, AsyncOpenWithoutCompletionReadsAndCallsNothing) {
  dialog_->choose(write("pack.png", bytes_));
  int errors = 0;
  // With no completion the chosen file is still read, and with no failure the error callback stays
  // silent.
  File::_openBytes("png", nullptr, [&] { ++errors; });
  deliver();
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(dialog_->requests.size(), 1u);
}

TEST_F(FileTest, OpenFailuresGoToTheErrorCallbackAsyncAndToTheCallerOtherwise) {
  const std::string readable = write("pack.png", bytes_);
  const std::string missing = path("gone.png");
  auto throwing = [](const Bytes&, const std::string&) { throw std::runtime_error("bad pack"); };
  int errors = 0;
  auto error = [&] { ++errors; };

  // Asynchronous failures, a missing file and a completion that throws, each reach the error
  // callback once.
  dialog_->choose(missing);
  File::openBytes({"png"}, [](const Bytes&, const std::string&) { ADD_FAILURE() << "read a missing file"; }, error);
  deliver();
  EXPECT_EQ(errors, 1);
  dialog_->choose(readable);
  File::openBytes({"png"}, throwing, error);
  deliver();
  EXPECT_EQ(errors, 2);

  dialog_->choose(missing);
  // Blocking calls throw instead: FileError for the unreadable file, and the completion's own
  // exception passes through unchanged; the error count staying at 2 shows the callback is not
  // used.
  EXPECT_THROW(File::openBytes({"png"}, nullptr, error, false), FileError);
  dialog_->choose(readable);
  EXPECT_THROW(File::openBytes({"png"}, throwing, error, false), std::runtime_error);
  EXPECT_EQ(errors, 2);
}

// Only a plain file is read, and none larger than the bound: a named pipe
// would wait for a writer that never comes, and a link to a device reads
// without end. Each fails as an unreadable file does, at once.
TEST_F(FileTest, WhatIsNoPlainFileOfBoundedSizeIsNotReadAndFailsAtOnce) {
  const std::string pipe = path("pipe.png");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string endless = path("endless.png");
  fs::create_symlink("/dev/zero", endless);
  const std::string folder = path("folder.png");
  fs::create_directory(folder);
  const std::string large = path("large.png");
  // One byte over File::kMaxOpenedSize, so only its size keeps it from being read.
  fs::resize_file(write("large.png", bytes_), File::kMaxOpenedSize + 1);
  for (const std::string& chosen : {pipe, endless, folder, large}) {
    SCOPED_TRACE(chosen);
    int errors = 0;
    dialog_->choose(chosen);
    File::openBytes({"png"}, [](const Bytes&, const std::string&) { ADD_FAILURE() << "read"; }, [&] { ++errors; });
    deliver();
    EXPECT_EQ(errors, 1);
    // Blocking and with no error callback, the same refusal is thrown as FileError.
    EXPECT_THROW(File::openBytes({"png"}, nullptr, nullptr, false), FileError);
  }
  // The bound itself is read.
  fs::resize_file(large, File::kMaxOpenedSize);
  dialog_->choose(large);
  Bytes got;
  File::openBytes({"png"}, [&](const Bytes& bytes, const std::string&) { got = bytes; }, nullptr, false);
  EXPECT_EQ(got.size(), File::kMaxOpenedSize);
}

TEST_F(FileTest, SaveWritesThenCompletes) {
  for (bool async : {false, true}) {
    const std::string target = path(async ? "async.png" : "sync.png");
    // Twelve old bytes against seven new ones: a write that did not truncate would leave a tail
    // and fail the comparison.
    write(async ? "async.png" : "sync.png", Bytes{9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9});  // replaced, not merged
    dialog_->choose(target);
    Bytes seenAtCompletion;
    int errors = 0;
    // The completion reads the file, so it checks that the write has finished before the
    // completion runs.
    File::saveBytes(bytes_, "shot.png", [&] { seenAtCompletion = read(target); }, [&] { ++errors; }, async);
    deliver();
    EXPECT_EQ(seenAtCompletion, bytes_) << async;
    EXPECT_EQ(read(target), bytes_) << async;
    EXPECT_EQ(errors, 0) << async;
  }
}

TEST_F(FileTest, AsyncSaveThatCannotWriteReportsAnErrorAndTheGameGoesOn) {
  // The folder does not exist, so the chosen path cannot be written.
  dialog_->choose(path("no-such-folder/shot.png"));
  orvane::LogCapture log;
  int errors = 0;
  bool completed = false;
  File::saveBytes(bytes_, "shot.png", [&] { completed = true; }, [&] { ++errors; });
  EXPECT_NO_THROW(deliver());
  EXPECT_EQ(errors, 1);
  EXPECT_FALSE(completed);
  EXPECT_TRUE(log.contains("Warning! Cannot save the file: ")) << log.text();

  // Without an error callback it is only logged.
  log.clear();
  // Asynchronous with no callbacks at all: the failure only reaches the log.
  File::saveBytes(bytes_, "shot.png");
  EXPECT_NO_THROW(deliver());
  EXPECT_TRUE(log.contains("Cannot save the file")) << log.text();

  // On the calling thread the caller gets the error, as with every blocking file call.
  EXPECT_THROW(File::saveBytes(bytes_, "shot.png", [&] { completed = true; }, nullptr, false), FileError);
  EXPECT_FALSE(completed);
}

TEST_F(FileTest, CancelAndDialogFailure) {
  for (bool async : {false, true}) {
    // Both a cancel and a dialog failure must call the error callback once per call, two per
    // round, and never a completion.
    for (auto status : {DialogResult::Status::Cancelled, DialogResult::Status::Failed}) {
      dialog_->answer.status = status;
      dialog_->answer.message = "zenity exited with status 5";
      orvane::LogCapture log;
      int errors = 0;
      File::openBytes({"png"}, [](const Bytes&, const std::string&) { ADD_FAILURE(); }, [&] { ++errors; }, async);
      File::saveBytes(bytes_, "shot.png", [] { ADD_FAILURE(); }, [&] { ++errors; }, async);
      deliver();
      EXPECT_EQ(errors, 2);
      bool failed = status == DialogResult::Status::Failed;
      // Only a failure logs, quoting the dialog's message; a cancel leaves the log empty.
      EXPECT_EQ(log.contains("The file dialog failed: zenity exited with status 5"), failed) << log.text();
      if (!failed) {
        EXPECT_EQ(log.text(), "");
      }
    }
  }
  // No combination of cancel or failure, blocking or not, created a file.
  EXPECT_TRUE(fs::is_empty(dir_));
}

}  // namespace
