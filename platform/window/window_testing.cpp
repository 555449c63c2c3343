// State of the window layer's test seams.
#include <deque>
#include <mutex>

#include "platform/window/window_seams.h"

namespace {

// skip counts the calls of this kind still to let through.
struct ArmedFault {
    wintest::WindowFault fault;
    int skip;
};

struct SeamState {
    std::mutex lock;
    std::deque<int> answers;
    std::vector<wintest::ShownMessageBox> shown;
    std::vector<ArmedFault> faults;
    // Set by WatchDestroyWindow; null means no watcher.
    void (*destroyWatcher)(HWND) = nullptr;
};

// Function-local: message boxes are shown from static constructors.
SeamState& State() {
    // Never deleted, so the seams also work during static destruction.
    static SeamState* state = new SeamState;
    return *state;
}

}  // namespace

namespace window_layer {

bool TakeFault(wintest::WindowFault fault) {
    SeamState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    for (size_t i = 0; i < state.faults.size(); ++i) {
        // A due arming is removed before any counting, so other armings of the same kind do not
        // count the call that fired.
        if (state.faults[i].fault == fault && state.faults[i].skip <= 0) {
            state.faults.erase(state.faults.begin() + long(i));
            return true;
        }
    }
    // For example, FailWindowCall(CreateWindow, 2) lets two calls pass as skip drops from 2 to 1
    // to 0, and the third call fails.
    for (ArmedFault& armed : state.faults)
        if (armed.fault == fault) --armed.skip;
    return false;
}

void RecordMessageBox(const wintest::ShownMessageBox& box) {
    SeamState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.shown.push_back(box);
}

bool TakeScriptedAnswer(int* answer) {
    SeamState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    // An empty script leaves *answer untouched.
    if (state.answers.empty()) return false;
    *answer = state.answers.front();
    state.answers.pop_front();
    return true;
}

void NotifyWindowDestroyed(HWND window) {
    void (*watcher)(HWND);
    {
        SeamState& state = State();
        std::lock_guard<std::mutex> guard(state.lock);
        // Copied under the lock and called outside it, so the watcher may call the seam functions,
        // which take the same non-recursive mutex.
        watcher = state.destroyWatcher;
    }
    if (watcher) watcher(window);
}

}  // namespace window_layer

namespace wintest {

void ScriptMessageBoxAnswers(const std::vector<int>& answers) {
    SeamState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    // Replaces any unused answers instead of appending to them.
    state.answers.assign(answers.begin(), answers.end());
}

std::vector<ShownMessageBox> MessageBoxesShown() {
    SeamState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    // Returns a copy, so the caller reads it without the lock.
    return state.shown;
}

void FailWindowCall(WindowFault fault, int skip) {
    SeamState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    // Several armings of one kind may wait at once, each with its own count.
    state.faults.push_back({fault, skip});
}

void WatchDestroyWindow(void (*watcher)(HWND window)) {
    SeamState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.destroyWatcher = watcher;
}

void ResetWindowTesting() {
    SeamState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.destroyWatcher = nullptr;
    state.answers.clear();
    state.shown.clear();
    state.faults.clear();
}

}  // namespace wintest
