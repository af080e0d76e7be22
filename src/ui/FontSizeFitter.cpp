/*
 * Runs two coroutines per label that meet in a map shared by all labels. The first measures the
 * label's best fit and folds it into the minimum for its key; the second waits one frame longer
 * and applies what the map then holds. The extra frame is what orders the writes before the reads.
 */
#include "ui/FontSizeFitter.h"

#include "engine/core/FieldVisitor.h"

#include <algorithm>

#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace Velvik::Core::Services::UI {

GW_REGISTER_COMPONENT(FontSizeFitter)

namespace {
// Built on first use and kept until the program ends; nothing here removes an entry.
std::map<std::string, float>& Sizes() {
    static std::map<std::string, float> sizes;
    return sizes;
}
}  // namespace

const std::map<std::string, float>& FontSizeFitter::MinFontSizes() {
    return Sizes();
}

void FontSizeFitter::Reflect(Engine::FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("_key", _key);
}

void FontSizeFitter::Start() {
    _text = GetComponent<Engine::Text>();
    _tmp = GetComponent<Engine::RichText>();
    StartCoroutine(WriteSize());
    StartCoroutine(ReadSize());
}

Engine::Task FontSizeFitter::WriteSize() {
    if (Engine::Text* text = _text.Get()) {
        text->SetBestFit(true);
    }
    if (Engine::RichText* tmp = _tmp.Get()) {
        tmp->SetBestFit(true);
    }
    // Best fit needs a frame to choose a size before it can be read.
    co_await Engine::NextFrame();
    float size = 0;
    if (Engine::Text* text = _text.Get()) {
        size = static_cast<float>(text->ChosenFontSize());
        text->SetBestFit(false);
    } else if (Engine::RichText* tmp = _tmp.Get()) {
        size = static_cast<float>(tmp->ChosenFontSize());
        tmp->SetBestFit(false);
    }
    auto& sizes = Sizes();
    auto it = sizes.find(_key);
    if (it == sizes.end()) {
        sizes[_key] = size;
    } else {
        // Keeps the running minimum: sizes 32, 28 and 30 under one key leave 28.
        it->second = std::min(it->second, size);
    }
}

Engine::Task FontSizeFitter::ReadSize() {
    // One frame would not be enough, since labels started in the same frame are still writing
    // their sizes then.
    co_await Engine::NextFrame();
    co_await Engine::NextFrame();
    auto it = Sizes().find(_key);
    if (it == Sizes().end()) {
        co_return;
    }
    if (Engine::Text* text = _text.Get()) {
        // The cast drops any fraction, so 27.6 becomes 27 and the label never exceeds the shared
        // size; rich text takes the value unchanged.
        text->SetFontSize(static_cast<float>(static_cast<int>(it->second)));
    } else if (Engine::RichText* tmp = _tmp.Get()) {
        tmp->SetFontSize(it->second);
    }
}

}  // namespace Velvik::Core::Services::UI
