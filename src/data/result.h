#pragma once

#include <cassert>
#include <utility>
#include <variant>

namespace vf {

// The error half of a Result, so that `return Failure{E::Something};` reads as what it is.
template <class E>
struct Failure {
    E error;
};
template <class E>
Failure(E) -> Failure<E>;

// A value or an error, returned instead of thrown. Reading the wrong half is a programmer
// error: it asserts, and in release builds hands back the stored default of that half.
template <class T, class E>
class Result {
public:
    Result(T value) : m_State(std::in_place_index<0>, std::move(value)) {}
    Result(Failure<E> failure) : m_State(std::in_place_index<1>, std::move(failure.error)) {}

    bool HasValue() const { return m_State.index() == 0; }
    explicit operator bool() const { return HasValue(); }

    const T& Value() const& {
        assert(HasValue());
        return HasValue() ? std::get<0>(m_State) : Fallback<T>();
    }
    T&& Value() && {
        assert(HasValue());
        if (!HasValue()) m_State.template emplace<0>();
        return std::get<0>(std::move(m_State));
    }
    const E& Error() const {
        assert(!HasValue());
        return HasValue() ? Fallback<E>() : std::get<1>(m_State);
    }

private:
    template <class U>
    static const U& Fallback() {
        static const U fallback{};
        return fallback;
    }

    std::variant<T, E> m_State;
};

}  // namespace vf
