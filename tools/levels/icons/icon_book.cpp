/*
 * Loads the game's kit icons from an Iconify JSON file, measures what each drawing and its parts
 * look like, and draws them with changes applied. Measuring renders an icon with and without its
 * parts and counts pixels; the results decide which parts can be removed or recoloured and how a
 * drawing fills its box. One process-wide library holds the loaded book and the measured facts,
 * both made on first use and kept until exit. Drawing looks up the art and its facts, edits the
 * SVG markup and hands a complete document to librsvg.
 */
#include "icons/icon_book.h"

#include <librsvg/rsvg.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <stdexcept>

#include "icons/icon_edit.h"
#include "kits.h"

#ifndef TANDREL_NOTO_ICONS
#define TANDREL_NOTO_ICONS ""
#endif

namespace tandrel::levels {
namespace {

// A value of the wrong type counts as absent and gives the fallback, not an error.
double Number(const nlohmann::json& j, const char* key, double fallback) {
    const auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<double>() : fallback;
}

std::string Fmt(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// The whole SVG document of an icon's body, its viewBox the icon's box, mirrored about the box's
// middle when asked (librsvg draws it so, not cairo, whose mirroring matrix some filters refuse).
std::string Document(const IconArt& art, const std::string& body, bool mirror) {
    std::string inner = body;
    if (mirror) {
        // Maps x to 2 * Left + Width - x, which swaps the box's left and right edges. With Left 0
        // and Width 128, x = 10 lands on 118.
        inner = "<g transform=\"translate(" + Fmt(2 * art.Left + art.Width) + " 0) scale(-1 1)\">" + inner + "</g>";
    }
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" viewBox=\"" +
           Fmt(art.Left) + " " + Fmt(art.Top) + " " + Fmt(art.Width) + " " + Fmt(art.Height) + "\" width=\"" +
           Fmt(art.Width) + "\" height=\"" + Fmt(art.Height) + "\">" + inner + "</svg>";
}

bool RenderUnclipped(cairo_t* cr, const std::string& document, const RsvgRectangle& viewport) {
    GError* error = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(document.data()), document.size(), &error);
    // No handle exists on this path, so only the error needs freeing; after rendering, both are
    // released whatever the outcome.
    if (handle == nullptr) {
        if (error != nullptr) g_error_free(error);
        return false;
    }
    const gboolean ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
    g_object_unref(handle);
    if (error != nullptr) g_error_free(error);
    return ok != 0;
}

// Renders a document into the context's viewport, and nothing outside it (some icons keep
// leftover shapes far outside their box); false when librsvg cannot.
bool Render(cairo_t* cr, const std::string& document, const RsvgRectangle& viewport) {
    cairo_save(cr);
    cairo_rectangle(cr, viewport.x, viewport.y, viewport.width, viewport.height);
    cairo_clip(cr);
    const bool ok = RenderUnclipped(cr, document, viewport);
    cairo_restore(cr);
    return ok;
}
// A drawing of a body on a transparent square: its alpha, and its pixels as they show over white.
struct Drawing {
    std::vector<uint8_t> Alpha;
    std::vector<uint32_t> OverWhite;
};

// The viewport is square whatever the icon's box. DrawIcon uses a square one too, so fractions
// measured here hold there.
Drawing Draw(const IconArt& art, const std::string& body, int size) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(s);
    Render(cr, Document(art, body, false), {0, 0, static_cast<double>(size), static_cast<double>(size)});
    cairo_destroy(cr);
    // Cairo may still hold pending drawing; it must be flushed before the pixels are read
    // directly.
    cairo_surface_flush(s);
    Drawing out;
    const size_t n = static_cast<size_t>(size) * static_cast<size_t>(size);
    out.Alpha.resize(n);
    out.OverWhite.resize(n);
    const unsigned char* d = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < size; ++y) {
        // Rows are found through the stride, which cairo chooses and which may be longer than the
        // pixels need.
        const auto* row = reinterpret_cast<const uint32_t*>(d + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < size; ++x) {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            // Premultiplied: over white each channel gains what the alpha leaves.
            const uint32_t white = 255 - a;
            const size_t i = static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x);
            out.Alpha[i] = static_cast<uint8_t>(a);
            // A premultiplied channel is at most the alpha, so the sum stays within 255 and cannot
            // carry into the next channel. Half-opaque red (alpha 128, red 128) gives red 255 and
            // green and blue 127.
            out.OverWhite[i] =
                ((((p >> 16) & 0xFF) + white) << 16) | ((((p >> 8) & 0xFF) + white) << 8) | ((p & 0xFF) + white);
        }
    }
    cairo_surface_destroy(s);
    return out;
}

