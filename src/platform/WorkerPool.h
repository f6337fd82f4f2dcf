// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Threads that share out a loop with the thread that runs it: work(i) is called once for every
// i below a count, on the caller and the workers at once. ForEach runs a whole loop; Start,
// WaitFor and Finish let the caller use each call's result as soon as it is there, in order,
// while the workers go on with the later ones. The workers sleep between loops. Waking a
// thread can cost tens of microseconds (more in a virtual machine), so the caller wakes one
// worker and each worker that finds work left wakes the next; indices are handed out in order
// and without a lock.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

class WorkerPool {
 public:
  // workers threads beside the caller's; 0 runs every loop on the caller alone.
  explicit WorkerPool(int workers);
  // Finishes a loop still running, then ends the workers.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  int WorkerCount() const { return static_cast<int>(threads_.size()); }

  // Calls work(i) for every i in [0, count), each once, in no set order and on any of the
  // threads; returns when all have returned. If calls throw, the rest still run and the first
  // exception caught is thrown here afterwards. count must be below 2^32 - 1. One loop at a time,
  // and not from within work.
  void ForEach(size_t count, const std::function<void(size_t)>& work);

  // ForEach in three steps. Start begins the loop and returns at once; work must stay alive
  // until Finish. WaitFor(i) returns once work(i) has returned, true unless it threw; meanwhile
  // the caller runs i and the calls before it that no thread has taken yet. Finish waits for the rest and throws the first
  // exception caught, as ForEach does; every Start needs its Finish before the next Start.
  void Start(size_t count, const std::function<void(size_t)>& work);
  bool WaitFor(size_t index);
  void Finish();

  // The workers worth starting beside the caller on this machine: one per further processor,
  // at most most.
  static int WorkersForThisMachine(int most);

 private:
  enum CallState : uint8_t { Pending, Returned, Threw };
  // The index claim_ names while a loop is being set up: above every count.
  static constexpr uint64_t ClosedIndex = 0xffffffffu;

  void RunWorker();
  // Takes and runs indices of the given loop until none is left.
  void TakeWork(uint32_t loop);
  // Takes the next index of the given loop and runs it, if that index is not above index.
  bool TakeUpTo(uint32_t loop, size_t index);
  void Run(size_t index);
  // Whether the given loop has indices left to hand out.
  bool WorkLeft(uint32_t loop) const;

  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_;  // workers wait here for a loop, or for the end
  // Guarded by mutex_.
  uint32_t loop_ = 0;             // the current loop's number; each Start begins a new one
  bool ending_ = false;
  std::exception_ptr failure_;
  bool running_ = false;          // between Start and Finish; the caller's alone
  // The current loop, written before claim_ names it.
  std::atomic<const std::function<void(size_t)>*> work_{nullptr};
  std::atomic<size_t> count_{0};
  // The current loop's number in the high half, its next index to hand out in the low: an
  // index is taken by advancing this, which fails for a worker still on an earlier loop.
  std::atomic<uint64_t> claim_{0};
  std::atomic<size_t> done_{0};   // calls of the current loop that have returned
  // Per index of the current loop, a CallState; room for capacity_ indices.
  std::unique_ptr<std::atomic<uint8_t>[]> states_;
  size_t capacity_ = 0;
};

}  // namespace platform
