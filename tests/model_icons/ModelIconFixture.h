#pragma once

#include <gtest/gtest.h>

#include <string>

#include "catalogue/ModelIcon.h"
#include "catalogue/ModelIconPlacerService.h"
#include "engine/core/GameObject.h"
#include "tests/support/TestWorld.h"

namespace Gigglewick::Testing {

/// A headless world with a service locator whose only service is the icon placer, the way the
/// main scene has it.
class ModelIconFixture : public testing::Test {
protected:
    void SetUp() override;

    /// An icon of `model` through the catalogue's factory, started (one frame stepped).
    ModelIcon* MakeIcon(const std::string& model = "models/RubberDuck.json");
    static Engine::ModelAnimator& AnimatorOf(ModelIcon& icon);
    static float X(ModelIcon& icon);

    Engine::Testing::TestWorld world;
    Engine::GameObject* services = nullptr;
    ModelIconPlacerService* placer = nullptr;
};

}  // namespace Gigglewick::Testing
