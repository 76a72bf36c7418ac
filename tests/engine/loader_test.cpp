// The object-tree loader: broken files are errors that name the file and the JSON path, and a
// broken file yields nothing at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/resources.h"
#include "engine/tree.h"
#include "engine/widgets/button.h"
#include "engine/widgets/scroll_rect.h"
#include "recorder.h"
#include "support/engine_fixture.h"

namespace tandrel {
namespace {

using testing::Recorder;

// Holds a template by reference, as spawners do.
class Holder : public Component {
    // The macro declares StaticType, which is why the definition can follow outside the class.
    TANDREL_COMPONENT(Holder)
public:
    // Shared ownership: a template stays alive as long as a Holder names it. Null when the named
    // template could not be loaded, so readers must allow for that.
    std::shared_ptr<const Template> Next;
};
// The description is built on the first call and the same object is returned from then on. The
// string "Next" is the key a JSON component uses, so the files in these tests depend on its
// spelling.
const TypeInfo& Holder::StaticType() {
    static const TypeInfo info = TypeBuilder<Holder>("Holder").Field("Next", &Holder::Next).Build();
    return info;
}

// One rejected text and the error it must give. Where has to match the whole path, while What may
// stand anywhere in the message.
struct BrokenFile {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores, as GoogleTest demands.
    const char* Name;
    std::string Text;
    std::string Where;  // the JSON path the error names
    const char* What;   // part of its message
};

// Wraps the text in the "objects" list of a scene. The text may hold several objects separated by
// commas; they become $.objects[0], $.objects[1] and so on.
std::string Scene(const std::string& objects) { return R"({ "objects": [ )" + objects + " ] }"; }
// Puts the component on an object A with one child B, so that "A" and "A/B" are paths that
// resolve, while "A/C" and "A/Nowhere" do not. The text may list two components; the one under
// test comes first and is components[0].
std::string WithComponent(const std::string& component) {
    return Scene(R"({ "name": "A", "components": [ )" + component + R"( ], "children": [ { "name": "B" } ] })");
}
// A chain of depth + 1 objects, built from the innermost outwards: Nested(2) is an object in an
// object in an object.
std::string Nested(int depth) {
    std::string text = R"({ "name": "n" })";
    for (int i = 0; i < depth; ++i) text = R"({ "name": "n", "children": [ )" + text + " ] }";
    return Scene(text);
}

// The path to the object that lies depth steps below the first: DeepPath(2) gives
// "$.objects[0].children[0].children[0]". With objects[0] as level 0, DeepPath(65) names the first
// object past level 64, which is where Nested(80) must be stopped.
std::string DeepPath(int depth) {
    std::string path = "$.objects[0]";
    for (int i = 0; i < depth; ++i) path += ".children[0]";
    return path;
}

// A function, not a static table: building the cases allocates, and a failure before main
// could not be caught.
std::vector<BrokenFile> BrokenCases() {
    // Text that the parser refuses has no document to walk, so its path is just "$". That
    // separates 1e400, refused while parsing, from 1e300, which fits a double and is refused only
    // at the field that takes it. The reference cases differ in which step fails: the object, the
    // component on it, its type, or the form of the reference.
    return {
        {"Malformed", R"({ "objects": [ { "name": "A" )", "$", "malformed JSON at byte"},
        {"NotAnObject", "[1, 2]", "$", "expected an object"},
        {"SceneAndTemplate", R"({ "objects": [], "object": { "name": "A" } })", "$", "exactly one of"},
        {"UnknownTopKey", R"({ "objects": [], "extra": 1 })", "$.extra", "unknown key"},
        {"UnknownObjectKey", Scene(R"({ "name": "A", "colour": [1, 0, 0] })"), "$.objects[0].colour", "unknown key"},
        {"NamelessObject", Scene(R"({ "tag": "x" })"), "$.objects[0].name", "expected the object's name"},
        {"UnknownType", WithComponent(R"({ "type": "Sprite" })"), "$.objects[0].components[0].type",
         "unknown component type \"Sprite\""},
        {"UnknownField", WithComponent(R"({ "type": "Image", "Colour": [1, 1, 1] })"),
         "$.objects[0].components[0].Colour", "Image has no field \"Colour\""},
        {"BoolAsNumber", WithComponent(R"({ "type": "Image", "RaycastTarget": 1 })"),
         "$.objects[0].components[0].RaycastTarget", "expected true or false"},
        {"IntAsFraction", WithComponent(R"({ "type": "Text", "FontSize": 1.5 })"),
         "$.objects[0].components[0].FontSize", "expected a whole number"},
        {"ShortColour", WithComponent(R"({ "type": "Image", "Color": [1, 1] })"), "$.objects[0].components[0].Color",
         "expected [r, g, b] or [r, g, b, a]"},
        {"StringInArray", WithComponent(R"({ "type": "Recorder", "Numbers": [1, "2"] })"),
         "$.objects[0].components[0].Numbers[1]", "expected a whole number"},
        {"PositionAsString", Scene(R"({ "name": "A", "position": "middle" })"), "$.objects[0].position",
         "expected [x, y] or [x, y, z]"},
        {"HugeNumber", Scene(R"({ "name": "A", "rotation": 1e300 })"), "$.objects[0].rotation", "number out of range"},
        // Beyond every double: the parser itself refuses it.
        {"NumberBeyondDouble", Scene(R"({ "name": "A", "rotation": 1e400 })"), "$", "number out of range"},
        {"NegativeNumberBeyondDouble", WithComponent(R"({ "type": "Image", "Color": [1, 1, -1e999] })"), "$",
         "number out of range"},
        {"MissingObject", WithComponent(R"({ "type": "ScrollRect", "Content": "A/Nowhere" })"),
         "$.objects[0].components[0].Content", "no object at \"A/Nowhere\""},
        {"MissingComponent", WithComponent(R"({ "type": "Recorder", "Caption": "A/B#Text" })"),
         "$.objects[0].components[0].Caption", "\"A/B\" has no Text"},
        {"ComponentOfWrongType", WithComponent(R"({ "type": "Recorder", "Caption": "A#Recorder" })"),
         "$.objects[0].components[0].Caption", "expected a reference to a Text"},
        {"ObjectWhereComponentIsDue", WithComponent(R"({ "type": "Recorder", "Caption": "A/B" })"),
         "$.objects[0].components[0].Caption", "expected \"path#Text\""},
        {"ActionToMissingMethod",
         WithComponent(
             R"({ "type": "Button", "OnClick": [ { "target": "A", "component": "Recorder", "method": "Pong" } ] },
                     { "type": "Recorder" })"),
         "$.objects[0].components[0].OnClick[0].method", "Recorder has no method \"Pong\""},
        {"ActionToMissingTarget",
         WithComponent(
             R"({ "type": "Button", "OnClick": [ { "target": "A/C", "component": "Recorder", "method": "Ping" } ] })"),
         "$.objects[0].components[0].OnClick[0].target", "no object at \"A/C\""},
        {"ActionTargetWithoutTheComponent",
         WithComponent(
             R"({ "type": "Button", "OnClick": [ { "target": "A/B", "component": "Recorder", "method": "Ping" } ] })"),
         "$.objects[0].components[0].OnClick[0].target", "\"A/B\" has no Recorder"},
        {"WrongArgType",
         WithComponent(
             R"({ "type": "Button", "OnClick": [ { "target": "A", "component": "Recorder", "method": "Say", "arg": 5 } ] },
                     { "type": "Recorder" })"),
         "$.objects[0].components[0].OnClick[0].arg", "expected a string"},
        {"ArgToMethodWithoutOne",
         WithComponent(
             R"({ "type": "Button", "OnClick": [ { "target": "A", "component": "Recorder", "method": "Ping", "arg": 1 } ] },
                     { "type": "Recorder" })"),
         "$.objects[0].components[0].OnClick[0].arg", "Ping takes no argument"},
        {"UnknownActionKey",
         WithComponent(
             R"({ "type": "Button", "OnClick": [ { "target": "A", "component": "Recorder", "method": "Ping", "when": 1 } ] },
                     { "type": "Recorder" })"),
         "$.objects[0].components[0].OnClick[0].when", "unknown key"},
        {"UnknownAnimationProperty",
         WithComponent(
             R"({ "type": "Animation", "Clips": [ { "name": "a", "tracks": [ { "property": "colour" } ] } ] })"),
         "$.objects[0].components[0].Clips[0].tracks[0].property", "expected \"scale\""},
        {"TooDeep", Nested(80), DeepPath(65), "nested deeper than 64 levels"},
    };
}

// Carries nothing but the parameter. Each case builds its own engine in the test body, so no case
// sees objects or log lines of another.
class BrokenFiles : public ::testing::TestWithParam<BrokenFile> {};

TEST_P(BrokenFiles, AreRejectedWholeWithTheFileAndThePathNamed) {
    const BrokenFile& c = GetParam();
    testing::EngineFixture f;
    // Recorder is a test component, so it has to be registered before the load; otherwise the
    // cases that use it would stop at "unknown component type" instead of the error they are
    // about.
    f.E->Types().Register<Recorder>();
    f.E->Types().Register<Holder>();
    // Taken before the load and compared afterwards, so the check does not depend on the engine
    // starting with no handles at all.
    const size_t handlesBefore = f.E->Handles().LiveCount();
    auto result = LoadTree(*f.E, "scenes/Broken", "content/scenes/Broken.json", c.Text);
    // Fatal, because the lines below read the error, which a successful result does not have.
    ASSERT_FALSE(result);
    const std::string prefix = "content/scenes/Broken.json: " + c.Where + ": ";
    // Searching backwards from position 0 can match only at the very start, so this is a "starts
    // with" test. The ": " that ends the prefix makes a path that is too short fail:
    // "$.objects[0]" does not pass for "$.objects[0].name".
    EXPECT_EQ(result.error().rfind(prefix, 0), 0u) << result.error();
    EXPECT_NE(result.error().find(c.What), std::string::npos) << result.error();
    EXPECT_EQ(f.E->Handles().LiveCount(), handlesBefore) << "no object of a broken file may remain";
    // Nor may a part of the file have been attached to the engine as a root.
    EXPECT_TRUE(f.E->Roots().empty());
}

// ValuesIn copies the cases, so the temporary vector may go. The last argument names each test
// after its case instead of its index.
INSTANTIATE_TEST_SUITE_P(Loader, BrokenFiles, ::testing::ValuesIn(BrokenCases()),
                         [](const auto& param) { return std::string(param.param.Name); });

// The Button names a Recorder that is listed after it, and the Recorder names a child that comes
// after the components. Both must still bind, so a reference cannot depend on its target standing
// earlier in the file.
TEST(Loader, AGoodFileBuildsEveryKeyAndBinding) {
    testing::EngineFixture f;
    f.E->Types().Register<Recorder>();
    const std::string text = Scene(R"({ "name": "A", "tag": "t", "active": false, "position": [1, 2, 3],
        "scale": [2, 2], "rotation": 45, "size": [10, 20], "anchor": [0, 1], "pivot": [0, 0],
        "stretch": [1, 2, 3, 4], "survivesSceneLoad": true,
        "components": [ { "type": "Button", "Interactable": false,
                          "OnClick": [ { "target": "A", "component": "Recorder", "method": "Say", "arg": "hi" } ] },
                        { "type": "Recorder", "enabled": false, "Target": "A/B", "Numbers": [4] } ],
        "children": [ { "name": "B" } ] })");
    auto result = LoadTree(*f.E, "scenes/Good", "Good.json", text);
    ASSERT_TRUE(result) << result.error();
    // The objects of a scene file hang below the tree's own Root, so A is a child of it.
    const Object& a = *(*result)->Root().FindChild("A");
    EXPECT_EQ(a.Tag(), "t");
    EXPECT_FALSE(a.ActiveSelf());
    EXPECT_EQ(a.LocalPosition, (Vec3{1, 2, 3}));
    // A scale of two numbers leaves z at 1: [2, 2] becomes {2, 2, 1}.
    EXPECT_EQ(a.LocalScale, (Vec3{2, 2, 1}));
    EXPECT_EQ(a.LocalRotation, 45);
    EXPECT_EQ(a.Size, (Vec2{10, 20}));
    EXPECT_EQ(a.Anchor, (Vec2{0, 1}));
    EXPECT_EQ(a.Pivot, (Vec2{0, 0}));
    EXPECT_EQ(a.Stretch, (Margins{1, 2, 3, 4}));
    EXPECT_TRUE(a.SurvivesSceneLoad);
    // A is inactive and its Recorder disabled, yet asking the object itself for a component finds
    // both.
    const auto& button = *a.GetComponent<Button>();
    EXPECT_FALSE(button.Interactable);
    ASSERT_EQ(button.OnClick.size(), 1u);
    // The path has become a handle to the object of this very tree.
    EXPECT_EQ(button.OnClick[0].Target.Get(), &a);
    EXPECT_EQ(button.OnClick[0].Method, "Say");
    // The argument is a variant; std::get throws if it holds another type than the string given in
    // the file.
    EXPECT_EQ(std::get<std::string>(button.OnClick[0].Argument), "hi");
    const auto& recorder = *a.GetComponent<Recorder>();
    EXPECT_FALSE(recorder.Enabled());
    // Paths in a file start at its top-level objects, so "A/B" written on A itself means A's child
    // B.
    EXPECT_EQ(recorder.Target.Get(), a.FindChild("B"));
    EXPECT_EQ(recorder.Numbers, std::vector<int>{4});
    // Gives up the tree that a, button and recorder refer into; none of them may be used after
    // this.
    result->reset();
}

// LoadTree returns its error, whereas the store returns nullptr and writes the message to the log.
TEST(Loader, ABrokenTemplateInTheStoreIsAnErrorLineAndIsNotCached) {
    testing::TempDir content;
    // A size needs two numbers. A template file has a single "object", so the path in the error
    // begins with $.object and has no index.
    content.Write("Templates/Bad.json", R"({ "object": { "name": "X", "size": [1] } })");
    testing::EngineFixture f(content.Path());
    EXPECT_EQ(f.E->Resources().LoadTemplate("Templates/Bad"), nullptr);
    EXPECT_TRUE(f.LogHas("Templates/Bad.json: $.object.size: expected [x, y]"));
    EXPECT_EQ(f.E->Resources().CachedCount(), 0u);
}

// Named by many others (every level names the explosion), a broken template is read and
// reported once; once its file is mended it loads.
TEST(Loader, ABrokenTemplateIsReadOnceUntilItsFileChanges) {
    testing::TempDir content;
    content.Write("Templates/Bad.json", R"({ "object": { "name": "X", "size": [1] } })");
    testing::EngineFixture f(content.Path());
    // Counts afresh on each call, adding one for every log line so far that names the file.
    const auto errorsNamingIt = [&] {
        int n = 0;
        for (const auto& line : f.Host.LogLines()) n += line.Text.find("Templates/Bad.json") != std::string::npos;
        return n;
    };
    // Each of the three loads fails, but only the first may add a log line.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(f.E->Resources().LoadTemplate("Templates/Bad"), nullptr);
    EXPECT_EQ(errorsNamingIt(), 1);
    // The mended text is three characters longer, so the change shows in the file's size even if
    // both writes get the same time stamp.
    content.Write("Templates/Bad.json", R"({ "object": { "name": "X", "size": [1, 2] } })");
    EXPECT_NE(f.E->Resources().LoadTemplate("Templates/Bad"), nullptr);
}

// The template's Root must carry a Holder, since the result of GetComponent is used unchecked.
// Here Root is the file's "object" itself, not a parent above it as in a scene. The returned
// reference points into the template and lives no longer than it.
const std::shared_ptr<const Template>& NextOf(const Template& t) { return t.Root().GetComponent<Holder>()->Next; }

// Loading A needs B, and loading B needs A, which is still being loaded. That last link is left
// null: A.Next is B and B.Next is nothing. Two templates that held each other by shared_ptr would
// never be freed.
TEST(Loader, TemplatesThatNeedEachOtherAreCutWhereTheCircleCloses) {
    testing::TempDir content;
    content.Write("Templates/A.json",
                  R"({ "object": { "name": "A", "components": [ { "type": "Holder", "Next": "Templates/B" } ] } })");
    content.Write("Templates/B.json",
                  R"({ "object": { "name": "B", "components": [ { "type": "Holder", "Next": "Templates/A" } ] } })");
    testing::EngineFixture f(content.Path());
    f.E->Types().Register<Holder>();
    // Holding A is enough to keep B as well, through A's Next.
    const auto a = f.E->Resources().LoadTemplate("Templates/A");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(f.LogHas("refers to itself through other templates"));
    ASSERT_NE(NextOf(*a), nullptr);
    EXPECT_EQ(NextOf(*a)->Path(), "Templates/B");
    EXPECT_EQ(NextOf(*NextOf(*a)), nullptr) << "B loads without its way back to A";
}

// A shared piece that a tree names (an explosion, a pointer, a bubble) may be missing or broken:
// the tree loads without it, and one error line names the file, the field and the piece.
TEST(Loader, AMissingOrBrokenReferencedTemplateCostsOnlyItsField) {
    struct Case {
        const char* Name;
        const char* Piece;  // the text of Templates/Piece.json, or nullptr for no file
        const char* Line;   // part of the error line
    };
    // A missing piece is reported at the field that names it. A broken one is reported with its
    // own file and the path inside it.
    const Case cases[] = {
        {"missing", nullptr, "scenes/Uses: $.objects[0].components[0].Next: no template \"Templates/Piece\""},
        {"not JSON", "{ \"object\": ", "Piece.json: $: malformed JSON"},
        {"an unknown field", R"({ "object": { "name": "P", "components": [ { "type": "Holder", "Nope": 1 } ] } })",
         "Piece.json: $.object.components[0].Nope"},
        {"a number beyond double", R"({ "object": { "name": "P", "rotation": 1e400 } })", "number out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new folder and engine for every case, so neither a remembered failure nor an earlier
        // log line can decide the result.
        testing::TempDir content;
        if (c.Piece != nullptr) content.Write("Templates/Piece.json", c.Piece);
        testing::EngineFixture f(content.Path());
        f.E->Types().Register<Holder>();
        // The scene's text is handed over directly and "Uses.json" is only a name for messages;
        // just the piece is looked up in the content folder. B follows the object with the bad
        // reference to show that loading goes on after it.
        auto result =
            LoadTree(*f.E, "scenes/Uses", "Uses.json",
                     Scene(R"({ "name": "A", "components": [ { "type": "Holder", "Next": "Templates/Piece" } ] },
                                        { "name": "B" })"));
        ASSERT_TRUE(result) << result.error();
        const Object* a = (*result)->Root().FindChild("A");
        ASSERT_NE(a, nullptr);
        // The Holder itself is still there; only its field stays empty.
        EXPECT_EQ(a->GetComponent<Holder>()->Next, nullptr);
        EXPECT_NE((*result)->Root().FindChild("B"), nullptr);
        EXPECT_TRUE(f.LogHas(c.Line)) << c.Line;
        result->reset();
    }
}

}  // namespace
}  // namespace tandrel
