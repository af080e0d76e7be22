/*
 * Plays the rhythm game frame by frame in a simulated world and checks where the ball may go, what
 * a landing scores and when a run ends. The fixture writes a short straight track to disk and
 * wires a game to it in code. Ready builds the run, a first drag starts it, and Land then puts the
 * ball at a chosen x and steps until that jump is judged; the order matters, because drags before
 * the build has finished are ignored. Two further tests play and measure the authored tracks, and
 * the last checks how the saved track list grows.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/GameData.h"
#include "engine/audio/AudioAssets.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/ConfigAsset.h"
#include "engine/core/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Screen.h"
#include "games/RhythmGame.h"
#include "games/RhythmGamesConfig.h"
#include "games/RhythmSteering.h"
#include "games/RhythmTrack.h"
#include "games/RhythmTrackPanel.h"
#include "tests/support/TestWorld.h"

namespace Gigglewick::Testing {
namespace {
namespace fs = std::filesystem;
using Engine::Vector3;

// With the step below, the last panel lies at z = 16. Two landings are therefore 4 / 16 of the
// way, and a win made of plain hits alone scores 80.
constexpr int kPanels = 8;
constexpr float kStep = 2;  // panels every 2 units along z, on x = 0

/// A track of `kPanels` panels (scorePerPlane 10, speed 10, width 4) in a content folder of
/// the test's own, and a game built in code around it: radii 0.5 and 0.25, a screen 540 px
/// wide and a sensitivity of 5.4, so 100 px of drag move the ball by one unit.
class RhythmGameTest : public ::testing::Test {
protected:
    // The world comes first because the objects below are created in it, and the track file is
    // written before any test can ask Build to load it.
    void SetUp() override {
        world = std::make_unique<Engine::Testing::TestWorld>();
        // The process id keeps test processes that run side by side out of each other's folder.
        // Tests within one process use the same name, which works because TearDown removes the
        // folder.
        folder = fs::temp_directory_path() / ("gw_rhythm_" + std::to_string(::getpid()));
        fs::create_directories(folder / "templates");
        nlohmann::json panels = nlohmann::json::array();
        // Panels 0 to 7 get z = 2, 4, ... 16. The start platform stays at z = 0, so the first jump
        // is as long as the others.
        for (int i = 0; i < kPanels; ++i) {
            panels.push_back({{"name", "Panel" + std::to_string(i)},
                              {"components",
                               {{{"type", "Transform"}, {"localPosition", {0, 0, kStep * (i + 1)}}},
                                {{"type", "RhythmTrackPanel"}}}}});
        }
        nlohmann::json track = {{"name", "Track"},
                                {"components",
                                 {{{"type", "RhythmTrack"},
                                   {"scorePerPlane", 10},
                                   {"speed", 10},
                                   {"width", 4},
                                   {"ballColor", "#FF0000"},
                                   {"backgroundColor", "#0000FF"},
                                   {"tileBaseColor", "#00FF00"},
                                   {"tileGlowColor", "#FFFF00"}}}},
                                {"children", panels}};
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before anything reads it.
        std::ofstream(folder / "templates" / "TestTrack.json") << track.dump();
        // The test's folder goes in front of the existing roots instead of replacing them, so
        // other content can still be found.
        std::vector<fs::path> roots = Engine::Content::Roots();
        roots.insert(roots.begin(), folder);
        Engine::Content::SetRoots(roots);
        Engine::Screen::SetSize(540, 960);

        Engine::GameObject* root = Engine::GameObject::Create("RhythmGame");
        // The root stays inactive while the camera, ball, platform and radii are filled in, so the
        // game is never active with its references unset.
        root->SetActive(false);
        game = root->AddComponent<RhythmGame>();
        Engine::GameObject* cam = Engine::GameObject::Create("Camera", root);
        cam->GetTransform().SetLocalPosition({0, 3, -4});
        Engine::GameObject* ballObject = Engine::GameObject::Create("Ball", root);
        Engine::GameObject* start = Engine::GameObject::Create("Start", root);
        game->camera = &cam->GetTransform();
        game->ball = &ballObject->GetTransform();
        game->ballStartPlatform = start->AddComponent<RhythmTrackPanel>();
        game->ballMaterial._BaseColor = {1, 1, 1, 1};
        game->backSphereMaterial._BaseColor = {0, 0, 0, 1};
        game->showPanelCount = 3;
        game->ballSensitivity = 5.4f;
        game->tileRadiusDefault = 0.5f;
        game->tileRadiusBonus = 0.25f;
        root->SetActive(true);
        game->EventGameInit.Add([this] { ++inits; });
        game->EventComboAdded.Add([this] { ++combos; });
    }
    // The world goes before the folder, so no game is left running on content that is being
    // deleted. The error_code form of remove_all reports a failure through ec and does not throw.
    void TearDown() override {
        world.reset();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    RhythmGamesConfig::RhythmData Data(const std::string& track = "templates/TestTrack.json") {
        RhythmGamesConfig::RhythmData d;
        d.name = "Test";
        d.track = track;
        return d;
    }
    void Ready() {
        // The win callback stores the score as it is at the moment of the call, which lets a test
        // tell whether the last points were added before or after the win was reported.
        game->Build(
            Data(), [this] { wins.push_back(game->Score()); }, [this] { ++fails; });
        for (int i = 0; i < 5 && !game->Inited(); ++i) {
            world->Frames(1);
        }
        // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
        ASSERT_TRUE(game->Inited());
        world->Seconds(0.3);  // the first panels have risen into place
    }
    /// Puts the ball at `x` for the jump in flight and steps until it is judged.
    void Land(float x) {
        // Only x is replaced, so the ball keeps its height and its way along the track and the
        // timing of the jump is untouched. A hit shows as a new target, a miss or a win as a
        // stopped game. The run must have been started by a drag; 120 frames is ten jumps of this
        // track, so a jump that is not judged by then ends the loop and is left to the caller's
        // checks.
        Vector3 p = game->ball->LocalPosition();
        game->ball->SetLocalPosition({x, p.y, p.z});
        RhythmTrackPanel* before = game->Target();
        for (int i = 0; i < 120 && game->Target() == before && !game->Stopped(); ++i) {
            world->Frames(1);
        }
    }
    // This is local to the ball's parent, and a win moves the ball under the last panel.
    float BallX() const { return game->ball->LocalPosition().x; }

    std::unique_ptr<Engine::Testing::TestWorld> world;
    fs::path folder;
    RhythmGame* game = nullptr;
    int inits = 0;
    int combos = 0;
    int fails = 0;
    std::vector<int> wins;  // the score each win was reported with
};

TEST_F(RhythmGameTest, DragsBeforeTheBuildDoNothingAndTheFirstDragAfterStartsTheRun) {
    EXPECT_EQ(game->GetProgress(), 0);
    game->Build(Data(), nullptr, nullptr);
    // The build has been asked for but no frame has run yet, so the track is not there and this
    // drag must neither start the run nor be kept for later.
    game->MoveBall(100);
    EXPECT_FALSE(game->Started());
    EXPECT_EQ(BallX(), 0);
    world->Frames(2);
    ASSERT_TRUE(game->Inited());
    EXPECT_EQ(inits, 1);
    EXPECT_FALSE(game->Started());
    EXPECT_EQ(game->GetProgress(), 0);
    game->MoveBall(100);
    EXPECT_TRUE(game->Started());
    EXPECT_NEAR(BallX(), 1, 1e-5);
    // A jump of 2 units at speed 10 takes 0.2 s, so after 0.1 s the ball is halfway and clearly
    // above the platform.
    world->Seconds(0.1);
    EXPECT_GT(game->ball->Position().z, 0);  // jumping towards the first panel
    EXPECT_GT(game->ball->Position().y, 0);
}

TEST_F(RhythmGameTest, ATrackThatCannotLoadStaysLoadingAndIgnoresInput) {
    game->Build(Data("templates/Missing.json"), nullptr, nullptr);
    world->Frames(5);
    EXPECT_FALSE(game->Inited());
    game->MoveBall(100);
    EXPECT_FALSE(game->Started());
    EXPECT_EQ(game->GetProgress(), 0);
}

TEST_F(RhythmGameTest, LongDragsStopTheBallAtTheTrackEdges) {
    Ready();
    // This asks for 10,000 units on a track whose edges are at -2 and 2.
    game->MoveBall(1e6f);
    EXPECT_EQ(BallX(), 2);
    game->MoveBall(-1e7f);
    EXPECT_EQ(BallX(), -2);
    // 50 px is half a unit, which moves the ball from -2 to -1.5 at once. The part of the long
    // drag beyond the edge was dropped, so it does not have to be dragged back first.
    game->MoveBall(50);
    EXPECT_NEAR(BallX(), -1.5, 1e-5);
}

// The panels are at x = 0, so x is also the signed distance from the centre of the panel.
struct LandingCase {
    const char* name;
    float x;
    bool hit;
    int comboHits;
};
class RhythmLandingTest : public RhythmGameTest,
                          public ::testing::WithParamInterface<LandingCase> {};

TEST_P(RhythmLandingTest, JudgesTheDistanceToThePanel) {
    const LandingCase& c = GetParam();
    Ready();
    // A drag of zero pixels starts the run without moving the ball, which leaves the x passed to
    // Land as the only sideways shift.
    game->MoveBall(0);
    Land(c.x);
    EXPECT_EQ(fails, c.hit ? 0 : 1);
    EXPECT_EQ(game->Stopped(), !c.hit);
    EXPECT_EQ(game->Score(), c.hit ? 10 : 0);
    EXPECT_EQ(game->ComboHits(), c.comboHits);
}

// Both radii count as inside, and the sign of the distance does not matter: 0.25 is still a bonus
// and -0.5 still a hit. These two values are exact in a float, so the edge itself is tested. The
// names end up in the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Radii, RhythmLandingTest,
                         ::testing::Values(LandingCase{"Centre", 0, true, 1},
                                           LandingCase{"AtBonusRadius", 0.25f, true, 1},
                                           LandingCase{"JustPastBonus", 0.26f, true, 0},
                                           LandingCase{"AtDefaultRadius", -0.5f, true, 0},
                                           LandingCase{"JustPastDefault", 0.51f, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The multiplier trails the series by one and is at least 1: hits 1 to 5 give 1, 1, 2, 3, 4. Those
// add up to 11, hence 110 points, and the combo event comes only with the last three.
TEST_F(RhythmGameTest, BonusLandingsInARowMultiplyFromTheThirdOn) {
    Ready();
    game->MoveBall(0);
    std::vector<int> multipliers;
    for (int i = 0; i < 5; ++i) {
        Land(0);
        multipliers.push_back(game->ComboMultiplier());
    }
    EXPECT_EQ(multipliers, (std::vector<int>{1, 1, 2, 3, 4}));
    EXPECT_EQ(game->Score(), 10 * (1 + 1 + 2 + 3 + 4));
    EXPECT_EQ(combos, 3);
    // 0.4 lies between the bonus radius 0.25 and the default radius 0.5: it scores a plain 10 but
    // resets the series, so the next bonus landing starts from 1 again.
    Land(0.4f);  // a plain hit ends the series
    EXPECT_EQ(game->ComboMultiplier(), 1);
    EXPECT_EQ(game->ComboHits(), 0);
    Land(0);
    EXPECT_EQ(game->ComboMultiplier(), 1);
    EXPECT_EQ(game->Score(), 110 + 10 + 10);
    EXPECT_EQ(combos, 3);
}

TEST_F(RhythmGameTest, TheLastPanelAddsItsPointsThenWinsWithTheBallOnIt) {
    Ready();
    game->MoveBall(0);
    // Plain hits keep the multiplier at 1, so the total is simply 10 for each panel.
    for (int i = 0; i < kPanels; ++i) {
        Land(0.4f);
    }
    ASSERT_EQ(wins.size(), 1u);
    EXPECT_EQ(wins[0], 10 * kPanels);  // points added before the win is reported
    EXPECT_TRUE(game->Stopped());
    Engine::Transform* last = &game->Track()->Panels().back()->GetGameObject().GetTransform();
    EXPECT_EQ(game->ball->Parent(), last);
    EXPECT_NEAR(game->GetProgress(), 1, 1e-4);
    world->Seconds(0.05);
    EXPECT_LT(last->LocalPosition().y, 0);  // the winning dip carries the ball
    EXPECT_LT(game->ball->Position().y, 0);
    // A drag after the win must not start another run or report the win a second time.
    game->MoveBall(100);
    EXPECT_EQ(wins.size(), 1u);
    EXPECT_EQ(fails, 0);
}

TEST_F(RhythmGameTest, LandingsKeepTheBeatOverTheWholeTrack) {
    Ready();
    game->MoveBall(0);
    const long long start = Engine::Time::FrameCount();
    std::vector<long long> landings;
    for (int i = 0; i < kPanels; ++i) {
        // Land returns in the very frame the target changes, so the frame count read next is that
        // of the landing.
        Land(0.4f);
        landings.push_back(Engine::Time::FrameCount() - start);
    }
    // 2 units at 10 units a second: a landing every 12 frames at 60 fps, with no drift. The
    // drag came between frames, so the music is heard from the next frame's audio on, and
    // the k-th landing comes 12 k frames after that one, on the k-th beat.
    std::vector<long long> beats;
    for (int i = 1; i <= kPanels; ++i) {
        beats.push_back(12 * i + 1);
    }
    // The expected list is 13, 25, 37 and so on up to 97. Comparing it whole catches a rounding
    // error that would grow from jump to jump, which a check of the first landing alone would
    // miss.
    EXPECT_EQ(landings, beats);
}

TEST_F(RhythmGameTest, ProgressIsTheWayAlongTheTrack) {
    Ready();
    game->MoveBall(0);
    Land(0);
    Land(0);
    EXPECT_NEAR(game->GetProgress(), 2.0f / kPanels, 1e-4);
}

TEST_F(RhythmGameTest, ExtraLifeReturnsTheBallIgnoresDragsMeanwhileAndKeepsTheScore) {
    Ready();
    game->MoveBall(0);
    Land(0);
    Land(0);
    // A distance of 1 is beyond the default radius 0.5. The score is 20 with two bonus hits in a
    // row at this point.
    Land(1);  // misses the third panel
    ASSERT_EQ(fails, 1);
    const int score = game->Score();
    const int comboHits = game->ComboHits();
    RhythmTrackPanel* missed = game->Target();
    int secondFails = 0;
    game->BuildExtraLife(nullptr, [&] { ++secondFails; });
    EXPECT_EQ(inits, 2);  // at once
    // The return takes half a second: 0.25 s falls in the middle of it, and the 0.3 s further down
    // passes its end.
    world->Seconds(0.25);
    game->MoveBall(100);  // ignored: still returning
    EXPECT_TRUE(game->Stopped());
    world->Seconds(0.3);
    EXPECT_FALSE(game->Started());
    // Panel 1 is the last one the ball landed on. The run resumes from there and not from the
    // start platform.
    const Vector3 from = game->Track()->Panels()[1]->GetGameObject().GetTransform().Position();
    EXPECT_NEAR(game->ball->Position().z, from.z, 1e-4);
    EXPECT_NEAR(BallX(), from.x, 1e-4);
    EXPECT_NEAR(game->camera->Position().z, from.z, 1e-4);
    EXPECT_FALSE(game->Stopped());
    EXPECT_EQ(game->Score(), score);
    EXPECT_EQ(game->ComboHits(), comboHits);

    game->MoveBall(0);
    EXPECT_TRUE(game->Started());
    EXPECT_EQ(game->Target(), missed);
    Land(0);
    // Two hits came before the miss, so this one is the third and counts double: 20 + 20 = 40.
    EXPECT_EQ(game->Score(), score + 10 * 2);  // the series went on: third bonus in a row
    Land(1);
    EXPECT_EQ(secondFails, 1);
    EXPECT_EQ(fails, 1);  // the new callbacks took over
}

TEST_F(RhythmGameTest, TrackGivesEveryPanelItsMaterialsAndTheColoursBlendIn) {
    Ready();
    RhythmTrack* track = game->Track();
    ASSERT_EQ(track->Panels().size(), static_cast<size_t>(kPanels));
    // Entry 0 carries the glow colour and entry 1 the base colour, whose own emission stays as
    // authored. The panels and the start platform hold equal lists.
    const auto& materials = track->TileMaterials();
    EXPECT_EQ(materials[0]._EmissionColor, (Engine::Color{1, 1, 0, 1}));
    EXPECT_EQ(materials[1]._BaseColor, (Engine::Color{0, 1, 0, 1}));
    EXPECT_EQ(materials[1]._EmissionColor, track->tileMaterial._EmissionColor);
    EXPECT_EQ(track->Panels()[5]->Materials(), materials);
    EXPECT_EQ(game->ballStartPlatform->Materials(), materials);
    EXPECT_EQ(game->TrailStartColor(), (Engine::Color{1, 0, 0, 1}));

    // Hidden panels beyond the first three; those rise into place.
    Engine::Transform* far = &track->Panels()[3]->GetGameObject().GetTransform();
    EXPECT_EQ(far->LocalScale(), (Vector3{0, 0, 0}));
    EXPECT_EQ(far->LocalPosition().y, -1);
    // No drag has started the run, so the ball stays on the platform and no further panel comes up
    // while the colours finish blending.
    world->Seconds(0.3);
    Engine::Transform* near = &track->Panels()[2]->GetGameObject().GetTransform();
    EXPECT_EQ(near->LocalScale(), Vector3::One());
    EXPECT_EQ(near->LocalPosition().y, 0);
    // The blended colours are in the game's own materials. The ball material assigned in SetUp
    // must stay white, since others may share it.
    EXPECT_EQ(game->BallMaterial()._BaseColor, (Engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(game->BackgroundMaterial()._BaseColor, (Engine::Color{0, 0, 1, 1}));
    EXPECT_EQ(game->ballMaterial._BaseColor, (Engine::Color{1, 1, 1, 1}));  // shared one kept
}

// The authored tracks: the panels lie one beat of their music apart along the ball's path, so a
// run that starts with the music lands on every beat, where the music has its kick.
TEST(RhythmAuthoredTracksTest, PutAPanelOnEveryBeatOfTheirMusic) {
    Engine::Testing::TestWorld world;
    Engine::RegisterAudioAssets();
    Engine::CodecContext ctx;
    auto config =
        Engine::ConfigAsset::Load<RhythmGamesConfig>("config/RhythmGamesConfig.json", ctx);
    ASSERT_TRUE(config);
    EXPECT_EQ(ctx.errors, std::vector<std::string>{});
    ASSERT_GE(config->Tracks().size(), 3u);
    // isVip adds 0 or 1 per track, and the check after the loop wants exactly one such track.
    int vip = 0;
    for (size_t i = 0; i < config->Tracks().size(); ++i) {
        const RhythmGamesConfig::RhythmData& data = config->Tracks()[i];
        SCOPED_TRACE(data.track);
        EXPECT_EQ(data.id, static_cast<int>(i));
        vip += data.isVip;
        Engine::GameObject* copy = Engine::Prefab::Instantiate(data.track, nullptr);
        ASSERT_NE(copy, nullptr);
        RhythmTrack* track = copy->GetComponent<RhythmTrack>()->Init();
        for (int f = 0; f < 300 && !track->Clip(); ++f) {
            world.Frames(1);  // the music loads on the loader's thread
        }
        ASSERT_TRUE(track->Clip()) << track->clip.key;
        const auto& panels = track->Panels();
        ASSERT_GE(panels.size(), 20u);
        // The last panel is the track's last child, which is how the game knows the end.
        Engine::Transform& root = copy->GetTransform();
        EXPECT_EQ(root.GetChild(root.ChildCount() - 1),
                  &panels.back()->GetGameObject().GetTransform());
        Vector3 at{0, 0, 0};  // the game's start platform
        // t adds up the flight times from the start, and beat is the time of the first landing,
        // which sets the spacing for all the others.
        double t = 0;
        double beat = 0;
        const auto samples = track->Clip()->Data();
        // Mean absolute sample value between two times in seconds, at 44100 values a second. The
        // window is cut to the clip, and an empty one gives 0 and not a division by zero.
        auto level = [&](double from, double to) {
            double sum = 0;
            const auto a = static_cast<size_t>(std::max(0.0, from) * 44100);
            const auto b = std::min(samples.size(), static_cast<size_t>(to * 44100));
            for (size_t k = a; k < b; ++k) {
                sum += std::fabs(samples[k]);
            }
            return b > a ? sum / static_cast<double>(b - a) : 0.0;
        };
        for (size_t p = 0; p < panels.size(); ++p) {
            const Vector3 next = panels[p]->GetGameObject().GetTransform().LocalPosition();
            EXPECT_LE(std::fabs(next.x), track->width / 2);
            // The time follows the straight distance between panels, sideways part included: 3
            // across and 4 ahead at speed 10 would take 0.5 s.
            t += (next - at).Length() / track->speed;
            at = next;
            if (p == 0) {
                beat = t;
            }
            // Each time is compared with a multiple of the first beat and not with the previous
            // landing, so small errors cannot pile up unnoticed.
            EXPECT_NEAR(t, beat * static_cast<double>(p + 1), 1e-3) << "panel " << p;
            // For a landing at 0.5 s this compares 0.50 to 0.54 with 0.44 to 0.48. The gap of 20
            // ms keeps the start of the kick out of the quiet window.
            EXPECT_GT(level(t, t + 0.04), 1.5 * level(t - 0.06, t - 0.02)) << "panel " << p;
        }
        EXPECT_GT(track->Clip()->Length(), t);
        Engine::DestroyImmediate(copy);
    }
    EXPECT_EQ(vip, 1);
}

// The authored game on each authored track, steered as a player would: towards the panel the
// ball jumps to, at most 30 px of drag a frame. Every landing is a bonus one and the run wins.
TEST(RhythmAuthoredTracksTest, AreWonBySteeringTowardsTheNextPanel) {
    Engine::Testing::TestWorld world;
    // The width must match the 540 given to SteeringDrag below, which turns a distance on the
    // track into pixels.
    Engine::Screen::SetSize(540, 960);
    auto config = Engine::ConfigAsset::Load<RhythmGamesConfig>("config/RhythmGamesConfig.json");
    ASSERT_TRUE(config);
    for (const RhythmGamesConfig::RhythmData& data : config->Tracks()) {
        SCOPED_TRACE(data.track);
        Engine::GameObject* object =
            Engine::Prefab::Instantiate("templates/rhythm/RhythmGame.json", nullptr);
        ASSERT_NE(object, nullptr);
        RhythmGame* game = object->GetComponent<RhythmGame>();
        int won = 0;
        int failed = 0;
        game->Build(
            data, [&] { ++won; }, [&] { ++failed; });
        world.Seconds(0.5);
        ASSERT_TRUE(game->Inited());
        const size_t panels = game->Track()->Panels().size();
        // The cap of 3600 frames, a minute of play, ends the loop if a run never stops. The first
        // MoveBall also starts the run.
        for (int frame = 0; frame < 60 * 60 && !game->Stopped(); ++frame) {
            game->MoveBall(SteeringDrag(*game, 540.0f));
            world.Frames(1);
        }
        EXPECT_EQ(won, 1);
        EXPECT_EQ(failed, 0);
        const int n = static_cast<int>(panels);
        // The multipliers are 1 and then 1 to n - 1. With n = 5 that is 1 + 10 = 11, so 110
        // points; with 32 panels it is 497, so 4970.
        EXPECT_EQ(game->Score(), 10 * (n * (n - 1) / 2 + 1));  // x1, x1, x2, ... x(n - 1)
        EXPECT_NEAR(game->GetProgress(), 1, 1e-3);
        Engine::DestroyImmediate(object);
    }
}

// One entry grows to three for three tracks, the old entry keeps its values and the new ones are
// defaults. A list that is already longer stays as it is.
TEST(RhythmGamesConfigTest, ExtendsTrackDatasToOnePerTrackKeepingWhatIsThere) {
    RhythmGamesConfig config;
    config.tracks.resize(3);
    Velvik::Core::Services::GameData data;
    data.TrackDatas.resize(1);
    data.TrackDatas[0].Unlocked = true;
    data.TrackDatas[0].Record = 40;
    config.ExtendTrackDatas(data);
    ASSERT_EQ(data.TrackDatas.size(), 3u);
    EXPECT_TRUE(data.TrackDatas[0].Unlocked);
    EXPECT_EQ(data.TrackDatas[0].Record, 40);
    EXPECT_EQ(data.TrackDatas[2], Velvik::Core::Services::TrackData{});
    data.TrackDatas.resize(5);
    config.ExtendTrackDatas(data);
    EXPECT_EQ(data.TrackDatas.size(), 5u);  // never shortened
}

}  // namespace
}  // namespace Gigglewick::Testing
