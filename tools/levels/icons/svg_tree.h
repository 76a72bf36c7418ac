// A small tree of SVG elements: enough of XML to read an icon's markup, change it and write it
// back. Icon markup has no text content, comments or processing instructions worth keeping, so
// the tree holds elements and their attributes only (attribute values stay as written).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tandrel::levels::svg {

struct Element {
    std::string Tag;
    std::vector<std::pair<std::string, std::string>> Attrs;
    std::vector<Element> Children;

    const std::string* Attr(std::string_view name) const;
    void SetAttr(std::string_view name, std::string value);
    bool EraseAttr(std::string_view name);
};

// Parses a fragment (several top-level elements may follow each other). Throws
// std::runtime_error naming the offset of the first fault.
std::vector<Element> ParseFragment(std::string_view markup);

std::string Serialise(const std::vector<Element>& fragment);

// Depth-first walk over an element and all elements below it.
template <typename F>
void Walk(Element& e, F&& f) {
    f(e);
    for (Element& c : e.Children) Walk(c, f);
}
template <typename F>
void Walk(const Element& e, F&& f) {
    f(e);
    for (const Element& c : e.Children) Walk(c, f);
}

}  // namespace tandrel::levels::svg
