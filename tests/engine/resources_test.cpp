// The resource store: paths confined to the content folder, picture and sound headers, the
// cache and its release of what nothing references.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/resources.h"
#include "engine/tree.h"
#include "engine/widgets/image.h"
#include "support/engine_fixture.h"

namespace tandrel {
namespace {

// Most significant byte first, as PNG and JPEG store numbers: Be32(13) is 00 00 00 0D. Shifting
// makes the result independent of the machine's own byte order.
std::string Be32(uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}
std::string Be16(uint32_t v) { return {static_cast<char>(v >> 8), static_cast<char>(v)}; }
// Least significant byte first, as WAV stores numbers: Le32(16) is 10 00 00 00.
std::string Le32(uint32_t v) {
    return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
}
std::string Le16(uint32_t v) { return {static_cast<char>(v), static_cast<char>(v >> 8)}; }

// The first 33 bytes of a PNG: signature 8, chunk length 4, "IHDR" 4, its data 13, checksum 4.
// Width is at offset 16 and height at 20, which the cuts in the tests below rely on. The checksum
// is left at zero, and the header reader takes it.
std::string Png(uint32_t w, uint32_t h) {
    return std::string("\x89PNG\r\n\x1a\n", 8) + Be32(13) + "IHDR" + Be32(w) + Be32(h) +
           std::string("\x08\x06\0\0\0", 5) + Be32(0);
}
// A PNG file the store takes: the header and the end chunk (the store checks that a PNG's
// chunks lead to its end; the pixels are for the decoder).
std::string PngFile(uint32_t w, uint32_t h) { return Png(w, h) + Be32(0) + "IEND" + Be32(0xAE426082u); }
// A baseline or progressive JPEG's first segments: JFIF, a quantisation table, the frame.
std::string Jpeg(uint32_t w, uint32_t h, char frameMarker = '\xC0') {
    // A segment's length counts its own two bytes: 16 is 2 + 14. The explicit sizes of the strings
    // are needed because they contain zero bytes, at which a plain literal would end.
    const std::string app0 =
        std::string("\xFF\xE0", 2) + Be16(16) + std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14);
    // 67 is the length field's 2 bytes plus 65 of table.
    const std::string dqt = std::string("\xFF\xDB", 2) + Be16(67) + std::string(65, '\x01');
    // 17 is 2 for the length, 1 for the precision, 4 for the sides and 10 for the components. The
    // height comes before the width.
    const std::string sof = std::string("\xFF", 1) + frameMarker + Be16(17) + "\x08" + Be16(h) + Be16(w) +
                            std::string("\x03\x01\x22\0\x02\x11\x01\x03\x11\x01", 10);
    // Ends just after the length of the scan segment. There is no picture data, as only the header
    // is read.
    return std::string("\xFF\xD8", 2) + app0 + dqt + sof + std::string("\xFF\xDA", 2) + Be16(12);
}
// A mono 16-bit clip with a 44-byte header: two bytes a sample, hence a sample rate of byteRate /
// 2. The RIFF size is at offset 4 and the data size at offset 40. The RIFF size leaves out its own
// first 8 bytes, which gives 36 + dataBytes.
std::string Wav(uint32_t byteRate, uint32_t dataBytes, uint16_t format = 1) {
    const std::string fmt = std::string("fmt ") + Le32(16) + Le16(format) + Le16(1) + Le32(byteRate / 2) +
                            Le32(byteRate) + Le16(2) + Le16(16);
    return std::string("RIFF") + Le32(36 + dataBytes) + "WAVE" + fmt + "data" + Le32(dataBytes) +
           std::string(dataBytes, '\0');
}

TEST(PictureHeaders, ReadTheSizeOfPngAndJpeg) {
    struct Case {
        const char* Name;
        std::string Bytes;
        int Width, Height;
    };
    // The fill-byte case drops the first three bytes of a JPEG and puts FF D8 FF FF before the
    // rest, so the first marker has one FF too many. Two limits are met: a side of 4096, and the
    // pixels of 4096 x 3072, which are 12,582,912. 3547 x 3547 is 12,581,209 and just fits.
    const Case cases[] = {
        {"png", Png(640, 480), 640, 480},
        {"jpeg", Jpeg(1024, 768), 1024, 768},
        {"progressive jpeg", Jpeg(300, 200, '\xC2'), 300, 200},
        {"jpeg with fill bytes", std::string("\xFF\xD8\xFF\xFF", 4) + Jpeg(5, 7).substr(3), 5, 7},
        // The largest the game takes: the side limit, and the pixel count.
        {"png of the longest side", Png(4096, 3072), 4096, 3072},
        {"tall png of the longest side", Png(3072, 4096), 3072, 4096},
        {"png of the longest side, one pixel high", Png(4096, 1), 4096, 1},
        {"jpeg of the most pixels", Jpeg(3547, 3547), 3547, 3547},
        {"a phone camera's 12-megapixel photo", Jpeg(4032, 3024), 4032, 3024},
    };
    for (const Case& c : cases) {
        const auto size = ReadPictureSize(c.Bytes);
        // Fatal, because the size is dereferenced next.
        ASSERT_TRUE(size) << c.Name;
        EXPECT_EQ(size->Width, c.Width) << c.Name;
        EXPECT_EQ(size->Height, c.Height) << c.Name;
    }
}

TEST(PictureHeaders, RejectBrokenHeaders) {
    const std::string png = Png(64, 64);
    const std::string jpeg = Jpeg(64, 64);
    std::string badChunk = png;
    // Offset 12 is the name of the first chunk, after the 8-byte signature and the 4-byte length.
    badChunk.replace(12, 4, "IDAT");
    // A scan that starts before any frame has given the size.
    const std::string sosFirst = std::string("\xFF\xD8\xFF\xDA", 4) + Be16(12) + std::string(10, '\0');
    // After the start of the picture comes 00 where a segment must begin with FF.
    const std::string noMarker = std::string("\xFF\xD8\x00\x10", 4) + std::string(20, '\0');
    // Each entry fails at a different step. The PNG of 20 bytes ends after its width. 3548 x 3548
    // is 12,588,304 pixels, just over the limit, though both sides are allowed. The JPEG cut in
    // its frame ends after the first byte of the height, and the one of 30 bytes ends inside the
    // table that precedes the frame. The last has a length of 1, less than the length field itself
    // takes.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"text", "not a picture at all"},
        {"truncated png", png.substr(0, 20)},
        {"png without IHDR first", badChunk},
        {"png of zero width", Png(0, 10)},
        {"png too large", Png(100000, 10)},
        // A small file may claim gigabytes of pixels.
        {"png one pixel wider than the limit", Png(4097, 10)},
        {"png of 16000 x 16000", Png(16000, 16000)},
        {"png within the sides, beyond the pixel count", Png(4096, 3073)},
        {"square png beyond the pixel count", Png(3548, 3548)},
        {"jpeg of 16000 x 16000", Jpeg(16000, 16000)},
        {"jpeg within the sides, beyond the pixel count", Jpeg(4000, 4000)},
        // One of the two pictures that took a desktop to 527 MB.
        {"png of 8192 x 4096", Png(8192, 4096)},
        {"jpeg of 8192 x 4096", Jpeg(8192, 4096)},
        {"jpeg cut in its frame header", jpeg.substr(0, jpeg.find(std::string("\xFF\xC0", 2)) + 6)},
        {"jpeg cut before its frame", jpeg.substr(0, 30)},
        {"jpeg data before any frame", sosFirst},
        {"jpeg segment without marker", noMarker},
        {"jpeg of zero height", Jpeg(10, 0)},
        {"jpeg segment shorter than its length field",
         std::string("\xFF\xD8\xFF\xE0\x00\x01", 6) + std::string(8, '\0')},
    };
    for (const auto& [name, bytes] : cases) EXPECT_FALSE(ReadPictureSize(bytes)) << name;
}

