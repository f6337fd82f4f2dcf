// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "platform/WorkerPool.h"

#include <algorithm>
#include <stdexcept>

namespace platform {

WorkerPool::WorkerPool(int workers) {
  threads_.reserve(static_cast<size_t>(std::max(workers, 0)));
  for (int i = 0; i < workers; ++i) threads_.emplace_back([this] { RunWorker(); });
}

WorkerPool::~WorkerPool() {
  if (running_) {
    try {
      Finish();
    } catch (...) {
      // The loop's owner is gone; so is the one who could be told.
    }
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ending_ = true;
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

int WorkerPool::WorkersForThisMachine(int most) {
  const int processors = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(processors - 1, 0, std::max(most, 0));
}

void WorkerPool::ForEach(size_t count, const std::function<void(size_t)>& work) {
  // Finish takes whatever is left along with the workers.
  Start(count, work);
  Finish();
}

void WorkerPool::Start(size_t count, const std::function<void(size_t)>& work) {
  if (running_) throw std::logic_error("WorkerPool::Start: the last loop was not finished.");
  if (count >= ClosedIndex)
    throw std::length_error("WorkerPool::Start: 2^32 - 1 calls or more in one loop.");
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++loop_;
    // First closed, with no index to hand out: a worker that read the claim of the last loop
    // and then this loop's count must not take an index with it.
    claim_.store(uint64_t{loop_} << 32 | ClosedIndex, std::memory_order_seq_cst);
    if (count > capacity_) {
      states_ = std::make_unique<std::atomic<uint8_t>[]>(count);
      capacity_ = count;
    }
    for (size_t i = 0; i < count; ++i) states_[i].store(Pending, std::memory_order_relaxed);
    failure_ = nullptr;
    work_.store(&work, std::memory_order_relaxed);
    count_.store(count, std::memory_order_relaxed);
    done_.store(0, std::memory_order_relaxed);
    claim_.store(uint64_t{loop_} << 32, std::memory_order_release);
  }
  running_ = true;
  // A single call is not worth a worker's waking.
  if (count > 1 && !threads_.empty()) wake_.notify_one();
}

bool WorkerPool::WaitFor(size_t index) {
  if (!running_ || index >= count_.load(std::memory_order_relaxed))
    throw std::out_of_range("WorkerPool::WaitFor: no such call in the loop running.");
  // The calls on workers are short; the caller gives its processor away while it waits for
  // one rather than sleep and be woken.
  uint8_t state;
  while ((state = states_[index].load(std::memory_order_acquire)) == Pending) {
    if (!TakeUpTo(loop_, index)) std::this_thread::yield();
  }
  return state == Returned;
}

void WorkerPool::Finish() {
  if (!running_) throw std::logic_error("WorkerPool::Finish: no loop was started.");
  const size_t count = count_.load(std::memory_order_relaxed);
  TakeWork(loop_);
  while (done_.load(std::memory_order_acquire) != count) std::this_thread::yield();
  running_ = false;
  std::exception_ptr failure;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    failure = failure_;
    failure_ = nullptr;
  }
  if (failure) std::rethrow_exception(failure);
}

void WorkerPool::RunWorker() {
  uint32_t joined = 0;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [&] { return ending_ || (loop_ != joined && WorkLeft(loop_)); });
      if (ending_) return;
      joined = loop_;
    }
    // Passes the wake on while there is work for another thread.
    if (WorkLeft(joined)) wake_.notify_one();
    TakeWork(joined);
  }
}

bool WorkerPool::WorkLeft(uint32_t loop) const {
  const uint64_t claim = claim_.load(std::memory_order_acquire);
  return claim >> 32 == loop && (claim & 0xffffffffu) < count_.load(std::memory_order_relaxed);
}

void WorkerPool::TakeWork(uint32_t loop) {
  for (;;) {
    uint64_t claim = claim_.load(std::memory_order_acquire);
    size_t index = 0;
    do {
      index = static_cast<size_t>(claim & 0xffffffffu);
      if (claim >> 32 != loop || index >= count_.load(std::memory_order_relaxed)) return;
    } while (!claim_.compare_exchange_weak(claim, claim + 1, std::memory_order_acq_rel,
                                           std::memory_order_acquire));
    Run(index);
  }
}

bool WorkerPool::TakeUpTo(uint32_t loop, size_t index) {
  uint64_t claim = claim_.load(std::memory_order_acquire);
  size_t next = 0;
  do {
    next = static_cast<size_t>(claim & 0xffffffffu);
    if (claim >> 32 != loop || next > index) return false;
  } while (!claim_.compare_exchange_weak(claim, claim + 1, std::memory_order_acq_rel,
                                         std::memory_order_acquire));
  Run(next);
  return true;
}

void WorkerPool::Run(size_t index) {
  uint8_t outcome = Returned;
  try {
    (*work_.load(std::memory_order_relaxed))(index);
  } catch (...) {
    outcome = Threw;
    std::lock_guard<std::mutex> lock(mutex_);
    if (!failure_) failure_ = std::current_exception();
  }
  states_[index].store(outcome, std::memory_order_release);
  done_.fetch_add(1, std::memory_order_acq_rel);
}

}  // namespace platform
