/*
 * Checks how the level manager picks the next level, keeps that choice in the saved record, and
 * spawns, starts, stops and replaces levels. Tests set the progress fields directly and then ask
 * the manager. While the level count is below the number of authored levels, it is the index
 * itself; from then on the front of a pending random order counts, and an empty order is drawn
 * anew. A spawn finishes on a later frame, so tests run frames before they look at the level.
 */
#include <gtest/gtest.h>

#include "core/DataService.h"
#include "core/ILevelEndHandler.h"
#include "core/ILevelStartHandler.h"
#include "core/LevelManagerAddressablesService.h"
#include "core/ServiceLocator.h"
#include "engine/core/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "tests/app_core/AppCoreFixture.h"

namespace Velvik::Core::Services {
namespace {

// Passes requests straight to the base class, so the guards against repeated starts and stops that
// the tests rely on are not here.
class TestLevel : public LevelProcessor {
    GW_COMPONENT(TestLevel, LevelProcessor)
public:
    float progress = 0;
    void TryStartLevel(const StartData* data) override { StartLevel(data); }
    void TryStopLevel(const StopData* data) override { StopLevel(data); }
    float GetLevelProgress() override { return progress; }
    // Lets a level template author the progress value, next to the fields of the base.
    void Reflect(Engine::FieldVisitor& v) override {
        LevelProcessor::Reflect(v);
        v.Field("progress", progress);
    }
};

class LevelListener : public Engine::Component, public ILevelStartHandler, public ILevelEndHandler {
    GW_COMPONENT(LevelListener, Engine::Component)
public:
    // Static because the listeners come from spawned templates and the tests hold no pointer to
    // them.
    static inline std::vector<std::string> journal;
    void OnLevelStarted(const LevelProcessor::StartData*) override {
        journal.push_back("start " + GetGameObject().Name());
    }
    void OnLevelEnded(const LevelProcessor::StopData*) override {
        journal.push_back("end " + GetGameObject().Name());
    }
};

GW_REGISTER_COMPONENT(TestLevel)
GW_REGISTER_COMPONENT(LevelListener)

class LevelManagerTest : public Testing::AppCoreTest {
protected:
    LevelManagerTest() {
        // The journal outlives a test, so entries from an earlier one would otherwise spoil the
        // comparison.
        LevelListener::journal.clear();
        auto roots = Engine::Content::Roots();
        roots.insert(roots.begin(), GW_APP_CORE_TEST_DATA);
        Engine::Content::SetRoots(roots);
    }

    /// A locator with the data service and the level manager; `levels` as authored.
    LevelManagerAddressablesService* Build(const nlohmann::json& levels, bool withHolder = false) {
        Engine::GameObject* root = Engine::GameObject::Create("ServiceLocator");
        // Kept inactive until the fields are authored and the locator is in place, so the services
        // become active together and completely set up.
        root->SetActive(false);
        // A second Build in the same test replaces this pointer, and Progress() then refers to the
        // newer record.
        data = Engine::GameObject::Create("Data", root)->AddComponent<DataService>();
        Author(*data, {{"_profileName", "Levels"}});
        auto* service = Engine::GameObject::Create("Levels", root)
                            ->AddComponent<LevelManagerAddressablesService>();
        nlohmann::json fields = {{"levels", levels}, {"editorMode", true}};
        if (withHolder) {
            // The holder exists before the field that refers to it by name is authored.
            holder = Engine::GameObject::Create("Holder");
            fields["levelHolder"] = "Holder";
        }
        Author(*service, fields);
        root->AddComponent<ServiceLocator>();
        root->SetActive(true);
        return service;
    }
    LevelManagerAddressablesData& Progress() { return data->Data().levelManagerAddressablesData; }
    // Ends the app to read the file with a new service. Service pointers and references from
    // Progress() are unusable afterwards, so tests call it last and copy what they compare
    // beforehand.
    LevelManagerAddressablesData StoredProgress() {
        Restart();
        auto* reader = Engine::GameObject::Create("Reader")->AddComponent<DataService>();
        Author(*reader, {{"_profileName", "Levels"}});
        reader->Load();
        return reader->Data().levelManagerAddressablesData;
    }
    static nlohmann::json ThreeLevels() {
        return {{{"key", "One.json"}}, {{"key", "Two.json"}}, {{"key", "Three.json"}}};
    }