// A file's chunks may claim more than the file holds; decoders trust the claim and spin or take
// gigabytes. The header reader refuses such a picture; a clip is made to claim what it holds.
TEST(PictureHeaders, RefuseAPngWhoseChunksClaimMoreThanTheFile) {
    const std::string iend = Be32(0) + "IEND" + Be32(0);
    // 58 bytes: the 33 of the header, a 13-byte sRGB chunk and the 12-byte end chunk.
    const std::string whole = Png(64, 64) + Be32(1) + "sRGB" + std::string(1, '\0') + Be32(0) + iend;
    struct Case {
        const char* Name;
        std::string Bytes;
        uint64_t FileSize;
        bool Taken;
    };
    // FileSize is the size of the file on disk, and Bytes may be only its beginning. With 33 of 58
    // bytes read, the chunks not seen are no reason to refuse; with all bytes read, they must lead
    // to the end chunk. Zero means the size is unknown. The 622-byte case is 33 + 8 + 581 bytes,
    // so the claimed length runs past the end. The cut at 45 takes the last byte of the sRGB
    // chunk, which ends at 46.
    const Case cases[] = {
        {"a sound file", whole, whole.size(), true},
        {"only its header read, the file whole", whole.substr(0, 33), whole.size(), true},
        {"no file size: the header alone", whole.substr(0, 24), 0, true},
        {"a chunk claiming 14 MB in a 622-byte file",
         Png(128, 128) + Be32(0x00AECE1C) + "sRGB" + std::string(589 - 8, 'x'), 622, false},
        {"the file cut inside a chunk", whole.substr(0, 45), 45, false},
        {"a chunk length beyond 2^31", Png(8, 8) + Be32(0x80000000u) + "IDAT" + iend, 1u << 20, false},
        {"the whole file, its chunks stopping short of the end chunk", whole.substr(0, whole.size() - 10),
         whole.size() - 10, false},
        {"the whole file without an end chunk", whole.substr(0, whole.size() - iend.size()), whole.size() - iend.size(),
         false},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadPictureSize(c.Bytes, c.FileSize).has_value(), c.Taken) << c.Name;
}

