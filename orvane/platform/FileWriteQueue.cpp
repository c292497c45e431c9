#include "orvane/platform/FileWriteQueue.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "orvane/Log.h"
#include "orvane/platform/MainThreadQueue.h"

namespace orvane::platform {
namespace {

// One spelling per file, whatever way the caller wrote its path.
std::string keyOf(const std::string& path) { return std::filesystem::path(path).lexically_normal().string(); }

struct Entry {
  FileWriteQueue::Write write;
  // The files the write replaces (several, for files written together).
  std::vector<std::string> keys;
  // The write's place in the order of all writes queued, from 1.
  std::uint64_t number = 0;
  // Set instead of a write: told, once the writes before it have finished,
  // whether those numbered after `since` landed.
  std::function<void(bool landed)> after;
  std::uint64_t since = 0;
};

struct State {
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<Entry> queued;
  // The keys of the write the thread is finishing; empty while it waits.
  std::vector<std::string> running;
  std::map<std::string, std::string> failures;
  // Writes queued so far, and the number of the last one that failed (0:
  // none). Writes finish in order, so at an afterQueued's turn every failure
  // before it is counted.
  std::uint64_t queuedSoFar = 0;
  std::uint64_t lastFailed = 0;
  std::thread* thread = nullptr;
  bool stopping = false;
  // Queued and running writes, read without the lock on the way in.
  std::atomic<std::size_t> pending{0};
  // Threads in a wait for the writer (waitUntil), for waitingNow.
  std::atomic<std::size_t> waiting{0};

