#pragma once
// The JSON object that --report writes when a run ends.
#include <optional>
#include <string>
#include <vector>

namespace skid {

struct RiderReport {
    std::string name;
    bool isPlayer = false;
    int currentIndex = 0;
    bool finished = false;
    int resets = 0;
    int place = 0;                   // finishing order, 1 = first home; 0 = not home
    std::optional<double> raceTime;  // s from the start to the end node; none = not home
};

struct RaceReport {
    int level = 0;
    std::string kind;    // "sprint" or "checkpoint"
    std::string result;  // "won", "lost" or "unfinished"
    int position = 0;
    double raceTime = 0;
    int coinsEarned = 0;
    int stars = 0;
};

// A run that ended in the menu: the screen up and the settings the menu runs with.
struct MenuReport {
    std::string screen;     // "splash", "main page" or "garage" (the garage or level selection)
    int coins = 0;
    bool music = true;
    bool sound = true;
    std::string controls;   // "touch" or "tilt"
    int volumePercent = 100;
    std::string graphics;   // "low", "medium" or "high": the preset in effect
    int renderScalePercent = 0;  // 0: the preset's own
    int tiltPercent = 100;
    bool fullscreen = false;
    bool touchButtons = false;  // shown from the start of a ride
};

struct RunReport {
    long frames = 0;
    double simulatedSeconds = 0;
    double wallSeconds = 0;
    std::string scene;
    std::optional<RaceReport> race;
    std::optional<double> raceTime;  // practice rides: the player's time
    std::vector<RiderReport> riders;
    std::optional<MenuReport> menu;
    // Seconds since the epoch at which the first frame had been drawn: a start-up timer
    // outside the process subtracts the moment it started it.
    std::optional<double> firstFrameAt;
    // Windowed and offscreen runs: wall-clock frame times.
    std::optional<double> frameTimeMedianMs;
    std::optional<double> frameTimeP99Ms;
};

std::string toJson(const RunReport& report);
// Writes the report; false (with `error` set) when the file cannot be written.
bool writeReport(const RunReport& report, const std::string& path, std::string& error);

} // namespace skid
