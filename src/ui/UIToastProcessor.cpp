/*
 * Builds a toast from the first template of the wanted type and remembers it until it closes. The
 * memory is a shared state that the toast's callback reaches through a weak pointer.
 */
#include "ui/UIToastProcessor.h"

#include "engine/core/FieldVisitor.h"

#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "ui/TemplateField.h"

namespace Velvik::Core::Services::UI {

void UIToastProcessor::Options::Reflect(Engine::FieldVisitor& v) {
    v.Field("startSortOrder", startSortOrder);
    v.Field("toastsHolder", toastsHolder);
    v.Field("toasts", toasts);
}

UIToastProcessor::UIToastProcessor(Options options) : _options(std::move(options)) {}

const Engine::TemplateAsset* UIToastProcessor::FindTemplate(
    ProjectConstants::UIToastType type) const {
    for (const auto& entry : _options.Toasts()) {
        if (!entry) {
            continue;
        }
        auto authored =
            TemplateField::RootInteger(*entry.Get(), UIToast::StaticType(), "toastType");
        if (authored && *authored == static_cast<long long>(type)) {
            return entry.Get();
        }
    }
    return nullptr;
}

UIToast* UIToastProcessor::ShowToast(ProjectConstants::UIToastType toastType, std::string text) {
    const Engine::TemplateAsset* asset = FindTemplate(toastType);
    if (!asset) {
        Engine::Log::Error("No toast template of type " +
                           std::to_string(static_cast<int>(toastType)));
        return nullptr;
    }
    // Close runs the old toast's callback at once, which clears openedToast before the new toast
    // is stored. Closing it after the store would wipe the new handle instead.
    if (UIToast* old = _state->openedToast.Get()) {
        old->Close();
    }
    Engine::GameObject* copy = Engine::Prefab::Instantiate(*asset, _options.ToastHolder());
    UIToast* toast = copy ? copy->GetComponent<UIToast>() : nullptr;
    if (!toast) {
        Engine::Log::Error("Toast template \"" + asset->key + "\" built no UIToast");
        if (copy) {
            Engine::Destroy(copy);
        }
        return nullptr;
    }
    // The weak pointer keeps a toast from holding the state alive; once the processor is gone,
    // lock gives null and the callback does nothing.
    std::weak_ptr<State> state = _state;
    toast->Open(std::move(text), [state] {
        if (auto s = state.lock()) {
            s->openedToast = nullptr;
        }
    });
    _state->openedToast = toast;
    return toast;
}

}  // namespace Velvik::Core::Services::UI
