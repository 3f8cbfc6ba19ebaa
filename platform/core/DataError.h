#pragma once
// What a data file loader reports when it refuses a file: which file, which field (as a JSON
// path such as "points[3].width") and why. The game never starts with refused data.
#include <optional>
#include <string>
#include <utility>

namespace skid {

struct DataError {
    std::string file;
    std::string field;
    std::string reason;

    std::string message() const { return file + ": " + (field.empty() ? "(file)" : field) + ": " + reason; }
};

// Either the loaded value or the reason it was refused.
template <class T>
class LoadResult {
public:
    LoadResult(T value) : value_(std::move(value)) {}
    LoadResult(DataError error) : error_(std::move(error)) {}

    bool ok() const { return value_.has_value(); }
    const T& value() const { return *value_; }
    T& value() { return *value_; }
    const DataError& error() const { return *error_; }

private:
    std::optional<T> value_;
    std::optional<DataError> error_;
};

} // namespace skid
