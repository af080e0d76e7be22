#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UIRenderer.h"
#include "tests/support/TestWorld.h"

namespace Engine::Testing {

/// A fresh world with an event system and a layout-only UI renderer on a 1080 x 1920 screen.
class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        Screen::SetSize(1080, 1920);
        Screen::SetDensityScale(1);
        world = std::make_unique<TestWorld>();
        events = std::make_unique<EventSystem>(world->runtime());
        ui = std::make_unique<UIRenderer>(world->runtime(), renderer.get());
    }
    void TearDown() override {
        ui.reset();
        events.reset();
        world.reset();
        Input::Reset();
    }

    GameObject* MakeCanvas(const std::string& name, int sortOrder = 0) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<RectTransform>();
        go->AddComponent<Canvas>()->SetSortOrder(sortOrder);
        return go;
    }
    /// A child rectangle: anchors, pivot, anchored position and size delta.
    static RectTransform* MakeRect(const std::string& name, GameObject* parent, Vector2 anchorMin,
                                   Vector2 anchorMax, Vector2 pivot, Vector2 position,
                                   Vector2 sizeDelta) {
        GameObject* go = GameObject::Create(name, parent);
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchors(anchorMin, anchorMax);
        rt->SetPivot(pivot);
        rt->SetAnchoredPosition(position);
        rt->SetSizeDelta(sizeDelta);
        return rt;
    }
    /// A centred rectangle of `size` at `position` from the parent's centre.
    static RectTransform* MakeBox(const std::string& name, GameObject* parent, Vector2 position,
                                  Vector2 size) {
        return MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    }

    void Tap(Vector2 p) {
        Input::InjectPointerDown(p);
        Input::InjectPointerUp(p);
        world->Frames(1);
    }
    /// Presses at `from`, moves in `steps` frames to `to`, releases.
    void Drag(Vector2 from, Vector2 to, int steps = 5) {
        Input::InjectPointerDown(from);
        world->Frames(1);
        for (int i = 1; i <= steps; ++i) {
            Input::InjectPointerMove(Vector2::Lerp(from, to, static_cast<float>(i) / steps));
            world->Frames(1);
        }
        Input::InjectPointerUp(to);
        world->Frames(1);
    }

    std::unique_ptr<Renderer2D> renderer;  // set before SetUp for drawing tests
    std::unique_ptr<TestWorld> world;
    std::unique_ptr<EventSystem> events;
    std::unique_ptr<UIRenderer> ui;
};

}  // namespace Engine::Testing
