#pragma once

#include <memory>
#include <vector>

#include "engine/core/ConfigAsset.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "ui/PopupOpenProperties.h"
#include "ui/UIPopup.h"

namespace Velvik::Core::Services::UI {

/// Keeps the open popups on a stack above the screen. The opener of a popup chooses what
/// happens to the one beneath (close it, keep it visible, hide it until the new one closes);
/// the n-th popup on the stack gets the sort order start + n. Only the top popup is listened
/// to: when it closes it is popped, and the one beneath becomes the top and is shown again.
class UIPopupProcessor {
public:
    /// Authored in the UI service.
    struct Options {
        int _startSortOrder = 0;
        Engine::Handle<Engine::GameObject> _popupHolder;
        std::vector<Engine::AssetRef<const Engine::TemplateAsset>> _popups;

        int StartSortOrder() const { return _startSortOrder; }
        Engine::GameObject* PopupHolder() const { return _popupHolder.Get(); }
        const std::vector<Engine::AssetRef<const Engine::TemplateAsset>>& Popups() const {
            return _popups;
        }
        void Reflect(Engine::FieldVisitor& v);
    };

    /// `owner` (the UI service) bounds the processor's event handlers: once it is gone, a
    /// popup that closes later calls nothing.
    explicit UIPopupProcessor(Options options, const Engine::Object* owner = nullptr);
    ~UIPopupProcessor();
    UIPopupProcessor(const UIPopupProcessor&) = delete;
    UIPopupProcessor& operator=(const UIPopupProcessor&) = delete;

    /// Opens a fresh copy of the type's template on top; null (and an error) when no template
    /// has the type, and nothing changes then.
    UIPopup* OpenPopup(std::shared_ptr<PopupOpenProperties> properties);
    /// The back key: false with no popup open; otherwise closes the top popup if it allows
    /// and returns true either way, so a popup that refuses swallows the key.
    bool TryClosePopupByBackButton();

    /// The top popup, or null.
    UIPopup* TopPopup();
    /// Bottom first.
    std::vector<UIPopup*> OpenedPopups();
    const Options& GetOptions() const { return _options; }

private:
    const Engine::TemplateAsset* FindTemplate(ProjectConstants::UIPopupType type) const;
    void Listen(UIPopup* popup);
    void StopListening();
    void OnTopClosed();
    void DropDestroyed();

    Options _options;
    const Engine::Object* _owner;
    std::vector<Engine::Handle<UIPopup>> _openedPopups;
    Engine::Handle<UIPopup> _listened;
    Engine::Event<>::Token _token = 0;
};

}  // namespace Velvik::Core::Services::UI
