// The curtain of the real menu scene on screens of every shape: closed, its halves cover the
// whole screen, so that no switch between menu and play shows; open, they leave it entirely.
#include "road.h"

namespace tandrel::road {
namespace {

struct ScreenCase {
    const char* Name;
    int Width;
    int Height;
};

class CurtainCoverRoad : public ::testing::TestWithParam<ScreenCase> {};

// rect: [left, bottom, right, top] in screen pixels.
double Left(const Json& o) { return o["rect"][0].get<double>(); }
double Bottom(const Json& o) { return o["rect"][1].get<double>(); }
double Right(const Json& o) { return o["rect"][2].get<double>(); }
double Top(const Json& o) { return o["rect"][3].get<double>(); }

TEST_P(CurtainCoverRoad, ClosedItCoversTheScreenAndOpenItLeavesIt) {
    const ScreenCase& c = GetParam();
    const auto w = static_cast<double>(c.Width);
    const auto h = static_cast<double>(c.Height);
    Road road;
    ROAD(road, "screen " + std::to_string(c.Width) + " " + std::to_string(c.Height) + "\n" + kToMenuReturning);
    auto dump = road.Dump("cL cR");
    EXPECT_LE(Right(Obj(dump, "cL")), 0.0) << "open";
    EXPECT_GE(Left(Obj(dump, "cR")), w);

    // Closed, with the level being built behind it.
    ROAD(road, "tap ButtonPlay\nrun 0.6");
    dump = road.Dump("cL cR");
    const Json& left = Obj(dump, "cL");
    const Json& right = Obj(dump, "cR");
    EXPECT_LE(Left(left), 0.0);
    EXPECT_GE(Right(right), w);
    EXPECT_GE(Right(left), Left(right)) << "the halves meet";
    for (const Json* half : {&left, &right}) {
        EXPECT_LE(Bottom(*half), 0.0);
        EXPECT_GE(Top(*half), h);
    }

    ROAD(road, "run 2");
    dump = road.Dump("cL cR CanvasGameplay");
    EXPECT_TRUE(Active(dump, "CanvasGameplay"));
    EXPECT_LE(Right(Obj(dump, "cL")), 0.0);
    EXPECT_GE(Left(Obj(dump, "cR")), w);
}

INSTANTIATE_TEST_SUITE_P(Road, CurtainCoverRoad,
                         ::testing::Values(ScreenCase{"Phone", 1080, 1920}, ScreenCase{"TallPhone", 1080, 2340},
                                           ScreenCase{"SmallPhone", 720, 1280}, ScreenCase{"Tablet", 1536, 2048},
                                           ScreenCase{"Square", 1440, 1440}, ScreenCase{"Landscape", 1920, 1080},
                                           ScreenCase{"DesktopWindow", 540, 960}),
                         CaseName<ScreenCase>);

}  // namespace
}  // namespace tandrel::road
