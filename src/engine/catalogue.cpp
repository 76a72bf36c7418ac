/*
 * Translates the game's English texts through a PO file. Catalogue::Parse reads the file into
 * entries, takes the plural count and rule from the entry with an empty msgid, and keeps the
 * usable translations by their English text. The rule is compiled once by RuleParser into a flat
 * list of nodes, which Evaluate walks for each number. Catalogue::Find first looks a text up as it
 * stands; failing that, it swaps the digits for %d, looks up that format and puts the digits back
 * through FillNumbers. Both outcomes of that second path are remembered, so a text shown every
 * frame is worked out once.
 */
#include "engine/catalogue.h"

#include <cctype>
#include <utility>

namespace tandrel {

namespace {

using Node = PluralRule::Node;
using Op = Node::Op;

// Recursive descent over C's precedence: ?: below ||, &&, equality, comparison, + -, * / %, !.
class RuleParser {
public:
    RuleParser(std::string_view text, std::vector<Node>& nodes) : text_(text), nodes_(nodes) {}

    // Returns the first error, or nullopt when the whole text is a rule. Children are added before
    // their parent, so the root comes last and is copied into the place kept at index 0, where
    // Evaluate starts. "n==1 ? 0 : 1" gives 1: n, 2: 1, 3: 1==2, 4: 0, 5: 1, 6: 3?4:5, and then
    // node 6 is copied to 0.
    std::optional<std::string> Run() {
        nodes_.emplace_back();  // the root's place
        const int root = Pick();
        // Spaces at the end must go first, or the check for leftover text would refuse them.
        Skip();
        if (!error_.empty()) return error_;
        if (pos_ < text_.size()) return "unexpected '" + std::string(text_.substr(pos_, 1)) + "'";
        nodes_[0] = nodes_[static_cast<size_t>(root)];
        return std::nullopt;
    }

private:
    void Skip() {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_])) != 0) ++pos_;
    }
    // Skips spaces and consumes the token only when it comes next. It matches plain prefixes, so a
    // caller must try a longer operator before the shorter one it begins with.
    bool Take(std::string_view token) {
        Skip();
        if (text_.substr(pos_, token.size()) != token) return false;
        pos_ += token.size();
        return true;
    }
    // Returns the new node's index. Nodes refer to each other by index, not by pointer, because
    // the vector moves them as it grows.
    int Add(Op op, int a = -1, int b = -1, int c = -1, uint64_t value = 0) {
        nodes_.push_back(Node{op, value, a, b, c});
        return static_cast<int>(nodes_.size() - 1);
    }
    // Keeps only the first message, since later ones merely follow from it. The number node it
    // adds gives the callers a valid index, so they can unwind without checking for errors.
    int Fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
        return Add(Op::Number);
    }

    int Pick() {
        // Pick and Unary share this counter, so a pair of brackets costs two levels: 31 nested
        // pairs pass and the 32nd is refused. This keeps a hostile or broken rule from exhausting
        // the stack.
        if (++depth_ > 64) return Fail("the rule nests too deep");
        const int condition = Or();
        int result = condition;
        if (Take("?")) {
            const int yes = Pick();
            if (!Take(":")) return Fail("a '?' without its ':'");
            // Reading the last branch with Pick makes chains group to the right, as in C: "n==1 ?
            // 0 : n==2 ? 1 : 2" needs no brackets.
            const int no = Pick();
            result = Add(Op::Pick, condition, yes, no);
        }
        --depth_;
        return result;
    }
    int Or() {
        int left = And();
        while (Take("||")) left = Add(Op::Or, left, And());
        return left;
    }
    int And() {
        int left = Equality();
        while (Take("&&")) left = Add(Op::And, left, Equality());
        return left;
    }
    int Equality() {
        int left = Compare();
        for (;;) {
            if (Take("==")) {
                left = Add(Op::Eq, left, Compare());
            } else if (Take("!=")) {
                left = Add(Op::Ne, left, Compare());
            } else {
                return left;
            }
        }
    }
    int Compare() {
        int left = Sum();
        for (;;) {
            // "<=" and ">=" are tried before "<" and ">"; otherwise "<" would match the start of
            // "<=" and leave a stray "=" for Sum.
            if (Take("<=")) {
                left = Add(Op::Le, left, Sum());
            } else if (Take(">=")) {
                left = Add(Op::Ge, left, Sum());
            } else if (Take("<")) {
                left = Add(Op::Lt, left, Sum());
            } else if (Take(">")) {
                left = Add(Op::Gt, left, Sum());
            } else {
                return left;
            }
        }
    }
    // The loop folds each new operand into left, so equal operators group from the left: "n-3-1"
    // is (n-3)-1. Calling Sum for the right side would make it n-(3-1).
    int Sum() {
        int left = Product();
        for (;;) {
            if (Take("+")) {
                left = Add(Op::Add, left, Product());
            } else if (Take("-")) {
                left = Add(Op::Sub, left, Product());
            } else {
                return left;
            }
        }
    }
    int Product() {
        int left = Unary();
        for (;;) {
            if (Take("*")) {
                left = Add(Op::Mul, left, Unary());
            } else if (Take("/")) {
                left = Add(Op::Div, left, Unary());
            } else if (Take("%")) {
                left = Add(Op::Mod, left, Unary());
            } else {
                return left;
            }
        }
    }
    int Unary() {
        if (++depth_ > 64) return Fail("the rule nests too deep");
        int result = 0;
        if (Take("!")) {
            result = Add(Op::Not, Unary());
        } else if (Take("(")) {
            result = Pick();
            if (!Take(")")) result = Fail("a '(' without its ')'");
        } else if (Take("n")) {
            result = Add(Op::N);
        } else {
            Skip();
            uint64_t value = 0;
            const size_t start = pos_;
            // At most 18 digits are read, which always fit in 64 bits. A 19th digit stays in the
            // text and ends up as an "unexpected" error.
            while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9' && pos_ - start < 18) {
                value = value * 10 + static_cast<uint64_t>(text_[pos_++] - '0');
            }
            result = pos_ == start ? Fail(pos_ < text_.size() ? "unexpected '" + std::string(1, text_[pos_]) + "'"
                                                              : std::string("the rule ends too soon"))
                                   : Add(Op::Number, -1, -1, -1, value);
        }
        --depth_;
        return result;
    }

    std::string_view text_;
    std::vector<Node>& nodes_;
    size_t pos_ = 0;
    int depth_ = 0;
    std::string error_;
};

