#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class Text;
class RichText;
}  // namespace Engine

namespace DTools {

class DTextSource;

/// Puts a dictionary text into the label on its own object when it starts. `code` is the key;
/// with substitutes it is instead a template whose placeholders are replaced by the texts of
/// other keys. A rich label wins over a plain one on the same object; with neither, nothing is
/// written. The text is written once: call Init() again after a language change.
class DLocalizeMe : public Engine::Component {
    GW_COMPONENT(DLocalizeMe, Engine::Component)
public:
    struct Substitute;

    /// Computes the text and writes it into the label.
    void Init();

    void Reflect(Engine::FieldVisitor& visitor) override;

    /// Authored: the dictionary to use; none means the shared one.
    Engine::Handle<DTextSource> textSource;
    /// Authored: the key, or the template when substitutes are given.
    std::string code;
    std::vector<Substitute> substitutes;

protected:
    void Start() override;

private:
    void Write(const std::string& text);

    bool testedForTextComponent = false;
    bool hasTextComponent = false;
    bool isTextPro = false;
    Engine::Handle<Engine::Text> localizedText;
    Engine::Handle<Engine::RichText> localizedTextPro;
};

/// One placeholder of a template and the key (or registered special name) that replaces it.
struct DLocalizeMe::Substitute {
    using Replace = std::function<std::string()>;

    std::string code;
    std::string result;

    /// `input` with every occurrence of `code` replaced; unchanged when `code` is blank.
    std::string Apply(DTextSource* textSource, const std::string& input) const;

    /// Registers `funcReplace` under `match`, replacing an earlier one; an empty function
    /// removes the name. Main thread only.
    static void RegisterSpecial(const std::string& match, Replace funcReplace);
    /// Null until the first registration.
    static const std::map<std::string, Replace>* SpecialResults();

    void Reflect(Engine::FieldVisitor& visitor);
};

}  // namespace DTools
