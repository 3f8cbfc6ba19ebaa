/*
 * Builds a garage scene in code and gives tests the handles to drive it. The constructor adds the
 * two holder components, then build() creates the manager, bikes, riders, camera and widgets and
 * wires them by pointer into Garage_Manager; a first frame follows unless the test holds it back.
 * Tests call the manager's methods directly, let frames pass with run() or settle(), and read the
 * outcome from the widgets, the saved record behind prefs and the reporter's counts.
 */
#pragma once
// A small garage: three bikes (the first owned from the start, two to buy), three riders (the
// first free), the camera with its views and the garage's texts, buttons and panels as bare
// widgets, on an engine with an in-memory saved record, scripted keys and a scripted
// achievement reporter. Prices are the rig's own, so the rules show without the shipped data;
// the rider is the game's, standing, with its idle state machine.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/RiderBuilder.h"
#include "platform/anim/Animator.h"
#include "content/RiderKit.h"
#include "frontend/Garage_Bike_Stats.h"
#include "frontend/Garage_Manager.h"
#include "frontend/Info_Prompter.h"
#include "frontend/Rider_Idles_Garage.h"
#include "frontend/SavedRecord.h"
#include "platform/core/Engine.h"
#include "platform/core/Turntable.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/ScriptedAchievements.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "progress/Player_DB.h"
#include "tests/support/TestAssets.h"

#include "tests/frontend/MenuEngine.h"

namespace skid::test {

// One row of the price table that build() turns into a bike. The name is also the stem of the
// upgrade keys: "Racer" gives Racer_Engine, Racer_Brakes and Racer_Tyres.
struct RigBike {
    const char* name;
    int price;
    const char* lockKey;
};

// The order is the bike index used throughout: 1 is the Racer, 2 the Rocket. The static local is
// filled once and shared by every rig, hence the const.
inline const std::vector<RigBike>& rigBikes() {
    static const std::vector<RigBike> bikes{{"Starter", 0, ""}, {"Racer", 500, "BK_Racer"}, {"Rocket", 1000, "BK_Rocket"}};
    return bikes;
}
// Indexed by the level a part has now: level 0 pays 100 to reach 1, level 2 pays 500 to reach 3,
// so a full climb costs 850.
inline constexpr int kRigLadder[3] = {100, 250, 500};
// Shifted by one against the rider index: entry 0 is the price of rider 1, because rider 0 has
// none.
inline constexpr int kRigRiderPrices[2] = {300, 600};

class GarageRig : public MenuEngine {
public:
    // Pass false to write saved values or flags before the manager's first frame, then call run()
    // yourself.
    explicit GarageRig(bool start = true) {
        holder = &engine.createObject("Player_DB").addComponent<Player_DB>();
        flags = &engine.createObject("Info_Prompter").addComponent<Info_Prompter>();
        build();
        if (start) run(1);
    }

    // Frames until the camera has reached its view (it closes a share of the way each frame).
    void settle() { run(90); }
    // Writes the balance straight to the record, past the garage, so a test can change it between
    // a question and its confirmation.
    void setCoins(int c) { prefs->writeInt(SavedRecord::Money, c); }
    // A null pointer counts as inactive, so an EXPECT_FALSE on a widget that was never wired
    // passes too.
    bool active(const GameObject* o) const { return o && o->activeSelf(); }
    int reports(Achievement which) const { return reporter->count(ids.id(which)); }
    // The index is not checked; 0 to 2 are valid once build() has run.
    Garage_Bike_Stats& bike(int i) const { return *g->allBikes[static_cast<size_t>(i)]->getComponent<Garage_Bike_Stats>(); }

    Player_DB* holder = nullptr;
    Info_Prompter* flags = nullptr;
    Garage_Manager* g = nullptr;
    myAchievements ids;
    // Null until build() has loaded the kit; kept as a member so that it outlives build(), where
    // the model is made from it.
    std::unique_ptr<RiderKit> rider;

private:
    GameObject& object(const std::string& name) { return engine.createObject(name); }
    UiText* text(const std::string& name) { return &object(name).addComponent<UiText>(); }
    UiImage* image(const std::string& name) { return &object(name).addComponent<UiImage>(); }

