/*
 * Pins down which component hooks the engine calls, in what order, and which it holds back while
 * an object is inactive or a component disabled. A Recorder appends each hook to a journal owned
 * by the test, which drives the engine through frames, activation and destruction and compares the
 * journal with an exact list. Clearing the journal between phases leaves just the calls caused by
 * the next action. The journal is declared before the engine so that it is still alive when
 * teardown writes to it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"

using namespace skid;

namespace {

// Records every hook it receives into a shared journal.
class Recorder : public Component {
public:
    // Keeps a reference to the caller's journal, so several recorders can share one list and their
    // calls interleave in true order; the tag tells them apart.
    explicit Recorder(std::vector<std::string>& journal, std::string tag = "")
        : journal_(journal), tag_(std::move(tag)) {}
    // Starts at -1, which differs from both the default field value and the 7 set by the first
    // test, so a creation hook that never ran would show.
    int fieldSeenAtCreation = -1;
    int field = 0;

protected:
    void onCreated() override {
        fieldSeenAtCreation = field;
        note("created");
    }
    void onEnable() override { note("enable"); }
    void onStart() override { note("start"); }
    void fixedUpdate() override { note("fixed"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("late"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

private:
    void note(const char* what) { journal_.push_back(tag_ + what); }
    std::vector<std::string>& journal_;
    std::string tag_;
};

} // namespace

TEST(Lifecycle, FirstFrameRunsHooksInLoopOrder) {
    std::vector<std::string> journal;  // outlives the engine, whose teardown still writes
    Engine engine;
    GameObject& o = engine.createObject("thing");
    auto& r = o.addComponent<Recorder>(journal);
    r.field = 7;  // set after addComponent, as builders do
    // One frame of exactly one fixed step.
    engine.frame(0.02f);
    // Seeing 7 proves that addComponent does not run onCreated itself: creation waits until the
    // caller has finished setting fields.
    EXPECT_EQ(r.fieldSeenAtCreation, 7);
    // A component gets its first-run call before any fixed-step or per-frame work.
    const std::vector<std::string> expected{"created", "enable", "start", "update", "late"};
    // The frame is a full step long, yet "fixed" is missing, because the component was not started
    // in time for that frame's step. The next frame of the same length delivers one.
    EXPECT_EQ(journal, expected);
    journal.clear();
    engine.frame(0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"fixed", "update", "late"}));
}

TEST(Lifecycle, DeactivationStopsCallsAndReactivationRepeatsNeitherCreatedNorStart) {
    std::vector<std::string> journal;  // outlives the engine, whose teardown still writes
    Engine engine;
    GameObject& parent = engine.createObject("parent");
    GameObject& child = engine.createObject("child", &parent.transform());
    child.addComponent<Recorder>(journal);
    // Half a step, so the running total stays midway between multiples of 0.02 (0.01, 0.03, 0.05
    // and so on) and rounding cannot move a step into another frame.
    engine.frame(0.01f);
    journal.clear();

    parent.setActive(false);  // through the parent: the child is inactive in the hierarchy
    EXPECT_FALSE(child.activeInHierarchy());
    // The child's own flag stays true, which is why reactivating the parent alone is enough to
    // bring it back.
    EXPECT_TRUE(child.activeSelf());
    engine.run(3, 0.02f);
    parent.setActive(true);
    engine.frame(0.02f);
    // Just one "fixed" appears: the three steps that passed while the child was inactive are not
    // made up afterwards.
    EXPECT_EQ(journal, (std::vector<std::string>{"disable", "enable", "fixed", "update", "late"}));
}

TEST(Lifecycle, ObjectCreatedInactiveIsCreatedOnFirstActivation) {
    std::vector<std::string> journal;  // outlives the engine, whose teardown still writes
    Engine engine;
    GameObject& o = engine.createObject("later");
    // Comes before addComponent, so the recorder is never on an active object until the activation
    // below.
    o.setActive(false);
    o.addComponent<Recorder>(journal);
    engine.run(2, 0.02f);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(engine.findFirst<Recorder>(), nullptr);
    EXPECT_NE(engine.findFirst<Recorder>(true), nullptr);
    o.setActive(true);
    // No frame runs after the activation, so setActive itself delivers these two hooks, while
    // start waits for a frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"created", "enable"}));
}

TEST(Lifecycle, DisabledComponentIsCreatedButNotStarted) {
    std::vector<std::string> journal;  // outlives the engine, whose teardown still writes
    Engine engine;
    GameObject& o = engine.createObject("o");
    auto& r = o.addComponent<Recorder>(journal);
    r.setEnabled(false);
    engine.frame(0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"created"}));
    r.setEnabled(true);
    // A frame of zero length adds no time and so no fixed step, but it still runs the pending
    // start and the per-frame hooks.
    engine.frame(0.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"created", "enable", "start", "update", "late"}));
}

TEST(Lifecycle, DestroyRunsDisableThenDestroyAndRemovesAtFrameEnd) {
    std::vector<std::string> journal;  // outlives the engine, whose teardown still writes
    Engine engine;
    GameObject& parent = engine.createObject("p");
    parent.addComponent<Recorder>(journal, "p:");
    GameObject& child = engine.createObject("c", &parent.transform());
    child.addComponent<Recorder>(journal, "c:");
    engine.frame(0.0f);
    journal.clear();
    engine.destroy(parent);
    // The child is torn down completely before its parent. No frame runs after destroy, so when
    // called between frames it has delivered the hooks and removed both objects by the time it
    // returns.
    EXPECT_EQ(journal, (std::vector<std::string>{"c:disable", "c:destroy", "p:disable", "p:destroy"}));
    EXPECT_EQ(engine.objectCount(), 0u);
}

TEST(Lifecycle, QueriesSeeActiveObjectsUnlessAsked) {
    std::vector<std::string> journal;  // outlives the engine, whose teardown still writes
    Engine engine;
    GameObject& a = engine.createObject("a");
    a.addComponent<Recorder>(journal);
    GameObject& b = engine.createObject("b");
    b.addComponent<Recorder>(journal);
    b.setTag("Player");
    engine.flushLifecycle();
    // With only b inactive, each query below gives a different answer with and without the flag
    // that includes inactive objects.
    b.setActive(false);
    EXPECT_EQ(engine.findAll<Recorder>().size(), 1u);
    EXPECT_EQ(engine.findAll<Recorder>(true).size(), 2u);
    EXPECT_EQ(engine.find("b"), nullptr);
    EXPECT_EQ(engine.find("b", true), &b);
    EXPECT_EQ(engine.findWithTag("Player", true).size(), 1u);
    EXPECT_EQ(engine.findFirst<Recorder>(), a.getComponent<Recorder>());
}
