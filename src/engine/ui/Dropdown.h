#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/render/TextAnchor.h"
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

    /// How the open list looks. Unset parts follow the dropdown: its sprite, and its caption's
    /// colour for the rows (unless that would not read on the list's colour).
    struct ListStyle {
        std::string sprite;  ///< the list's background; empty: the dropdown's own sprite
        Color color = Color::White();
        float pixelsPerUnitMultiplier = 0;  ///< 0: the dropdown image's
        float padding = 0;                  ///< canvas units around the rows
        float gap = 0;                      ///< between the dropdown and the list
        Color itemColor = Color::Clear();   ///< clear: the caption's colour
        TextAnchor itemAlignment = TextAnchor::MiddleLeft;
        std::string selectedSprite;  ///< the current option's mark; empty: a plain shade
        Color selectedColor{0.85f, 0.85f, 0.85f, 1};
        Color selectedTextColor = Color::Clear();  ///< clear: as the other rows
        Color shadowColor = Color::Clear();        ///< a copy of the background 10 units down
        template <class V>
        void Reflect(V& v) {
            v.Field("sprite", sprite);
            v.Field("color", color);
            v.Field("pixelsPerUnitMultiplier", pixelsPerUnitMultiplier);
            v.Field("padding", padding);
            v.Field("gap", gap);
            v.Field("itemColor", itemColor);
            v.Field("itemAlignment", itemAlignment);
            v.Field("selectedSprite", selectedSprite);
            v.Field("selectedColor", selectedColor);
            v.Field("selectedTextColor", selectedTextColor);
            v.Field("shadowColor", shadowColor);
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
    const ListStyle& GetListStyle() const { return _listStyle; }
    void SetListStyle(ListStyle style) { _listStyle = std::move(style); }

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
    ListStyle _listStyle;
    Handle<GameObject> _list;
    Handle<GameObject> _blocker;
    Handle<GameObject> _shadow;
};

}  // namespace Engine