TEST(SoundHeaders, AClipIsMadeToClaimNoMoreThanItHolds) {
    // The header still claims 16000 bytes, but only 600 follow its 44. The function corrects the
    // string in place.
    std::string cut = Wav(8000, 16000).substr(0, 44 + 600);
    ASSERT_TRUE(FitWavSizesToFile(cut));
    EXPECT_EQ(cut.substr(40, 4), Le32(600)) << "the data chunk holds 600 bytes";
    EXPECT_EQ(cut.substr(4, 4), Le32(36 + 600)) << "and so does the RIFF";
    // 600 bytes at 8000 a second are 0.075 seconds.
    EXPECT_NEAR(*ReadWavLength(cut), 600.0 / 8000, 1e-9);

    std::string claiming = Wav(8000, 100);
    claiming.replace(40, 4, Le32(0xFFFFFF8Du));  // "about 4 GB of data"
    ASSERT_TRUE(FitWavSizesToFile(claiming));
    EXPECT_EQ(claiming.substr(40, 4), Le32(100));

    std::string whole = Wav(8000, 100);
    const std::string before = whole;
    ASSERT_TRUE(FitWavSizesToFile(whole));
    EXPECT_EQ(whole, before) << "a sound file is left as it is";

    // Copied for each round because the function takes a string it may change. The second text has
    // a format chunk that claims 1000 bytes and holds two.
    for (std::string bad : {std::string("not a wav"), std::string("RIFF....WAVEfmt ") + Le32(1000) + "xx"}) {
        EXPECT_FALSE(FitWavSizesToFile(bad)) << bad;
    }
}

