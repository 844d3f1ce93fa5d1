// A thread that owns a share of the state it works on. Whoever started it may
// drop its own share at any moment (a stopped run, a lookup walked away from):
// the state lives until the thread's last step is done.
#pragma once

#include <windows.h>

#include <memory>

#include "common/unique_handle.h"

namespace shared_thread_detail {

template <typename State>
struct Start {
    std::shared_ptr<State> state;
    void (*body)(State&);
};

template <typename State>
DWORD WINAPI ThreadMain(void* parameter)
{
    std::unique_ptr<Start<State>> start(static_cast<Start<State>*>(parameter));
    start->body(*start->state);
    return 0;
}

} // namespace shared_thread_detail

// Runs body(*state) on a new thread holding its own share of state. An
// invalid handle when the thread could not be made; body has not run then.
template <typename State>
UniqueHandle StartSharingThread(std::shared_ptr<State> state, void (*body)(State&))
{
    auto* start = new shared_thread_detail::Start<State>{std::move(state), body};
    UniqueHandle thread(CreateThread(nullptr, 0, shared_thread_detail::ThreadMain<State>, start, 0, nullptr));
    if (!thread.IsValid())
        delete start;
    return thread;
}
