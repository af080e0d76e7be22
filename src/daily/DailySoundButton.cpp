/*
 * Shows one calendar day and reacts to taps on it. Init fills the button, labels and icon from the
 * category and starts VisibilityTask, which after two frames lets Update compare the icon's
 * visibility with the rectangle's place on the screen. A tap reaches OnClick, which goes on to
 * OpenCategory or shows a toast according to the `_opened` value stored by Init; ForceClick skips
 * that check.
 */
#include "daily/DailySoundButton.h"

#include "catalogue/CategoryScreen.h"
#include "catalogue/UiRectUtility.h"
#include "core/ServiceLocator.h"
#include "engine/core/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "localization/DLocalizationManager.h"
#include "ui/UIService.h"
#include "ui/UIToastType.h"

namespace Gigglewick {

using Velvik::Core::Services::ServiceLocator;
using Velvik::Core::Services::UI::UIService;

GW_REGISTER_COMPONENT(DailySoundButton)

void DailySoundButton::Reflect(Engine::FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("lockedSprite", lockedSprite);
    v.Field("icon", icon);
    v.Field("content", content);
    v.Field("title", title);
    v.Field("dayTitle", dayTitle);
    v.Field("lockIcon", lockIcon);
    v.Inject("_uiService", &DailySoundButton::_uiService);
}

DailySoundButton* DailySoundButton::Init(std::shared_ptr<SoundsHolder::SoundCategory> category,
                                         bool opened, int id) {
    ServiceLocator::InjectServicesInComponent(ServiceLocator::Default(), this);
    _opened = opened;
    _category = std::move(category);
    _button = GetGameObject().GetComponentInChildren<Engine::Button>(true);
    // The sprite is replaced for a locked day only; an opened one keeps the picture its button
    // already has.
    if (!_opened && _button) {
        if (auto* picture = _button->GetGameObject().GetComponent<Engine::Image>()) {
            picture->SetSpriteKey(lockedSprite);
        }
    }
    if (Engine::GameObject* lock = lockIcon.Get()) {
        lock->SetActive(!_opened);
    }
    if (Engine::Button* button = _button.Get()) {
        // Clearing first keeps a repeated Init from leaving two handlers on the button, which
        // would answer one tap twice.
        button->onClick.Clear();
        button->onClick.Add(this, [this] { OnClick(); });
    } else {
        Engine::Log::Error("Daily sound button: no button", this);
    }
    auto& texts = DTools::DLocalizationManager::Instance();
    // Without a category the icon and title stay as they are, yet the day label below is still
    // filled in.
    if (_category) {
        _iconInstance.Create(_category->ModelIcon().key, icon.Get());
        if (Engine::TextLabel* label = title.Get()) {
            label->SetText(texts.GetLocalText(_category->NameKey()));
        }
    }
    if (Engine::TextLabel* label = dayTitle.Get()) {
        // `id` is printed as it comes, so the caller passes the number to be read: 3 gives the
        // localized word, a space and "3".
        label->SetText(texts.GetLocalText("daily_day") + " " + std::to_string(id));
    }
    StartCoroutine(VisibilityTask());
    return this;
}

Engine::Task DailySoundButton::VisibilityTask() {
    co_await Engine::NextFrame();
    co_await Engine::NextFrame();
    _checkIsRectOnScreen = true;
}

void DailySoundButton::Update() {
    // Stands before the early return so that the icon is refreshed in every frame, including those
    // before the visibility check starts.
    _iconInstance.Refresh();
    auto* rect = dynamic_cast<Engine::RectTransform*>(&GetTransform());
    if (!_checkIsRectOnScreen || !_iconInstance.Icon() || !rect) {
        return;
    }
    const bool onScreen = UiRectUtility::IsRectOnScreen(*rect);
    // `Visible()` holds the last state, so the icon and the face are switched only when the
    // rectangle enters or leaves the screen.
    if (onScreen != _iconInstance.Visible()) {
        _iconInstance.SetVisible(onScreen);
        if (Engine::Image* face = content.Get()) {
            face->GetGameObject().SetActive(onScreen);
        }
    }
}

void DailySoundButton::OnClick() {
    if (_opened) {
        OpenCategory();
        return;
    }
    if (UIService* ui = _uiService.Get()) {
        ui->Toasts().ShowToast(
            ProjectConstants::UIToastType::Info,
            DTools::DLocalizationManager::Instance().GetLocalText("daily_sound_locked"));
    }
}

void DailySoundButton::ForceClick() {
    OpenCategory();
}

void DailySoundButton::OpenCategory() {
    UIService* ui = _uiService.Get();
    if (!ui || !_category) {
        return;
    }
    ui->Screens().OpenScreen(
        std::make_shared<CategoryScreen::CategoryScreenOpenProperties>(_category), true, true);
}

void DailySoundButton::OnDestroy() {
    _iconInstance.Destroy();
}

}  // namespace Gigglewick
