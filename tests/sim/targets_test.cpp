// How targets name objects, and what a dump says of each.
#include <gtest/gtest.h>

#include "sim/sim_fixtures.h"

namespace tandrel::testing {
namespace {

using nlohmann::json;

// The kind of the expected value picks the check: a list for a tag, null for no match, a path for
// a single object.
TEST(SimTargets, PathsNamesTypesAndTagsFindTheirObjects) {
    struct Case {
        const char* Target;
        json Expected;  // the path, null when nothing matches, a list of paths for a tag
    };
    // A leading slash anchors the path at a root, so /Panel/Item fails while Hidden/Item matches
    // below Canvas. A # target looks for a component type. A lone name prefers an active object
    // but settles for an inactive one, whereas a tag without matches gives an empty list, not
    // null.
    const Case cases[] = {
        {"/Canvas/ButtonA", "/Canvas/ButtonA"},
        {"/Canvas", "/Canvas"},
        {"ButtonA", "/Canvas/ButtonA"},
        {"Item", "/Canvas/Panel/Item"},  // Hidden/Item comes first, but is inactive
        {"Hidden/Item", "/Canvas/Hidden/Item"},
        {"Canvas/Panel/Item", "/Canvas/Panel/Item"},
        {"Dot3", "/Canvas/Dot3"},  // inactive, and the only one
        {"#ScrollRect", "/Canvas/Scroll"},
        {"#Mask", "/Canvas/Scroll/Viewport"},
        {"#AudioSource", "/Canvas/Beeper"},
        {"#InputProbe", nullptr},
        {"Panel/Nope", nullptr},
        {"/Panel/Item", nullptr},  // Panel is no root
        {"Viewport/Item", nullptr},
        {"tag:Dot", json::array({"/Canvas/Dot1", "/Canvas/Dot2"})},  // active ones only
        {"tag:Nothing", json::array()},
    };
    SimHarness sim(FixtureOptions());
    ASSERT_EQ(sim.Run("launch Widgets\nframes 1"), 0) << sim.Errors();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Target);
        const json entry = sim.Dump(c.Target)["objects"][c.Target];
        if (c.Expected.is_array()) {
            ASSERT_TRUE(entry.is_array());
            json paths = json::array();
            for (const auto& e : entry) paths.push_back(e["path"]);
            // Comparing whole arrays also fixes the order: Dot1 has to come before Dot2.
            EXPECT_EQ(paths, c.Expected);
        } else if (c.Expected.is_null()) {
            EXPECT_TRUE(entry.is_null());
        } else {
            ASSERT_TRUE(entry.is_object());
            EXPECT_EQ(entry["path"], c.Expected);
        }
    }
}

TEST(SimTargets, AnEntryHasTheTransformAndOnlyTheComponentsTheObjectHas) {
    SimHarness sim(FixtureOptions());
    ASSERT_EQ(sim.Run("launch Widgets\nframes 1"), 0) << sim.Errors();
    const json objects = sim.Dump("ButtonA Label ButtonBeep Hidden/Item Beeper Scroll")["objects"];

    // The whole entry is compared, so one extra key such as "text" would fail the test. World is
    // pos moved by (540, 960): -300 + 540 = 240 and 500 + 960 = 1460. The 200 x 100 rect lies
    // around that point as left, lower y, right, upper y: 240 - 100 = 140, 1460 - 50 = 1410.
    const json expectedButton = json::parse(R"({
        "path": "/Canvas/ButtonA", "tag": "", "activeSelf": true, "active": true,
        "pos": [-300, 500, 0], "world": [240, 1460, 0], "scale": [1, 1, 1], "rot": 0,
        "rect": [140, 1410, 340, 1510],
        "image": {"color": [1, 0, 0, 0.5], "picture": null, "enabled": true},
        "button": {"interactable": true}
    })");
    EXPECT_EQ(objects["ButtonA"], expectedButton);

    EXPECT_EQ(objects["Label"]["text"], "idle");
    EXPECT_EQ(objects["Label"]["textColor"], json::parse("[0.2, 0.4, 0.6, 1]"));
    // The JSON is const here, and [] must not be used on a const object for a missing key, so
    // absence is asked with contains().
    EXPECT_FALSE(objects["Label"].contains("image"));
    EXPECT_FALSE(objects["Label"].contains("button"));

    EXPECT_EQ(objects["ButtonBeep"]["image"]["picture"], "Pictures/dot");
    // Its own flag is on, but active also counts the parents, and one of them is off.
    EXPECT_EQ(objects["Hidden/Item"]["activeSelf"], true);
    EXPECT_EQ(objects["Hidden/Item"]["active"], false);
    EXPECT_EQ(objects["Beeper"]["audio"],
              json::parse(R"({"playing": false, "volume": 0.5, "pitch": 1, "time": 0, "plays": 0})"));
    EXPECT_EQ(objects["Scroll"]["scroll"]["enabled"], true);
}

TEST(SimTargets, ARotatedScaledObjectDumpsItsBoundsOnTheScreen) {
    SimHarness sim(FixtureOptions());
    ASSERT_EQ(sim.Run("launch Widgets\nframes 1"), 0) << sim.Errors();
    const json item = sim.Dump("Panel/Item")["objects"]["Panel/Item"];
    EXPECT_EQ(item["rot"], 90);
    EXPECT_EQ(item["scale"], json::parse("[2, 1, 1]"));
    // 100 x 100 stretched to 200 x 100, then turned upright: 100 wide, 200 high about (540, 1160).
    const double expected[] = {490, 1060, 590, 1260};
    // Turning a rectangle involves floating-point arithmetic, so the corners get a tolerance. The
    // half sizes 100 and 50 swap axes: 540 - 50 = 490, 1160 + 100 = 1260.
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(item["rect"][i].get<double>(), expected[i], 1e-3) << i;
}

}  // namespace
}  // namespace tandrel::testing
