/*
 * Opens on the category in its properties, starts loading its sounds and fills the holder with a
 * button per sound, then puts the list back at the remembered position. From then on Update copies
 * the list's position into the static s_scrollPosition until the screen is closing. A tap on the
 * back button stops the scrolling and zeroes that memory. OnOpen and Update both find the scrolled
 * list through ListContent.
 */
#include "catalogue/CategoryScreen.h"

#include "catalogue/SoundButton.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "localization/DLocalizationManager.h"

namespace Gigglewick {

using Velvik::Core::Services::UI::ScreenOpenProperties;

GW_REGISTER_COMPONENT(CategoryScreen)

Engine::Vector2 CategoryScreen::s_scrollPosition{0, 0};

void CategoryScreen::Reflect(Engine::FieldVisitor& v) {
    UIScreen::Reflect(v);
    v.Field("_soundButton", _soundButton);
    v.Field("_backButton", _backButton);
    v.Field("_soundButtonsHolder", _soundButtonsHolder);
    v.Field("_title", _title);
}

// The object that scrolls is the holder's parent, not the holder itself. The result is null when
// the holder is unset, has no parent or the parent has no RectTransform.
Engine::RectTransform* CategoryScreen::ListContent() const {
    Engine::RectTransform* holder = _soundButtonsHolder.Get();
    Engine::GameObject* parent = holder ? holder->GetGameObject().Parent() : nullptr;
    return parent ? dynamic_cast<Engine::RectTransform*>(&parent->GetTransform()) : nullptr;
}

void CategoryScreen::OnOpen(std::shared_ptr<ScreenOpenProperties> args) {
    UIScreen::OnOpen(args);
    // Without a category no list is built, yet the back button and the scroll position below are
    // still set up.
    if (auto* props = dynamic_cast<CategoryScreenOpenProperties*>(args.get());
        props && props->SoundCategory) {
        _soundCategory = props->SoundCategory;
        _soundCategory->LoadSounds();
        if (Engine::Text* title = _title.Get()) {
            title->SetText(
                DTools::DLocalizationManager::Instance().GetLocalText(_soundCategory->NameKey()));
        }
        _scroll = GetGameObject().GetComponentInChildren<Engine::ScrollRect>(true);
        Engine::RectTransform* holder = _soundButtonsHolder.Get();
        if (!_soundButton || !holder) {
            Engine::Log::Error("Category screen: no sound button template or holder", this);
        } else if (_soundCategory->Sounds()) {
            for (const auto& sound : *_soundCategory->Sounds()) {
                Engine::GameObject* entry =
                    Engine::Prefab::Instantiate(*_soundButton.Get(), &holder->GetGameObject());
                if (SoundButton* button = entry ? entry->GetComponent<SoundButton>() : nullptr) {
                    button->Init(sound);
                }
            }
        }
    }
    if (Engine::Button* back = _backButton.Get()) {
        back->onClick.Add(this, [this] { OnBack(); });
    }
    // Has to follow the loop above: the rebuild can only measure buttons that already exist.
    if (Engine::RectTransform* content = ListContent()) {
        // Sized now, so the scroll view does not pull a remembered position back before the
        // first layout.
        Engine::LayoutRebuilder::Rebuild(GetGameObject());
        content->SetAnchoredPosition(s_scrollPosition);
    }
}

void CategoryScreen::Update() {
    UIScreen::Update();
    // Keeps the zero from OnBack while the screen closes; a further copy could bring the old
    // offset back.
    if (IsClosing()) {
        return;
    }
    if (Engine::RectTransform* content = ListContent()) {
        s_scrollPosition = content->AnchoredPosition();
    }
}

void CategoryScreen::OnBack() {
    if (Engine::ScrollRect* scroll = _scroll.Get()) {
        // Freezes the list so that leftover momentum cannot move it after the tap.
        scroll->SetVertical(false);
        scroll->StopMovement();
    }
    s_scrollPosition = {0, 0};
}

}  // namespace Gigglewick
