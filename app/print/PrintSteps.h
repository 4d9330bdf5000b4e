#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace digitrove {

// A printout drawn a step at a time: a coroutine that suspends (co_yield
// PrintStep{}) after each text it prints, so that whoever runs it can return
// to the event loop between two texts. Destroying it before its end abandons
// the rest: its locals are destroyed as after a return.
struct PrintStep {};

class PrintSteps {
public:
    struct promise_type {
        std::exception_ptr error;
        PrintSteps get_return_object() { return PrintSteps(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(PrintStep) noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };

    PrintSteps() = default;
    PrintSteps(PrintSteps&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    PrintSteps& operator=(PrintSteps&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    PrintSteps(const PrintSteps&) = delete;
    PrintSteps& operator=(const PrintSteps&) = delete;
    ~PrintSteps() { Reset(); }

    // Draws up to the next step; false once the printout has ended. What the
    // printout throws comes out here.
    bool Next() {
        if (!handle_ || handle_.done()) return false;
        handle_.resume();
        if (handle_.promise().error) std::rethrow_exception(std::exchange(handle_.promise().error, {}));
        return !handle_.done();
    }
    // Draws everything that is left.
    void RunToEnd() {
        while (Next()) {
        }
    }
    // Abandons what is left.
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    bool Active() const { return handle_ && !handle_.done(); }

private:
    using Handle = std::coroutine_handle<promise_type>;
    explicit PrintSteps(Handle handle) : handle_(handle) {}
    Handle handle_;
};

}  // namespace digitrove
