// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "platform/WorkerPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::WorkerPool;

TEST(WorkerPool, EveryIndexIsWorkedOnceWhateverTheCountAndWorkers) {
  for (int workers : {0, 1, 3, 8}) {
    WorkerPool pool(workers);
    EXPECT_EQ(pool.WorkerCount(), workers);
    for (size_t count : {size_t{0}, size_t{1}, size_t{2}, size_t{7}, size_t{1000}}) {
      std::vector<std::atomic<int>> calls(count);
      pool.ForEach(count, [&](size_t i) { calls[i].fetch_add(1); });
      for (size_t i = 0; i < count; ++i)
        ASSERT_EQ(calls[i].load(), 1) << "index " << i << " of " << count << ", " << workers
                                      << " workers";
    }
  }
}

TEST(WorkerPool, LoopsInQuickSuccessionNeverMixTheirWork) {
  // Workers that wake late for a loop that has ended must not run a call of it, nor of the next
  // loop with the last one's work: each loop adds its own number to its own slots.
  WorkerPool pool(4);
  std::vector<std::atomic<int>> sums(8);
  for (int loop = 1; loop <= 3000; ++loop) {
    const size_t count = 1 + static_cast<size_t>(loop) % sums.size();
    for (auto& sum : sums) sum.store(0);
    pool.ForEach(count, [&, loop](size_t i) { sums[i].fetch_add(loop); });
    for (size_t i = 0; i < sums.size(); ++i)
      ASSERT_EQ(sums[i].load(), i < count ? loop : 0) << "loop " << loop << ", index " << i;
  }
}

TEST(WorkerPool, CallsRunOnSeveralThreadsAndTheCallersAmongThem) {
  WorkerPool pool(3);
  std::mutex mutex;
  std::set<std::thread::id> threads;
  // Each call waits until four calls are running at once (or a minute has passed): four calls
  // are only ever inside together if four threads share the loop.
  std::atomic<int> inside{0};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  pool.ForEach(4, [&](size_t) {
    ++inside;
    while (inside.load() < 4 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::yield();
    std::lock_guard<std::mutex> lock(mutex);
    threads.insert(std::this_thread::get_id());
  });
  EXPECT_EQ(inside.load(), 4);
  EXPECT_EQ(threads.size(), 4u);
  EXPECT_EQ(threads.count(std::this_thread::get_id()), 1u);
}

TEST(WorkerPool, AThrowingCallLetsTheOthersRunAndIsRethrownAfterThem) {
  for (int workers : {0, 2}) {
    WorkerPool pool(workers);
    std::vector<std::atomic<int>> calls(50);
    try {
      pool.ForEach(calls.size(), [&](size_t i) {
        calls[i].fetch_add(1);
        if (i % 10 == 3) throw std::runtime_error("call " + std::to_string(i));
      });
      ADD_FAILURE() << "nothing was thrown with " << workers << " workers";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()).rfind("call ", 0), 0u) << error.what();
    }
    for (size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(calls[i].load(), 1) << "index " << i;
    // The pool goes on working afterwards, and a failure is not thrown twice.
    std::atomic<int> after{0};
    EXPECT_NO_THROW(pool.ForEach(5, [&](size_t) { ++after; }));
    EXPECT_EQ(after.load(), 5);
  }
}

TEST(WorkerPool, EachResultCanBeUsedOnceItsCallIsWaitedFor) {
  // The caller waits for the calls in order, as the renderer does, and in reverse, where with
  // no workers it must run the earlier calls itself to reach the one it waits for.
  for (int workers : {0, 1, 4}) {
    for (bool reverse : {false, true}) {
      WorkerPool pool(workers);
      constexpr size_t count = 200;
      std::vector<size_t> squares(count, 0);
      const std::function<void(size_t)> work = [&](size_t i) { squares[i] = i * i; };
      pool.Start(count, work);
      for (size_t k = 0; k < count; ++k) {
        const size_t i = reverse ? count - 1 - k : k;
        ASSERT_TRUE(pool.WaitFor(i));
        ASSERT_EQ(squares[i], i * i) << workers << " workers, index " << i;
      }
      pool.Finish();
    }
  }
}

TEST(WorkerPool, AThrowingCallIsWaitedForAsFailedAndFinishThrowsIt) {
  WorkerPool pool(2);
  const std::function<void(size_t)> work = [](size_t i) {
    if (i == 4) throw std::runtime_error("call 4");
  };
  pool.Start(10, work);
  for (size_t i = 0; i < 10; ++i) EXPECT_EQ(pool.WaitFor(i), i != 4) << "index " << i;
  EXPECT_THROW(pool.Finish(), std::runtime_error);
  // A new loop starts clean.
  pool.Start(3, work);
  EXPECT_NO_THROW(pool.Finish());
}

TEST(WorkerPool, StepsOutOfTurnAreRefused) {
  WorkerPool pool(1);
  const std::function<void(size_t)> work = [](size_t) {};
  EXPECT_THROW(pool.Finish(), std::logic_error);
  EXPECT_THROW(pool.WaitFor(0), std::out_of_range);
  pool.Start(3, work);
  EXPECT_THROW(pool.Start(3, work), std::logic_error);
  EXPECT_THROW(pool.WaitFor(3), std::out_of_range);
  EXPECT_THROW(pool.ForEach(3, work), std::logic_error);
  pool.Finish();
  EXPECT_THROW(pool.Finish(), std::logic_error);
}

TEST(WorkerPool, ALoopLeftRunningIsFinishedWhenThePoolGoes) {
  std::vector<std::atomic<int>> calls(100);
  const std::function<void(size_t)> work = [&](size_t i) { calls[i].fetch_add(1); };
  {
    WorkerPool pool(3);
    pool.Start(calls.size(), work);
  }
  for (size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(calls[i].load(), 1) << "index " << i;
}

TEST(WorkerPool, WorkersForThisMachineLeaveTheCallersProcessorAndKeepToTheLimit) {
  const int processors = static_cast<int>(std::thread::hardware_concurrency());
  EXPECT_EQ(WorkerPool::WorkersForThisMachine(0), 0);
  EXPECT_EQ(WorkerPool::WorkersForThisMachine(-3), 0);
  EXPECT_EQ(WorkerPool::WorkersForThisMachine(1000), std::max(processors - 1, 0));
  EXPECT_LE(WorkerPool::WorkersForThisMachine(2), 2);
}

}  // namespace
