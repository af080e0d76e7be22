#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ConfigAsset.h"

namespace Engine {
struct TemplateAsset;
}
namespace Velvik::Core::Services {
struct GameData;
}

namespace Gigglewick {

/// The rhythm game's track list, authored in content/config/RhythmGamesConfig.json.
class RhythmGamesConfig : public Engine::ConfigAsset {
public:
    /// One track: its menu button, whether it must be unlocked, and its template.
    struct RhythmData {
        std::string name;  ///< shown as authored, not localized
        int id = 0;        ///< the index in `tracks` and in `GameData.TrackDatas`
        bool isVip = false;
        std::string image;  ///< a sprite key
        std::string track;  ///< the key of the track template

        /// Loads the track template; `onComplete` gets it in a later frame, or never when it
        /// cannot load. The template is kept loaded for the rest of the run.
        void LoadTrack(
            std::function<void(std::shared_ptr<const Engine::TemplateAsset>)> onComplete) const;
        void Reflect(Engine::FieldVisitor& v);
        bool operator==(const RhythmData&) const = default;
    };

    const std::vector<RhythmData>& Tracks() const { return tracks; }
    /// Appends locked, zero entries to `TrackDatas` until there is one per track.
    void ExtendTrackDatas(Velvik::Core::Services::GameData& data) const;

    void Reflect(Engine::FieldVisitor& v) override;

    std::vector<RhythmData> tracks;
};

}  // namespace Gigglewick
