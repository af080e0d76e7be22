/*
 * Keeps the notification store in memory and mirrors it to one JSON file. The constructor loads
 * the state with Read; the public calls then edit it and report through Changed, which saves at
 * once or, while a runtime is attached, marks the state dirty for the next Poll. Poll runs as a
 * frame hook, takes what is due from the schedule, hands it to the presenter and records what was
 * shown. Save writes through WriteAtomically, so the file is replaced as a whole. State and flags
 * have no lock, so calls and polling belong on one thread.
 */
#include "platform/NotificationCenter.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Platform {
namespace {

using Clock = std::chrono::system_clock;

long long ToSeconds(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}
Clock::time_point FromSeconds(long long s) {
    return Clock::time_point(std::chrono::seconds(s));
}

// Formats in the device's time zone. The text takes 19 characters for a four-digit year, such as
// "2024-03-01 09:30:00", so the buffer has room to spare.
std::string LocalText(Clock::time_point t) {
    std::time_t secs = Clock::to_time_t(t);
    std::tm tm{};
    localtime_r(&secs, &tm);
    char buffer[40];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &tm);
    return buffer;
}

// Times are stored as whole seconds since 1970, so fractions of a second are lost on a save. The
// local text is never read back; changing it in the file has no effect.
nlohmann::ordered_json ToJson(const NotificationCenter::Entry& e) {
    const Notification& n = e.Notification;
    nlohmann::ordered_json j;
    j["id"] = n.Id;
    j["channel"] = e.Channel;
    j["title"] = n.Title;
    j["text"] = n.Text;
    j["smallIcon"] = n.SmallIcon;
    j["largeIcon"] = n.LargeIcon;
    j["fireTime"] = ToSeconds(n.FireTime);
    j["fireTimeLocal"] = LocalText(n.FireTime);  // for people reading the file
    // The key is left out for a notification that fires once; FromJson then leaves the interval
    // empty.
    if (n.RepeatInterval) {
        j["repeatSeconds"] = n.RepeatInterval->count();
    }
    return j;
}

// A damaged file may hold any type anywhere: a field of the wrong type reads as its default.
std::string Str(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}
// The range is tested before narrowing to int: 3000000000 gives the fallback instead of a wrapped
// negative number.
int Int(const nlohmann::json& j, const char* key, int fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_number_integer() && *it >= INT32_MIN && *it <= INT32_MAX
               ? it->get<int>()
               : fallback;
}

// Times a clock can hold: the years 1 to 9999 in seconds from 1970.
constexpr long long kEarliest = -62135596800LL;
constexpr long long kLatest = 253402300799LL;

// Only the fire time is required. An entry holding just "fireTime": 1700000000 loads with id 0 and
// empty texts, while one without a usable fire time returns false and is dropped by Read.
bool FromJson(const nlohmann::json& j, NotificationCenter::Entry& e) {
    if (!j.is_object() || !j.contains("fireTime") || !j["fireTime"].is_number_integer()) {
        return false;
    }
    const long long fire = j["fireTime"].get<long long>();
    if (fire < kEarliest || fire > kLatest) {
        return false;  // a damaged entry; the clock arithmetic would overflow
    }
    Notification& n = e.Notification;
    n.Id = Int(j, "id", 0);
    e.Channel = Str(j, "channel");
    n.Title = Str(j, "title");
    n.Text = Str(j, "text");
    n.SmallIcon = Str(j, "smallIcon");
    n.LargeIcon = Str(j, "largeIcon");
    n.FireTime = FromSeconds(j["fireTime"].get<long long>());
    // An interval that is missing, zero, negative or too long is ignored and the entry loads as
    // one that fires once. A daily reminder holds 86400 here.
    if (j.contains("repeatSeconds") && j["repeatSeconds"].is_number_integer() &&
        j["repeatSeconds"].get<long long>() > 0 &&
        j["repeatSeconds"].get<long long>() <= kLatest - kEarliest) {
        n.RepeatInterval = std::chrono::seconds(j["repeatSeconds"].get<long long>());
    }
    return true;
}

// Temporary file, flush, rename over, flush the folder: the old list or the new, never a mix.
bool WriteAtomically(const std::filesystem::path& path, const std::string& text,
                     std::string& error) {
    // The temporary file sits beside the target because a rename replaces a file in one step only
    // within the same file system.
    std::filesystem::path temp = path;
    temp += ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create " + temp.string();
        return false;
    }
    size_t written = 0;
    // One write may take only part of the text. If 4096 of 5000 bytes go out, the next round
    // starts at offset 4096 with the remaining 904.
    while (written < text.size()) {
        ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n <= 0) {
            ::close(fd);
            ::unlink(temp.c_str());
            error = "cannot write " + temp.string();
            return false;
        }
        written += static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename. Otherwise a power cut could leave the final
    // name pointing at a file whose contents were never stored.
    bool synced = ::fsync(fd) == 0;
    // The descriptor is closed even when the flush failed, and an error from either one keeps the
    // old list in place.
    if (::close(fd) != 0 || !synced) {
        ::unlink(temp.c_str());
        error = "cannot flush " + temp.string();
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        error = "cannot replace " + path.string();
        return false;
    }
    // Flushing the folder makes the rename itself durable. The new list is already in place by
    // now, so a failure here is not reported as a failed save.
    int dir = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace

