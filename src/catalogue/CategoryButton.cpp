/*
 * Turns one catalogue category or special screen into a menu entry with an icon, a title and a
 * click that opens its screen. Each Init stores the name, the type and the opening action, then
 * InitCommon fills the entry and starts two coroutines, one for the colours and one that lets
 * Update begin hiding the icon off screen. An entry of type Ad is laid out across two grid cells
 * and, until its name is in the saved unlocked list, a click asks for a rewarded video before the
 * action runs.
 */
#include "catalogue/CategoryButton.h"

#include <algorithm>

#include "catalogue/CategoryScreen.h"
#include "catalogue/EntryColours.h"
#include "catalogue/IRewardedVideoShower.h"
#include "catalogue/RewardedUnlock.h"
#include "catalogue/UiRectUtility.h"
#include "core/DataService.h"
#include "core/ServiceLocator.h"
#include "engine/core/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "localization/DLocalizationManager.h"
#include "ui/UIService.h"

namespace Gigglewick {

using Velvik::Core::Services::ServiceLocator;
using Velvik::Core::Services::UI::ScreenOpenProperties;
using Velvik::Core::Services::UI::UIService;

GW_REGISTER_COMPONENT(CategoryButton)

void CategoryButton::Reflect(Engine::FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("_icon", _icon);
    v.Field("_bottom", _bottom);
    v.Field("_content", _content);
    v.Field("_title", _title);
    v.Field("_vipBackground", _vipBackground);
    v.Field("_vipTitle", _vipTitle);
    v.Field("_adIcon", _adIcon);
    v.Field("_colors", _colors);
    v.Inject("_uiService", &CategoryButton::_uiService);
    v.Inject("_dataService", &CategoryButton::_dataService);
}

CategoryButton* CategoryButton::Init(std::shared_ptr<SoundsHolder::SoundCategory> category) {
    if (!category) {
        Engine::Log::Error("Category button: no category", this);
        return this;
    }
    _name = category->NameKey();
    _categoryType = category->Type();
    Engine::Handle<CategoryButton> self(this);
    // The action keeps the category alive through its shared pointer and reaches the entry through
    // a handle, which may be empty by then.
    _onClickAction = [self, category] {
        if (CategoryButton* button = self.Get(); button && button->_uiService) {
            button->_uiService->Screens().OpenScreen(
                std::make_shared<CategoryScreen::CategoryScreenOpenProperties>(category), true,
                true);
        }
    };
    InitCommon(category->ModelIcon().key);
    return this;
}

CategoryButton* CategoryButton::Init(std::shared_ptr<SoundsHolder::SpecialScreen> screen) {
    if (!screen) {
        Engine::Log::Error("Category button: no special entry", this);
        return this;
    }
    _name = screen->NameKey();
    _categoryType = screen->GetCategoryType();
    Engine::Handle<CategoryButton> self(this);
    // The screen type is all the action needs, so the special entry itself is not kept.
    const ProjectConstants::UIScreenType type = screen->ScreenType();
    _onClickAction = [self, type] {
        if (CategoryButton* button = self.Get(); button && button->_uiService) {
            button->_uiService->Screens().OpenScreen(std::make_shared<ScreenOpenProperties>(type),
                                                     true, true);
        }
    };
    InitCommon(screen->ModelIcon().key);
    return this;
}

void CategoryButton::InitCommon(const std::string& modelKey) {
    // Injection comes before the lock icon is set, because IsUnlocked reads _dataService and
    // counts an Ad entry as locked without it.
    ServiceLocator::InjectServicesInComponent(ServiceLocator::Default(), this);

    _button = GetGameObject().GetComponentInChildren<Engine::Button>(true);
    if (Engine::Button* button = _button.Get()) {
        // Cleared so that a second Init replaces the handler; otherwise one click would run
        // OnClick twice.
        button->onClick.Clear();
        button->onClick.Add(this, [this] { OnClick(); });
    } else {
        Engine::Log::Error("Category button: no button in the entry", this);
    }

    const bool ad = _categoryType == SoundsHolder::CategoryType::Ad;
    if (Engine::GameObject* vip = _vipTitle.Get()) {
        vip->SetActive(ad);
    }
    if (Engine::Image* lock = _adIcon.Get()) {
        lock->GetGameObject().SetActive(!IsUnlocked());
    }
    if (Engine::Image* bottom = _bottom.Get()) {
        bottom->SetEnabled(!ad);
    }
    if (ad) {
        LayOutAdEntry();
    }

    _iconInstance.Create(modelKey, _icon.Get());
    if (Engine::Text* title = _title.Get()) {
        title->SetText(DTools::DLocalizationManager::Instance().GetLocalText(_name));
    }

    StartCoroutine(ColourTask());
    StartCoroutine(VisibilityTask());
}

void CategoryButton::LayOutAdEntry() {
    if (Engine::Image* content = _content.Get()) {
        content->SetSpriteKey(_vipBackground);
        content->SetColor(Engine::Color::White());
    }
    auto* grid = GetGameObject().GetComponentInParent<Engine::GridLayoutGroup>(true);
    Engine::GameObject* parent = GetGameObject().Parent();
    // Outside a grid the entry gets the Ad background but keeps its own size.
    if (!grid || !parent) {
        return;
    }
    // The placeholder keeps the next cell free for the face that spans it.
    Engine::GameObject* placeholder = Engine::GameObject::Create("Placeholder", parent);
    placeholder->AddComponent<Engine::RectTransform>();
    placeholder->SetAsLastSibling();
    if (Engine::Image* content = _content.Get()) {
        auto& rect = static_cast<Engine::RectTransform&>(content->GetTransform());
        // With a parent 300 wide and a spacing of 20, anchor 2 puts the right edge at 600 and the
        // offset adds 20: 620, which is two cells and the gap between them.
        rect.SetAnchorMax({2, 1});
        rect.SetOffsetMax({grid->Spacing().x, 0});
    }
}

Engine::Task CategoryButton::ColourTask() {
    co_await Engine::NextFrame();
    EntryColours::Apply(GetGameObject(), _colors, _bottom.Get(), _iconInstance);
}

Engine::Task CategoryButton::VisibilityTask() {
    co_await Engine::NextFrame();
    co_await Engine::NextFrame();
    // Until this is set Update leaves the icon's visibility alone, so the first on-screen test
    // comes only after two frames.
    _checkIsRectOnScreen = true;
}

// Other types are open from the start. An Ad entry is open only when its name key is in the saved
// list, so without the data service it stays locked.
bool CategoryButton::IsUnlocked() const {
    if (_categoryType != SoundsHolder::CategoryType::Ad) {
        return true;
    }
    if (!_dataService) {
        return false;
    }
    const auto& unlocked = _dataService->Data().IternalData.unlockedCategories;
    return std::find(unlocked.begin(), unlocked.end(), _name) != unlocked.end();
}

bool CategoryButton::IconVisible() const {
    return _iconInstance.Visible();
}

// Update tests the entry's own rect, not the content's, so the hidden parts can be shown again
// when the entry scrolls back.
void CategoryButton::SetIconVisible(bool visible) {
    _iconInstance.SetVisible(visible);
    if (Engine::Image* content = _content.Get()) {
        content->GetGameObject().SetActive(visible);
    }
}

void CategoryButton::OnDestroy() {
    _iconInstance.Destroy();
}

void CategoryButton::Update() {
    _iconInstance.Refresh();
    if (!_checkIsRectOnScreen || !_iconInstance.Icon()) {
        return;
    }
    auto* rect = dynamic_cast<Engine::RectTransform*>(&GetTransform());
    if (!rect) {
        return;
    }
    const bool onScreen = UiRectUtility::IsRectOnScreen(*rect);
    // Acts only on a change, so the content is not switched on or off every frame.
    if (onScreen != IconVisible()) {
        SetIconVisible(onScreen);
    }
}

void CategoryButton::OnClick() {
    if (IsUnlocked()) {
        if (_onClickAction) {
            _onClickAction();
        }
        return;
    }
    // With no video shower the click does nothing and the entry stays locked.
    IRewardedVideoShower* ads = IRewardedVideoShower::Instance();
    if (!ads) {
        return;
    }
    // The unlock and its save belong to the user whatever became of this entry meanwhile (the
    // menu may have closed while the video ran); only opening the category needs the entry.
    Engine::Handle<CategoryButton> self(this);
    Engine::Handle<Velvik::Core::Services::DataService> data = _dataService;
    Engine::Handle<UIService> ui = _uiService;
    // The name is copied into the callback because the entry it came from may be destroyed before
    // the video ends.
    ads->ShowRewardedVideo([] {},
                           [self, data, name = _name] {
                               if (auto* service = data.Get()) {
                                   service->Data().IternalData.unlockedCategories.push_back(name);
                                   service->Save();
                               }
                               CategoryButton* button = self.Get();
                               // The action runs directly, not through OnClick, so the lock is not
                               // tested again.
                               if (button && button->_onClickAction) {
                                   button->_onClickAction();
                               }
                           },
                           [ui] { RewardedUnlock::ShowVideoFailedToast(ui.Get()); }, nullptr);
}

}  // namespace Gigglewick