// Computes the node at index for the number n; comparisons and logic give 1 or 0. The operands are
// lambdas so that only those needed are walked: && and || stop early, and ?: walks just the chosen
// branch. Arithmetic is unsigned and wraps, so "n-1" for 0 is the largest 64-bit value.
uint64_t Evaluate(const std::vector<Node>& nodes, int index, uint64_t n) {
    const Node& node = nodes[static_cast<size_t>(index)];
    const auto a = [&] { return Evaluate(nodes, node.A, n); };
    const auto b = [&] { return Evaluate(nodes, node.B, n); };
    switch (node.What) {
        case Op::Number:
            return node.Value;
        case Op::N:
            return n;
        case Op::Not:
            return a() == 0 ? 1 : 0;
        case Op::Mul:
            return a() * b();
        case Op::Div: {
            // The divisor is computed first, and a zero one makes the result 0, since dividing by
            // zero would be undefined.
            const uint64_t d = b();
            return d == 0 ? 0 : a() / d;
        }
        case Op::Mod: {
            const uint64_t d = b();
            return d == 0 ? 0 : a() % d;
        }
        case Op::Add:
            return a() + b();
        case Op::Sub:
            return a() - b();
        case Op::Lt:
            return a() < b() ? 1 : 0;
        case Op::Gt:
            return a() > b() ? 1 : 0;
        case Op::Le:
            return a() <= b() ? 1 : 0;
        case Op::Ge:
            return a() >= b() ? 1 : 0;
        case Op::Eq:
            return a() == b() ? 1 : 0;
        case Op::Ne:
            return a() != b() ? 1 : 0;
        case Op::And:
            return a() != 0 && b() != 0 ? 1 : 0;
        case Op::Or:
            return a() != 0 || b() != 0 ? 1 : 0;
        case Op::Pick:
            return a() != 0 ? b() : Evaluate(nodes, node.C, n);
    }
    return 0;
}

