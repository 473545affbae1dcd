#pragma once
// What an operation that can fail gives back: its value, or a fault that says what went wrong.

#include <cassert>
#include <optional>
#include <utility>
#include <variant>

namespace tintora {

// The value, or a fault of a known kind. Built implicitly from either, so a function returns
// `value` or `fault` alike; the value and the fault must be of different types.
template <typename T, typename Fault>
class [[nodiscard]] Result {
public:
    Result(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    Result(Fault fault) : m_state(std::in_place_index<1>, std::move(fault)) {}

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    const T& value() const& { assert(ok()); return std::get<0>(m_state); }
    T& value() & { assert(ok()); return std::get<0>(m_state); }
    T&& value() && { assert(ok()); return std::get<0>(std::move(m_state)); }
    const Fault& fault() const { assert(!ok()); return std::get<1>(m_state); }
    // The value, or fallback when there is none.
    T valueOr(T fallback) const { return ok() ? std::get<0>(m_state) : std::move(fallback); }

    const T& operator*() const& { return value(); }
    const T* operator->() const { return &value(); }

private:
    std::variant<T, Fault> m_state;
};

// Success with nothing to give, or a fault.
template <typename Fault>
class [[nodiscard]] Result<void, Fault> {
public:
    Result() = default;
    Result(Fault fault) : m_fault(std::move(fault)) {}

    bool ok() const { return !m_fault.has_value(); }
    explicit operator bool() const { return ok(); }

    const Fault& fault() const { assert(!ok()); return *m_fault; }

private:
    std::optional<Fault> m_fault;
};

}  // namespace tintora

// Returns the fault of `expression`, a Result, from the function it stands in, and goes on
// otherwise: for the steps of a function each of which may fail.
#define TINTORA_TRY(expression)                                \
    do {                                                       \
        if (auto&& tintoraTried = (expression); !tintoraTried) { \
            return tintoraTried.fault();                       \
        }                                                      \
    } while (false)