TEST(SoundHeaders, ReadThePlayingTimeOfPcmWav) {
    // The playing time is the data size over the byte rate: 4000 / 8000.
    EXPECT_NEAR(*ReadWavLength(Wav(8000, 4000)), 0.5, 1e-9);
    // A header read alone: the file's size bounds the data.
    const std::string full = Wav(8000, 16000);
    // Only the header is passed, along with the size of the whole file: (16044 - 44) / 8000 is 2
    // seconds.
    EXPECT_NEAR(*ReadWavLength(full.substr(0, 44), full.size()), 2.0, 1e-9);
    // The header claims 16000 bytes, but a file of 8044 has room for 8000, and the smaller number
    // counts.
    EXPECT_NEAR(*ReadWavLength(full.substr(0, 44), 44 + 8000), 1.0, 1e-9) << "a cut file plays what it holds";
    EXPECT_FALSE(ReadWavLength(Wav(8000, 100, 3))) << "PCM only";
    // A byte rate of zero leaves nothing to divide by, so there is no length.
    EXPECT_FALSE(ReadWavLength(Wav(0, 100)));
    // Thirty bytes end inside the format chunk, which reaches to byte 36.
    EXPECT_FALSE(ReadWavLength(full.substr(0, 30)));
    EXPECT_FALSE(ReadWavLength("RIFF....WAVEdata" + Le32(4) + "abcd")) << "data before its format";
    EXPECT_FALSE(ReadWavLength(""));
}

TEST(ContentPaths, StayInsideTheContentFolder) {
    // A dot inside a name is allowed; only a part that is nothing but "." or ".." is refused.
    for (const char* good : {"Photos/p_0007a", "a", "scenes/Menu", "a.b/c"}) EXPECT_TRUE(IsConfinedPath(good)) << good;
    // The rule looks at the text alone: "a/../b" would end up inside the folder and is refused all
    // the same. So are empty parts, absolute paths, backslashes and drive letters.
    for (const char* bad :
         {"", "..", "../x", "a/../b", "a/..", "/etc/passwd", "a//b", "./a", "a/./b", "a/", "a\\b", "C:/x"}) {
        EXPECT_FALSE(IsConfinedPath(bad)) << bad;
    }
    // The length is given so that the zero byte becomes part of the string. Without it the literal
    // would end after "a", which is a good path.
    EXPECT_FALSE(IsConfinedPath(std::string("a\0b", 3)));
}

struct Store {
    testing::TempDir Content;
    testing::TempDir Outside;
    // Built last in the constructor, once the files are written, which is why it is a pointer. As
    // the last member it is also destroyed first, while both folders still exist.
    std::unique_ptr<testing::EngineFixture> F;
    Store() {
        Content.Write("Photos/p_0001a.png", PngFile(32, 16));
        Content.Write("Photos/p_0001b.jpg", Jpeg(8, 4));
        Content.Write("Photos/broken.png", "broken");
        Content.Write("Sounds/Click.wav", Wav(8000, 800));
        // The Image names a picture, so loading this template puts two things into the cache.
        Content.Write(
            "Templates/Tile.json",
            R"({ "object": { "name": "Tile", "components": [ { "type": "Image", "Picture": "Photos/p_0001a" } ] } })");
        Outside.Write("secret.json", R"({ "object": { "name": "Secret" } })");
        Outside.Write("secret.png", PngFile(1, 1));
        F = std::make_unique<testing::EngineFixture>(Content.Path());
    }
    ResourceStore& R() const { return F->E->Resources(); }
};

TEST(ResourceStore, FindsPicturesSoundsAndTemplatesByPathWithoutExtension) {
    Store s;
    const auto a = s.R().LoadPicture("Photos/p_0001a");
    const auto b = s.R().LoadPicture("Photos/p_0001b");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->Width(), 32);
    EXPECT_EQ(b->Height(), 4);
    // The same pointer, not merely an equal picture.
    EXPECT_EQ(s.R().LoadPicture("Photos/p_0001a"), a) << "cached";
    ASSERT_TRUE(s.R().LoadClip("Sounds/Click"));
    // 800 bytes at 8000 a second.
    EXPECT_NEAR(s.R().LoadClip("Sounds/Click")->Length(), 0.1, 1e-9);
    EXPECT_TRUE(s.R().LoadTemplate("Templates/Tile"));
    // A missing picture and an unreadable one both give nullptr; the log line checked below is for
    // the unreadable one.
    EXPECT_EQ(s.R().LoadPicture("Photos/none"), nullptr);
    EXPECT_EQ(s.R().LoadPicture("Photos/broken"), nullptr);
    EXPECT_TRUE(s.F->LogHas("broken picture"));
}