    DataService* data = nullptr;
    Engine::GameObject* holder = nullptr;
};

TEST_F(LevelManagerTest, AuthoredOrderFirstThenASavedRandomOrder) {
    auto* levels = Build({{{"key", "One.json"}},
                          {{"key", "Two.json"}, {"addToRandomList", false}},
                          {{"key", "Three.json"}}});
    for (int count = 0; count < 3; ++count) {
        Progress().CurrentLevelCount = count;
        EXPECT_EQ(levels->GetCurrentLevelIndex(), count);
    }
    EXPECT_TRUE(Progress().RandomLevels.empty()) << "the authored order builds nothing";
    // With three levels authored, 3 is the first count beyond them.
    Progress().CurrentLevelCount = 3;
    const int index = levels->GetCurrentLevelIndex();
    // A copy, because sorting the live list would change the pending order.
    std::vector<int32_t> order = Progress().RandomLevels;
    EXPECT_EQ(index, order.front());
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (std::vector<int32_t>{0, 2})) << "only levels marked for the random order";
    EXPECT_EQ(levels->GetCurrentLevelIndex(), index) << "asking again keeps the pending order";
    std::vector<int32_t> pending = Progress().RandomLevels;
    EXPECT_EQ(StoredProgress().RandomLevels, pending) << "the new order is saved";
}

TEST_F(LevelManagerTest, ANewRandomOrderNeverStartsWithTheLastLevel) {
    auto* levels = Build(ThreeLevels());
    int swapsNeeded = 0;
    for (uint64_t seed = 0; seed < 60; ++seed) {
        for (int32_t last = 0; last < 3; ++last) {
            // The count, the last level and an empty order, so that a new one has to be drawn.
            Progress() = {3, last, {}};
            std::vector<int32_t> plain{0, 1, 2};
            // A separate generator with the same seed shows what a plain shuffle gives, without
            // drawing from the shared one.
            Engine::Random probe(seed);
            probe.Shuffle(plain);
            swapsNeeded += plain.front() == last;

            Engine::Random::Shared().Seed(seed);
            EXPECT_NE(levels->GetCurrentLevelIndex(), last) << "seed " << seed;
            std::vector<int32_t> order = Progress().RandomLevels;
            std::sort(order.begin(), order.end());
            EXPECT_EQ(order, (std::vector<int32_t>{0, 1, 2}));
        }
    }
    // A seed's plain shuffle has one front, which equals exactly one of the three last values. The
    // 60 seeds therefore give 60 cases, well above the limit.
    EXPECT_GT(swapsNeeded, 20) << "the swap branch is exercised";

    // With a single level marked there is nothing to swap with: it repeats.
    auto* single =
        Build({{{"key", "One.json"}, {"addToRandomList", false}}, {{"key", "Two.json"}}});
    // Both authored levels are done and level 1 was the last. It is also the one candidate, so it
    // comes up again.
    Progress() = {2, 1, {}};
    EXPECT_EQ(single->GetCurrentLevelIndex(), 1);
}

TEST_F(LevelManagerTest, IncrementConsumesThePendingOrderAndRefills) {
    auto* levels = Build(ThreeLevels());
    levels->IncrementLevelId();
    EXPECT_EQ(Progress().CurrentLevelCount, 1);
    Progress() = {3, 0, {}};
    // Called for its effect: it fills the empty order.
    levels->GetCurrentLevelIndex();
    std::vector<int32_t> order = Progress().RandomLevels;
    ASSERT_EQ(order.size(), 3u);
    levels->IncrementLevelId();
    // Incrementing takes the front entry off and leaves the others in their order.
    EXPECT_EQ(Progress().RandomLevels, (std::vector<int32_t>{order[1], order[2]}));
    EXPECT_EQ(levels->GetCurrentLevelIndex(), order[1]);
    levels->IncrementLevelId();
    levels->IncrementLevelId();
    EXPECT_TRUE(Progress().RandomLevels.empty());
    // Three increments from 3. The last one empties the order but does not refill it; the next
    // request for an index does.
    EXPECT_EQ(Progress().CurrentLevelCount, 6);
    levels->GetCurrentLevelIndex();
    EXPECT_EQ(Progress().RandomLevels.size(), 3u) << "an empty order is built anew";
    EXPECT_EQ(StoredProgress().CurrentLevelCount, 6);
}

TEST_F(LevelManagerTest, StoredEntriesOfLevelsNoLongerAuthoredAreDropped) {
    auto* levels = Build(ThreeLevels());
    // Indices run from 0 to 2, so 7 and -1 are dropped. The remaining 2 and 0 keep their order,
    // and 2 becomes the current level.
    Progress() = {5, 1, {7, -1, 2, 0}};
    EXPECT_EQ(levels->GetCurrentLevelIndex(), 2);
    EXPECT_EQ(Progress().RandomLevels, (std::vector<int32_t>{2, 0}));
}

TEST_F(LevelManagerTest, SpawnCreatesTheLevelUnderTheHolderAndRelaysRequests) {
    auto* levels = Build(ThreeLevels(), true);
    // Stands for a level left from before, which the spawn has to remove.
    Engine::GameObject::Create("Leftover", holder);
    levels->SpawnCurrentLevel();
    EXPECT_TRUE(levels->IsInstantiatingLevel());
    EXPECT_EQ(levels->CurrentLevel(), nullptr);
    levels->TryStartCurrentLevel(nullptr);  // no level yet: nothing happens
    world().Frames(1);
    EXPECT_FALSE(levels->IsInstantiatingLevel());
    ASSERT_NE(levels->CurrentLevel(), nullptr);
    ASSERT_EQ(holder->ChildCount(), 1u) << "earlier children are destroyed";
    EXPECT_EQ(holder->Child(0)->Name(), "One");
    // The field starts at 0, so 0.25 shows that the template's authored value was read.
    EXPECT_FLOAT_EQ(levels->GetCurrentLevelProgress(), 0.25f);

    // Requested twice on purpose, as is the stop below; the journal must hold one start and one
    // stop per handler.
    levels->TryStartCurrentLevel(nullptr);
    levels->TryStartCurrentLevel(nullptr);
    EXPECT_TRUE(levels->CurrentLevel()->IsLevelPlaying());
    levels->TryStopCurrentLevel(nullptr);
    levels->TryStopCurrentLevel(nullptr);
    EXPECT_EQ(LevelListener::journal,
              (std::vector<std::string>{"start Door", "start Hidden", "end Door", "end Hidden"}))
        << "once each, inactive handlers included, in hierarchy order";

    levels->IncrementLevelId();
    levels->SpawnCurrentLevel();
    world().Frames(1);
    ASSERT_EQ(holder->ChildCount(), 1u);
    EXPECT_EQ(holder->Child(0)->Name(), "Two");
    // The count went from 0 to 1, so Two was spawned and its index is recorded as the last level.
    EXPECT_EQ(Progress().LastLevelIndex, 1);
    EXPECT_EQ(StoredProgress().LastLevelIndex, 1);
}

TEST_F(LevelManagerTest, ALaterSpawnSupersedesOneStillLoading) {
    auto* levels = Build(ThreeLevels(), true);
    levels->SpawnCurrentLevel();
    levels->IncrementLevelId();
    levels->SpawnCurrentLevel();
    // Runs one frame more than a single spawn needs, so a late arrival of the first level would be
    // seen.
    world().Frames(2);
    ASSERT_EQ(holder->ChildCount(), 1u);
    EXPECT_EQ(holder->Child(0)->Name(), "Two");
    EXPECT_EQ(levels->CurrentLevel()->GetGameObject().Name(), "Two");
}

TEST_F(LevelManagerTest, MissingTemplateOrControllerIsLogged) {
    auto* levels = Build({{{"key", "Missing.json"}}, {{"key", "NoController.json"}}});
    levels->SpawnCurrentLevel();
    world().Frames(1);
    // The authored key is looked up under Levels/, and the message gives that full path.
    EXPECT_TRUE(world().Logged("Level Service: Prefab with key Levels/Missing.json not found"));
    EXPECT_FALSE(levels->IsInstantiatingLevel());
    levels->IncrementLevelId();
    levels->SpawnCurrentLevel();
    world().Frames(1);
    EXPECT_TRUE(world().Logged("Level Service: Level component not found"));
    EXPECT_EQ(levels->CurrentLevel(), nullptr);
    // A failed spawn also clears the loading state, otherwise the manager would seem to be loading
    // for good.
    EXPECT_FALSE(levels->IsInstantiatingLevel());
}

}  // namespace
}  // namespace Velvik::Core::Services
