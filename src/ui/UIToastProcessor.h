#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ConfigAsset.h"
#include "engine/core/Object.h"
#include "ui/UIToast.h"
#include "ui/UIToastType.h"

namespace Velvik::Core::Services::UI {

/// Shows one toast at a time: a new toast closes the one on show (its fade may still run).
class UIToastProcessor {
public:
    /// Authored in the UI service. `startSortOrder` is kept for the record; toasts take the
    /// sort order of their own template.
    struct Options {
        int startSortOrder = 0;
        Engine::Handle<Engine::GameObject> toastsHolder;
        std::vector<Engine::AssetRef<const Engine::TemplateAsset>> toasts;

        int StartSortOrder() const { return startSortOrder; }
        Engine::GameObject* ToastHolder() const { return toastsHolder.Get(); }
        const std::vector<Engine::AssetRef<const Engine::TemplateAsset>>& Toasts() const {
            return toasts;
        }
        void Reflect(Engine::FieldVisitor& v);
    };

    explicit UIToastProcessor(Options options);

    /// Shows `text` (already localized) in a new toast of the type; null (and an error) when
    /// no template has the type.
    UIToast* ShowToast(ProjectConstants::UIToastType toastType, std::string text);
    /// The toast on show, or null.
    UIToast* OpenedToast() const { return _state->openedToast.Get(); }
    const Options& GetOptions() const { return _options; }

private:
    const Engine::TemplateAsset* FindTemplate(ProjectConstants::UIToastType type) const;

    // Shared with the toasts' closed callbacks, which may run after the processor is gone.
    struct State {
        Engine::Handle<UIToast> openedToast;
    };
    Options _options;
    std::shared_ptr<State> _state = std::make_shared<State>();
};

}  // namespace Velvik::Core::Services::UI
