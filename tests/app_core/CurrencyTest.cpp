/*
 * Checks the currency service and the on-screen counter against a data service that also counts
 * its saves. The fixture puts both services under one root, adds the locator after them, then
 * empties the currency list and resets the save count. Tests change amounts through the service
 * and compare the live list, the change events and the save count. Counter tests watch a label
 * that records its text while amounts change and the counter is switched off and on.
 */
#include <gtest/gtest.h>

#include "core/CurrencyCounter.h"
#include "core/CurrencyService.h"
#include "core/DataService.h"
#include "core/ServiceLocator.h"
#include "engine/core/GameObject.h"
#include "tests/app_core/AppCoreFixture.h"

namespace Velvik::Core::Services {
namespace {

/// Counts saves; registered as DataService like its base.
class CountingDataService : public DataService {
    GW_COMPONENT(CountingDataService, DataService)
public:
    int saves = 0;
    // Counts before calling the base, so a save that fails is counted as well.
    bool Save() override {
        ++saves;
        return DataService::Save();
    }
};

class TestLabel : public Engine::Component, public Tools::ITextLabel {
    GW_COMPONENT(TestLabel, Engine::Component)
public:
    void SetText(const std::string& text) override {
        _text = text;
        ++sets;
    }
    const std::string& Text() const override { return _text; }
    // Counts calls, not changes: setting the same text again still adds one.
    int sets = 0;

private:
    std::string _text;
};

GW_REGISTER_COMPONENT(CountingDataService)
GW_REGISTER_COMPONENT(TestLabel)

class CurrencyTest : public Testing::AppCoreTest {
protected:
    CurrencyTest() {
        Engine::GameObject* root = Engine::GameObject::Create("ServiceLocator");
        data = Engine::GameObject::Create("Data", root)->AddComponent<CountingDataService>();
        Author(*data,
               {{"_profileName", "Currency"}, {"_defaultProfile", "profiles/DefaultProfile.json"}});
        currency = Engine::GameObject::Create("Currency", root)->AddComponent<CurrencyService>();
        locator = root->AddComponent<ServiceLocator>();
        // The default profile brings currency entries of its own; without this, tests could not
        // count on their first entry being at index 0.
        data->Data().CurrencyData.clear();  // the live list the service holds
        data->saves = 0;
        // Subscribed after the setup, so events counts what the test itself causes.
        currency->CurrencyChanged().Add([this] { ++events; });
    }
    std::vector<CurrencyData>& List() { return data->Data().CurrencyData; }

    // The object stays inactive until the label is there and the fields are authored, so the
    // counter first becomes active fully set up.
    TestLabel* MakeCounter(const nlohmann::json& fields) {
        Engine::GameObject* object = Engine::GameObject::Create("Counter");
        object->SetActive(false);
        auto* label = object->AddComponent<TestLabel>();
        Author(*object->AddComponent<CurrencyCounter>(), fields);
        object->SetActive(true);
        return label;
    }

