#pragma once
// The achievement reporter of the desktop game: what the platform would keep is kept in a
// small JSON file in the saved data folder, and an achievement that becomes complete shows a
// short toast with its title at the top of the screen. Answers come at the next frame, as a
// platform's would after a round trip. A report succeeds when its progress is safely in the
// file (or, without a file, in memory); one that cannot be saved answers false.
//
// Identifiers are never written to the log; titles are what the player sees.
#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/services/AchievementReporter.h"

namespace skid {

class GameObject;
class Log;

class DesktopAchievements final : public AchievementReporter {
public:
    struct Settings {
        std::filesystem::path stateFile;            // empty: kept in memory only
        std::map<std::string, std::string> titles;  // identifier -> title shown in the toast
        float toastSeconds = 3.0f;                  // real seconds each toast stays up
    };

    static constexpr const char* fileName = "achievements.json";

    DesktopAchievements(Settings settings, Log& log);

    void reportProgress(const std::string& id, double progress, Done done) override;
    void beginFrame(Engine& engine, float realDt) override;

    // Progress kept for an identifier, 0 when it was never reported.
    double progress(const std::string& id) const;
    // The title the toast shows now; empty when no toast is up.
    const std::string& toastTitle() const { return showing_; }

private:
    struct Answer {
        Done done;
        bool success;
    };
    void load();
    bool save();
    void showToasts(Engine& engine, float realDt);
    void openToast(Engine& engine);
    void closeToast(Engine& engine);

    Settings settings_;
    Log& log_;
    std::map<std::string, double> progress_;
    std::deque<Answer> answers_;
    std::deque<std::string> toasts_;  // titles waiting for their turn
    std::string showing_;
    float shownFor_ = 0.0f;
    GameObject* toast_ = nullptr;
};

} // namespace skid
