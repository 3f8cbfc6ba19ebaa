/*
 * Sends each line to stderr, to the registered sinks and to a capture buffer, each independent of
 * the others. The echo level filters stderr alone; sinks and capture receive lines of every level.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace skid {

const char* toString(LogLevel level) {
    switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::write(LogLevel level, std::string_view text) {
    LogLine line{level, std::string(text)};
    if (echo_ && level >= echoLevel_) {
        std::fprintf(stderr, "[%s] %s\n", toString(level), line.text.c_str());
    }
    for (auto& [id, sink] : sinks_) sink(line);
    // Comes last because the move empties the line that the sinks read.
    if (capturing_) captured_.push_back(std::move(line));
}

void Log::startCapture() {
    capturing_ = true;
    captured_.clear();
}

// Leaves the captured lines readable; the next startCapture discards them.
void Log::stopCapture() { capturing_ = false; }

bool Log::contains(std::string_view text) const { return count(text) > 0; }

int Log::count(std::string_view text) const {
    // Matches whole lines exactly, not substrings, and sees captured lines only.
    return static_cast<int>(std::count_if(captured_.begin(), captured_.end(),
                                          [&](const LogLine& l) { return l.text == text; }));
}

int Log::addSink(Sink sink) {
    // Ids count up from 1 and are not reused after removal.
    sinks_.emplace_back(nextSinkId_, std::move(sink));
    return nextSinkId_++;
}

void Log::removeSink(int id) {
    std::erase_if(sinks_, [id](const auto& s) { return s.first == id; });
}

} // namespace skid
