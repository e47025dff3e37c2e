// The number of fields of an aggregate, for the checks that keep a hand-
// written list of a record's fields complete: beside each list a
// static_assert compares the list's length with `fieldCount<Record>()`, so a
// field added to the record and not to the list stops the build.
//
// The count is the largest number of initialisers that aggregate
// initialisation accepts, each one a value convertible to any type. Such a
// value initialises a whole field, whatever its type: a nested aggregate
// (a `Vec2`, a `StateActionList`, a `std::array`) takes it as one
// initialiser, since brace elision is only tried for an initialiser that
// cannot convert to the field. So the count is that of the record's own
// fields, and one more initialiser than that is refused. A C array field
// is the exception (no conversion yields an array): it counts as many as
// it has elements. The widget records hold none.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <type_traits>
#include <utility>

namespace zelvo::ui::test {

namespace field_count_detail {

/// Converts to anything; only ever named in a requires expression.
template <std::size_t>
struct AnyField {
    template <class T>
    operator T() const;
};

template <class T, std::size_t... I>
constexpr bool acceptsInitialisers(std::index_sequence<I...> /*unused*/) {
    return requires { T{AnyField<I>{}...}; };
}

// Far more than any record here has: a bound on the search, not a limit
// anyone should meet.
inline constexpr std::size_t kMaxFields = 64;

template <class T, std::size_t N>
constexpr std::size_t countFrom() {
    if constexpr (N < kMaxFields && acceptsInitialisers<T>(std::make_index_sequence<N + 1>())) {
        return countFrom<T, N + 1>();
    } else {
        return N;
    }
}

}  // namespace field_count_detail

/// The number of fields (and base classes) of the aggregate `T`, each nested
/// aggregate counted as one.
template <class T>
[[nodiscard]] consteval std::size_t fieldCount() {
    static_assert(std::is_aggregate_v<T>, "fieldCount counts the fields of an aggregate only");
    return field_count_detail::countFrom<T, 0>();
}

namespace field_count_detail {

// The nested kinds the widget records hold, each counted as one field.
struct Pair {
    double x = 0;
    double y = 0;
};
struct Nested {
    int first = 1;
    Pair pair;
    std::array<Pair, 3> pairs{};
    std::string_view name;
    void (*callback)(int) = nullptr;
    bool last = true;
};
static_assert(fieldCount<Pair>() == 2);
static_assert(fieldCount<Nested>() == 6);

// A C array field counts its elements.
struct WithCArray {
    int values[3] = {};
    int after = 0;
};
static_assert(fieldCount<WithCArray>() == 4);

}  // namespace field_count_detail

}  // namespace zelvo::ui::test
