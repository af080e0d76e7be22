/*
 * Lists the rhythm tracks by field name, loads a track's template on demand and keeps the saved
 * per-track entries at least as many as the listed tracks.
 */
#include "games/RhythmGamesConfig.h"

#include "core/GameData.h"
#include "engine/core/AssetLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Runtime.h"

namespace Gigglewick {

void RhythmGamesConfig::RhythmData::Reflect(Engine::FieldVisitor& v) {
    v.Field("name", name);
    v.Field("id", id);
    v.Field("isVip", isVip);
    v.Field("image", image);
    v.Field("track", track);
}

void RhythmGamesConfig::Reflect(Engine::FieldVisitor& v) {
    v.Field("tracks", tracks);
}

void RhythmGamesConfig::RhythmData::LoadTrack(
    std::function<void(std::shared_ptr<const Engine::TemplateAsset>)> onComplete) const {
    if (!Engine::Runtime::Exists()) {
        return;
    }
    // Copied so that the callback needs no RhythmData: the load can finish after this object is
    // gone.
    const std::string key = track;
    Engine::Runtime::Current().Assets().Load<Engine::TemplateAsset>(
        key, [key, onComplete = std::move(onComplete)](std::shared_ptr<Engine::TemplateAsset> t) {
            if (!t) {
                Engine::Log::Error("Rhythm track " + key + " did not load");
                return;
            }
            if (onComplete) {
                onComplete(std::move(t));
            }
        });
}

// Only grows the list, so existing unlocks stay: 5 tracks with 3 saved entries append 2, while 6
// saved entries are left alone.
void RhythmGamesConfig::ExtendTrackDatas(Velvik::Core::Services::GameData& data) const {
    while (data.TrackDatas.size() < tracks.size()) {
        data.TrackDatas.emplace_back();
    }
}

}  // namespace Gigglewick
