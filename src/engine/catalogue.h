// A language's catalogue of the texts a player reads, read from a gettext PO file: the English
// text is the key, so screens keep their English strings and the engine asks here at the
// moment it lays a text out.
//
// A text built with numbers ("12/748  (REPEAT)", "Reward in 5 s") is found by its format: each
// run of digits stands for a %d ("%d/%d  (REPEAT)"), and the translation gets the numbers back
// in their order, or where it names them (%2$d). An entry with plural forms picks its form by
// the last number of the text, through the catalogue's Plural-Forms rule.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace tandrel {

// A Plural-Forms rule ("n==1 ? 0 : 1"): C's integer expressions over n.
class PluralRule {
public:
    // English's rule: n != 1.
    PluralRule();
    static Result<PluralRule> Parse(std::string_view expression);
    [[nodiscard]] int Form(uint64_t n) const;

    // One node of a parsed rule: a number, n, or an operator over the nodes it names.
    struct Node {
        enum class Op : uint8_t { Number, N, Not, Mul, Div, Mod, Add, Sub, Lt, Gt, Le, Ge, Eq, Ne, And, Or, Pick };
        Op What = Op::Number;
        uint64_t Value = 0;
        int A = -1;
        int B = -1;
        int C = -1;
    };

private:
    std::vector<Node> nodes_;  // nodes_[0] is the root
};

class Catalogue {
public:
    // The entries of a PO file's text; `name` names it in messages. A fuzzy or empty
    // translation is left out (the English shows). Fails on a file that is not well formed.
    static Result<Catalogue> Parse(std::string_view po, std::string_view name);

    // The text as this catalogue shows it; nullptr when the catalogue has nothing for it
    // (the English text then shows as it is). What it returns lives until the catalogue is
    // destroyed or moved.
    [[nodiscard]] const std::string* Find(std::string_view english) const;

    [[nodiscard]] int PluralCount() const { return pluralCount_; }

private:
    std::map<std::string, std::string, std::less<>> singular_;
    std::map<std::string, std::vector<std::string>, std::less<>> plural_;  // by msgid and msgid_plural
    PluralRule rule_;
    int pluralCount_ = 2;
    // Formatted texts already made (a counter shows the same few values frame after frame).
    mutable std::map<std::string, std::string, std::less<>> made_;
    // Texts with numbers that the catalogue has no format for (the version label, ...): their
    // format is worked out once, not at every frame they are drawn.
    mutable std::set<std::string, std::less<>> missed_;
};

// The translation `format` filled with `numbers` (each a run of digits): %d takes the next
// number, %N$d the Nth, %% is a percent sign. Fails when the format asks for a number there is
// none for.
[[nodiscard]] std::optional<std::string> FillNumbers(std::string_view format, const std::vector<std::string>& numbers);

}  // namespace tandrel
