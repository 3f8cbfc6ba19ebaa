// Ten minutes of random riding among walls, on three seeds, with the animated rider on the
// bike: every crash throws him and puts him back, no bone ever goes non-finite, and nothing
// piles up over the ride.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <unistd.h>

#include "platform/physics/Collider.h"
#include "tests/content/RiderRig.h"
#include "tests/support/RandomRider.h"
#include "vehicle/BikeControl.h"

namespace skid {
namespace {

constexpr int kSteps = 30000;           // 10 minutes of 0.02 s frames
constexpr float kArena = 250.0f;        // m from the middle before the rider turns home
constexpr float kWallSpacing = 35.0f;   // m between the walls of the grid

// Resident memory of this process, MB.
double residentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Ground of 4 m cells under the arena: a tumbling bike needs triangles of its own size (the
// fixture's 100 m cells are for rays), and short walls across it, turned every way, for the
// rider to hit.
void buildArena(Engine& e, const Vec3& centre, std::mt19937& rng) {
    constexpr int kCells = 160;
    constexpr float kCell = 4.0f;
    std::vector<Vec3> v;
    std::vector<std::uint32_t> idx;
    for (int i = 0; i <= kCells; ++i)
        for (int j = 0; j <= kCells; ++j)
            v.push_back(centre + Vec3((static_cast<float>(i) - kCells / 2.0f) * kCell, 0.0f,
                                      (static_cast<float>(j) - kCells / 2.0f) * kCell));
    const auto id = [](int i, int j) { return static_cast<std::uint32_t>(i * (kCells + 1) + j); };
    for (int i = 0; i < kCells; ++i)
        for (int j = 0; j < kCells; ++j)
            idx.insert(idx.end(), {id(i, j), id(i, j + 1), id(i + 1, j), id(i + 1, j), id(i, j + 1), id(i + 1, j + 1)});
    GameObject& ground = e.createObject("ArenaGround");
    ground.setTag("street");
    ground.addComponent<MeshCollider>(std::move(v), std::move(idx));
    std::uniform_real_distribution<float> turn(0.0f, 180.0f);
    for (float x = -kArena; x <= kArena; x += kWallSpacing)
        for (float z = -kArena; z <= kArena; z += kWallSpacing) {
            if (std::abs(x) < 20.0f && std::abs(z) < 20.0f) continue;  // room to start
            GameObject& w = e.createObject("Wall");
            w.transform().setPositionAndRotation(centre + Vec3(x, 1.0f, z), euler(0.0f, turn(rng), 0.0f));
            w.addComponent<BoxCollider>(Vec3(8.0f, 2.0f, 0.6f));
        }
    e.flushLifecycle();
}

bool finitePose(const test::RiderRig& rig) {
    for (const Transform* t : rig.rider.bones)
        if (!isFinite(t->position()) || !isFinite(t->rotation())) return false;
    return true;
}

TEST(RiderLongRide, TenMinutesOfRandomRidingAndCrashesOnThreeSeeds) {
    // How often one seed meets a wall is chaotic (3 to 25 crashes as the rider's data is
    // tuned), so each seed must crash and the three together often.
    int allCrashes = 0;
    for (const unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const Vec3 centre(0.0f, 0.0f, 2000.0f);
        test::RiderRig rig(centre);
        std::mt19937 rng(seed);
        buildArena(rig.bike.engine, centre, rng);
        const test::RandomRider player{{-1.0f, 0.0f, 0.6f, 1.0f, 1.0f, 1.0f}, 0.05f, 0.2f, centre, kArena};
        test::BikeFixture& f = rig.bike;
        BikeControl& bike = f.bike();
        int crashes = 0, remounts = 0, longestCrash = 0, crashSteps = 0;
        bool wasCrashed = false;
        size_t objectsAtOneMinute = 0;
        [[maybe_unused]] double memoryAtOneMinute = 0.0;  // unchecked under the sanitizers
        int step = 0;
        for (; step < kSteps; ++step) {
            if (step % 25 == 0) player.drive(f, rng);
            f.step();
            ASSERT_TRUE(finitePose(rig)) << "a bone went non-finite at step " << step;
            ASSERT_GT(f.position().y, -2.0f) << "the bike fell through the ground at step " << step;
            if (bike.crash && !wasCrashed) ++crashes;
            if (!bike.crash && wasCrashed) ++remounts;
            crashSteps = bike.crash ? crashSteps + 1 : 0;
            longestCrash = std::max(longestCrash, crashSteps);
            if (!bike.crash) {
                ASSERT_EQ(rig.riderRoot().parent(), bike.bikeSetting.MainBody) << "not on his bike at step " << step;
            }
            wasCrashed = bike.crash;
            if (step == 3000) {
                objectsAtOneMinute = f.engine.objectCount();
                memoryAtOneMinute = residentMb();
            }
        }
        std::printf("[ ride ] seed %u: %d crashes, %d re-mounts, longest crash %.1f s\n", seed, crashes, remounts,
                    static_cast<float>(longestCrash) * test::kStep);
        EXPECT_GE(crashes, 1) << "the ride should crash now and then";
        EXPECT_GE(remounts, crashes - 1) << "every crash but a last one still lying is over";
        EXPECT_LT(static_cast<float>(longestCrash) * test::kStep, 20.0f) << "a crash that never ended";
        EXPECT_EQ(f.engine.objectCount(), objectsAtOneMinute) << "objects pile up";
#if !defined(__SANITIZE_ADDRESS__)
        EXPECT_LT(residentMb() - memoryAtOneMinute, 8.0) << "memory grows over the ride";
#endif
        allCrashes += crashes;
    }
    EXPECT_GE(allCrashes, 15) << "thirty minutes of careless riding crash more often than that";
}

} // namespace
} // namespace skid