NotificationCenter::NotificationCenter(IDevice& device, Presenter presenter)
    : _device(device), _presenter(std::move(presenter)) {
    std::string error;
    // Loading writes nothing: a damaged file stays on disk until the first save replaces it.
    _state = Read(Path(), &error);
    if (!error.empty()) {
        Engine::Log::Error("Notifications: " + error + "; starting with none");
    }
}

std::filesystem::path NotificationCenter::Path() const {
    return _device.PersistentDataPath() / kFileName;
}

NotificationCenter::State NotificationCenter::Read(const std::filesystem::path& file,
                                                   std::string* error) {
    State state;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return state;
    }
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // With exceptions turned off, a syntax error gives a discarded value instead of throwing.
    auto j = nlohmann::json::parse(text, nullptr, false);
    // This test has to come before the value() calls below, which throw on anything but an object.
    if (j.is_discarded() || !j.is_object()) {
        if (error) {
            *error = file.string() + " is not a JSON object";
        }
        return state;
    }
    for (const auto& c : j.value("channels", nlohmann::json::array())) {
        if (c.is_object()) {
            state.channels.push_back(
                {Str(c, "id"), Str(c, "name"), Str(c, "description"), Int(c, "importance", 3)});
        }
    }
    // Both lists share one entry format, and the names must match those in Save. A bad entry is
    // skipped on its own; the others still load.
    for (const char* list : {"scheduled", "displayed"}) {
        for (const auto& e : j.value(list, nlohmann::json::array())) {
            Entry entry;
            if (FromJson(e, entry)) {
                (std::string(list) == "scheduled" ? state.scheduled : state.displayed)
                    .push_back(entry);
            }
        }
    }
    // Ids start at 1 because SendNotification returns 0 for failure. A stored 0 or negative number
    // is raised to 1.
    state.nextId = std::max(1, Int(j, "nextId", 1));
    return state;
}

NotificationCenter::~NotificationCenter() {
    // Changes made since the last frame exist only in memory and would be lost here.
    if (_dirty) {
        Save();
    }
}

void NotificationCenter::Changed() {
    if (_runtime) {
        _dirty = true;
    } else {
        Save();
    }
}

void NotificationCenter::Save() {
    // Cleared before the outcome is known, so a failed save is tried again with the next change,
    // not in every frame.
    _dirty = false;
    if (!Services::DataFolderWritable()) {
        return;  // kept in memory; the app has said why
    }
    nlohmann::ordered_json j;
    j["channels"] = nlohmann::ordered_json::array();
    for (const auto& c : _state.channels) {
        j["channels"].push_back({{"id", c.Id},
                                 {"name", c.Name},
                                 {"description", c.Description},
                                 {"importance", c.Importance}});
    }
    for (const char* list : {"scheduled", "displayed"}) {
        auto& out = j[list] = nlohmann::ordered_json::array();
        for (const auto& e :
             std::string(list) == "scheduled" ? _state.scheduled : _state.displayed) {
            out.push_back(ToJson(e));
        }
    }
    j["nextId"] = _state.nextId;
    std::string error;
    const bool saved = WriteAtomically(Path(), j.dump(2) + "\n", error);
    if (!saved && !_saveFailing) {
        Engine::Log::Error("Notifications: " + error +
                           "; they are kept in memory until a save works");
    }
    // A save that works clears the flag, so a later fault is logged again.
    _saveFailing = !saved;
}

void NotificationCenter::RegisterChannel(const NotificationChannel& channel) {
    Engine::Log::Info("sdk: notifications register channel " + channel.Id);
    // The id is the key: registering a known channel again updates it in place, so a start-up that
    // registers the same channels each time adds no duplicates.
    auto it = std::find_if(_state.channels.begin(), _state.channels.end(),
                           [&](const auto& c) { return c.Id == channel.Id; });
    if (it != _state.channels.end()) {
        *it = channel;
    } else {
        _state.channels.push_back(channel);
    }
    Changed();
}

int NotificationCenter::SendNotification(const Notification& notification,
                                         const std::string& channelId) {
    auto known = std::any_of(_state.channels.begin(), _state.channels.end(),
                             [&](const auto& c) { return c.Id == channelId; });
    if (!known) {
        Engine::Log::Error("sdk: notifications: no channel " + channelId);
        return 0;
    }
    Entry entry{channelId, notification};
    // Replaces whatever id the caller filled in. The counter is saved with the lists, so numbering
    // continues after a restart.
    entry.Notification.Id = _state.nextId++;
    Engine::Log::Info("sdk: notifications schedule " + std::to_string(entry.Notification.Id) +
                      " at " + LocalText(notification.FireTime));
    _state.scheduled.push_back(entry);
    Changed();
    return entry.Notification.Id;
}

