#pragma once

#include <map>
#include <string>

#include "engine/core/Component.h"

namespace Engine {
class RichText;
class Text;
}  // namespace Engine

namespace Velvik::Core::Services::UI {

/// Labels that share a `_key` end with one font size, the smallest best fit among them.
/// Each label lets best fit choose a size one frame after it starts, writes it into a map
/// shared for the whole run (which keeps the smallest per key), and two frames after it
/// starts takes the map's size with best fit off. Labels that start together thus all read
/// the group minimum; a later one takes the smaller of its own fit and every size seen before.
class FontSizeFitter : public Engine::Component {
    GW_COMPONENT(FontSizeFitter, Engine::Component)
public:
    /// The smallest size seen for a key (absent: none yet).
    static const std::map<std::string, float>& MinFontSizes();
    void Reflect(Engine::FieldVisitor& v) override;

protected:
    void Start() override;

private:
    Engine::Task WriteSize();
    Engine::Task ReadSize();

    std::string _key;
    Engine::Handle<Engine::Text> _text;
    Engine::Handle<Engine::RichText> _tmp;
};

}  // namespace Velvik::Core::Services::UI
