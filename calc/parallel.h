#pragma once

// Independent pieces of one computation spread over the machine's cores.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

// Calls f(0) … f(count − 1), each once, in any order and on any thread, and returns when all
// are done. f must not throw. The browser's build has no threads: there, as on one core or
// where no thread can be started, all run in order on this thread.
template <typename F> void ParallelFor(std::size_t count, const F &f) {
#ifdef __EMSCRIPTEN__
    const std::size_t workers = 1;
#else
    const std::size_t workers =
        std::min<std::size_t>(count, std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
#endif
    std::atomic<std::size_t> next = 0;
    const auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < count;)
            f(i);
    };
    std::vector<std::thread> threads;
    for (std::size_t k = 1; k < workers; ++k) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error &) {
            break; // fewer helpers, the same work
        }
    }
    work();
    for (std::thread &t : threads)
        t.join();
}