// A PO file read line by line into entries.
struct PoEntry {
    std::string Context;
    std::string Id;
    std::string IdPlural;
    std::map<int, std::string> Strings;  // msgstr is 0
    bool Fuzzy = false;
    // Tells the header, whose msgid is the empty string, from an entry that has no msgid yet.
    bool HasId = false;
};

// The text of a quoted PO string ("a\"b\n"), or nullopt when it is not one.
std::optional<std::string> Unquote(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    // The size check keeps a lone quote from counting as both the opening and the closing one.
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') return std::nullopt;
    s = s.substr(1, s.size() - 2);
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '"') return std::nullopt;
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        // A backslash with nothing after it had escaped the closing quote, so the string never
        // ended.
        if (++i == s.size()) return std::nullopt;
        switch (s[i]) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            default:
                return std::nullopt;
        }
    }
    return out;
}

// The rest of the Plural-Forms line in the header's text, or empty without one. The escapes are
// already decoded, so the line ends at a real newline. The result is a view into header and must
// not outlive it.
std::string_view PluralFormsOf(std::string_view header) {
    const size_t at = header.find("Plural-Forms:");
    if (at == std::string_view::npos) return {};
    std::string_view line = header.substr(at + 13);
    return line.substr(0, line.find('\n'));
}

// "nplurals=3; plural=(n==1 ? 0 : 1);" -> its count and its rule.
Result<std::pair<int, PluralRule>> ReadPluralForms(std::string_view forms) {
    const size_t count = forms.find("nplurals=");
    const size_t rule = forms.find("plural=", count == std::string_view::npos ? 0 : count + 9);
    if (count == std::string_view::npos || rule == std::string_view::npos) {
        return Failure{"Plural-Forms needs nplurals= and plural="};
    }
    int n = 0;
    for (size_t i = count + 9; i < forms.size() && forms[i] >= '0' && forms[i] <= '9'; ++i) {
        n = n * 10 + (forms[i] - '0');
        // Stopping past 6 keeps a long run of digits from overflowing the int; the range check
        // below refuses it anyway.
        if (n > 6) break;
    }
    // Six forms is the limit throughout: msgstr indexes run from 0 to 5, and PluralRule::Form caps
    // its answer at 5.
    if (n < 1 || n > 6) return Failure{"nplurals must be 1 to 6"};
    std::string_view expression = forms.substr(rule + 7);
    expression = expression.substr(0, expression.find(';'));
    auto parsed = PluralRule::Parse(expression);
    if (!parsed) return Failure{"plural=" + std::string(expression) + ": " + parsed.error()};
    return std::pair<int, PluralRule>{n, std::move(*parsed)};
}

// The text with each run of digits made a %d, and the runs in their order; nullopt when it has
// no digits.
std::optional<std::pair<std::string, std::vector<std::string>>> FormatOf(std::string_view text) {
    std::string format;
    std::vector<std::string> numbers;
    for (size_t i = 0; i < text.size();) {
        if (text[i] >= '0' && text[i] <= '9') {
            const size_t start = i;
            while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
            numbers.emplace_back(text.substr(start, i - start));
            format += "%d";
        } else {
            // A percent sign in the text is doubled so that it can't pass for a placeholder: "50%
            // of 20" becomes "%d%% of %d" with "50" and "20". The msgid must be written the same
            // way to be found.
            if (text[i] == '%') format += '%';
            format += text[i++];
        }
    }
    if (numbers.empty()) return std::nullopt;
    return std::pair{std::move(format), std::move(numbers)};
}

// The value that picks the plural form. Stopping past 10^12 means the next multiplication can't
// overflow, however long the run of digits is.
uint64_t NumberValue(std::string_view digits) {
    uint64_t value = 0;
    for (const char c : digits) {
        value = value * 10 + static_cast<uint64_t>(c - '0');
        if (value > 1'000'000'000'000ULL) break;  // far past any rule's tens and hundreds
    }
    return value;
}

}  // namespace

// The rule without a Plural-Forms header is n != 1: the root compares node 1 (n) with node 2 (the
// number 1), so 1 takes form 0 and 0 or 2 take form 1.
PluralRule::PluralRule() { nodes_ = {Node{Op::Ne, 0, 1, 2, -1}, Node{Op::N}, Node{Op::Number, 1}}; }

