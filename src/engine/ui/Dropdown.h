#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class GameObject;
class Image;
class TextLabel;

/// A control that shows the chosen option in its caption and, when clicked, a list of all
/// options above everything else (its own canvas layer, sort order 30000, with a transparent
/// blocker behind it that closes the list when the pointer lands outside). Rows are built
/// from the caption's label settings; there is no authored template. A long list scrolls.
///
/// `onValueChanged` is raised when the value changes through `SetValue` or when the user picks
/// an option other than the current one; picking the current one only closes the list.
class Dropdown : public Selectable, public IPointerClickHandler {
    GW_COMPONENT(Dropdown, Selectable)
public:
    struct OptionData {
        std::string text;
        /// Sprite key shown in the caption image, if any.
        std::string image;
        template <class V>
        void Reflect(V& v) {
            v.Field("text", text);
            v.Field("image", image);
        }
    };

    Event<int> onValueChanged;

    const std::vector<OptionData>& Options() const { return _options; }
    void ClearOptions();
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& options);

    int Value() const { return _value; }
    void SetValue(int value) { Set(value, true); }
    void SetValueWithoutNotify(int value) { Set(value, false); }
    /// Writes the current option into the caption.
    void RefreshShownValue();

    TextLabel* CaptionText() const;
    void SetCaptionText(TextLabel* label);
    Image* CaptionImage() const;
    void SetCaptionImage(Image* image);
    /// Row height in canvas units; 0 uses the dropdown's own height.
    void SetItemHeight(float height) { _itemHeight = height; }

    void Show();
    void Hide();
    bool IsExpanded() const;
    /// Closes the list opened last, if one is open (the back key does this first).
    static bool HideTopmostList();
    /// The list's object while it is shown.
    GameObject* List() const;
    /// What a click on row `index` does.
    void Pick(int index);

    void OnPointerClick(PointerEventData& eventData) override;
    void Reflect(FieldVisitor& visitor) override;

protected:
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Set(int value, bool notify);
    int Clamp(int value) const;

    std::vector<OptionData> _options;
    int _value = 0;
    Handle<TextLabel> _captionText;
    Handle<Image> _captionImage;
    float _itemHeight = 0;
    Handle<GameObject> _list;
    Handle<GameObject> _blocker;
};

}  // namespace Engine