// Compares red, green and blue separately and needs a gap above 40 of 255 in one of them, so faint
// edge changes do not count. Working over white means a removed white part on a bare background
// shows no difference.
bool Differs(uint32_t a, uint32_t b) {
    for (const int shift : {0, 8, 16}) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d > 40 || d < -40) return true;
    }
    return false;
}

// The size icons are measured at: enough for a part of a few per cent to show.
constexpr int kMeasureSize = 64;

struct PartCover {
    std::vector<bool> Pixels;
    size_t Count = 0;
};

// Draws the part alone, so pixels that later parts hide in the full icon still count as covered. A
// pixel counts from alpha 64, about a quarter opaque.
PartCover CoverOf(const IconArt& art, const EditableIcon& icon, const std::vector<size_t>& members) {
    const std::vector<uint8_t> alpha = Draw(art, icon.BodyWithOnly(members), kMeasureSize).Alpha;
    PartCover c;
    c.Pixels.resize(alpha.size());
    for (size_t i = 0; i < alpha.size(); ++i) {
        c.Pixels[i] = alpha[i] >= 64;
        c.Count += c.Pixels[i] ? 1 : 0;
    }
    return c;
}

// The share of `inner`'s pixels that `outer` covers too.
double Inside(const PartCover& inner, const PartCover& outer) {
    // A part that covers nothing counts as wholly inside any other, so Measure folds it into the
    // part just below it.
    if (inner.Count == 0) return 1;
    size_t in = 0;
    for (size_t i = 0; i < inner.Pixels.size(); ++i) in += inner.Pixels[i] && outer.Pixels[i] ? 1 : 0;
    return static_cast<double>(in) / static_cast<double>(inner.Count);
}

// Renders the icon without part k and compares that with the full drawing. Both results are shares
// of the icon's opaque pixels: Removed counts pixels that look different, Silhouette those that
// turn from covered to bare. Cover and the two flags are filled in by Measure.
PartFacts MeasurePart(const IconArt& art, const EditableIcon& icon, size_t k, const Drawing& full, double opaque) {
    PartFacts f;
    // Works on a copy, because the caller goes on to measure the other parts of the same icon.
    EditableIcon without = icon;
    without.RemovePart(k);
    const Drawing rest = Draw(art, without.Body(), kMeasureSize);
    size_t changed = 0;
    size_t lost = 0;
    for (size_t i = 0; i < rest.Alpha.size(); ++i) {
        changed += Differs(rest.OverWhite[i], full.OverWhite[i]) ? 1 : 0;
        lost += full.Alpha[i] >= 64 && rest.Alpha[i] < 64 ? 1 : 0;
    }
    f.Removed = static_cast<double>(changed) / opaque;
    f.Silhouette = static_cast<double>(lost) / opaque;
    return f;
}

