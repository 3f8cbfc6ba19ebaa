#pragma once
// Reading a data file into a loader, with every way it can fail turned into a DataError:
// a file that cannot be read or is larger than any data file should be, text that is not
// JSON (also a number too large for a double, such as 1e400), and whatever the loader's
// JsonReader refuses. A JSON fault names its place as a field path and a line and column.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/core/JsonReader.h"
#include "platform/core/LoadResult.h"

namespace skid {

class JsonFile {
public:
    // The largest data file read: the biggest track is about 30 KB, so this only stops a
    // wrong file (a video, a log) from being read into memory.
    static constexpr size_t kMaxBytes = size_t{4} << 20;

    static LoadResult<nlohmann::json> parse(std::string_view text, const std::string& file);
    static LoadResult<nlohmann::json> read(const std::string& path);
};

// Runs a loader's reading of a parsed document: read(JsonReader) -> T.
template <class T, class Read>
LoadResult<T> readDocument(const nlohmann::json& doc, const std::string& file, Read&& read) {
    try {
        return LoadResult<T>(read(JsonReader(doc, file)));
    } catch (const DataFileRefused& refused) {
        return refused.error;
    } catch (const nlohmann::json::exception& e) {
        // The readers check types before they convert, so this is a fault of ours; the
        // file is still refused rather than the game stopped.
        return DataError{file, {}, e.what()};
    }
}

template <class T, class Read>
LoadResult<T> parseDocument(std::string_view text, const std::string& file, Read&& read) {
    LoadResult<nlohmann::json> doc = JsonFile::parse(text, file);
    if (!doc.ok()) return doc.error();
    return readDocument<T>(doc.value(), file, std::forward<Read>(read));
}

template <class T, class Read>
LoadResult<T> loadDocument(const std::string& path, Read&& read) {
    LoadResult<nlohmann::json> doc = JsonFile::read(path);
    if (!doc.ok()) return doc.error();
    return readDocument<T>(doc.value(), path, std::forward<Read>(read));
}

} // namespace skid
