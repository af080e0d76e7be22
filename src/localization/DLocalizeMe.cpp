/*
 * Fills a label from a dictionary, either with the text of one key or with a template whose
 * placeholders are swapped one after another. Start() calls Init(), which builds the text and
 * hands it to Write(), which finds the label on its first call and keeps it. Each substitute first
 * asks a process-wide table of special names, then the dictionary. Functions for that table must
 * be registered before the Init() that needs them, because a finished text is not updated later.
 */
#include "localization/DLocalizeMe.h"

#include <string_view>

#include "engine/core/FieldVisitor.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "localization/DLocalizationManager.h"

namespace DTools {
namespace {

std::unique_ptr<std::map<std::string, DLocalizeMe::Substitute::Replace>>& Specials() {
    // Stays null until RegisterSpecial() fills it; a reference is returned so that the caller can
    // install the map.
    static std::unique_ptr<std::map<std::string, DLocalizeMe::Substitute::Replace>> specials;
    return specials;
}

// Blank as the authoring tool's text fields see it: ASCII white space, the no-break space and
// the ideographic space that CJK keyboards type.
bool IsBlank(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == ' ' || (c >= '\t' && c <= '\r')) {
            ++i;
        } else if (text.substr(i, 2) == "\xC2\xA0") {
            i += 2;
        } else if (text.substr(i, 3) == "\xE3\x80\x80") {
            i += 3;
        } else {
            return false;
        }
    }
    return true;
}

std::string ReplaceAll(const std::string& input, const std::string& match,
                       const std::string& replacement) {
    std::string out;
    size_t from = 0;
    // `match` must not be empty, or the search would never advance; Apply() ensures this with
    // IsBlank(). Inserted text is not scanned again: with "#" replaced by "##", "a#b" gives "a##b"
    // and the loop ends.
    for (size_t at = input.find(match); at != std::string::npos; at = input.find(match, from)) {
        out.append(input, from, at - from);
        out += replacement;
        from = at + match.size();
    }
    out.append(input, from, std::string::npos);
    return out;
}

DTextSource& SourceOrShared(DTextSource* textSource) {
    return textSource ? *textSource : DLocalizationManager::Instance();
}

}  // namespace

GW_REGISTER_COMPONENT(DLocalizeMe)

void DLocalizeMe::Reflect(Engine::FieldVisitor& visitor) {
    Super::Reflect(visitor);
    visitor.Field("textSource", textSource);
    visitor.Field("code", code);
    visitor.Field("substitutes", substitutes);
}

void DLocalizeMe::Start() {
    Init();
}

void DLocalizeMe::Init() {
    std::string text;
    if (!substitutes.empty()) {
        // The template itself is never looked up.
        text = code;
        for (const Substitute& substitute : substitutes) {
            // Each substitute works on the result of the one before, so list order matters: a
            // placeholder that an earlier replacement brings in is still replaced by a later one.
            text = substitute.Apply(textSource.Get(), text);
        }
    } else {
        text = SourceOrShared(textSource.Get()).GetLocalText(code);
    }
    Write(text);
}

void DLocalizeMe::Write(const std::string& text) {
    // The search runs once, even when it finds nothing, so a label added after the first write is
    // not noticed.
    if (!testedForTextComponent) {
        testedForTextComponent = true;
        localizedText = GetComponent<Engine::Text>();
        localizedTextPro = GetComponent<Engine::RichText>();
        hasTextComponent = localizedText || localizedTextPro;
        isTextPro = static_cast<bool>(localizedTextPro);
    }
    if (!hasTextComponent) {
        return;
    }
    if (isTextPro) {
        if (localizedTextPro) {
            localizedTextPro->SetText(text);
        }
    } else if (localizedText) {
        localizedText->SetText(text);
    }
}

std::string DLocalizeMe::Substitute::Apply(DTextSource* textSource,
                                           const std::string& input) const {
    if (IsBlank(code)) {
        return input;
    }
    Replace special;  // a copy: the function may register or remove names itself
    if (const auto& specials = Specials()) {
        if (auto it = specials->find(result); it != specials->end()) {
            special = it->second;
        }
    }
    // A registered name wins over a dictionary key of the same spelling.
    const std::string replacement =
        special ? special() : SourceOrShared(textSource).GetLocalText(result);
    return ReplaceAll(input, code, replacement);
}

void DLocalizeMe::Substitute::RegisterSpecial(const std::string& match, Replace funcReplace) {
    auto& specials = Specials();
    if (!specials) {
        specials = std::make_unique<std::map<std::string, Replace>>();
    }
    if (funcReplace) {
        (*specials)[match] = std::move(funcReplace);
    } else {
        specials->erase(match);
    }
}

const std::map<std::string, DLocalizeMe::Substitute::Replace>*
DLocalizeMe::Substitute::SpecialResults() {
    return Specials().get();
}

void DLocalizeMe::Substitute::Reflect(Engine::FieldVisitor& visitor) {
    visitor.Field("code", code);
    visitor.Field("result", result);
}

}  // namespace DTools
