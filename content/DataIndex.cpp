/*
 * Turns a folder's index.json into a checked, ordered list of file names, then looks through the
 * folder for .json files the list leaves out. DataIndex::load does both and hands back either a
 * complete index or the first error. numberedFile loads the index afresh for one lookup, and
 * logStrays reports what load found.
 */
#include "content/DataIndex.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/JsonFile.h"
#include "platform/core/Log.h"

namespace skid {

namespace {

namespace fs = std::filesystem;

// The length test comes first because the unsigned subtraction would wrap for a name shorter than
// the tail.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A file name of this folder only: the index must not lead the game to read elsewhere.
bool plainDataFileName(const std::string& name) {
    // "a.json" passes; "sub/a.json" fails on the separator, "../a.json" already on its leading
    // dot, and the index may not list itself.
    return endsWith(name, ".json") && name.size() > 5 && name.front() != '.' &&
           name.find_first_of("/\\") == std::string::npos && name != DataIndex::fileName;
}

std::vector<std::string> readNames(const JsonReader& doc, const std::string& folder) {
    const JsonReader files = doc.child("files");
    std::vector<std::string> names;
    for (size_t i = 0; i < files.size(DataIndex::maxEntries); ++i) {
        const JsonReader entry = files.element(i);
        // Checked before get, which throws its own type error on a non-string and would lose the
        // entry's place in the message.
        if (!entry.json().is_string()) entry.failHere("expected a file name");
        const std::string name = entry.json().get<std::string>();
        if (!plainDataFileName(name))
            entry.failHere("\"" + name + "\" is not the name of a .json file in this folder");
        if (std::find(names.begin(), names.end(), name) != names.end())
            entry.failHere("\"" + name + "\" is listed twice");
        // With an error code the test does not throw: a path that cannot be examined counts as not
        // there and is refused.
        std::error_code ec;
        if (!fs::is_regular_file(fs::path(folder) / name, ec)) entry.failHere("\"" + name + "\" is not in " + folder);
        names.push_back(name);
    }
    // A loaded index thus has at least one entry, which the range in numberedFile's message relies
    // on.
    if (names.empty()) files.failHere("lists no files");
    return names;
}

} // namespace

LoadResult<DataIndex> DataIndex::load(const std::string& folder) {
    DataIndex index;
    index.folder_ = folder;
    auto names = loadDocument<std::vector<std::string>>(index.indexFile(), [&](const JsonReader& doc) {
        return readNames(doc, folder);
    });
    if (!names.ok()) return names.error();
    index.names_ = std::move(names.value());
    // A folder that cannot be opened for this scan yields no strays instead of an error, since the
    // listed names are already checked.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".json" || name == fileName) continue;
        if (std::find(index.names_.begin(), index.names_.end(), name) == index.names_.end())
            index.strays_.push_back(name);
    }
    // Directory order is unspecified, so sorting keeps the log the same from run to run.
    std::sort(index.strays_.begin(), index.strays_.end());
    return index;
}

LoadResult<std::string> DataIndex::numberedFile(const std::string& folder, int n) {
    LoadResult<DataIndex> index = load(folder);
    if (!index.ok()) return index.error();
    const DataIndex& i = index.value();
    // With three files listed, n = 2 gives the last path and n = 3 is refused with "it lists 0 ...
    // 2".
    if (n < 0 || n >= i.count())
        return DataError{i.indexFile(), "files", "has no entry " + std::to_string(n) + " (it lists 0 ... " +
                                                     std::to_string(i.count() - 1) + ")"};
    return i.path(n);
}

void DataIndex::logStrays(Log& log) const {
    for (const std::string& stray : strays_)
        log.warning(folder_ + "/" + stray + " is not listed in " + indexFile() + "; ignored");
}

} // namespace skid
