/*
 * Hands jobs to kept threads through one slot per helper, under one mutex and one condition
 * variable that serve both directions: a filled slot wakes its helper, an emptied one the waiting
 * caller.
 */
#include "common/helper_threads.h"

#include <algorithm>

void HelperThreads::Serve(Helper& helper)
{
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
        changed_.wait(hold, [&] { return helper.job != nullptr || helper.end; });
        // A job still waiting is run even when end is set.
        if (helper.job == nullptr)
            return;
        hold.unlock();
        (*helper.job)();
        hold.lock();
        // Cleared only after the job has returned, as RunTogether takes null for done.
        helper.job = nullptr;
        changed_.notify_all();
    }
}

void HelperThreads::RunTogether(const std::vector<std::function<void()>>& jobs)
{
    if (jobs.empty())
        return;
    {
        std::lock_guard<std::mutex> hold(lock_);
        for (size_t i = 1; i < jobs.size(); ++i) {
            if (helpers_.size() < i) {
                helpers_.push_back(std::make_unique<Helper>());
                // Stays valid while helpers_ grows, as each Helper has its own allocation.
                Helper& helper = *helpers_.back();
                helper.thread = std::thread([this, &helper] { Serve(helper); });
            }
            helpers_[i - 1]->job = &jobs[i];
        }
    }
    changed_.notify_all();
    jobs.front()();
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait(hold, [&] {
        for (size_t i = 1; i < jobs.size(); ++i)
            if (helpers_[i - 1]->job != nullptr)
                return false;
        return true;
    });
}

void HelperThreads::Keep(size_t count)
{
    std::vector<std::unique_ptr<Helper>> ending;
    {
        std::lock_guard<std::mutex> hold(lock_);
        for (size_t i = count; i < helpers_.size(); ++i) {
            helpers_[i]->end = true;
            ending.push_back(std::move(helpers_[i]));
        }
        helpers_.resize(std::min(count, helpers_.size()));
    }
    changed_.notify_all();
    // Joined without the lock, which a helper needs to leave Serve.
    for (std::unique_ptr<Helper>& helper : ending)
        helper->thread.join();
}