IconFacts Measure(const IconArt& art) {
    IconFacts facts;
    EditableIcon icon(art.Body);
    const std::vector<uint8_t> alpha = Draw(art, art.Body, 128).Alpha;
    int x0 = 128;
    int y0 = 128;
    int x1 = -1;
    int y1 = -1;
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            // The outline box takes in even the faintest pixel, unlike the coverage counts, so
            // soft edges stay inside it.
            if (alpha[static_cast<size_t>(y) * 128 + static_cast<size_t>(x)] == 0) continue;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    }
    // The last pixel is included by adding 1: columns 16 to 111 give 0.125 to 0.875. An icon that
    // draws nothing keeps the default facts.
    if (x1 >= x0) facts = {x0 / 128.0, y0 / 128.0, (x1 + 1) / 128.0, (y1 + 1) / 128.0, {}, {}};

    const Drawing full = Draw(art, art.Body, kMeasureSize);
    double opaque = 0;
    for (const uint8_t a : full.Alpha) opaque += a >= 64 ? 1 : 0;
    // Keeps the divisions below defined for an icon with no opaque pixel.
    opaque = std::max(1.0, opaque);
    std::vector<PartCover> cover;
    for (const IconPart& p : icon.Parts()) cover.push_back(CoverOf(art, icon, p.Members));
    // A part that lies within an earlier one and covers little of the drawing is that part's
    // shading or highlight: the nearest such part below it takes it in, so that removing a leaf
    // does not leave its highlight floating.
    for (size_t k = icon.Parts().size(); k-- > 1;) {
        if (static_cast<double>(cover[k].Count) / opaque >= 0.06) continue;
        for (size_t j = k; j-- > 0;) {
            if (Inside(cover[k], cover[j]) < 0.85) continue;
            icon.MergeParts(k, j);
            // The receiving part's cover grows by the pixels it gains, so later checks and its
            // final Cover see the merged shape. Only new pixels are counted, as the two overlap.
            for (size_t i = 0; i < cover[k].Pixels.size(); ++i) {
                if (cover[k].Pixels[i] && !cover[j].Pixels[i]) {
                    cover[j].Pixels[i] = true;
                    ++cover[j].Count;
                }
            }
            // The cover list must stay in step with the icon's parts, since the loop below reads
            // both with one index.
            cover.erase(cover.begin() + static_cast<std::ptrdiff_t>(k));
            break;
        }
    }
    for (size_t k = 0; k < icon.Parts().size(); ++k) {
        PartFacts f = MeasurePart(art, icon, k, full, opaque);
        f.Cover = static_cast<double>(cover[k].Count) / opaque;
        // A part a player would name: it shows (a few per cent of the object), and taking it
        // away leaves the object standing (not its body, not half its outline).
        f.Removable = f.Removed >= 0.04 && f.Removed <= 0.35 && f.Silhouette <= 0.2;
        // Recolouring keeps the outline, so the silhouette does not matter here; the part must be
        // large enough to notice, visible in the full drawing, and not most of the object.
        f.Recolourable = f.Cover >= 0.05 && f.Cover <= 0.55 && f.Removed >= 0.03;
        facts.Parts.push_back(f);
        facts.Members.push_back(icon.Parts()[k].Members);
    }
    return facts;
}

