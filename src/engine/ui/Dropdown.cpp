/*
 * Shows the chosen option in a caption and, on a click, builds the open list from ordinary UI
 * objects under the outermost canvas. Show makes a blocker, an optional shadow and the list, and
 * keeps a handle to each; Hide destroys them, so each opening reflects the current options and
 * style. A click on a row goes to Pick, which closes the list before it changes the value. A
 * shared record of open drop-downs lets HideTopmostList close the latest one.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiCast.h"

namespace Engine {

GW_REGISTER_COMPONENT(Dropdown)

namespace {
// The blocker uses this order as it is, the shadow and the list one more, so canvases with lower
// orders stay beneath all three.
constexpr int kListSortOrder = 30000;

/// Drop-downs whose list is open, oldest first.
std::vector<Handle<Dropdown>>& Expanded() {
    // Holds handles, so an entry whose dropdown is gone tests as empty instead of dangling.
    static std::vector<Handle<Dropdown>> open;
    return open;
}

RectTransform* AddRect(GameObject* go) {
    return go->AddComponent<RectTransform>();
}

// Relative luminance of an sRGB colour: each channel is made linear, then weighted by its share of
// brightness. Black gives 0 and white 1; alpha is ignored.
float Luminance(Color c) {
    auto channel = [](float v) {
        return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
}

/// `text` when it reads on `background` (a contrast ratio of 3 or more), else black or white,
/// whichever reads better.
Color Readable(Color text, Color background) {
    const float bg = Luminance(background);
    // White on black gives 1.05 / 0.05 = 21 and equal colours give 1; the added 0.05 keeps the
    // divisor above zero.
    auto ratio = [bg](float l) { return (std::max(l, bg) + 0.05f) / (std::min(l, bg) + 0.05f); };
    if (ratio(Luminance(text)) >= 3) {
        return text;
    }
    // The arguments are the luminances of black and white. On a background of 0.18 black reaches
    // 4.6 and white about 4.57, so the choice tips close to there.
    return ratio(0) >= ratio(1) ? Color::Black() : Color::White();
}

Canvas* OwnLayer(GameObject* go, int order) {
    auto* canvas = go->AddComponent<Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortOrder(order);
    return canvas;
}
}  // namespace

void Dropdown::Start() {
    // Reflect reaches the fields without refreshing anything, so the caption is brought into line
    // with them here.
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    // The list hangs under the outermost canvas, not under this object, so it would not go away
    // along with the dropdown by itself.
    Hide();
}

void Dropdown::OnDestroy() {
    Hide();
}

int Dropdown::Clamp(int value) const {
    // Without options the upper bound would be -1, below the lower one, which std::clamp does not
    // allow. The 0 returned is no valid index then, so RefreshShownValue tests for options before
    // it indexes.
    if (_options.empty()) {
        return 0;
    }
    return std::clamp(value, 0, static_cast<int>(_options.size()) - 1);
}

void Dropdown::Set(int value, bool notify) {
    const int v = Clamp(value);
    // Compares after clamping: with three options and value 2, setting 9 changes nothing and
    // raises nothing.
    if (v == _value) {
        return;
    }
    _value = v;
    RefreshShownValue();
    if (notify) {
        // Raised last, so listeners find the value and the caption already updated.
        onValueChanged.Raise(v);
    }
}

void Dropdown::ClearOptions() {
    _options.clear();
    // The value goes back to 0 without raising onValueChanged.
    _value = 0;
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) {
        _options.push_back({t, {}});
    }
    // The first options added to an empty dropdown give the current value a text to show, so the
    // caption must follow.
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& options) {
    _options.insert(_options.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    // Clamps only for display, which covers a value that Reflect left out of range; _value itself
    // is not changed.
    const OptionData* option =
        _options.empty() ? nullptr : &_options[static_cast<size_t>(Clamp(_value))];
    if (TextLabel* caption = _captionText.Get()) {
        caption->SetText(option ? option->text : std::string());
    }
    if (Image* image = _captionImage.Get()) {
        image->SetSpriteKey(option ? option->image : std::string());
        image->SetEnabled(option && !option->image.empty());
    }
}

TextLabel* Dropdown::CaptionText() const {
    return _captionText.Get();
}

void Dropdown::SetCaptionText(TextLabel* label) {
    _captionText = Handle<TextLabel>(label);
    RefreshShownValue();
}

Image* Dropdown::CaptionImage() const {
    return _captionImage.Get();
}

void Dropdown::SetCaptionImage(Image* image) {
    _captionImage = Handle<Image>(image);
    RefreshShownValue();
}

bool Dropdown::IsExpanded() const {
    return static_cast<bool>(_list);
}

GameObject* Dropdown::List() const {
    return _list.Get();
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (IsActiveAndEnabled() && IsInteractable() && !IsExpanded()) {
        Show();
    }
}

void Dropdown::Pick(int index) {
    // Closing first means that listeners to the change find the list already closed. Picking the
    // current option only closes it.
    Hide();
    if (index != _value) {
        SetValue(index);
    }
}

bool Dropdown::HideTopmostList() {
    auto& open = Expanded();
    while (!open.empty()) {
        Dropdown* top = open.back().Get();
        // Popped before Hide, which erases from the same vector. Entries that are gone or already
        // closed are dropped without counting, so true means that a list was closed.
        open.pop_back();
        if (top && top->IsExpanded()) {
            top->Hide();
            return true;
        }
    }
    return false;
}

void Dropdown::Show() {
    if (IsExpanded() || _options.empty()) {
        return;
    }
    Canvas* own = nullptr;
    for (GameObject* node = &GetGameObject(); node; node = node->Parent()) {
        if (auto* c = UiFind<Canvas>(*node); c && c->Enabled()) {
            // No break here: the last match is the outermost enabled canvas. Unlike RootCanvas,
            // the walk starts at the dropdown's own object.
            own = c;
        }
    }
    auto* self = UiAs<RectTransform>(&GetGameObject().GetTransform());
    if (!own || !self) {
        return;
    }
    GameObject* root = &own->GetGameObject();
    RectTransform& rootRect = own->GetRectTransform();

    // Behind the list, a transparent layer over everything that closes it.
    GameObject* blocker = GameObject::Create("Blocker", root);
    AddRect(blocker)->Stretch();
    OwnLayer(blocker, kListSortOrder);
    blocker->AddComponent<Image>()->SetColor(Color::Clear());
    auto* blockerButton = blocker->AddComponent<Button>();
    blockerButton->SetTransition(Selectable::Transition::None);
    blockerButton->onClick.Add(this, [this] { Hide(); });
    _blocker = Handle<GameObject>(blocker);

    // The dropdown's corners in the root canvas's space place the list under (or over) it.
    std::array<Vector3, 4> corners;
    self->GetWorldCorners(corners);
    // Takes the world corners into the root's own units, in which the sizes and positions below
    // are given, so the canvas scale drops out.
    const Matrix4x4 toRoot = rootRect.WorldMatrix().InverseAffine();
    const Vector3 bottomLeft = toRoot.MultiplyPoint(corners[0]);
    const Vector3 topLeft = toRoot.MultiplyPoint(corners[1]);
    const Vector3 topRight = toRoot.MultiplyPoint(corners[2]);
    const float width = topRight.x - topLeft.x;
    // Without a positive item height, a row is as tall as the dropdown itself.
    const float rowHeight = _itemHeight > 0 ? _itemHeight : topLeft.y - bottomLeft.y;
    const ListStyle& style = _listStyle;
    const float padding = std::max(0.0f, style.padding);
    const float gap = std::max(0.0f, style.gap);
    const Rect rootArea = rootRect.GetRect();
    const float fullHeight = rowHeight * static_cast<float>(_options.size());
    const float below = bottomLeft.y - gap - rootArea.y;
    const float above = rootArea.y + rootArea.h - topLeft.y - gap;
    // Opens downwards if everything fits there or if there is at least as much room as above. With
    // a root from -500 to 500, a dropdown from -200 to -140 and a gap of 10, there is room for 290
    // below and 630 above, so ten rows of 60 open upwards.
    const bool downwards = below >= fullHeight + 2 * padding || below >= above;
    // Cut to the room on the chosen side, but not below one row: in the example above twelve rows
    // would need 720 and get 630.
    const float listHeight =
        std::min(fullHeight + 2 * padding, std::max(rowHeight, downwards ? below : above));

    const Vector2 listPosition{bottomLeft.x, downwards ? bottomLeft.y - gap : topLeft.y + gap};
    if (style.shadowColor.a > 0) {
        // Its own layer just under the list's (the same order, made first).
        GameObject* shadow = GameObject::Create("Dropdown Shadow", root);
        RectTransform* shadowRect = AddRect(shadow);
        // Centre anchors let the position computed in the root's space serve as the anchored
        // position, because UpdateRootRect puts the root's pivot in its centre. The list below
        // relies on the same.
        shadowRect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        shadowRect->SetPivot({0, downwards ? 1.0f : 0.0f});
        shadowRect->SetSizeDelta({width, listHeight});
        shadowRect->SetAnchoredPosition(listPosition + Vector2{0, -10});
        OwnLayer(shadow, kListSortOrder + 1);
        _shadow = Handle<GameObject>(shadow);
    }
    GameObject* list = GameObject::Create("Dropdown List", root);
    RectTransform* listRect = AddRect(list);
    listRect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // The pivot is on the edge next to the dropdown, so the list extends away from it in either
    // direction.
    listRect->SetPivot({0, downwards ? 1.0f : 0.0f});
    listRect->SetSizeDelta({width, listHeight});
    listRect->SetAnchoredPosition(listPosition);
    OwnLayer(list, kListSortOrder + 1);
    auto* background = list->AddComponent<Image>();
    background->SetColor(style.color);
    auto* ownImage = GetGameObject().GetComponent<Image>();
    background->SetSpriteKey(!style.sprite.empty() ? style.sprite
                             : ownImage            ? ownImage->SpriteKey()
                                                   : std::string());
    // Settings go from general to specific: the look of the dropdown's own image is copied first,
    // then the style overwrites what it sets.
    if (ownImage) {
        background->SetImageType(ownImage->GetImageType());
        background->SetPixelsPerUnitMultiplier(ownImage->PixelsPerUnitMultiplier());
    }
    if (!style.sprite.empty()) {
        background->SetImageType(Image::ImageType::Sliced);
    }
    if (style.pixelsPerUnitMultiplier > 0) {
        background->SetPixelsPerUnitMultiplier(style.pixelsPerUnitMultiplier);
    }
    // Filled in only now because it copies the background's final sprite settings.
    if (GameObject* shadow = _shadow.Get()) {
        auto* image = shadow->AddComponent<Image>();
        image->SetSpriteKey(background->SpriteKey());
        image->SetImageType(background->GetImageType());
        image->SetPixelsPerUnitMultiplier(background->PixelsPerUnitMultiplier());
        image->SetColor(style.shadowColor);
        image->SetRaycastTarget(false);
    }
    list->AddComponent<RectMask2D>();
    // IsExpanded tests this handle, so the dropdown counts as open from here on.
    _list = Handle<GameObject>(list);
    Expanded().emplace_back(this);

    GameObject* content = GameObject::Create("Content", list);
    RectTransform* contentRect = AddRect(content);
    contentRect->SetAnchors({0, 1}, {1, 1});
    contentRect->SetPivot({0.5f, 1});
    // The anchors stretch the content to the list's width, so a negative delta insets it: a list
    // 200 wide with padding 8 leaves 184.
    contentRect->SetSizeDelta({-2 * padding, fullHeight});
    contentRect->SetAnchoredPosition({0, -padding});
    // Scrolling is added only when the list was cut short.
    if (fullHeight + 2 * padding > listHeight) {
        auto* scroll = list->AddComponent<ScrollRect>();
        scroll->SetContent(contentRect);
        scroll->SetHorizontal(false);
        scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    }

    TextLabel* caption = _captionText.Get();
    for (size_t i = 0; i < _options.size(); ++i) {
        const int index = static_cast<int>(i);
        GameObject* item =
            GameObject::Create("Item " + std::to_string(i) + ": " + _options[i].text, content);
        RectTransform* itemRect = AddRect(item);
        itemRect->SetAnchors({0, 1}, {1, 1});
        itemRect->SetPivot({0.5f, 1});
        itemRect->SetSizeDelta({0, rowHeight});
        itemRect->SetAnchoredPosition({0, -rowHeight * static_cast<float>(i)});
        auto* itemImage = item->AddComponent<Image>();
        // The current option is marked so the list shows where the value is.
        const bool current = index == _value;
        itemImage->SetColor(current ? style.selectedColor : Color::Clear());
        if (current && !style.selectedSprite.empty()) {
            itemImage->SetSpriteKey(style.selectedSprite);
            itemImage->SetImageType(Image::ImageType::Sliced);
            if (style.pixelsPerUnitMultiplier > 0) {
                itemImage->SetPixelsPerUnitMultiplier(style.pixelsPerUnitMultiplier);
            }
        }
        auto* itemButton = item->AddComponent<Button>();
        // The index is captured by value, since the click comes long after this loop has ended.
        itemButton->onClick.Add(this, [this, index] { Pick(index); });

        GameObject* labelObject = GameObject::Create("Item Label", item);
        RectTransform* labelRect = AddRect(labelObject);
        labelRect->Stretch();
        labelRect->SetOffsetMin({20, 0});
        labelRect->SetOffsetMax({-20, 0});
        // Rows use the same kind of label as the caption, so an option's text is treated alike in
        // both places.
        TextLabel* label = caption && UiAs<RichText>(caption)
                               ? static_cast<TextLabel*>(labelObject->AddComponent<RichText>())
                               : static_cast<TextLabel*>(labelObject->AddComponent<Text>());
        // An alpha of 0 in the style means that no item colour is set; the caption's colour comes
        // next, then black.
        Color textColor = style.itemColor.a > 0 ? style.itemColor
                          : caption             ? caption->GetColor()
                                                : Color::Black();
        // Checked against the list's colour, not the row's. A selected text colour given by the
        // style replaces the result unchecked.
        textColor = Readable(textColor, style.color);
        if (current && style.selectedTextColor.a > 0) {
            textColor = style.selectedTextColor;
        }
        if (caption) {
            label->SetFont(caption->Font());
            label->SetFontSize(caption->FontSize());
            label->SetLanguage(caption->Language());
        } else {
            // With no caption to copy from, the text takes half the row: 30 for a row of 60.
            label->SetFontSize(rowHeight * 0.5f);
        }
        label->SetColor(textColor);
        label->SetAlignment(style.itemAlignment);
        label->SetWrap(false);
        label->SetRaycastTarget(false);
        label->SetText(_options[i].text);
    }
}

void Dropdown::Hide() {
    // Also clears out entries whose dropdown no longer exists. With nothing open the rest does
    // nothing, so OnDisable and OnDestroy can both call Hide.
    std::erase_if(Expanded(), [this](const Handle<Dropdown>& d) { return !d || d.Get() == this; });
    for (Handle<GameObject>* part : {&_list, &_blocker, &_shadow}) {
        if (GameObject* go = part->Get()) {
            // Deactivated first, so the parts leave the screen without depending on when Destroy
            // takes effect.
            go->SetActive(false);
            Destroy(go);
        }
        *part = {};
    }
}

// The handles to the open list's parts are not reflected, since Show makes them anew.
void Dropdown::Reflect(FieldVisitor& v) {
    Selectable::Reflect(v);
    v.Field("options", _options);
    v.Field("value", _value);
    v.Field("captionText", _captionText);
    v.Field("captionImage", _captionImage);
    v.Field("itemHeight", _itemHeight);
    v.Field("list", _listStyle);
}

}  // namespace Engine
