/*
 * Reads markup into a tree of elements by recursive descent and writes such a tree back as text.
 * The reader moves one cursor forward through the input, each step leaving it just past what it
 * took, and throws at the first thing it cannot read. Attributes keep their order and their values
 * are not decoded, so the writer can put them out almost unchanged, while text and comments are
 * dropped.
 */
#include "icons/svg_tree.h"

#include <stdexcept>

namespace tandrel::levels::svg {

// The pointer leads into Attrs, so adding or erasing attributes can invalidate it.
const std::string* Element::Attr(std::string_view name) const {
    for (const auto& [k, v] : Attrs) {
        if (k == name) return &v;
    }
    return nullptr;
}

// An existing attribute keeps its place in the order; a new one goes to the end.
void Element::SetAttr(std::string_view name, std::string value) {
    for (auto& [k, v] : Attrs) {
        if (k == name) {
            v = std::move(value);
            return;
        }
    }
    Attrs.emplace_back(std::string(name), std::move(value));
}

bool Element::EraseAttr(std::string_view name) {
    for (auto it = Attrs.begin(); it != Attrs.end(); ++it) {
        if (it->first == name) {
            Attrs.erase(it);
            return true;
        }
    }
    return false;
}

namespace {

class Reader {
public:
    explicit Reader(std::string_view s) : s_(s) {}

    // A closing tag with no open element fails in ElementAt, because the slash after '<' is not a
    // name.
    std::vector<Element> Fragment() {
        std::vector<Element> out;
        for (;;) {
            SkipSpaceAndComments();
            if (pos_ >= s_.size()) return out;
            out.push_back(ElementAt());
        }
    }

private:
    // The offset is where the cursor stands: for an unclosed value just after its opening quote,
    // for an unclosed comment at the comment's start.
    [[noreturn]] void Fail(const char* what) const {
        throw std::runtime_error(std::string("svg markup: ") + what + " at offset " + std::to_string(pos_));
    }

    static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    // The colon belongs to a name, so "xlink:href" is one plain key and callers must ask for it
    // with its prefix.
    static bool IsNameChar(char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
               c == ':' || c == '.';
    }

    void SkipSpace() {
        while (pos_ < s_.size() && IsSpace(s_[pos_])) ++pos_;
    }
    // Comments and text between elements carry nothing an icon needs.
    void SkipSpaceAndComments() {
        for (;;) {
            while (pos_ < s_.size() && s_[pos_] != '<') ++pos_;
            if (s_.substr(pos_, 4) != "<!--") return;
            // The search starts after the opening four characters, so their dashes cannot count as
            // part of the end mark.
            const size_t end = s_.find("-->", pos_ + 4);
            if (end == std::string_view::npos) Fail("unclosed comment");
            pos_ = end + 3;
        }
    }

    std::string Name() {
        const size_t start = pos_;
        while (pos_ < s_.size() && IsNameChar(s_[pos_])) ++pos_;
        if (pos_ == start) Fail("expected a name");
        return std::string(s_.substr(start, pos_ - start));
    }

    // The cursor must be inside the input, which both callers check first. Nested elements
    // recurse, so the call depth follows the nesting of the markup.
    Element ElementAt() {
        if (s_[pos_] != '<') Fail("expected '<'");
        ++pos_;
        Element e;
        e.Tag = Name();
        for (;;) {
            SkipSpace();
            if (pos_ >= s_.size()) Fail("unclosed tag");
            if (s_[pos_] == '/') {
                if (s_.substr(pos_, 2) != "/>") Fail("expected '/>'");
                pos_ += 2;
                return e;
            }
            if (s_[pos_] == '>') {
                ++pos_;
                break;
            }
            std::string key = Name();
            SkipSpace();
            if (pos_ >= s_.size() || s_[pos_] != '=') Fail("expected '='");
            ++pos_;
            SkipSpace();
            if (pos_ >= s_.size() || (s_[pos_] != '"' && s_[pos_] != '\'')) Fail("expected a quoted value");
            const char quote = s_[pos_++];
            // Only the quote that opened the value ends it, so the other kind may appear inside.
            const size_t end = s_.find(quote, pos_);
            if (end == std::string_view::npos) Fail("unclosed attribute value");
            e.Attrs.emplace_back(std::move(key), std::string(s_.substr(pos_, end - pos_)));
            pos_ = end + 1;
        }
        for (;;) {
            SkipSpaceAndComments();
            if (pos_ >= s_.size()) Fail("unclosed element");
            if (s_.substr(pos_, 2) == "</") {
                pos_ += 2;
                if (Name() != e.Tag) Fail("mismatched closing tag");
                SkipSpace();
                if (pos_ >= s_.size() || s_[pos_] != '>') Fail("expected '>'");
                ++pos_;
                return e;
            }
            e.Children.push_back(ElementAt());
        }
    }

    std::string_view s_;
    size_t pos_ = 0;
};

// Escapes nothing but double quotes. Entities were kept as written when read, so escaping the
// ampersand as well would turn "&amp;" into "&amp;amp;".
void Write(const Element& e, std::string& out) {
    out += '<';
    out += e.Tag;
    for (const auto& [k, v] : e.Attrs) {
        out += ' ';
        out += k;
        out += "=\"";
        // A value read between single quotes may hold double ones.
        for (const char c : v) {
            if (c == '"') {
                out += "&quot;";
            } else {
                out += c;
            }
        }
        out += '"';
    }
    // An element without children is written in the short form, even if it was read as an opening
    // and a closing tag.
    if (e.Children.empty()) {
        out += "/>";
        return;
    }
    out += '>';
    for (const Element& c : e.Children) Write(c, out);
    out += "</";
    out += e.Tag;
    out += '>';
}

}  // namespace

// The reader only views the markup, which has to stay alive for this call; the elements returned
// own their strings.
std::vector<Element> ParseFragment(std::string_view markup) { return Reader(markup).Fragment(); }

std::string Serialise(const std::vector<Element>& fragment) {
    std::string out;
    for (const Element& e : fragment) Write(e, out);
    return out;
}

}  // namespace tandrel::levels::svg
