// Threads kept from one task to the next: the jobs run beside the caller's
// own on threads made once, not made and ended again for every task. Under
// Wine an ended thread's memory stays until another thread ends, so threads
// made anew for each task would hold that much more. Knows no platform.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class HelperThreads {
public:
    HelperThreads() = default;
    HelperThreads(const HelperThreads&) = delete;
    HelperThreads& operator=(const HelperThreads&) = delete;
    // Each kept thread ends once its job, if any, is done.
    ~HelperThreads() { Keep(0); }

    // Runs every job and returns once all are done: the first on this
    // thread, each other one on a kept thread of its own, made where there
    // are too few.
    void RunTogether(const std::vector<std::function<void()>>& jobs);
    // Ends the kept threads past the first count, for a task that needs no more.
    void Keep(size_t count);

private:
    struct Helper {
        std::thread thread;
        const std::function<void()>* job = nullptr; // the job to run, until it is done
        bool end = false;
    };
    void Serve(Helper& helper);

    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<std::unique_ptr<Helper>> helpers_;
};
