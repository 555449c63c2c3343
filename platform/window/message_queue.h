// Per-thread message queues.
#pragma once

#include <deque>
#include <memory>
#include <mutex>

#include "platform/win32/win32_types.h"

namespace window_layer {

struct MessageQueue {
    std::mutex lock;
    std::deque<MSG> messages;
    bool quitPosted = false;
    int quitCode = 0;
};

std::shared_ptr<MessageQueue> CurrentThreadQueue();

// Appends a message; a mouse move replaces one still waiting for the same window.
void PostToQueue(MessageQueue& queue, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Drops what is still queued for a destroyed window.
void DiscardWindowMessages(MessageQueue& queue, HWND window);

}  // namespace window_layer
