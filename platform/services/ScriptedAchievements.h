#pragma once
// An achievement reporter for tests: it records every report and answers as the test says,
// at the next frame or only when the test releases the answers.
#include <deque>
#include <string>
#include <vector>

#include "platform/services/AchievementReporter.h"

namespace skid {

class ScriptedAchievements final : public AchievementReporter {
public:
    struct Report {
        std::string id;
        double progress = 0.0;
    };

    // How the next reports are answered.
    bool succeed = true;
    // true: answers wait for deliver(); false: they come at the start of the next frame.
    bool holdAnswers = false;

    void reportProgress(const std::string& id, double progress, Done done) override;
    void beginFrame(Engine&, float) override;

    // Answers every report still waiting, with the outcome each was sent under.
    void deliver();

    const std::vector<Report>& reports() const { return reports_; }
    int count(const std::string& id) const;
    size_t pending() const { return waiting_.size(); }

private:
    struct Waiting {
        Done done;
        bool success;
    };
    std::vector<Report> reports_;
    std::deque<Waiting> waiting_;
};

} // namespace skid
