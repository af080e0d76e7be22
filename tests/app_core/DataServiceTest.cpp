#include <gtest/gtest.h>

#include <fstream>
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
    GameData Stored() const {
        GameData data;
        std::string error;
        EXPECT_TRUE(DataService::Decode(FileText(), data, error)) << error;
        return data;
    }
    std::vector<std::filesystem::path> KeptAside() const {
        std::vector<std::filesystem::path> out;
        for (const auto& entry : std::filesystem::directory_iterator(dataDir())) {
            if (entry.path().filename().string().starts_with("Profile.json.corrupt-")) {
                out.push_back(entry.path());
            }
        }
        return out;
    }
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
    EXPECT_EQ(again->Data().IternalData.SessionNum, 2);
    EXPECT_EQ(Stored().IternalData.SessionNum, 2);
}

TEST_F(DataServiceTest, StoredTextIsBase64OfCompactJsonInDeclaredOrder) {
    DataService* service = MakeService();
    service->Init();
    GameData& d = service->Data();
    d = GameData{};
    d.CurrencyData.push_back(CurrencyData{}.Build(CurrencyType::Gems));
    d.CurrencyData[0].placements.push_back(PlacementData{}.Build(CurrencyPlacementType::Level));
    d.CurrencyData[0].placements[0].count = -3;
    d.Settings.SoundValue = 0.5f;
    d.IternalData.SessionNum = 7;
    d.IternalData.unlockedCategories = {"category_a", ""};
    d.IternalData.EventUnlockedPremiums.Add([] {});
    d.levelManagerAddressablesData.RandomLevels = {2, 0};
    d.RhythmTotalScore = 5'000'000'000;
    d.TrackDatas.push_back(TrackData{true, 12, 3});
    d.DailyData.LastRewardDate = "Ωmega \"quoted\"";
    ASSERT_TRUE(service->Save());

    const std::string text = FileText();
    EXPECT_EQ(
        text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
        std::string::npos)
        << "one line of Base64, nothing else";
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
    Restart();
    DataService* reader = MakeService();
    reader->Load();
    EXPECT_EQ(reader->Data(), saved);
    EXPECT_EQ(reader->Data().CurrencyData[0].InspectorName(), "Gems");
    EXPECT_FALSE(reader->Data().IternalData.EventUnlockedPremiums.HasSubscribers());
}

TEST_F(DataServiceTest, MissingKeysKeepTheDefaultsOfAFreshRecord) {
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
    EXPECT_EQ(service->Data().IternalData.SessionNum, 5);
    EXPECT_TRUE(service->Data().CurrencyData.empty()) << "the profile is for first runs only";
    EXPECT_TRUE(KeptAside().empty());
}

TEST_F(DataServiceTest, NoDefaultProfileLogsTheErrorAndStillEndsWithARecord) {
    DataService* service = MakeService(false);
    service->Init();
    ASSERT_EQ(world().CountLogged("Data Service: Default Data Profile is null"), 1);
    auto it = std::find_if(world().Logs().begin(), world().Logs().end(), [](const auto& e) {
        return e.message.find("Data Service: Default Data") == 0;
    });
    EXPECT_EQ(it->level, Engine::LogLevel::Error);
    EXPECT_EQ(it->context, "DataService");
    EXPECT_EQ(service->Data().IternalData.SessionNum, 1);
    EXPECT_EQ(Stored().IternalData.SessionNum, 1);
}

TEST_F(DataServiceTest, UnreadableFileIsKeptAsideAndTheProfileUsed) {
    const std::string cases[] = {
        "",
        "not base64 at all!",
        "Zm9v",  // "foo"
        Tools::Base64::Encode("[1,2]"),
        Tools::Base64::Encode("{\"IternalData\":{\"SessionNum\":\"nine\"}}"),
        Tools::Base64::Encode("{\"DailyData\":{\"LastRewardDate\":\"\xff\xfe\"}}"),
        Tools::Base64::Encode("{\"IternalData\":{\"SessionNum\":3}").substr(0, 20),
    };
    int round = 0;
    for (const std::string& bad : cases) {
        SCOPED_TRACE(bad);
        ++round;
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
        EXPECT_EQ(service->Data(), expected);
        EXPECT_EQ(Stored(), expected);
        Engine::DestroyImmediate(&service->GetGameObject());
    }
}

TEST_F(DataServiceTest, AFailedSaveIsReportedAndLeavesTheOldFile) {
    DataService* service = MakeService();
    service->Init();
    const std::string before = FileText();
    // A folder where the temporary file must go makes the write fail, even for root.
    std::filesystem::create_directory(dataDir() / "Profile.json.tmp");
    service->Data().IternalData.SessionNum = 99;
    EXPECT_FALSE(service->Save());
    EXPECT_TRUE(world().Logged("Data Service: save failed"));
    EXPECT_EQ(FileText(), before);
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
    service->Data().IternalData.EventUnlockedPremiums.Add([&] { ++raised; });
    service->SetDefaultData();
    EXPECT_EQ(service->Data(), Profile());
    service->Data().IternalData.EventUnlockedPremiums.Raise();
    EXPECT_EQ(raised, 1) << "subscribers of the live record stay subscribed";
    EXPECT_EQ(Stored(), Profile());
    service->Data().CurrencyData.clear();
    EXPECT_FALSE(Profile().CurrencyData.empty()) << "the live record shares nothing with it";
}

// Damaged files come from outside: any change to a good file either reads as a record or is
// refused with a reason, never a crash.
TEST(DataServiceDecodeTest, MutatedFilesReadOrAreRefused) {
    GameData data;
    data.IternalData.unlockedCategories = {"category_farmanimals", "category_cars"};
    data.TrackDatas = {{true, 3, 4}};
    data.CurrencyData.push_back(CurrencyData{}.Build(CurrencyType::Coins));
    const std::string good = DataService::Encode(data);
    const std::string json = *Tools::Base64::Decode(good);
    std::mt19937 rng(99);
    int refused = 0;
    for (int i = 0; i < 2000; ++i) {
        // Half the time damage the Base64 text, half the time the JSON inside it.
        std::string bytes = i % 2 ? good : json;
        for (int k = 0, edits = 1 + static_cast<int>(rng() % 4); k < edits; ++k) {
            size_t at = rng() % bytes.size();
            switch (rng() % 3) {
                case 0:
                    bytes[at] = static_cast<char>(rng() & 0xFF);
                    break;
                case 1:
                    bytes.erase(at, 1 + rng() % 8);
                    break;
                default:
                    bytes.insert(at, 1, "{}[]\",:0e-"[rng() % 11]);
                    break;
            }
        }
        const std::string text = i % 2 ? bytes : Tools::Base64::Encode(bytes);
        GameData out;
        std::string error;
        if (!DataService::Decode(text, out, error)) {
            EXPECT_FALSE(error.empty());
            ++refused;
        }
    }
    EXPECT_GT(refused, 1000);
}

}  // namespace
}  // namespace Velvik::Core::Services