std::vector<std::string> KitIconNames() {
    std::vector<std::string> names;
    for (int f = 0; f < kThemeCount; ++f) {
        for (const KitKind& k : KitOf(static_cast<Theme>(f))) names.emplace_back(k.Icon);
    }
    // Kits may share icons, and unique only drops equal neighbours, so the names are sorted first.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

Rgb Tinted(Rgb c, const Tint& t) {
    Hsl h = ToHsl(c);
    // Dark colours get lighter and light ones darker, so a step moves towards the middle and is
    // not lost at black or white: with a step of 0.2, both 0.3 and 0.7 become 0.5. The limits 0.94
    // and 0.06 stop large steps short of the extremes.
    if (t.Step != 0) h.L = h.L < 0.5 ? std::min(0.94, h.L + t.Step) : std::max(0.06, h.L - t.Step);
    if (t.Turn != 0) {
        // A grey has no hue to turn: it takes one.
        if (h.S < 0.12) {
            h.H = 200 + t.Turn;
            h.S = 0.55;
        } else {
            h.H += t.Turn;
        }
    }
    return FromHsl(h);
}

// The markup of a look: its part changed first (part numbers are the unchanged icon's), then
// its colours and the light.
std::string LookBody(const IconArt& art, const IconFacts& facts, const IconLook& look) {
    const bool partChanged =
        look.Part >= 0 && look.Part < static_cast<int>(facts.Members.size()) && look.PartChange != PartEdit::None;
    // With nothing to change, the original markup is returned without being parsed and written out
    // again. A part number out of range counts as no part change.
    if (!partChanged && !look.Whole.Any() && look.LightShare <= 0) return art.Body;
    EditableIcon icon(art.Body);
    // The parts as measured: the same folding of shading into parts.
    size_t part = 0;
    if (partChanged) {
        const std::vector<size_t>& members = facts.Members[static_cast<size_t>(look.Part)];
        // Join the raw parts the measured one is made of into one, the first of them.
        std::vector<size_t> raw;
        // A fresh icon has its raw parts again, while look.Part numbers the measured, folded ones.
        // A raw part belongs to the measured part when its first member is listed there.
        for (size_t k = 0; k < icon.Parts().size(); ++k) {
            const size_t first = icon.Parts()[k].Members.front();
            if (std::find(members.begin(), members.end(), first) != members.end()) raw.push_back(k);
        }
        // Merges from the last back to the second, so the indexes still waiting in the list stay
        // valid. For raw parts 2, 4 and 5, part 5 joins 2, then 4 joins 2.
        for (size_t r = raw.size(); r-- > 1;) icon.MergeParts(raw[r], raw[0]);
        part = raw.empty() ? 0 : raw[0];
        if (look.PartChange == PartEdit::Remove) {
            icon.RemovePart(part);
        } else {
            const Tint t = look.PartTint;
            icon.RecolourPart(part, [t](Rgb c) { return Tinted(c, t); });
        }
    }
    if (look.Whole.Any() || look.LightShare > 0) {
        const Tint whole = look.Whole;
        const Rgb light = look.Light;
        const double share = look.LightShare;
        // This runs after the part change, so a recoloured part is tinted again along with
        // everything else. The light is mixed in last, over the tinted colour.
        icon.RecolourAll([=](Rgb c) { return Mix(whole.Any() ? Tinted(c, whole) : c, light, share); });
    }
    return icon.Body();
}

// Once guards the loading of Book, and FactsLock guards the Facts map. Entries are added but not
// removed, so references to the facts stay valid until the program ends.
struct Library {
    std::once_flag Once;
    Result<IconBook> Book = Failure{"not loaded"};
    std::mutex FactsLock;
    std::map<std::string, std::unique_ptr<IconFacts>, std::less<>> Facts;
};

Library& TheLibrary() {
    static Library library;
    return library;
}

}  // namespace

Result<IconBook> IconBook::Load(const std::filesystem::path& file, const std::vector<std::string>& names) {
    const std::string where = file.string();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return Failure{where +
                       ": cannot read the icon set (the Noto Emoji icons: run `npm ci` in the source folder, "
                       "or point the CMake variable TANDREL_NOTO_ICONS at its icons.json)"};
    }
    // With exceptions turned off, malformed JSON comes back as a discarded value, which the next
    // check turns into a failure.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("icons") || !j["icons"].is_object())
        return Failure{where + ": not an Iconify icon set (no \"icons\" object)"};
    // The set's own box is the default for each icon; an icon may override any of the four values
    // separately.
    const double left = Number(j, "left", 0);
    const double top = Number(j, "top", 0);
    const double width = Number(j, "width", 16);
    const double height = Number(j, "height", 16);
    IconBook book;
    const nlohmann::json& icons = j["icons"];
    for (const std::string& name : names) {
        const auto it = icons.find(name);
        // One missing icon fails the whole load, so a book that loads holds every name asked for.
        if (it == icons.end() || !it->is_object() || !it->contains("body") || !(*it)["body"].is_string())
            return Failure{where + ": has no icon \"" + name + "\""};
        IconArt art;
        art.Body = (*it)["body"].get<std::string>();
        art.Left = Number(*it, "left", left);
        art.Top = Number(*it, "top", top);
        art.Width = Number(*it, "width", width);
        art.Height = Number(*it, "height", height);
        try {
            (void)EditableIcon(art.Body);
        } catch (const std::exception& e) {
            return Failure{where + ": icon \"" + name + "\": " + e.what()};
        }
        book.icons_.emplace_back(name, std::move(art));
    }
    // Find does a binary search, so the icons must be in name order whatever order the names came
    // in.
    std::sort(book.icons_.begin(), book.icons_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return book;
}

