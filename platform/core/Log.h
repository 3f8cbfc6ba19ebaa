#pragma once
// The engine's diagnostic log. Every line the game writes passes through here, so tests can
// capture lines and assert on their exact text.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace skid {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    void write(LogLevel level, std::string_view text);
    void debug(std::string_view text) { write(LogLevel::Debug, text); }
    void info(std::string_view text) { write(LogLevel::Info, text); }
    void warning(std::string_view text) { write(LogLevel::Warning, text); }
    void error(std::string_view text) { write(LogLevel::Error, text); }

    // Lines at or above this level are echoed to stderr (Warning unless changed).
    void setEchoLevel(LogLevel level) { echoLevel_ = level; }
    void setEcho(bool on) { echo_ = on; }

    // Keeps every line from now on; tests read them with lines() or contains().
    void startCapture();
    void stopCapture();
    const std::vector<LogLine>& lines() const { return captured_; }
    bool contains(std::string_view text) const;
    int count(std::string_view text) const;
    void clearCaptured() { captured_.clear(); }

    // Extra receivers (an on-screen console, a file). Returns an id for removeSink.
    int addSink(Sink sink);
    void removeSink(int id);

private:
    LogLevel echoLevel_ = LogLevel::Warning;
    bool echo_ = true;
    bool capturing_ = false;
    std::vector<LogLine> captured_;
    std::vector<std::pair<int, Sink>> sinks_;
    int nextSinkId_ = 1;
};

const char* toString(LogLevel level);

} // namespace skid