  bool holds(const std::string& key) const {
    auto among = [&key](const std::vector<std::string>& keys) {
      return std::find(keys.begin(), keys.end(), key) != keys.end();
    };
    if (among(running)) return true;
    for (const Entry& entry : queued) {
      if (among(entry.keys)) return true;
    }
    return false;
  }
};

std::mutex stateMutex;
State* current = nullptr;

// A forked child has none of the parent's threads: the state it inherited is
// left behind (never touched again) and it starts its own on first use.
void registerForkHandlers() {
  static std::once_flag once;
  std::call_once(once, [] {
    pthread_atfork([] { stateMutex.lock(); if (current) current->mutex.lock(); },
                   [] { if (current) current->mutex.unlock(); stateMutex.unlock(); },
                   [] {
                     current = nullptr;
                     stateMutex.unlock();
                   });
  });
}

std::optional<std::string> finish(const Entry& entry) {
  try {
    entry.write();
  } catch (const std::exception& error) {
    return std::string(error.what());
  } catch (...) {
    return "Cannot write " + (entry.keys.empty() ? std::string() : entry.keys.front());
  }
  return std::nullopt;
}

void work(State* state) {
  std::unique_lock lock(state->mutex);
  for (;;) {
    state->changed.wait(lock, [state] { return !state->queued.empty() || state->stopping; });
    if (state->queued.empty()) return;
    Entry entry = std::move(state->queued.front());
    state->queued.pop_front();
    state->running = entry.keys;
    // Writes finish in order: every write before an afterQueued has.
    const bool landed = state->lastFailed <= entry.since;
    lock.unlock();
    std::optional<std::string> failure;
    if (entry.after) {
      // Handed over before it counts as done, so that who waited for all
      // writes finds it in the main thread's queue.
      MainThreadQueue::instance().post([then = std::move(entry.after), landed] { then(landed); });
    } else {
      failure = finish(entry);
      // The log is the main thread's; the message waits for its next frame.
      if (failure) MainThreadQueue::instance().post([message = *failure] { ORVANE_LOG(message); });
    }
    lock.lock();
    if (failure) {
      for (const std::string& key : entry.keys) state->failures[key] = *failure;
      state->lastFailed = entry.number;
    } else if (!entry.after) {
      // A later write that landed makes an earlier failure history.
      for (const std::string& key : entry.keys) state->failures.erase(key);
    }
    state->running.clear();
    --state->pending;
    state->changed.notify_all();
  }
}

// Ends the thread once every write has landed, when the process ends.
struct Finisher {
  ~Finisher() {
    std::lock_guard guard(stateMutex);
    if (!current || !current->thread) return;
    {
      std::lock_guard lock(current->mutex);
      current->stopping = true;
      current->changed.notify_all();
    }
    current->thread->join();
  }
};

State& state() {
  std::lock_guard guard(stateMutex);
  if (!current) {
    registerForkHandlers();
    static Finisher finisher;
    current = new State();
  }
  return *current;
}

State* existing() {
  std::lock_guard guard(stateMutex);
  return current;
}

}  // namespace

namespace {

using Clock = std::chrono::steady_clock;

// The time this thread has spent held up by the writer's thread.
thread_local std::chrono::nanoseconds waited{0};

// The queue's lock, for any thread but the writer's: while the writer holds
// it, the time taken is the writer's too.
std::unique_lock<std::mutex> lockCounted(State& s) {
  std::unique_lock lock(s.mutex, std::try_to_lock);
  if (lock.owns_lock()) return lock;
  const Clock::time_point start = Clock::now();
  lock.lock();
  waited += Clock::now() - start;
  return lock;
}

// Waits, with the lock held, until `done` holds; only a wait that had to
// sleep counts.
template <typename Done>
void waitUntil(State& s, std::unique_lock<std::mutex>& lock, Done done) {
  if (done()) return;
  const Clock::time_point start = Clock::now();
  ++s.waiting;
  s.changed.wait(lock, done);
  --s.waiting;
  waited += Clock::now() - start;
}

void enqueue(Entry entry) {
  State& s = state();
  std::unique_lock lock = lockCounted(s);
  if (!s.thread) s.thread = new std::thread(work, &s);
  waitUntil(s, lock, [&s] { return s.queued.size() < FileWriteQueue::kMaxQueued; });
  if (!entry.after) entry.number = ++s.queuedSoFar;
  s.queued.push_back(std::move(entry));
  ++s.pending;
  s.changed.notify_all();
}

}  // namespace

void FileWriteQueue::push(const std::string& path, Write write) { push(std::vector<std::string>{path}, std::move(write)); }

void FileWriteQueue::push(const std::vector<std::string>& paths, Write write) {
  Entry entry;
  entry.write = std::move(write);
  for (const std::string& path : paths) entry.keys.push_back(keyOf(path));
  enqueue(std::move(entry));
}

std::uint64_t FileWriteQueue::queuedSoFar() {
  State* s = existing();
  if (!s) return 0;
  std::unique_lock lock = lockCounted(*s);
  return s->queuedSoFar;
}

void FileWriteQueue::afterQueued(std::uint64_t since, std::function<void(bool landed)> then) {
  Entry entry;
  entry.after = std::move(then);
  entry.since = since;
  enqueue(std::move(entry));
}

void FileWriteQueue::waitFor(const std::string& path) {
  State* s = existing();
  if (!s || s->pending == 0) return;
  const std::string key = keyOf(path);
  std::unique_lock lock = lockCounted(*s);
  waitUntil(*s, lock, [s, &key] { return !s->holds(key); });
}

void FileWriteQueue::waitForAll() {
  State* s = existing();
  if (!s || s->pending == 0) return;
  std::unique_lock lock = lockCounted(*s);
  waitUntil(*s, lock, [s] { return s->pending == 0; });
}

std::optional<std::string> FileWriteQueue::takeFailure(const std::string& path) {
  State* s = existing();
  if (!s) return std::nullopt;
  std::unique_lock lock = lockCounted(*s);
  auto found = s->failures.find(keyOf(path));
  if (found == s->failures.end()) return std::nullopt;
  std::string failure = std::move(found->second);
  s->failures.erase(found);
  return failure;
}

std::chrono::nanoseconds FileWriteQueue::waitedOnThisThread() { return waited; }

std::size_t FileWriteQueue::waitingNow() {
  State* s = existing();
  return s ? s->waiting.load() : 0;
}

}  // namespace orvane::platform