    void build() {
        // Each entry carries a pointer to a member, so this fills every id with its own constant's
        // name and reports() can tell the achievements apart.
        for (const myAchievements::Entry& e : myAchievements::list()) ids.*e.field = std::string(e.constant);
        GameObject& manager = object("GarageManager");
        g = &manager.addComponent<Garage_Manager>();
        // Has to follow the loop above, or the manager would be handed ids that are not filled in
        // yet.
        g->achievements = ids;
        for (const RigBike& b : rigBikes()) {
            GameObject& bike = object(b.name);
            Garage_Bike_Stats& s = bike.addComponent<Garage_Bike_Stats>();
            s.bikeName = b.name;
            auto& p = s.Prices_Upgrades;
            p.unlockPrice = b.price;
            p.bikeLockPF = b.lockKey;
            p.engineUGPF = std::string(b.name) + "_Engine";
            p.brakesUGPF = std::string(b.name) + "_Brakes";
            p.tyresUGPF = std::string(b.name) + "_Tyres";
            p.baseUpgradePrice = kRigLadder[0];
            p.firstUpgradePrice = kRigLadder[1];
            p.secondUpgradePrice = kRigLadder[2];
            // Names and slots are matched by position: the tyre view comes second, and the object
            // called BrakesView lands in handlingView.
            const char* views[] = {"EngineView", "TyreView", "BrakesView"};
            Transform** slots[] = {&s.engineView, &s.tyreView, &s.handlingView};
            for (int k = 0; k < 3; ++k) {
                GameObject& v = engine.createObject(views[k], &bike.transform());
                // Local x is 1, 2 and 3 for the three views, so the camera has a different place
                // to reach for each. As children they turn with the bike.
                v.transform().setLocalPosition(Vec3(1.0f + static_cast<float>(k), 0.5f, -1.0f));
                *slots[k] = &v.transform();
            }
            bike.addComponent<Turntable>();
            // Pushed in table order, which bike(i) and the tests' indices rely on.
            g->allBikes.push_back(&bike);
        }
        // One material object per rider, so a test can tell whose suit is worn by comparing
        // pointers.
        for (int k = 0; k < 3; ++k) g->allRiders.push_back(std::make_shared<Material>());
        // Costs and keys have two entries where names and materials have three: rider 1 goes with
        // 300 and RD_One, rider 2 with 600 and RD_Two.
        g->riderCosts = {kRigRiderPrices[0], kRigRiderPrices[1]};
        g->riderUnlockPPs = {"RD_One", "RD_Two"};
        g->riderNames = {"Zero", "One", "Two"};
        LoadResult<RiderKit> kit = RiderKit::load(assetPath("data"));
        // Thrown because a constructor cannot use gtest's fatal assertions; the exception fails
        // the test that made the rig.
        if (!kit.ok()) throw std::runtime_error(kit.error().message());
        rider = std::make_unique<RiderKit>(std::move(kit.value()));
        GameObject& model = object("Rider");
        const RiderParts parts = RiderBuilder::standing(engine, model.transform(), *rider, RiderBuilder::Look{});
        Rider_Idles_Garage& rig = model.addComponent<Rider_Idles_Garage>();
        rig.thisAnima = parts.animator;
        g->rig = &rig;
        // The suit is looked up by its node name in the model. If that name changes, riderRen is
        // null, so tests check it before use.
        Transform* suit = model.transform().findDeep("polySurface14");
        g->riderRen = suit ? suit->gameObject().getComponent<MeshRenderer>() : nullptr;
        GameObject& cam = object("MenuCamera");
        cam.transform().setPosition(Vec3(0, 1.5f, -4));
        g->theCam = &cam.addComponent<Camera>();
        GameObject& riderView = object("CharacterSelectionCamPos");
        riderView.transform().setPosition(Vec3(3, 1.2f, -2));
        g->characterSelectionCamPos = &riderView.transform();

        // Every panel and button gets an object of its own, so hiding one cannot hide another that
        // a test is looking at.
        g->garageOBJ = &object("Garage");
        g->garageUI = &object("GarageUI");
        g->updateUI = &object("UpgradeQuestion");
        g->upadteUIText = text("UpgradeText");
        g->lockIMG = &object("LockSign");
        g->buyBTN = &object("BuyButton");
        g->trialBTN = &object("TrialButton");
        g->purchaseWindow = &object("PurchaseQuestion");
        g->purchaseText = text("PurchaseText");
        g->trialPrompt = &object("TrialPrompt");
        g->trialText = text("TrialText");
        g->notEnoughCoins = &object("NotEnoughCoins");
        g->videoUnavailable = &object("VideoUnavailable");
        g->upgradeStatsHud = &object("UpgradeStats");
        g->levelSelectionInterface = &object("LevelSelection");
        g->riderPriceText = text("RiderPrice");
        g->riderNameText = text("RiderName");
        auto& t = g->bikeTexts;
        t.bikeNameHeading = text("Heading");
        t.bikeCostText = text("Price");
        t.bikeEngineBar = image("EngineBar");
        t.bikeEngineText = text("EngineCost");
        t.BikeEngineButton = &object("EngineUpgrade");
        t.BikeEngineMaxButton = &object("EngineMax");
        t.bikeBrakesBar = image("BrakesBar");
        t.bikeBrakesText = text("BrakesCost");
        t.BikeBrakeButton = &object("BrakesUpgrade");
        t.BikeBrakeMaxButton = &object("BrakesMax");
        t.bikeTyresBar = image("TyresBar");
        t.bikeTyresText = text("TyresCost");
        t.BikeTyreButton = &object("TyresUpgrade");
        t.BikeTyreMaxButton = &object("TyresMax");
    }
};

} // namespace skid::test