Result<PluralRule> PluralRule::Parse(std::string_view expression) {
    PluralRule rule;
    // The default rule's nodes must go, because the parser expects its root place to land at index
    // 0.
    rule.nodes_.clear();
    if (auto error = RuleParser(expression, rule.nodes_).Run()) return Failure{*error};
    return rule;
}

int PluralRule::Form(uint64_t n) const {
    const uint64_t form = Evaluate(nodes_, 0, n);
    return form > 5 ? 5 : static_cast<int>(form);
}

// Puts the numbers into a format that may hold %d, %1$d and %%; anything else after a percent
// sign, or a number that isn't there, gives nullopt. Positions let a translation reorder: "%2$d:
// %1$d" with "3" and "10" gives "10: 3". Numbers the format doesn't use are dropped without an
// error. The digits are copied as text, so "05" stays "05".
std::optional<std::string> FillNumbers(std::string_view format, const std::vector<std::string>& numbers) {
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        size_t j = i + 1;
        size_t index = next;
        size_t position = 0;
        while (j < format.size() && format[j] >= '1' && format[j] <= '9' && position < 10) {
            position = position * 10 + static_cast<size_t>(format[j++] - '0');
        }
        if (position > 0) {
            if (j >= format.size() || format[j] != '$') return std::nullopt;
            ++j;
            index = position - 1;
        } else {
            j = i + 1;
            // Only a plain %d moves on to the next number; one with a position leaves the count
            // alone.
            ++next;
        }
        if (j >= format.size() || format[j] != 'd' || index >= numbers.size()) return std::nullopt;
        out += numbers[index];
        i = j;
    }
    return out;
}

