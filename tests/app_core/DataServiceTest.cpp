/*
 * Runs the data service on real files and checks first runs, reloads, damaged or unreadable files,
 * failed saves and the encoder and decoder on their own. The stored form is JSON inside Base64, so
 * tests write crafted text, start a service on it, and compare the live record, the file and any
 * copy kept aside. Creating the service leaves the file alone; Init loads or creates the record,
 * counts the session and saves, while Load reads without counting. Restart ends the running app,
 * after which a new service has to work from the file.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <sstream>

#include "core/AtomicFile.h"
#include "core/Base64.h"
#include "core/DataService.h"
#include "engine/core/GameObject.h"
#include "tests/app_core/AppCoreFixture.h"

namespace Velvik::Core::Services {
namespace {

constexpr const char* kProfile = "profiles/DefaultProfile.json";

class DataServiceTest : public Testing::AppCoreTest {
protected:
    // The authored name decides the file, so it has to match the one in File(). Without the
    // profile, a first run has no defaults to copy.
    DataService* MakeService(bool withProfile = true) {
        auto* service = Engine::GameObject::Create("DataService")->AddComponent<DataService>();
        nlohmann::json fields = {{"_profileName", "Profile"}};
        if (withProfile) {
            fields["_defaultProfile"] = kProfile;
        }
        Author(*service, fields);
        return service;
    }
    std::filesystem::path File() const { return dataDir() / "Profile.json"; }
    // Reads in binary, so comparisons are byte for byte. A missing file gives an empty string, not
    // an error.
    std::string FileText() const {
        std::ifstream in(File(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void WriteFileText(const std::string& text) const {
        std::ofstream(File(), std::ios::binary) << text;
    }
    /// The JSON text inside the stored Base64.
    std::string StoredJson() const { return Tools::Base64::Decode(FileText()).value_or("<bad>"); }
    // Decodes the file directly, without a service, so the result cannot come from the live
    // record. A decoding failure marks the test as failed but still returns what there is.
    GameData Stored() const {
        GameData data;
        std::string error;
        EXPECT_TRUE(DataService::Decode(FileText(), data, error)) << error;
        return data;
    }
    // Finds the copies by the start of their name, since the rest is not known beforehand. The
    // order of the entries is unspecified, so tests check that there is exactly one before using
    // the first.
    std::vector<std::filesystem::path> KeptAside() const {
        std::vector<std::filesystem::path> out;
        for (const auto& entry : std::filesystem::directory_iterator(dataDir())) {
            if (entry.path().filename().string().starts_with("Profile.json.corrupt-")) {
                out.push_back(entry.path());
            }
        }
        return out;
    }
    // Returned by value, so a test can adjust the expected record without changing the loaded
    // profile.
    static GameData Profile() {
        return Engine::ConfigAsset::Load<DefaultProfile>(kProfile)->profileData;
    }
};

TEST_F(DataServiceTest, FirstRunStoresTheProfileAndSessionsCountAcrossRuns) {
    DataService* service = MakeService();
    EXPECT_FALSE(std::filesystem::exists(File()));
    service->Init();
    EXPECT_EQ(service->Data().IternalData.SessionNum, 1);
    GameData expected = Profile();
    // The session count is the one field in which a first run differs from the profile.
    expected.IternalData.SessionNum = 1;
    EXPECT_EQ(Stored(), expected);
    EXPECT_FALSE(world().Logged("Data Service")) << "a first run is not an error";

    // A change nobody saved reaches the file when the service goes with the app.
    service->Data().IternalData.unlockedCategories.push_back("category_farmanimals");
    Restart();
    EXPECT_EQ(Stored().IternalData.unlockedCategories,
              std::vector<std::string>{"category_farmanimals"});

    DataService* again = MakeService();
    again->Init();
    // The second run loads the stored 1, counts itself and saves at once, so memory and file both
    // say 2.
    EXPECT_EQ(again->Data().IternalData.SessionNum, 2);
    EXPECT_EQ(Stored().IternalData.SessionNum, 2);
}

TEST_F(DataServiceTest, StoredTextIsBase64OfCompactJsonInDeclaredOrder) {
    DataService* service = MakeService();
    service->Init();
    GameData& d = service->Data();
    // Replaces the profile's contents, so the expected text below depends on nothing but the
    // values set here.
    d = GameData{};
    d.CurrencyData.push_back(CurrencyData{}.Build(CurrencyType::Gems));
    d.CurrencyData[0].placements.push_back(PlacementData{}.Build(CurrencyPlacementType::Level));
    d.CurrencyData[0].placements[0].count = -3;
    // 0.5 has an exact binary form and prints without rounding digits.
    d.Settings.SoundValue = 0.5f;
    d.IternalData.SessionNum = 7;
    d.IternalData.unlockedCategories = {"category_a", ""};
    // A subscriber belongs to the running app, not to the record: UnlockedPremiums stays an empty
    // list in the text, and the record read back has no subscribers.
    d.IternalData.EventUnlockedPremiums.Add([] {});
    // Deliberately not in ascending order, so a list that got sorted on the way would show.
    d.levelManagerAddressablesData.RandomLevels = {2, 0};
    // Beyond 32 bits, so a narrowing anywhere between record and text changes the number.
    d.RhythmTotalScore = 5'000'000'000;
    d.TrackDatas.push_back(TrackData{true, 12, 3});
    // Covers escaping: the quotes get backslashes, while the Greek letter stays as its two UTF-8
    // bytes.
    d.DailyData.LastRewardDate = "Ωmega \"quoted\"";
    ASSERT_TRUE(service->Save());

    const std::string text = FileText();
    EXPECT_EQ(
        text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
        std::string::npos)
        << "one line of Base64, nothing else";
    // Fields left at their defaults are written too, and enums appear as numbers, with Gems and
    // Level both as 2.
    EXPECT_EQ(StoredJson(),
              "{\"CurrencyData\":[{\"inspectorName\":\"Gems\",\"currencyType\":2,\"placements\":"
              "[{\"inspectorName\":\"Level\",\"currencyPlacementType\":2,\"count\":-3}]}],"
              "\"PlayerData\":{},"
              "\"Settings\":{\"Vibration\":true,\"SoundGlobal\":true,\"SoundValue\":0.5,"
              "\"MusicValue\":1.0},"
              "\"IternalData\":{\"AdsDisabled\":false,\"SessionNum\":7,"
              "\"unlockedCategories\":[\"category_a\",\"\"],\"UnlockedPremiums\":[],"
              "\"RateUsShown\":false,\"RowGameRecord\":0,\"HitGameRecord\":0},"
              "\"levelManagerAddressablesData\":{\"CurrentLevelCount\":0,\"LastLevelIndex\":0,"
              "\"RandomLevels\":[2,0]},"
              "\"RhythmTotalScore\":5000000000,"
              "\"TrackDatas\":[{\"Unlocked\":true,\"Record\":12,\"Score\":3}],"
              "\"DailyData\":{\"WasShownFirstMenu\":false,"
              "\"LastRewardDate\":\"\xce\xa9mega \\\"quoted\\\"\",\"GiftNotificationDates\":[]}}");

    // Read back by a new service, field for field.
    GameData saved = d;
    // The copy above has to come first, because d refers into the service that ends here.
    Restart();
    DataService* reader = MakeService();
    reader->Load();
    EXPECT_EQ(reader->Data(), saved);
    EXPECT_EQ(reader->Data().CurrencyData[0].InspectorName(), "Gems");
    EXPECT_FALSE(reader->Data().IternalData.EventUnlockedPremiums.HasSubscribers());
}

TEST_F(DataServiceTest, MissingKeysKeepTheDefaultsOfAFreshRecord) {
    // The text leaves out many known keys and adds one the record does not have. Neither counts as
    // damage, so no copy is kept aside.
    WriteFileText(Tools::Base64::Encode(
        R"({"Settings":{"Vibration":false,"SoundValue":0.25},"IternalData":{"SessionNum":4},)"
        R"("SomethingNewer":{"x":1}})"));
    DataService* service = MakeService();
    service->Init();
    const Settings& s = service->Data().Settings;
    EXPECT_FALSE(s.Vibration);
    EXPECT_TRUE(s.SoundGlobal);
    EXPECT_FLOAT_EQ(s.SoundValue, 0.25f);
    EXPECT_FLOAT_EQ(s.MusicValue, 1.0f);
    // The stored 4 plus this run.
    EXPECT_EQ(service->Data().IternalData.SessionNum, 5);
    EXPECT_TRUE(service->Data().CurrencyData.empty()) << "the profile is for first runs only";
    EXPECT_TRUE(KeptAside().empty());
}

TEST_F(DataServiceTest, NoDefaultProfileLogsTheErrorAndStillEndsWithARecord) {
    DataService* service = MakeService(false);
    service->Init();
    // Asserted, so a missing message ends the test before the iterator found below is used.
    ASSERT_EQ(world().CountLogged("Data Service: Default Data Profile is null"), 1);
    auto it = std::find_if(world().Logs().begin(), world().Logs().end(), [](const auto& e) {
        return e.message.find("Data Service: Default Data") == 0;
    });
    EXPECT_EQ(it->level, Engine::LogLevel::Error);
    EXPECT_EQ(it->context, "DataService");
    // The record starts out blank here and is still counted and saved like any other.
    EXPECT_EQ(service->Data().IternalData.SessionNum, 1);
    EXPECT_EQ(Stored().IternalData.SessionNum, 1);
}

TEST_F(DataServiceTest, UnreadableFileIsKeptAsideAndTheProfileUsed) {
    // The entries fail at different stages. "foo" is good Base64 but not JSON, the list is JSON
    // but not an object, and the date holds bytes that are not UTF-8. The last is cut to 20
    // characters, whole groups of four, so it still decodes to 15 bytes, {"IternalData": and
    // nothing after it.
    const std::string cases[] = {
        "",
        "not base64 at all!",
        "Zm9v",  // "foo"
        Tools::Base64::Encode("[1,2]"),
        Tools::Base64::Encode("{\"DailyData\":{\"LastRewardDate\":\"\xff\xfe\"}}"),
        Tools::Base64::Encode("{\"IternalData\":{\"SessionNum\":3}").substr(0, 20),
    };
    // The log is not cleared between cases, so the expected number of messages grows by one per
    // round.
    int round = 0;
    for (const std::string& bad : cases) {
        SCOPED_TRACE(bad);
        ++round;
        // An empty folder per case makes the single kept copy belong to the current one.
        std::filesystem::remove_all(dataDir());
        std::filesystem::create_directories(dataDir());
        WriteFileText(bad);
        DataService* service = MakeService();
        service->Init();
        EXPECT_EQ(world().CountLogged("kept it as \"Profile.json.corrupt-"), round);
        auto aside = KeptAside();
        ASSERT_EQ(aside.size(), 1u);
        std::string error;
        EXPECT_EQ(Tools::AtomicFile::Read(aside[0], error), bad) << "kept byte for byte";
        GameData expected = Profile();
        expected.IternalData.SessionNum = 1;
        // Nothing is taken from the damaged file: the result equals that of a first run.
        EXPECT_EQ(service->Data(), expected);
        EXPECT_EQ(Stored(), expected);
        // Destroyed within its round, so two services do not work on the same file.
        Engine::DestroyImmediate(&service->GetGameObject());
    }
}

TEST_F(DataServiceTest, AFailedSaveIsReportedAndLeavesTheOldFile) {
    DataService* service = MakeService();
    service->Init();
    const std::string before = FileText();
    // A folder where the temporary file must go makes the write fail, even for root.
    std::filesystem::create_directory(Tools::AtomicFile::TempPath(File()));
    // Without a change, a write that got through after all would leave the same text and go
    // unnoticed.
    service->Data().IternalData.SessionNum = 99;
    EXPECT_FALSE(service->Save());
    EXPECT_TRUE(world().Logged("Data Service: save failed"));
    EXPECT_EQ(FileText(), before);
}

// One bad field costs that field only: it takes its default, the rest of the record stays, the
// file is kept aside, and what is saved back reads without a repair.
TEST_F(DataServiceTest, ABadFieldTakesItsDefaultAndTheRestIsKept) {
    struct Case {
        const char* name;
        std::string json;
        std::function<void(const GameData&)> check;
    };
    // Shared by the cases as proof that good fields survive. The first case names Settings again
    // and has to repeat Vibration there, so that the shared check holds when the later object
    // counts.
    const std::string kept = R"("PlayerData":{},"Settings":{"Vibration":false},)";
    // The numbers sit at the edges of their types. 1e39 is above the largest float, about 3.4e38.
    // 2^63 is one more than an int64_t can hold. Doubles just below it lie 1024 apart, so
    // 9223372036854774784 is the nearest one that fits, and it must be taken unchanged.
    const Case cases[] = {
        {"float beyond float range",
         R"({)" + kept + R"("Settings":{"Vibration":false,"SoundValue":1e39}})",
         [](const GameData& d) { EXPECT_FLOAT_EQ(d.Settings.SoundValue, 1.0f); }},
        {"string for an integer",
         R"({)" + kept + R"("IternalData":{"SessionNum":"nine","RowGameRecord":4}})",
         [](const GameData& d) {
             // The text "nine" gives way to the default 0, which Init then counts up to 1.
             EXPECT_EQ(d.IternalData.SessionNum, 1);
             EXPECT_EQ(d.IternalData.RowGameRecord, 4);
         }},
        {"2^63 as a float", R"({)" + kept + R"("RhythmTotalScore":9223372036854775808.0})",
         [](const GameData& d) { EXPECT_EQ(d.RhythmTotalScore, 0); }},
        {"just below 2^63 as a float",
         R"({)" + kept + R"("RhythmTotalScore":9223372036854774784.0})",
         [](const GameData& d) { EXPECT_EQ(d.RhythmTotalScore, 9223372036854774784); }},
        {"enum 2^64-1",
         R"({)" + kept +
             R"("CurrencyData":[{"currencyType":18446744073709551615,"inspectorName":"X"}]})",
         [](const GameData& d) {
             ASSERT_EQ(d.CurrencyData.size(), 1u);
             // The bad number falls back to the default type. Cast to a signed type it would have
             // become -1, which must not slip through as a value.
             EXPECT_EQ(d.CurrencyData[0].CurrencyType(), CurrencyType::Coins);
             EXPECT_EQ(d.CurrencyData[0].InspectorName(), "X");
         }},
        {"unknown enum value",
         R"({)" + kept +
             R"("CurrencyData":[{"currencyType":2},{"placements":[{"currencyPlacementType":3,"count":5}]}]})",
         [](const GameData& d) {
             ASSERT_EQ(d.CurrencyData.size(), 2u);
             EXPECT_EQ(d.CurrencyData[0].CurrencyType(), CurrencyType::Gems);
             ASSERT_EQ(d.CurrencyData[1].placements.size(), 1u);
             // The entry stays in the list with its count and loses just the placement type. The
             // counter accepts 3 as both placements at once, but a stored entry names a single
             // one.
             EXPECT_EQ(d.CurrencyData[1].placements[0].count, 5);
         }},
        {"object for a list", R"({)" + kept + R"("TrackDatas":{"Record":1},"RhythmTotalScore":3})",
         [](const GameData& d) {
             // A value of the wrong shape empties this list, and the field after it is still read.
             EXPECT_TRUE(d.TrackDatas.empty());
             EXPECT_EQ(d.RhythmTotalScore, 3);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dataDir());
        std::filesystem::create_directories(dataDir());
        const std::string text = Tools::Base64::Encode(c.json);
        WriteFileText(text);
        DataService* service = MakeService();
        service->Init();
        EXPECT_FALSE(service->Data().Settings.Vibration) << "the good fields are kept";
        c.check(service->Data());
        auto aside = KeptAside();
        std::string error;
        // This is the one case whose value is good. Nothing was repaired, so there is no reason to
        // keep a copy.
        if (c.json.find("9223372036854774784") != std::string::npos) {
            EXPECT_TRUE(aside.empty()) << "the largest double below 2^63 fits";
        } else {
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_EQ(Tools::AtomicFile::Read(aside[0], error), text) << "kept byte for byte";
        }
        // Decodes what Init saved, this time collecting repairs. An empty list means that the next
        // start finds a clean record and does not set aside another copy.
        std::vector<std::string> repairs;
        GameData back;
        ASSERT_TRUE(DataService::Decode(FileText(), back, error, &repairs)) << error;
        // The message is built only if the check fails, and then the list has a first element.
        EXPECT_TRUE(repairs.empty()) << repairs.front();
        EXPECT_EQ(back, service->Data());
        Engine::DestroyImmediate(&service->GetGameObject());
    }
    // Checked once after the loop, as the log holds the messages of every case. They name the
    // field by its full path, with the index for list entries.
    EXPECT_TRUE(world().Logged("field \"Settings.SoundValue\": number 1e+39 is out of range"));
    EXPECT_TRUE(world().Logged("field \"CurrencyData[0].currencyType\": integer"));
    EXPECT_TRUE(world().Logged("currencyPlacementType\": unknown value 3"));
}

TEST_F(DataServiceTest, WhatTheEncoderWritesTheDecoderTakes) {
    // JSON has no notation for infinity or NaN, so these three test that the encoder still writes
    // something the decoder takes without a repair. The others are the limits of what a float can
    // hold.
    const float floats[] = {
        std::numeric_limits<float>::infinity(),  -std::numeric_limits<float>::infinity(),
        std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::max(),
        std::numeric_limits<float>::lowest(),    std::numeric_limits<float>::denorm_min()};
    for (float f : floats) {
        SCOPED_TRACE(f);
        GameData data;
        data.Settings.SoundValue = f;
        // Sits next to the odd value to show that it does not disturb its neighbour.
        data.Settings.MusicValue = 0.25f;
        // The smallest int64_t has no positive counterpart, so parsing the digits first and
        // negating afterwards would overflow.
        data.RhythmTotalScore = std::numeric_limits<int64_t>::min();
        GameData back;
        std::string error;
        std::vector<std::string> repairs;
        ASSERT_TRUE(DataService::Decode(DataService::Encode(data), back, error, &repairs)) << error;
        EXPECT_TRUE(repairs.empty());
        EXPECT_FLOAT_EQ(back.Settings.MusicValue, 0.25f);
        EXPECT_EQ(back.RhythmTotalScore, std::numeric_limits<int64_t>::min());
        if (std::isfinite(f)) {
            // Exact equality, since a finite float must come back with no rounding at all. The
            // non-finite ones are not compared, because only their readability is required.
            EXPECT_EQ(back.Settings.SoundValue, f);
        }
    }
}

TEST_F(DataServiceTest, SessionCountSaturates) {
    GameData data;
    // One more session would overflow the 32-bit count, so it must stay at 2147483647 in memory
    // and in the file.
    data.IternalData.SessionNum = std::numeric_limits<int32_t>::max();
    WriteFileText(DataService::Encode(data));
    DataService* service = MakeService();
    service->Init();
    EXPECT_EQ(service->Data().IternalData.SessionNum, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(Stored().IternalData.SessionNum, std::numeric_limits<int32_t>::max());
}

TEST_F(DataServiceTest, AnEmptyFileIsReportedAsEmpty) {
    // A lone line break is one byte long but holds no data, so it is reported as empty, not as bad
    // Base64.
    WriteFileText("\n");
    DataService* service = MakeService();
    service->Init();
    EXPECT_TRUE(world().Logged("(empty); kept it as"));
}

// What is in the file's place but cannot be read is not corrupt data: it stays, the app runs on
// the default profile in memory and never writes over it.
TEST_F(DataServiceTest, AFileThatCannotBeReadStaysAndNothingIsSaved) {
    struct Case {
        const char* name;
        std::function<bool()> make;  // false: cannot be made here
        const char* logged;
    };
    const Case cases[] = {
        {"FIFO", [&] { return ::mkfifo(File().c_str(), 0644) == 0; }, "is not a regular file"},
        {"folder", [&] { return std::filesystem::create_directory(File()); }, "is a folder"},
        {"no permission",
         [&] {
             // Starts from a good record, so that the missing permission is the one thing that
             // stops the read.
             WriteFileText(DataService::Encode(GameData{}));
             std::filesystem::permissions(File(), std::filesystem::perms::none);
             std::ifstream probe(File());
             return !probe;  // root reads it anyway
         },
         "Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dataDir());
        std::filesystem::create_directories(dataDir());
        // Skips a case the system cannot produce, such as the permission case when run as root.
        if (!c.make()) {
            continue;
        }
        // Looks at the entry itself without opening it, which also works for a FIFO and for a file
        // without permissions.
        const auto before = std::filesystem::symlink_status(File()).type();
        DataService* service = MakeService();
        service->Init();  // returns: a FIFO does not block it
        EXPECT_TRUE(service->InMemoryOnly());
        EXPECT_TRUE(world().Logged(c.logged));
        EXPECT_TRUE(world().Logged("it stays as it is, and the app runs on the default profile"));
        // The session is counted in memory even though it cannot be stored.
        EXPECT_EQ(service->Data().IternalData.SessionNum, 1);
        EXPECT_EQ(service->Data().CurrencyData, Profile().CurrencyData);
        EXPECT_FALSE(service->Save());
        // The service goes before the entry is compared, so a write at its end would be noticed
        // too.
        Engine::DestroyImmediate(&service->GetGameObject());
        EXPECT_EQ(std::filesystem::symlink_status(File()).type(), before);
        EXPECT_TRUE(KeptAside().empty());
        std::filesystem::permissions(File(), std::filesystem::perms::owner_all);
    }
}

TEST_F(DataServiceTest, SavesThroughALinkReplaceItsTarget) {
    // The link below is relative and resolves from its own folder, the data folder, in which this
    // one lies.
    const std::filesystem::path elsewhere = dataDir() / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    GameData data;
    data.IternalData.SessionNum = 41;
    std::string error;
    ASSERT_TRUE(
        Tools::AtomicFile::Write(elsewhere / "real.json", DataService::Encode(data), error));
    std::filesystem::create_symlink("elsewhere/real.json", File());
    DataService* service = MakeService();
    service->Init();
    EXPECT_EQ(service->Data().IternalData.SessionNum, 42);
    // Renaming a new file onto the link itself would turn it into a regular file and leave
    // real.json at 41.
    EXPECT_TRUE(std::filesystem::is_symlink(File())) << "the link stays a link";
    auto text = Tools::AtomicFile::Read(elsewhere / "real.json", error);
    ASSERT_TRUE(text);
    GameData stored;
    ASSERT_TRUE(DataService::Decode(*text, stored, error)) << error;
    EXPECT_EQ(stored.IternalData.SessionNum, 42);
    // The temporary file belongs beside the target, so this is the folder where a leftover would
    // be.
    for (const auto& entry : std::filesystem::directory_iterator(elsewhere)) {
        EXPECT_EQ(entry.path().filename(), "real.json") << "no temporary file left";
    }
}

TEST_F(DataServiceTest, StrayTemporaryFilesOfKilledWritersAreRemoved) {
    WriteFileText(DataService::Encode(GameData{}));
    // A number after .tmp- marks a writer's temporary file. The other two entries each miss one
    // condition: .tmp-1 has a number but is a folder, and .tmp-notes is a file without a number.
    const std::filesystem::path stray = File().string() + ".tmp-999999";
    std::ofstream(stray) << "half a record";
    std::filesystem::create_directory(File().string() + ".tmp-1");
    std::ofstream(File().string() + ".tmp-notes") << "not ours";
    Tools::AtomicFile::RemoveStrayTemps(dataDir());
    EXPECT_FALSE(std::filesystem::exists(stray));
    EXPECT_TRUE(std::filesystem::exists(File()));
    EXPECT_TRUE(std::filesystem::is_directory(File().string() + ".tmp-1")) << "only files go";
    EXPECT_TRUE(std::filesystem::exists(File().string() + ".tmp-notes"));
    // Makes sure the stray name is not the one this process would use for its own saves.
    EXPECT_NE(Tools::AtomicFile::TempPath(File()), stray);
}

TEST_F(DataServiceTest, DeleteSaveAndSetDefaultData) {
    DataService* service = MakeService();
    service->Init();
    service->Data().IternalData.RowGameRecord = 8;
    service->DeleteSave();
    EXPECT_FALSE(std::filesystem::exists(File()));
    EXPECT_EQ(service->Data().IternalData.RowGameRecord, 8) << "the live record is untouched";
    service->DeleteSave();  // nothing to delete: no error
    EXPECT_FALSE(world().Logged("cannot delete"));

    int raised = 0;
    // Subscribed before the reset, to show that the record's contents are replaced while its
    // subscribers are kept.
    service->Data().IternalData.EventUnlockedPremiums.Add([&] { ++raised; });
    service->SetDefaultData();
    EXPECT_EQ(service->Data(), Profile());
    service->Data().IternalData.EventUnlockedPremiums.Raise();
    EXPECT_EQ(raised, 1) << "subscribers of the live record stay subscribed";
    // The reset is saved at once and counts no session, unlike Init.
    EXPECT_EQ(Stored(), Profile());
    // Changes the live list and loads the profile again; a shared list would now be empty there
    // too.
    service->Data().CurrencyData.clear();
    EXPECT_FALSE(Profile().CurrencyData.empty()) << "the live record shares nothing with it";
}

// Damaged files come from outside: any change to a good file either reads as a record or is
// refused with a reason, never a crash.
TEST(DataServiceDecodeTest, MutatedFilesReadOrAreRefused) {
    // Uses no fixture, because encoding and decoding are static and need neither a service nor a
    // folder.
    GameData data;
    data.IternalData.unlockedCategories = {"category_farmanimals", "category_cars"};
    data.TrackDatas = {{true, 3, 4}};
    data.CurrencyData.push_back(CurrencyData{}.Build(CurrencyType::Coins));
    const std::string good = DataService::Encode(data);
    const std::string json = *Tools::Base64::Decode(good);
    // A fixed seed makes a failing mutation repeatable.
    std::mt19937 rng(99);
    int refused = 0;
    for (int i = 0; i < 2000; ++i) {
        // Half the time damage the Base64 text, half the time the JSON inside it.
        std::string bytes = i % 2 ? good : json;
        for (int k = 0, edits = 1 + static_cast<int>(rng() % 4); k < edits; ++k) {
            // Needs a text that is not empty. At most three edits come before the last one, each
            // erasing up to 8 bytes, and the record is far longer than 24.
            size_t at = rng() % bytes.size();
            switch (rng() % 3) {
                case 0:
                    bytes[at] = static_cast<char>(rng() & 0xFF);
                    break;
                case 1:
                    // Near the end fewer bytes remain than asked for, and erase stops at the end
                    // of the text.
                    bytes.erase(at, 1 + rng() % 8);
                    break;
                default:
                    // The literal has ten characters, so index 10 picks its closing zero byte, and
                    // a zero byte is sometimes inserted as well.
                    bytes.insert(at, 1, "{}[]\",:0e-"[rng() % 11]);
                    break;
            }
        }
        // Damaged JSON is wrapped in valid Base64 again; otherwise the damage would not get past
        // the first decoding step.
        const std::string text = i % 2 ? bytes : Tools::Base64::Encode(bytes);
        GameData out;
        std::string error;
        if (!DataService::Decode(text, out, error)) {
            EXPECT_FALSE(error.empty());
            ++refused;
        }
    }
    // Guards the test itself: if most mutations still read as records, they would be too mild to
    // test the refusals.
    EXPECT_GT(refused, 1000);
}

}  // namespace
}  // namespace Velvik::Core::Services
