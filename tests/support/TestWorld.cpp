/*
 * Gives each test a repeatable runtime with fixed frame steps, a fixed random seed and a log that
 * is recorded instead of printed. The constructor resets the shared engine state before it makes
 * the runtime, and the destructor removes its log sink and turns the console back on.
 */
#include "tests/support/TestWorld.h"

#include <cmath>

#include "engine/core/AssetLoader.h"
#include "engine/core/ConfigAsset.h"
#include "engine/core/Content.h"
#include "engine/core/Random.h"

namespace Engine::Testing {

TestWorld::TestWorld(int fps) : _fps(fps), _logs(std::make_shared<std::vector<LogEntry>>()) {
    Content::InitRoots({});
    ConfigAsset::ClearCache();
    Random::Shared().Seed(1234);
    Log::SetEnabled(true);
    Log::SetConsoleEnabled(false);
    // The sink shares ownership of the record and doesn't capture this, so the vector lives as
    // long as the sink does.
    auto logs = _logs;
    _sink = Log::AddSink([logs](const LogEntry& e) { logs->push_back(e); });
    _runtime = std::make_unique<Runtime>(std::make_unique<FixedStepClock>(fps));
    _runtime->Assets().SetDeterministic(true);
    _tweens = std::make_unique<TweenDriver>(*_runtime);
}

TestWorld::~TestWorld() {
    // Components may still kill their tweens while they are destroyed.
    _runtime->Shutdown();
    // The driver was built on the runtime, so it goes first.
    _tweens.reset();
    _runtime.reset();
    Log::RemoveSink(_sink);
    Log::SetConsoleEnabled(true);
}

void TestWorld::Seconds(double seconds) {
    // Rounded, so a product just under a whole number doesn't lose a frame; 0.3 s at 60 fps is 18
    // frames.
    Frames(static_cast<int>(std::lround(seconds * _fps)));
}

bool TestWorld::Logged(const std::string& text) const {
    return CountLogged(text) > 0;
}

int TestWorld::CountLogged(const std::string& text) const {
    int n = 0;
    for (const auto& e : *_logs) {
        if (e.message.find(text) != std::string::npos) {
            ++n;
        }
    }
    return n;
}

}  // namespace Engine::Testing
