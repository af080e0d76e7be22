#include "core/DataService.h"

#include <chrono>
#include <ctime>
#include <limits>

#include "core/AtomicFile.h"
#include "core/Base64.h"
#include "engine/core/Log.h"
#include "platform/Device.h"

namespace Velvik::Core::Services {

GW_REGISTER_COMPONENT(DataService)

void DataService::Reflect(Engine::FieldVisitor& v) {
    Service::Reflect(v);
    v.Bind<DataService>();
    v.Field("_profileName", _profileName);
    v.Field("_defaultProfile", _defaultProfile);
}

std::filesystem::path DataService::SavePath() const {
    return Platform::Services::Device().PersistentDataPath() / (_profileName + ".json");
}

void DataService::Init() {
    Load();
    // Saturates: a counter at its maximum stays there rather than wrapping negative.
    if (_data.IternalData.SessionNum < std::numeric_limits<int32_t>::max()) {
        _data.IternalData.SessionNum += 1;
    }
    Save();
}

std::string DataService::Encode(const GameData& data) {
    nlohmann::ordered_json json = Engine::FieldCodec<GameData>::Write(data);
    // Invalid UTF-8 in a string must not throw out of a save; it is replaced instead.
    return Tools::Base64::Encode(
        json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

bool DataService::Decode(const std::string& text, GameData& out, std::string& error,
                         std::vector<std::string>* repairs) {
    std::string_view trimmed = text;
    // Tolerate a line break added by a hand edit; nothing else.
    while (!trimmed.empty() && (trimmed.back() == '\n' || trimmed.back() == '\r')) {
        trimmed.remove_suffix(1);
    }
    if (trimmed.empty()) {
        error = "empty";
        return false;
    }
    std::optional<std::string> bytes = Tools::Base64::Decode(trimmed);
    if (!bytes) {
        error = "not Base64";
        return false;
    }
    // The parser also rejects bytes that are not UTF-8.
    nlohmann::json json = nlohmann::json::parse(*bytes, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = "not a JSON object";
        return false;
    }
    Engine::CodecContext ctx;
    ctx.file = "game data";
    ctx.objectPath = "GameData";
    ctx.strict = false;  // keys of other versions are skipped; missing keys keep defaults
    ctx.keepBadFieldsDefault = repairs != nullptr;
    GameData data;
    Engine::FieldCodec<GameData>::Read(json, data, ctx);
    if (!ctx.errors.empty()) {
        error = ctx.errors.front();
        return false;
    }
    if (repairs) {
        *repairs = std::move(ctx.repairs);
    }
    out = std::move(data);
    return true;
}

DataService::ReadResult DataService::ReadFile(GameData& out, std::string& error,
                                              std::vector<std::string>* repairs) const {
    Engine::RegularFile::Failure failure = Engine::RegularFile::Failure::None;
    std::optional<std::string> text =
        Tools::AtomicFile::Read(SavePath(), error, kMaxFileBytes, &failure);
    if (!text) {
        switch (failure) {
            case Engine::RegularFile::Failure::Missing:
                return ReadResult::Missing;
            case Engine::RegularFile::Failure::TooLarge:
                return ReadResult::Broken;
            default:
                // Not the file's fault (EACCES, EIO, a FIFO or folder in its place): moving it
                // aside or writing over it could lose a good record.
                return ReadResult::Unavailable;
        }
    }
    return Decode(*text, out, error, repairs) ? ReadResult::Loaded : ReadResult::Broken;
}

void DataService::Load() {
    std::string error;
    GameData fresh;
    std::vector<std::string> repairs;
    _inMemoryOnly = !StorageProblem().empty();
    switch (ReadFile(fresh, error, &repairs)) {
        case ReadResult::Missing:
            SetDefaultData();
            break;
        case ReadResult::Loaded:
            if (!repairs.empty()) {
                for (const std::string& repair : repairs) {
                    Engine::Log::Error("Data Service: " + repair + "; it takes its default", this);
                }
                KeepAside(std::to_string(repairs.size()) + " bad field(s)", false);
            }
            Replace(std::move(fresh));
            break;
        case ReadResult::Broken:
            KeepAside(error, true);
            SetDefaultData();
            break;
        case ReadResult::Unavailable:
            Engine::Log::Error("Data Service: cannot read " + error +
                                   "; it stays as it is, and the app runs on the default "
                                   "profile without saving",
                               this);
            _inMemoryOnly = true;
            SetDefaultData();
            break;
    }
    _loaded = true;
}

void DataService::Replace(GameData&& fresh) {
    // Subscribers of the live record's event stay subscribed when its content is replaced.
    Engine::Event<> subscribers = std::move(_data.IternalData.EventUnlockedPremiums);
    _data = std::move(fresh);
    _data.IternalData.EventUnlockedPremiums = std::move(subscribers);
}

void DataService::KeepAside(const std::string& why, bool replaced) {
    const std::filesystem::path path = SavePath();
    const std::string next =
        replaced ? "started from the default profile" : "kept the rest of the record";
    if (_inMemoryOnly) {
        Engine::Log::Error(
            "Data Service: cannot read \"" + path.string() + "\" (" + why + "); " + next, this);
        return;
    }
    std::time_t now = std::chrono::system_clock::to_time_t(Platform::Services::Device().Now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    std::filesystem::path aside = path.string() + ".corrupt-" + stamp;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(aside, ec); ++n) {
        aside = path.string() + ".corrupt-" + stamp + "-" + std::to_string(n);
    }
    // A copy when the file stays in use: a repaired record keeps its file until the save
    // replaces it, and a link stays a link (the save replaces its target).
    const std::filesystem::path target = Tools::AtomicFile::Target(path);
    if (!replaced || target != path) {
        std::error_code copyError;
        std::filesystem::copy_file(target, aside, copyError);
        ec = copyError;
    } else {
        std::filesystem::rename(path, aside, ec);
    }
    if (ec) {
        Engine::Log::Error("Data Service: cannot read \"" + path.string() + "\" (" + why +
                               ") nor move it aside (" + ec.message() + "); " + next,
                           this);
        return;
    }
    Engine::Log::Error("Data Service: cannot read \"" + path.string() + "\" (" + why +
                           "); kept it as \"" + aside.filename().string() + "\" and " + next,
                       this);
}

void DataService::SetDefaultData() {
    if (!_defaultProfile) {
        Engine::Log::Error("Data Service: Default Data Profile is null", this);
        return;
    }
    Replace(GameData(_defaultProfile->profileData));
    if (_inMemoryOnly || !Save()) {
        return;  // keep the in-memory copy; reading back would find the old file or none
    }
    // Read back, so the live record is the file's and shares nothing with the profile.
    std::string error;
    GameData fresh;
    if (ReadFile(fresh, error) == ReadResult::Loaded) {
        Replace(std::move(fresh));
    } else {
        Engine::Log::Error("Data Service: the saved default profile does not read back: " + error,
                           this);
    }
}

std::string& DataService::StorageProblemSlot() {
    static std::string problem;
    return problem;
}

void DataService::SetStorageProblem(std::string problem) {
    StorageProblemSlot() = std::move(problem);
}

const std::string& DataService::StorageProblem() {
    return StorageProblemSlot();
}

bool DataService::Save() {
    if (_inMemoryOnly) {
        return false;
    }
    std::string error;
    if (!Tools::AtomicFile::Write(SavePath(), Encode(_data), error)) {
        Engine::Log::Error("Data Service: save failed: " + error, this);
        return false;
    }
    return true;
}

void DataService::DeleteSave() {
    std::error_code ec;
    const std::filesystem::path path = SavePath();
    if (std::filesystem::remove(path, ec); ec) {
        Engine::Log::Error("Data Service: cannot delete \"" + path.string() + "\": " + ec.message(),
                           this);
    }
}

void DataService::OnDestroy() {
    if (_loaded) {
        Save();
    }
}

}  // namespace Velvik::Core::Services
