#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/DefaultProfile.h"
#include "core/GameData.h"
#include "core/Service.h"
#include "engine/core/ConfigAsset.h"

namespace Velvik::Core::Services {

/// Owns the live GameData and its file, `<_profileName>.json` in the device's persistent data
/// folder: one line of Base64 over the compact UTF-8 JSON of the record. Init loads it (the
/// default profile on a first run), counts the session and saves. Other services change the
/// record in place and call Save; the service saves once more when it is destroyed.
///
/// A file that exists but does not read back as a record is renamed aside
/// ("<file>.corrupt-<time>"), never deleted, and the default profile takes its place, so Init
/// always ends with a usable record. A single bad field takes its default instead (the file is
/// still kept aside). A file that cannot be read for another reason (permissions, an I/O
/// error, a FIFO in its place) stays untouched and the service runs in memory.
class DataService : public Service {
    GW_COMPONENT(DataService, Service)
public:
    /// The live record (not a copy). Sub-records taken after Init stay valid: loading replaces
    /// the record's content, never the record itself, and keeps the subscribers of
    /// `IternalData.EventUnlockedPremiums`.
    GameData& Data() { return _data; }

    void Init() override;
    /// Writes the whole record, replacing the file atomically. False (and an error in the log)
    /// when any step failed; the file then holds the old record, or the new one when only the
    /// last flush of the folder failed.
    /// Virtual so that a test double can count or refuse saves.
    virtual bool Save();
    void Load();
    /// The default profile's record becomes the live one, is stored and read back.
    void SetDefaultData();
    /// Deletes the file when it exists; the live record is untouched.
    void DeleteSave();

    std::filesystem::path SavePath() const;

    /// The stored text of a record, and back (also used by tests and tools).
    static std::string Encode(const GameData& data);
    /// With `repairs`, a field of the wrong type or out of range keeps its default and is
    /// listed there instead of refusing the record.
    static bool Decode(const std::string& text, GameData& out, std::string& error,
                       std::vector<std::string>* repairs = nullptr);

    /// Set by the app at start when the data folder cannot be written (empty: it can): every
    /// DataService then runs in memory and saves nothing.
    static void SetStorageProblem(std::string problem);
    static const std::string& StorageProblem();
    /// True when this service will not write its file (see StorageProblem, or a file that
    /// could not be read for a reason other than its content).
    bool InMemoryOnly() const { return _inMemoryOnly; }
    static constexpr size_t kMaxFileBytes = 16u << 20;

    void Reflect(Engine::FieldVisitor& v) override;

protected:
    void OnDestroy() override;

private:
    enum class ReadResult { Missing, Loaded, Broken, Unavailable };
    ReadResult ReadFile(GameData& out, std::string& error,
                        std::vector<std::string>* repairs = nullptr) const;
    /// Renames the file aside; `replaced` says the default profile takes its place.
    void KeepAside(const std::string& why, bool replaced);
    static std::string& StorageProblemSlot();
    void Replace(GameData&& fresh);

    std::string _profileName = "GameData";
    Engine::AssetRef<DefaultProfile> _defaultProfile;
    GameData _data;
    bool _loaded = false;  // never save a record that was not loaded over a real file
    bool _inMemoryOnly = false;
};

}  // namespace Velvik::Core::Services