    CountingDataService* data = nullptr;
    CurrencyService* currency = nullptr;
    ServiceLocator* locator = nullptr;
    int events = 0;
};

constexpr auto Coins = CurrencyType::Coins;
constexpr auto Gems = CurrencyType::Gems;
constexpr auto Global = CurrencyPlacementType::Global;
constexpr auto Level = CurrencyPlacementType::Level;

TEST_F(CurrencyTest, RegisteredUnderItsInterface) {
    EXPECT_EQ(locator->GetService<ICurrencyService>(), static_cast<ICurrencyService*>(currency));
    // Asking for the concrete class finds nothing; users must ask for the interface.
    EXPECT_FALSE(locator->HasService<CurrencyService>());
}

TEST_F(CurrencyTest, ReadingNeverCreatesEntries) {
    EXPECT_EQ(currency->GetCurrency(Coins, Global), 0);
    EXPECT_TRUE(List().empty());
    // An entry with no placements is the second way for an amount to be missing, and it must also
    // read as 0 without being filled in.
    List().push_back(CurrencyData{}.Build(Gems));
    EXPECT_EQ(currency->GetCurrency(Gems, Level), 0);
    EXPECT_TRUE(List()[0].placements.empty());
    EXPECT_FALSE(currency->CheckEnoughCurrency(Gems, Level, 1));
    EXPECT_TRUE(currency->CheckEnoughCurrency(Gems, Level, 0));
    // Neither count can be negative, so a sum of 0 proves that both are 0.
    EXPECT_EQ(events + data->saves, 0);
}

TEST_F(CurrencyTest, SetOnAnEmptyListBuildsNamedEntriesAndSavesOnce) {
    currency->SetCurrency(Coins, Level, 5);
    ASSERT_EQ(List().size(), 1u);
    EXPECT_EQ(List()[0].InspectorName(), "Coins");
    EXPECT_EQ(List()[0].CurrencyType(), Coins);
    ASSERT_EQ(List()[0].placements.size(), 1u);
    EXPECT_EQ(List()[0].placements[0].CurrencyPlacementType(), Level);
    EXPECT_EQ(List()[0].placements[0].count, 5);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(data->saves, 1);

    currency->SetCurrency(Coins, Global, -7);
    // Level goes from 5 to 3, and Global at -7 is not touched by it.
    currency->AddCurrency(Coins, Level, -2);
    EXPECT_EQ(List()[0].placements.size(), 2u) << "one entry per placement";
    EXPECT_EQ(currency->GetCurrency(Coins, Global), -7) << "amounts are not bounded";
    EXPECT_EQ(currency->GetCurrency(Coins, Level), 3);
    // 3 + INT_MAX does not fit an int, so the result stops at INT_MAX.
    currency->AddCurrency(Coins, Level, INT_MAX);
    EXPECT_EQ(currency->GetCurrency(Coins, Level), INT_MAX) << "saturates instead of wrapping";

    // The app ends first, so the reader can get the amounts from the file alone. Level was created
    // first, which puts Global at index 1.
    Restart();
    DataService* reader = Engine::GameObject::Create("Reader")->AddComponent<DataService>();
    Author(*reader, {{"_profileName", "Currency"}});
    reader->Load();
    EXPECT_EQ(reader->Data().CurrencyData[0].placements[1].count, -7) << "stored at once";
}

TEST_F(CurrencyTest, SpendSucceedsOnTheExactAmountOnly) {
    currency->SetCurrency(Gems, Global, 4);
    // Setting up the 4 gems raised an event and saved; the counts start again here so that they
    // describe the spends.
    events = data->saves = 0;
    EXPECT_FALSE(currency->TrySpendCurrency(Gems, Global, 5));
    EXPECT_EQ(currency->GetCurrency(Gems, Global), 4);
    EXPECT_EQ(events + data->saves, 0) << "a refused spend changes nothing";
    EXPECT_TRUE(currency->TrySpendCurrency(Gems, Global, 4));
    EXPECT_EQ(currency->GetCurrency(Gems, Global), 0);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(data->saves, 1);
}

TEST_F(CurrencyTest, MoveFromAnUnsetPlacementCreatesItWithZero) {
    currency->SetCurrency(Coins, Global, 10);
    events = data->saves = 0;
    // The source comes before the target. Level has no entry, so nothing is added to Global's 10,
    // yet the move still raises two events and saves twice.
    currency->MoveCurrency(Coins, Level, Global);
    EXPECT_EQ(currency->GetCurrency(Coins, Global), 10);
    ASSERT_EQ(List()[0].placements.size(), 2u);
    EXPECT_EQ(List()[0].placements[1].CurrencyPlacementType(), Level);
    EXPECT_EQ(List()[0].placements[1].count, 0);
    EXPECT_EQ(events, 2);
    EXPECT_EQ(data->saves, 2);
    // The whole amount goes across: Global drops from 10 to 0 and Level rises from 0 to 10.
    currency->MoveCurrency(Coins, Global, Level);
    EXPECT_EQ(currency->GetCurrency(Coins, Global), 0);
    EXPECT_EQ(currency->GetCurrency(Coins, Level), 10);
}

TEST_F(CurrencyTest, FirstEntryOfATypeIsTheOneUsed) {
    CurrencyData first = CurrencyData{}.Build(Coins);
    first.placements.push_back(PlacementData{}.Build(Global));
    first.placements.back().count = 1;
    first.placements.push_back(PlacementData{}.Build(Global));
    first.placements.back().count = 2;
    CurrencyData second = CurrencyData{}.Build(Coins);
    second.placements.push_back(PlacementData{}.Build(Global));
    second.placements.back().count = 3;
    // Duplicates of both kinds: two Coins entries, and two Global placements within the first.
    // Reading gives 1, not the sum 6, and writing changes that same placement.
    List() = {first, second};
    EXPECT_EQ(currency->GetCurrency(Coins, Global), 1);
    currency->SetCurrency(Coins, Global, 9);
    EXPECT_EQ(List()[0].placements[0].count, 9);
    EXPECT_EQ(List()[0].placements[1].count, 2);
    EXPECT_EQ(List()[1].placements[0].count, 3);
}

TEST_F(CurrencyTest, CounterShowsTheSumOfItsPlacementsWhileActive) {
    currency->SetCurrency(Gems, Global, 30);
    currency->SetCurrency(Gems, Level, 12);
    currency->SetCurrency(Coins, Level, 1000);
    // The value 3 covers both placements, 30 + 12 = 42, and 2 is Level alone. The 1000 coins must
    // not show up in either. This counter leaves rightModificator out and gets the sprite tag
    // after its number.
    TestLabel* both =
        MakeCounter({{"currencyType", 2}, {"currencyPlacementTypes", 3}, {"leftModificator", "x"}});
    TestLabel* level =
        MakeCounter({{"currencyType", 2}, {"currencyPlacementTypes", 2}, {"rightModificator", ""}});
    EXPECT_EQ(both->Text(), "x42<sprite index=0>");
    EXPECT_EQ(level->Text(), "12");

    currency->AddCurrency(Gems, Level, 1);
    EXPECT_EQ(both->Text(), "x43<sprite index=0>");
    EXPECT_EQ(level->Text(), "13");

    level->GetGameObject().SetActive(false);
    // Taken after the switch-off, so a text update during deactivation would not be mistaken for
    // one caused by the new amount.
    const int sets = level->sets;
    currency->AddCurrency(Gems, Level, 1);
    EXPECT_EQ(level->sets, sets) << "an inactive counter is unsubscribed";
    level->GetGameObject().SetActive(true);
    // 12 plus the two additions of 1, the second of which was missed while inactive.
    EXPECT_EQ(level->Text(), "14") << "and refreshes when it is active again";
}

TEST_F(CurrencyTest, CounterWithoutALabelSaysSoAndDoesNothing) {
    auto* counter = Engine::GameObject::Create("Bare")->AddComponent<CurrencyCounter>();
    EXPECT_TRUE(world().Logged("Currency Counter: no text label"));
    // Neither this call nor the change event below has a label to write to; the test passes if
    // both return.
    counter->Refresh();
    currency->AddCurrency(Coins, Global, 1);
}

}  // namespace
}  // namespace Velvik::Core::Services
