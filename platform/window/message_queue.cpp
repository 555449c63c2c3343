// Posting, peeking and dispatching messages.
#include "platform/window/message_queue.h"

#include <SDL.h>

#include "platform/kernel/kernel_api.h"
#include "platform/window/sdl_events.h"
#include "platform/window/window_api.h"
#include "platform/window/window_registry.h"

namespace window_layer {

// Each thread gets its own queue, created on its first call. A shared pointer lets a window record
// keep its thread's queue, so posts can reach it from any thread.
std::shared_ptr<MessageQueue> CurrentThreadQueue() {
    thread_local std::shared_ptr<MessageQueue> queue = std::make_shared<MessageQueue>();
    return queue;
}

void PostToQueue(MessageQueue& queue, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The timestamp is milliseconds from SDL_GetTicks, and the cursor point is left at zero.
    MSG msg = {window, message, wParam, lParam, SDL_GetTicks(), {0, 0}};
    std::lock_guard<std::mutex> guard(queue.lock);
    // At most one mouse move per window waits at a time; a newer one overwrites the older in place
    // and keeps its position. With [move, key down] queued, a new move replaces the first entry
    // and is still taken before the key.
    if (message == WM_MOUSEMOVE) {
        for (MSG& waiting : queue.messages) {
            if (waiting.message == WM_MOUSEMOVE && waiting.hwnd == window) {
                waiting = msg;
                return;
            }
        }
    }
    queue.messages.push_back(msg);
}

void DiscardWindowMessages(MessageQueue& queue, HWND window) {
    std::lock_guard<std::mutex> guard(queue.lock);
    // erase returns the following element, so the iterator advances only when nothing was removed.
    for (auto it = queue.messages.begin(); it != queue.messages.end();)
        it = it->hwnd == window ? queue.messages.erase(it) : it + 1;
}

}  // namespace window_layer

using namespace window_layer;

namespace {

// A null window matches every message. A 0, 0 filter matches every number; otherwise the range is
// inclusive, so a minimum above the maximum matches nothing.
bool Matches(const MSG& msg, HWND window, UINT filterMin, UINT filterMax) {
    if (window && msg.hwnd != window) return false;
    return (filterMin == 0 && filterMax == 0) || (msg.message >= filterMin && msg.message <= filterMax);
}

}  // namespace

BOOL PeekMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeMessage) {
    if (!msg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // SDL events are pumped before the queue lock is taken, so input that has just arrived is
    // already queued for this scan.
    PumpSdlEvents();
    std::shared_ptr<MessageQueue> queue = CurrentThreadQueue();
    std::lock_guard<std::mutex> guard(queue->lock);
    for (auto it = queue->messages.begin(); it != queue->messages.end(); ++it) {
        if (!Matches(*it, window, filterMin, filterMax)) continue;
        *msg = *it;
        // Without PM_REMOVE, the message stays queued, and the next peek returns the same one.
        if (removeMessage & PM_REMOVE) queue->messages.erase(it);
        return TRUE;
    }
    // WM_QUIT comes once everything posted before it has been taken.
    if (queue->quitPosted && !window && Matches(MSG{nullptr, WM_QUIT, 0, 0, 0, {0, 0}}, nullptr, filterMin, filterMax)) {
        *msg = MSG{nullptr, WM_QUIT, WPARAM(queue->quitCode), 0, SDL_GetTicks(), {0, 0}};
        // Without PM_REMOVE, the quit flag stays set, and WM_QUIT is returned again on every later
        // peek.
        if (removeMessage & PM_REMOVE) queue->quitPosted = false;
        return TRUE;
    }
    return FALSE;
}

// This only reports whether the message is a key message; nothing is posted.
BOOL TranslateMessage(const MSG* msg) {
    // Character messages are not produced: nothing in the system reads them.
    return msg && (msg->message == WM_KEYDOWN || msg->message == WM_KEYUP) ? TRUE : FALSE;
}

LRESULT DispatchMessageA(const MSG* msg) {
    // Messages posted with a null window have no procedure to run and return 0 without an error.
    if (!msg || !msg->hwnd) return 0;
    WindowRecord record;
    if (!LookUpWindow(msg->hwnd, &record)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // The procedure runs on the calling thread, whichever thread's queue the message came from.
    return record.procedure(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

// A null window posts to the calling thread's queue. Otherwise the message goes to the queue held
// in the window's record, which may belong to another thread.
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!window) {
        PostToQueue(*CurrentThreadQueue(), nullptr, message, wParam, lParam);
        return TRUE;
    }
    WindowRecord record;
    if (!LookUpWindow(window, &record)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    PostToQueue(*record.queue, window, message, wParam, lParam);
    return TRUE;
}

// The procedure is called directly on the calling thread, and no queue is involved.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRecord record;
    if (!LookUpWindow(window, &record)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return record.procedure(window, message, wParam, lParam);
}

// Nothing is queued; only a flag and code are set. A second call before the quit is taken replaces
// the code, so at most one WM_QUIT is ever pending.
void PostQuitMessage(int exitCode) {
    std::shared_ptr<MessageQueue> queue = CurrentThreadQueue();
    std::lock_guard<std::mutex> guard(queue->lock);
    queue->quitPosted = true;
    queue->quitCode = exitCode;
}
