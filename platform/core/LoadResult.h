#pragma once
// What every loader returns: the loaded value, or the DataError saying why it was refused.
// Data files, sound clips, the saved record's folder and the command line all answer with it.
#include <utility>
#include <variant>

#include "platform/core/DataError.h"

namespace skid {

template <class T>
class [[nodiscard]] LoadResult {
public:
    LoadResult(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    LoadResult(DataError error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    // Only when ok().
    const T& value() const { return std::get<0>(state_); }
    T& value() { return std::get<0>(state_); }
    // Only when !ok().
    const DataError& error() const { return std::get<1>(state_); }

private:
    std::variant<T, DataError> state_;
};

} // namespace skid
