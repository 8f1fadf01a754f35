#pragma once
// A device's routine as a coroutine: it reads like the routine's list of steps, with `co_await`
// where the routine waits, and only there. A wait suspends the whole chain of routines down to
// the one that waits; whoever runs the outermost task (its lane, in `Corsie`) learns from its
// `Suspension` what to resume and from when.
//
// Tasks start when they are awaited (or run), never when they are made, and end by handing
// control back to the routine that awaited them. A failure inside one travels up the chain as
// an exception, like a call's would.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "core/Absorb.h"
#include "platform/Clock.h"

namespace pontix::core {

// Where the chain of a running task waits: the innermost routine to resume, and the time from
// which it may go on. `stop` asks the routine to stop at its next point where nothing is lost.
struct Suspension {
    std::coroutine_handle<> resume;
    std::int64_t due = 0;
    bool stop = false;
    // The wait may end before `due`, as soon as a change is seen where the device looks.
    bool untilChange = false;
};

template <typename T>
class Task;
class Attesa;
class AttesaOCambio;
class Cedi;

// A task that holds no routine (made empty, or moved from) was awaited, started or asked for its
// result: a fault of the program's wiring, thrown where it happens rather than left to a null
// handle.
class EmptyTask : public std::logic_error {
public:
    EmptyTask() : std::logic_error("empty task: no routine to run") {}
};

namespace detail {

// The program's awaitables. A wait of any other kind would not tell the lane what to resume and
// when, and the lane would resume nothing.
template <typename A>
struct ProgramAwaitable : std::false_type {};
template <typename U>
struct ProgramAwaitable<Task<U>> : std::true_type {};
template <>
struct ProgramAwaitable<Attesa> : std::true_type {};
template <>
struct ProgramAwaitable<AttesaOCambio> : std::true_type {};
template <>
struct ProgramAwaitable<Cedi> : std::true_type {};

template <typename T>
struct IsTask : std::false_type {};
template <typename U>
struct IsTask<Task<U>> : std::true_type {};

struct PromiseBase {
    // Every `co_await` in a routine passes here first.
    template <typename A>
    A&& await_transform(A&& awaitable) noexcept {
        static_assert(ProgramAwaitable<std::remove_cvref_t<A>>::value,
                      "a routine awaits only Task, Attesa, AttesaOCambio and Cedi: any other awaitable "
                      "leaves its lane nothing to resume");
        return std::forward<A>(awaitable);
    }

    std::coroutine_handle<> continuation;
    Suspension* suspension = nullptr;
    std::exception_ptr failure;

    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <typename Promise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> self) noexcept {
            const std::coroutine_handle<> next = self.promise().continuation;
            return next ? next : std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { failure = std::current_exception(); }
    void rethrowFailure() const {
        if (failure) std::rethrow_exception(failure);
    }
};

template <typename T>
struct Promise : PromiseBase {
    std::optional<T> value;
    template <typename U>
    void return_value(U&& result) {
        value.emplace(std::forward<U>(result));
    }
    T take() {
        rethrowFailure();
        return std::move(*value);
    }
};

template <>
struct Promise<void> : PromiseBase {
    void return_void() noexcept {}
    void take() const { rethrowFailure(); }
};

}  // namespace detail

template <typename T = void>
class [[nodiscard]] Task {
public:
    struct promise_type : detail::Promise<T> {
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { destroy(); }

    explicit operator bool() const noexcept { return static_cast<bool>(handle_); }
    bool done() const noexcept { return !handle_ || handle_.done(); }

    // As the outermost task of a chain: its waits are told to `where`, and the first resume
    // of `where.resume` starts it.
    void start(Suspension& where) {
        if (!handle_) throw EmptyTask();
        handle_.promise().suspension = &where;
        where.resume = handle_;
    }
    // Once done: the result, or the failure that ended it.
    T result() {
        if (!handle_) throw EmptyTask();
        return handle_.promise().take();
    }

    // Awaited, it runs as a step of the awaiting routine, and waits where that one would.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return child.done(); }
        template <typename Parent>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Parent> parent) noexcept {
            child.promise().continuation = parent;
            child.promise().suspension = parent.promise().suspension;
            return child;
        }
        T await_resume() { return child.promise().take(); }
    };
    // An empty task throws here, in the awaiting routine, and its failure goes up the chain.
    Awaiter operator co_await() && {
        if (!handle_) throw EmptyTask();
        return Awaiter{handle_};
    }

private:
    explicit Task(Handle handle) : handle_(handle) {}
    void destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }

    Handle handle_;
};