// Reads the lines into entries first, then picks from them in two passes. One malformed line fails
// the whole file, with an error that gives name and the line, counted from 1.
Result<Catalogue> Catalogue::Parse(std::string_view po, std::string_view name) {
    Catalogue catalogue;
    std::vector<PoEntry> entries;
    PoEntry current;
    std::string* open = nullptr;  // the string a continuation line adds to
    bool fuzzyNext = false;
    int lineNumber = 0;
    const auto error = [&](const std::string& what) {
        return Failure{std::string(name) + ":" + std::to_string(lineNumber) + ": " + what};
    };
    const auto finish = [&] {
        // Something without a msgid, such as a msgctxt on its own, is dropped. The open pointer
        // aims into current, so it has to be cleared along with it.
        if (current.HasId) entries.push_back(std::move(current));
        current = PoEntry{};
        open = nullptr;
    };
    size_t pos = 0;
    // With <= a last line without a newline is read too; a file ending in a newline just gives one
    // more empty line.
    while (pos <= po.size()) {
        size_t end = po.find('\n', pos);
        if (end == std::string_view::npos) end = po.size();
        std::string_view line = po.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) {
            // A blank line ends only the string being continued; the entry itself stays open until
            // the next msgctxt, msgid or a comment after its msgstr.
            open = nullptr;
            continue;
        }
        if (line.front() == '#') {
            // A comment after a msgstr belongs to the next entry, so this one is closed first. A
            // comment between msgid and msgstr leaves the entry open.
            if (!current.Strings.empty()) finish();
            if (line.starts_with("#,") && line.find("fuzzy") != std::string_view::npos) fuzzyNext = true;
            continue;
        }
        if (line.front() == '"') {
            auto text = Unquote(line);
            if (!text) return error("a string that is not well quoted");
            if (open == nullptr) return error("a string outside an entry");
            *open += *text;
            continue;
        }
        const size_t space = line.find_first_of(" \t");
        if (space == std::string_view::npos) return error("a keyword without its string");
        const std::string_view keyword = line.substr(0, space);
        auto text = Unquote(line.substr(space + 1));
        if (!text) return error("a string that is not well quoted");
        if (keyword == "msgctxt" || keyword == "msgid") {
            // A msgid right after its msgctxt belongs to the same entry; anything else starts one.
            const bool afterContext = keyword == "msgid" && !current.HasId && current.Strings.empty();
            if (!afterContext) finish();
        }
        if (keyword == "msgctxt") {
            current.Context = *text;
            current.Fuzzy = fuzzyNext;
            fuzzyNext = false;
            open = &current.Context;
        } else if (keyword == "msgid") {
            if (current.HasId) return error("a second msgid in one entry");
            current.Id = *text;
            current.HasId = true;
            // With a context, the fuzzy mark was already taken at msgctxt, and taking it again
            // here would clear it.
            if (current.Context.empty()) {
                current.Fuzzy = fuzzyNext;
                fuzzyNext = false;
            }
            open = &current.Id;
        } else if (keyword == "msgid_plural") {
            if (!current.HasId) return error("msgid_plural before its msgid");
            current.IdPlural = *text;
            open = &current.IdPlural;
        } else if (keyword == "msgstr" || keyword.starts_with("msgstr[")) {
            if (!current.HasId) return error("msgstr before its msgid");
            int index = 0;
            if (keyword != "msgstr") {
                // "msgstr[" is seven characters long, so the one digit is at 7 and the bracket at
                // 8.
                if (keyword.size() != 9 || keyword[8] != ']' || keyword[7] < '0' || keyword[7] > '5') {
                    return error("a plural form's index must be 0 to 5");
                }
                index = keyword[7] - '0';
            }
            open = &(current.Strings[index] = *text);
        } else {
            return error("unknown keyword " + std::string(keyword));
        }
    }
    finish();

    // The header goes in a pass of its own, because the number of plural forms must be known
    // before any plural entry is judged complete.
    for (PoEntry& entry : entries) {
        if (!entry.Id.empty()) continue;
        if (auto forms = PluralFormsOf(entry.Strings[0]); !forms.empty()) {
            auto read = ReadPluralForms(forms);
            if (!read) return Failure{std::string(name) + ": " + read.error()};
            catalogue.pluralCount_ = read->first;
            catalogue.rule_ = std::move(read->second);
        }
    }
    for (PoEntry& entry : entries) {
        // Fuzzy translations and those with a context are left out, so Find doesn't see them. When
        // a msgid appears twice, the later one replaces the earlier.
        if (entry.Id.empty() || entry.Fuzzy || !entry.Context.empty()) continue;
        if (entry.IdPlural.empty()) {
            if (!entry.Strings[0].empty()) catalogue.singular_[entry.Id] = std::move(entry.Strings[0]);
            continue;
        }
        std::vector<std::string> forms;
        bool complete = true;
        // A plural entry counts only if each form from 0 to the count less one has text; with one
        // missing, the whole entry is left out and the English shows.
        for (int i = 0; i < catalogue.pluralCount_; ++i) {
            auto it = entry.Strings.find(i);
            if (it == entry.Strings.end() || it->second.empty()) complete = false;
            forms.push_back(it == entry.Strings.end() ? std::string() : it->second);
        }
        // The English text may be either form ("in all 748 levels"): both find the entry.
        if (complete) {
            catalogue.plural_[entry.IdPlural] = forms;
            catalogue.plural_[entry.Id] = std::move(forms);
        }
    }
    return catalogue;
}

// Returns the translation, or nullptr when the caller should show the English. Although const, it
// adds to made_ or missed_ when a text is new to it.
const std::string* Catalogue::Find(std::string_view english) const {
    // English (no catalogue) shows every text as it is, without a look.
    if (english.empty() || (singular_.empty() && plural_.empty())) return nullptr;
    if (auto it = singular_.find(english); it != singular_.end()) return &it->second;
    if (auto it = made_.find(english); it != made_.end()) return &it->second;
    if (missed_.find(english) != missed_.end()) return nullptr;
    const auto missed = [&] {
        missed_.emplace(english);
        return nullptr;
    };
    auto format = FormatOf(english);
    if (!format) return missed();
    const auto& [key, numbers] = *format;
    std::optional<std::string> filled;
    if (auto it = singular_.find(key); it != singular_.end()) {
        filled = FillNumbers(it->second, numbers);
    } else if (auto plural = plural_.find(key); plural != plural_.end()) {
        // The last number in the text chooses the form: "Level 3 of 748" goes by 748.
        const int form = rule_.Form(NumberValue(numbers.back()));
        const auto& forms = plural->second;
        // A rule may give a form beyond those the entry has; form 0 is used then, which keeps the
        // index in range.
        filled = FillNumbers(forms[static_cast<size_t>(form) < forms.size() ? static_cast<size_t>(form) : 0], numbers);
    }
    if (!filled) return missed();
    return &made_.emplace(std::string(english), std::move(*filled)).first->second;
}

}  // namespace tandrel
