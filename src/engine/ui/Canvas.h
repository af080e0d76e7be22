#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace Engine {

class RectTransform;

/// A screen-space overlay canvas: the root of a tree of UI elements drawn on top of the screen.
/// A root canvas sizes its rect transform to the screen divided by its scale factor (given by
/// a CanvasScaler beside it, else `ScaleFactor`), so its world units are screen pixels.
///
/// Canvases draw in ascending `SortOrder`; among equal ones the one enabled later is on top.
/// A nested canvas draws inline with its parent unless `OverrideSorting` is set, in which case
/// it takes its own sort order like a root canvas.
class Canvas : public Component {
    GW_COMPONENT(Canvas, Component)
public:
    int SortOrder() const { return _sortOrder; }
    void SetSortOrder(int order) { _sortOrder = order; }
    bool OverrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool value) { _overrideSorting = value; }
    /// The scale of a root canvas without a CanvasScaler.
    void SetScaleFactor(float scale);
    /// Screen pixels per canvas unit (the root canvas's scale).
    float ScaleFactor() const;

    bool IsRootCanvas() const;
    Canvas* RootCanvas();
    /// True for a root canvas and for a nested one that overrides sorting: it is drawn as a
    /// layer of its own.
    bool IsSortingRoot() const { return IsRootCanvas() || _overrideSorting; }
    /// The sort order that places this canvas's layer (a nested one's inherited from above).
    int EffectiveSortOrder() const;
    /// Grows with each enable; the later of two equal sort orders is on top.
    uint64_t Serial() const { return _serial; }

    RectTransform& GetRectTransform();

    /// Every enabled canvas whose object is active.
    static const std::vector<Canvas*>& Active();
    /// Sorting roots from the bottom layer to the top one.
    static std::vector<Canvas*> LayersBottomToTop();
    /// Sizes the root canvases for the current screen.
    static void UpdateRootCanvases();
    /// Sizes the root canvases and runs layout on them now, rather than at the next Render
    /// phase (for code that reads sizes a layout group or fitter decides).
    static void ForceUpdateCanvases();

    void Reflect(FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void UpdateRootRect();

    int _sortOrder = 0;
    bool _overrideSorting = false;
    float _scaleFactor = 1.0f;
    uint64_t _serial = 0;
};

}  // namespace Engine