// Returns null for an unknown name. The pointer leads into the book's own storage, so it is good
// only while the book lives unchanged.
const IconArt* IconBook::Find(std::string_view name) const {
    const auto it = std::lower_bound(icons_.begin(), icons_.end(), name,
                                     [](const auto& entry, std::string_view n) { return entry.first < n; });
    return it != icons_.end() && it->first == name ? &it->second : nullptr;
}

std::filesystem::path DefaultIconFile() { return TANDREL_NOTO_ICONS; }

Result<const IconBook*> KitIcons() {
    Library& lib = TheLibrary();
    // The first caller loads while others wait. A failed load is remembered too: later calls
    // return the same error without reading the file again.
    std::call_once(lib.Once, [&] { lib.Book = IconBook::Load(DefaultIconFile(), KitIconNames()); });
    if (!lib.Book) return Failure{lib.Book.error()};
    return &*lib.Book;
}

// Throws when the icon or the whole set is missing, unlike IconDocument and DrawIcon, which check
// for the art first and then give an empty string or draw nothing.
const IconFacts& FactsOf(const char* icon) {
    Library& lib = TheLibrary();
    {
        const std::lock_guard<std::mutex> lock(lib.FactsLock);
        if (const auto it = lib.Facts.find(icon); it != lib.Facts.end()) return *it->second;
    }
    const Result<const IconBook*> book = KitIcons();
    const IconArt* art = book ? (*book)->Find(icon) : nullptr;
    if (art == nullptr) throw std::runtime_error(std::string("no icon \"") + icon + "\" loaded");
    // Measured outside the lock (two threads may measure one icon; both get the same facts).
    auto facts = std::make_unique<IconFacts>(Measure(*art));
    const std::lock_guard<std::mutex> lock(lib.FactsLock);
    // If another thread stored its facts first, emplace keeps those and this thread's copy is
    // dropped, so all callers share one object.
    const auto [it, inserted] = lib.Facts.emplace(icon, std::move(facts));
    return *it->second;
}

Box IconBox(const Item& it) {
    // Size is the drawing's height, and the width follows from its measured shape: Size 100 with
    // an aspect of 0.5 gives a box 50 wide, centred on the item's point.
    const double halfW = it.Size * FactsOf(it.IconName).Aspect() / 2;
    return {it.X - halfW, it.Y - it.Size / 2, it.X + halfW, it.Y + it.Size / 2};
}

std::string IconDocument(const IconLook& look) {
    const Result<const IconBook*> book = KitIcons();
    const IconArt* art = book ? (*book)->Find(look.Icon) : nullptr;
    if (art == nullptr) return {};
    return Document(*art, LookBody(*art, FactsOf(look.Icon), look), look.Mirror);
}

void DrawIcon(cairo_t* cr, const IconLook& look, const Box& box) {
    const Result<const IconBook*> book = KitIcons();
    const IconArt* art = book ? (*book)->Find(look.Icon) : nullptr;
    if (art == nullptr) return;
    const IconFacts& facts = FactsOf(look.Icon);
    // Mirroring turns the right margin into the left one: a drawing from 0.2 to 0.7 then starts at
    // 0.3.
    const double fx0 = look.Mirror ? 1 - facts.X1 : facts.X0;
    // The viewport the whole box is drawn into, so that the drawing itself fills `box`.
    const double side = box.Height() / std::max(1e-6, facts.Y1 - facts.Y0);
    const RsvgRectangle viewport{box.X0 - fx0 * side, box.Y0 - facts.Y0 * side, side, side};
    Render(cr, Document(*art, LookBody(*art, facts, look), look.Mirror), viewport);
}

}  // namespace tandrel::levels