TEST(ResourceStore, RefusesPathsAndLinksThatLeadOutOfTheFolder) {
    Store s;
    namespace fs = std::filesystem;
    // Link and Out have names that pass the check of the path's text. They can be refused only by
    // looking at where the links lead.
    fs::create_symlink(s.Outside.Path() / "secret.json", s.Content.Path() / "Link.json");
    fs::create_directory_symlink(s.Outside.Path(), s.Content.Path() / "Out");
    fs::create_symlink(s.Content.Path() / "Templates/Tile.json", s.Content.Path() / "Alias.json");
    const std::string outside = s.Outside.Path().string();
    // Leads from the content folder to the other one if both lie in the same parent folder.
    const std::string up = "../" + s.Outside.Path().filename().string() + "/secret";
    EXPECT_EQ(s.R().LoadTemplate("Link"), nullptr);
    EXPECT_EQ(s.R().LoadTemplate("Out/secret"), nullptr);
    EXPECT_EQ(s.R().LoadPicture("Out/secret"), nullptr);
    EXPECT_EQ(s.R().LoadTemplate(up), nullptr);
    EXPECT_EQ(s.R().LoadTemplate(outside + "/secret"), nullptr);
    EXPECT_TRUE(s.R().LoadTemplate("Alias")) << "a link that stays inside is fine";
}