// Empties the store's own list; the presenter is not told.
void NotificationCenter::CancelAllDisplayedNotifications() {
    Engine::Log::Info("sdk: notifications cancel displayed");
    _state.displayed.clear();
    Changed();
}

void NotificationCenter::CancelAllScheduledNotifications() {
    Engine::Log::Info("sdk: notifications cancel scheduled");
    _state.scheduled.clear();
    Changed();
}

// Displayed notifications of the channel stay listed; only its registration and its waiting
// entries go.
void NotificationCenter::DeleteNotificationChannel(const std::string& channelId) {
    Engine::Log::Info("sdk: notifications delete channel " + channelId);
    std::erase_if(_state.channels, [&](const auto& c) { return c.Id == channelId; });
    // The system drops what was waiting on a deleted channel.
    std::erase_if(_state.scheduled, [&](const auto& e) { return e.Channel == channelId; });
    Changed();
}

void NotificationCenter::Poll() {
    // The clock is read once, so the whole pass judges every entry against the same moment.
    const auto now = _device.Now();
    bool changed = false;
    std::vector<Entry> due;
    for (auto it = _state.scheduled.begin(); it != _state.scheduled.end();) {
        Notification& n = it->Notification;
        if (n.FireTime > now) {
            ++it;
            continue;
        }
        // The copy is taken before the fire time moves on, so the displayed entry keeps the time
        // it was due.
        due.push_back(*it);
        changed = true;
        if (n.RepeatInterval && n.RepeatInterval->count() > 0) {
            // The next time after now, in one step: a phone off for years shows it once.
            const auto missed = (now - n.FireTime) / *n.RepeatInterval + 1;
            // For a daily reminder due at 10:00 and a poll three days later at 11:00, 73 h / 24 h
            // gives 3, plus 1 is 4: the next time is 10:00 on the fourth day. When now equals the
            // fire time, the step is one interval.
            n.FireTime += missed * *n.RepeatInterval;
            ++it;
        } else {
            it = _state.scheduled.erase(it);
        }
    }
    // The presenter runs only after the walk over the schedule and gets copies, so a presenter
    // that schedules or cancels does not disturb that loop.
    for (const Entry& e : due) {
        auto channel = std::find_if(_state.channels.begin(), _state.channels.end(),
                                    [&](const auto& c) { return c.Id == e.Channel; });
        // A stored entry may name a channel that is not in the list; it is then shown with the
        // default importance and empty names.
        NotificationChannel shownOn =
            channel != _state.channels.end() ? *channel : NotificationChannel{};
        // When the presenter is absent or returns false, the entry is not listed as displayed, and
        // its schedule has already moved on, so this occurrence is not tried again.
        if (_presenter && _presenter(shownOn, e.Notification)) {
            // A repeating notification keeps its id, so today's showing replaces yesterday's
            // instead of piling up.
            std::erase_if(_state.displayed,
                          [&](const auto& d) { return d.Notification.Id == e.Notification.Id; });
            _state.displayed.push_back(e);
        }
    }
    // The dirty flag brings in changes other calls made since the last frame, so they share one
    // write with what fired.
    if (changed || _dirty) {
        Save();
    }
}

void NotificationCenter::AttachTo(Engine::Runtime& runtime) {
    // Drops an earlier hook first; otherwise attaching twice would poll twice per frame.
    Detach();
    _runtime = &runtime;
    _hook = runtime.AddHook(Engine::Runtime::Phase::Input, [this] { Poll(); });
}

void NotificationCenter::Detach() {
    // Must happen while detaching, since no later Poll will write these changes. When nothing is
    // attached, the whole call does nothing.
    if (_dirty) {
        Save();
    }
    if (_runtime) {
        _runtime->RemoveHook(_hook);
        _runtime = nullptr;
    }
}

std::vector<std::string> NotificationCenter::Describe(const State& state) {
    std::vector<std::string> lines;
    for (const auto& c : state.channels) {
        lines.push_back("channel " + c.Id + " \"" + c.Name + "\" (" + c.Description +
                        ", importance " + std::to_string(c.Importance) + ")");
    }
    auto describe = [&](const char* kind, const Entry& e) {
        const Notification& n = e.Notification;
        std::string line = std::string(kind) + " #" + std::to_string(n.Id) + " " +
                           LocalText(n.FireTime) + " on " + e.Channel;
        if (n.RepeatInterval) {
            // Whole hours, rounded down: 86400 seconds prints 24 and 5400 prints 1.
            line += ", every " + std::to_string(n.RepeatInterval->count() / 3600) + " h";
        }
        line += ": \"" + n.Title + "\" \"" + n.Text + "\"";
        lines.push_back(line);
    };
    for (const auto& e : state.scheduled) {
        describe("scheduled", e);
    }
    for (const auto& e : state.displayed) {
        describe("displayed", e);
    }
    // The caller gets at least one line, even for an empty store.
    if (lines.empty()) {
        lines.push_back("no notifications");
    }
    return lines;
}

}  // namespace Platform