// The program's wait, `Attesa`: the routine goes on once `hundredths` have passed on the clock,
// and meanwhile every other device and the window have their turn. 0 or less goes on at once.
class Attesa {
public:
    Attesa(platform::Clock& clock, std::int64_t hundredths) : clock_(clock), hundredths_(hundredths) {}
    bool await_ready() const noexcept { return hundredths_ <= 0; }
    template <typename Promise>
    void await_suspend(std::coroutine_handle<Promise> routine) {
        Suspension& where = *routine.promise().suspension;
        where.resume = routine;
        where.due = clock_.nowHundredths() + hundredths_;
        where.untilChange = untilChange_;
    }
    void await_resume() const noexcept {}

protected:
    bool untilChange_ = false;

private:
    platform::Clock& clock_;
    std::int64_t hundredths_;
};

// `Attesa`, ended early by a change seen where the device looks: the routine goes on then too,
// and learns from the clock whether its time had come.
class AttesaOCambio : public Attesa {
public:
    AttesaOCambio(platform::Clock& clock, std::int64_t hundredths) : Attesa(clock, hundredths) {
        untilChange_ = true;
    }
};

// A turn given to the others between two jobs of a long backlog. True while the routine may go
// on with its next job; false once the program is closing and it should stop here.
class Cedi {
public:
    explicit Cedi(platform::Clock& clock) : clock_(clock) {}
    bool await_ready() const noexcept { return false; }
    template <typename Promise>
    void await_suspend(std::coroutine_handle<Promise> routine) {
        where_ = routine.promise().suspension;
        where_->resume = routine;
        where_->due = clock_.nowHundredths();
        where_->untilChange = false;
    }
    bool await_resume() const noexcept { return where_ == nullptr || !where_->stop; }

private:
    platform::Clock& clock_;
    Suspension* where_ = nullptr;
};

// `absorb` for a step that waits: its failure is absorbed and reported, and the caller goes on.
// The step's name is the task's own copy: the task may outlive the caller's frame and its text.
inline Task<> absorbTask(std::string step, Task<> task) {
    try {
        co_await std::move(task);
    } catch (const std::exception& failure) {
        reportAbsorbed(step, failure.what());
    } catch (...) {
        reportAbsorbed(step, "unknown failure");
    }
}

// The same for a step with a result: `fallback` when it failed.
template <typename T>
Task<T> absorbTask(std::string step, Task<T> task, T fallback) {
    try {
        co_return co_await std::move(task);
    } catch (const std::exception& failure) {
        reportAbsorbed(step, failure.what());
    } catch (...) {
        reportAbsorbed(step, "unknown failure");
    }
    co_return fallback;
}

// A routine its caller awaits, whether it waits (a coroutine giving a `Task<R>`) or not (a plain
// function giving an `R`), so a device with no wait in it needs no coroutine.
template <typename R, typename... Args>
class Routine {
public:
    Routine() = default;
    Routine(std::nullptr_t) {}  // NOLINT: none, as a std::function can be
    template <typename F>
        requires std::is_invocable_v<F&, Args...> && (!std::is_same_v<std::decay_t<F>, Routine>)
    Routine(F routine) {  // NOLINT: converts, as a std::function does
        using Result = std::invoke_result_t<F&, Args...>;
        static_assert(!detail::IsTask<Result>::value || std::is_same_v<Result, Task<R>>,
                      "Routine<R> takes a callable giving Task<R> or R: a Task of another result would be "
                      "dropped unrun");
        if constexpr (std::is_same_v<Result, Task<R>>)
            waits_ = std::move(routine);
        else if constexpr (!detail::IsTask<Result>::value)
            plain_ = std::move(routine);
    }
    explicit operator bool() const noexcept { return waits_ || plain_; }

    Task<R> operator()(std::decay_t<Args>... args) const {
        if (waits_) co_return co_await waits_(args...);
        co_return plain_(args...);
    }

private:
    std::function<Task<R>(Args...)> waits_;
    std::function<R(Args...)> plain_;
};

}  // namespace pontix::core
