// Game data save and load of a realistic record, and the cost of a frame of 1,000 updating
// objects against a bare loop of the same virtual calls.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "core/DataService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "platform/sim/SimDevice.h"

namespace {

using Velvik::Core::Services::CurrencyData;
using Velvik::Core::Services::CurrencyPlacementType;
using Velvik::Core::Services::CurrencyType;
using Velvik::Core::Services::DataService;
using Velvik::Core::Services::GameData;
using Velvik::Core::Services::PlacementData;

void FillRealistic(GameData& data) {
    for (CurrencyType type : {CurrencyType::Coins, CurrencyType::Gems}) {
        data.CurrencyData.push_back(CurrencyData{}.Build(type));
        for (auto placement : {CurrencyPlacementType::Global, CurrencyPlacementType::Level}) {
            data.CurrencyData.back().placements.push_back(PlacementData{}.Build(placement));
            data.CurrencyData.back().placements.back().count = 1250;
        }
    }
    for (int i = 0; i < 30; ++i) {
        data.IternalData.unlockedCategories.push_back("category_farmanimals" + std::to_string(i));
    }
    data.IternalData.UnlockedPremiums = {"premium_party", "premium_space"};
    data.IternalData.SessionNum = 42;
    for (int i = 0; i < 10; ++i) {
        data.TrackDatas.push_back({i % 2 == 0, 1000 + i, 900 + i});
    }
    data.RhythmTotalScore = 123456;
    data.DailyData.LastRewardDate = "2026-12-23T10:00:00Z";
}

/// A runtime, a device on a fresh folder and a data service holding the realistic record.
class DataFixture {
public:
    explicit DataFixture(const std::filesystem::path& base)
        : _dir(base / ("gw_app_core_bench_" + std::to_string(::getpid()))), _device(_dir) {
        Engine::Log::SetConsoleEnabled(false);
        std::filesystem::create_directories(_dir);
        Platform::Services::SetDevice(&_device);
        _runtime = std::make_unique<Engine::Runtime>(std::make_unique<Engine::FixedStepClock>(60));
        service = Engine::GameObject::Create("Data")->AddComponent<DataService>();
        FillRealistic(service->Data());
        service->Save();
    }
    ~DataFixture() {
        _runtime.reset();
        Platform::Services::SetDevice(nullptr);
        std::filesystem::remove_all(_dir);
    }
    DataService* service;

private:
    std::filesystem::path _dir;
    Platform::Sim::SimDevice _device;
    std::unique_ptr<Engine::Runtime> _runtime;
};

std::filesystem::path Folder(int64_t memory) {
    return memory && std::filesystem::is_directory("/dev/shm")
               ? "/dev/shm"
               : std::filesystem::temp_directory_path();
}

// Arg 0: the temporary folder on disk; 1: a memory file system (the cost without flushes).
void BM_Save(benchmark::State& state) {
    DataFixture fixture(Folder(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(fixture.service->Save());
    }
}
BENCHMARK(BM_Save)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_Load(benchmark::State& state) {
    DataFixture fixture(Folder(state.range(0)));
    for (auto _ : state) {
        fixture.service->Load();
        benchmark::DoNotOptimize(fixture.service->Data().IternalData.SessionNum);
    }
}
BENCHMARK(BM_Load)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The text alone, without the file: what a save costs before it touches the disk.
void BM_EncodeOnly(benchmark::State& state) {
    GameData data;
    FillRealistic(data);
    for (auto _ : state) {
        benchmark::DoNotOptimize(DataService::Encode(data));
    }
}
BENCHMARK(BM_EncodeOnly)->Unit(benchmark::kMicrosecond);

class Spinner : public Engine::Component {
    GW_COMPONENT(Spinner, Engine::Component)
public:
    long long ticks = 0;

protected:
    void Update() override { ++ticks; }
};
GW_REGISTER_COMPONENT(Spinner)

// Arg: the number of objects; 0 shows the fixed cost of a frame.
void BM_FrameStepUpdates(benchmark::State& state) {
    Engine::Log::SetConsoleEnabled(false);
    Engine::Runtime runtime(std::make_unique<Engine::FixedStepClock>(60));
    for (int64_t i = 0; i < state.range(0); ++i) {
        Engine::GameObject::Create("Spinner" + std::to_string(i))->AddComponent<Spinner>();
    }
    runtime.Step();  // Start runs once
    for (auto _ : state) {
        runtime.Step();
    }
}
BENCHMARK(BM_FrameStepUpdates)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Baseline: the two passes a frame makes (Update, then LateUpdate, which the spinner leaves
// empty) as bare virtual calls, with no engine around them.
struct BareBehaviour {
    virtual ~BareBehaviour() = default;
    virtual void Update() = 0;
    virtual void LateUpdate() {}
};
struct BareSpinner final : BareBehaviour {
    long long ticks = 0;
    void Update() override { ++ticks; }
};

void BM_BareLoop1000Updates(benchmark::State& state) {
    std::vector<std::unique_ptr<BareBehaviour>> behaviours;
    for (int i = 0; i < 1000; ++i) {
        behaviours.push_back(std::make_unique<BareSpinner>());
    }
    for (auto _ : state) {
        for (auto& b : behaviours) {
            b->Update();
        }
        benchmark::ClobberMemory();
        for (auto& b : behaviours) {
            b->LateUpdate();
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BareLoop1000Updates)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
