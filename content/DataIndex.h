#pragma once
// The numbered files of one data folder. The folder's index.json lists them in order,
//   { "files": ["canyon_run.json", "forest_loop.json", ...] }
// and entry n is what the command line and the scenes call number n (`--track 2`). The
// order of files on disk plays no part: a file the index does not list is a stray, which
// the game ignores (the app logs one line for each), so an editor's backup or a half-written
// file never renumbers the tracks or stops the game. Tracks and bikes are numbered this way;
// levels can be too, by giving their folder an index.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/LoadResult.h"

namespace skid {

class Log;

class DataIndex {
public:
    static constexpr const char* fileName = "index.json";
    static constexpr size_t maxEntries = 100;

    // Refuses an index that is missing or not JSON, an entry that is not a plain ".json"
    // file name of this folder, a file listed twice and a listed file that is not there.
    static LoadResult<DataIndex> load(const std::string& folder);
    // The file of entry n of the folder's index, refused when the index is or has no entry n.
    static LoadResult<std::string> numberedFile(const std::string& folder, int n);

    const std::string& folder() const { return folder_; }
    std::string indexFile() const { return folder_ + "/" + fileName; }
    int count() const { return static_cast<int>(names_.size()); }
    // The file of entry n, 0 <= n < count().
    std::string path(int n) const { return folder_ + "/" + names_.at(static_cast<size_t>(n)); }
    const std::string& name(int n) const { return names_.at(static_cast<size_t>(n)); }
    // ".json" files of the folder that the index does not list, sorted.
    const std::vector<std::string>& strays() const { return strays_; }
    // One line for each stray: "<folder>/aaa.json is not listed in <folder>/index.json; ignored".
    void logStrays(Log& log) const;

private:
    std::string folder_;
    std::vector<std::string> names_;
    std::vector<std::string> strays_;
};

} // namespace skid