// The parsed files kept across games (a harness's): a file read again with the same bytes is not
// parsed again, in this game or the next; any change to its bytes is seen, even one that keeps
// the file's size and time; a file broken meanwhile is reported as broken, and kept no longer.
TEST(ResourceStore, KeptParsedFilesFollowEveryChangeOfTheFile) {
    namespace fs = std::filesystem;
    // The switch applies to the whole process. The destructor turns it off however the test ends,
    // so later tests are not affected. Being declared before the store and the second engine, it
    // is turned off after both are gone.
    struct Keeping {
        Keeping() { KeepParsedFiles(true); }
        ~Keeping() { KeepParsedFiles(false); }
        Keeping(const Keeping&) = delete;
        Keeping& operator=(const Keeping&) = delete;
    } keeping;
    Store s;
    const fs::path file = s.Content.Path() / "scenes/Menu.json";
    // The names used with it are equally long, so swapping CanvasA for CanvasB keeps the file's
    // size.
    const auto scene = [](const char* name) {
        return std::string(R"({ "objects": [ { "name": ")") + name + R"(" } ] })";
    };
    // Loads the scene anew on each call and lets it go on return. "-" stands for a scene that did
    // not load or has no objects.
    const auto firstName = [&](testing::EngineFixture& f) {
        const auto loaded = f.E->Resources().LoadScene("Menu");
        return loaded && !loaded->Root().Children().empty() ? loaded->Root().Children()[0]->Name() : std::string("-");
    };
    s.Content.Write("scenes/Menu.json", scene("CanvasA"));
    // The count runs on through the whole process, so the checks compare with its value at this
    // point.
    const size_t parses = CountParsedFiles().Parses;
    EXPECT_EQ(firstName(*s.F), "CanvasA");
    EXPECT_EQ(firstName(*s.F), "CanvasA");
    testing::EngineFixture next(s.Content.Path());
    EXPECT_EQ(firstName(next), "CanvasA") << "a second game builds its own tree from the kept file";
    // Three loads in two games, one parse.
    EXPECT_EQ(CountParsedFiles().Parses, parses + 1);

    // The same size and the same time, other bytes.
    const auto time = fs::last_write_time(file);
    s.Content.Write("scenes/Menu.json", scene("CanvasB"));
    // Has to come after the write, which sets a new time. With size and time both as before, only
    // the bytes can give the change away.
    fs::last_write_time(file, time);
    EXPECT_EQ(firstName(next), "CanvasB");
    EXPECT_EQ(CountParsedFiles().Parses, parses + 2);

    s.Content.Write("scenes/Menu.json", "{ \"objects\": [");
    EXPECT_EQ(firstName(next), "-");
    EXPECT_TRUE(next.LogHas("Menu.json: $: malformed JSON"));
    // Taken while the broken file is the latest one read, so the good file's return must add
    // exactly one.
    const size_t keptWhileBroken = CountParsedFiles().Kept;
    s.Content.Write("scenes/Menu.json", scene("CanvasA"));
    EXPECT_EQ(firstName(next), "CanvasA") << "back to the first bytes: parsed again, not the old document";
    // Four parses: CanvasA, CanvasB, the broken text, and CanvasA again. The first document was
    // not kept beside the later ones.
    EXPECT_EQ(CountParsedFiles().Parses, parses + 4);
    EXPECT_EQ(CountParsedFiles().Kept, keptWhileBroken + 1);
}

TEST(ResourceStore, UnloadUnusedReleasesWhatNothingReferences) {
    Store s;
    // Weak pointers watch the picture and the template without keeping them alive.
    std::weak_ptr<Picture> shown;
    std::weak_ptr<const Template> tile;
    {
        const auto loaded = s.R().LoadTemplate("Templates/Tile");
        tile = loaded;
        Object* instance = s.F->E->Instantiate(*loaded, nullptr);
        // The picture is held by the template's Image and by the instance's. The block ends so
        // that the local reference to the template is gone before the unloading.
        shown = instance->GetComponent<Image>()->Picture;
        (void)s.R().LoadPicture("Photos/p_0001b");
        (void)s.R().LoadClip("Sounds/Click");
    }
    // The template, the picture it names, the second picture and the clip.
    EXPECT_EQ(s.R().CachedCount(), 4u);
    s.R().UnloadUnused();
    EXPECT_TRUE(tile.expired());
    EXPECT_FALSE(shown.expired()) << "the live instance's image still shows it";
    EXPECT_EQ(s.R().CachedCount(), 1u);
    // Unloading must not drop the entry of a picture still in use, or the next load would make a
    // second copy of it.
    EXPECT_EQ(s.R().LoadPicture("Photos/p_0001a"), shown.lock()) << "and it is still the cached one";
    s.F->E->Destroy(*s.F->E->Find("Tile"));
    // Destruction takes effect at the end of the frame; until then the image still holds its
    // picture.
    s.F->Frames(1);
    s.R().UnloadUnused();
    EXPECT_TRUE(shown.expired());
    EXPECT_EQ(s.R().CachedCount(), 0u);
}

TEST(ResourceStore, PrepareAsksForEveryPathAndIsReadyOnlyWhenAllHaveArrived) {
    // The store's folder has no files by these names, so whether they are ready is decided by the
    // scripted content alone.
    const std::vector<std::string> level = {"Pictures/Picture_0003", "Photos/p_0003a", "Photos/p_0003b"};
    struct Case {
        const char* Name;
        std::set<std::string, std::less<>> Held;
        bool Ready;
    };
    const Case cases[] = {
        {"all in", {}, true},
        {"the first on its way", {"Pictures/Picture_0003"}, false},
        {"the last on its way", {"Photos/p_0003b"}, false},
        {"two on their way", {"Pictures/Picture_0003", "Photos/p_0003a"}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        Store s;
        testing::ScriptedContent content;
        // The paths that have not arrived yet.
        content.Held = k.Held;
        // From here on the store asks this object for content, and it notes each path it is asked
        // for.
        s.F->E->GetPlatform().Content = &content;
        EXPECT_EQ(s.R().Prepare({level[0], level[1], level[2]}), k.Ready);
        // All are asked for at once, also those after one still on its way.
        EXPECT_EQ(content.Asked, level);
        // Everything has now arrived, so a second call with the same paths must report ready.
        content.Held.clear();
        EXPECT_TRUE(s.R().Prepare({level[0], level[1], level[2]}));
    }
}

}  // namespace
}  // namespace tandrel
