// Victory: the pace's grade (badge, emoji, rate offer, next interstitial), the win panel and
// its pulsing label, the stamp, the game-complete panel and rating.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/widgets/animation.h"
#include "engine/widgets/audio_source.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "play/emoji.h"
#include "play/gameplay.h"
#include "state/core.h"
#include "state/game_config.h"
#include "transition/curtain.h"

#include "play_aids_fixture.h"

namespace tandrel {
namespace {

TEST_F(PlayAids, PaceGradesIntoBadgesEmojiRateOfferAndTheNextInterstitial) {
    Object& level = MakeLevel(3);
    Gameplay& g = MakeGameplay(level);
    Object& emoji = f.E->CreateRoot("Emoji");
    emoji.AddComponent<Image>();
    emoji.AddComponent<Emoji>().EmojiImage = emoji.GetComponent<Image>()->HandleAs<Image>();
    emoji.SetActive(false);
    g.Emoji = emoji.Handle();
    for (int i = 0; i < 5; ++i) {
        Object& badge = f.E->CreateRoot("Achives" + std::to_string(i));
        badge.SetActive(false);
        g.Achives.push_back(badge.Handle());
    }
    Object& rate = f.E->CreateRoot("ButtonAchiveRate");
    rate.SetActive(false);
    g.ButtonAchiveRate = rate.Handle();
    Object& caption = f.E->CreateRoot("TextAchive");
    g.TextAchive = caption.AddComponent<Text>().HandleAs<Text>();
    caption.SetActive(false);
    Core::CurrentPictureNumber = 16;

    struct Case {
        int S;
        int Badge;
        bool EmojiShown;
        bool RateShown;
    };
    // The values sit on both sides of the tiers' bounds: 34 and 20 give tier 0, 19 and 10 tier 1,
    // 9 and 5 tier 2, 4 and 3 tier 3, 2 and 0 tier 4, while 35 and -1 give no badge. The emoji
    // joins from tier 2 and the rate offer from tier 3.
    for (const Case c :
         {Case{35, -1, false, false}, Case{-1, -1, false, false}, Case{34, 0, false, false}, Case{20, 0, false, false},
          Case{19, 1, false, false}, Case{10, 1, false, false}, Case{9, 2, true, false}, Case{5, 2, true, false},
          Case{4, 3, true, true}, Case{3, 3, true, true}, Case{2, 4, true, true}, Case{0, 4, true, true}}) {
        // The same objects serve the whole table, so what the last case showed is hidden first;
        // otherwise a badge left over from it could pass for this case's own.
        for (auto& b : g.Achives) b->SetActive(false);
        emoji.SetActive(false);
        rate.SetActive(false);
        caption.SetActive(false);
        Core::AchivesTimerSumm = c.S;
        for (auto& b : g.Achives) b->LocalRotation = 0;
        g.ShowAchive();
        // Checked before any time runs: the offer is decided inside ShowAchive itself, while the
        // badge, stamp and emoji need the 2.2 seconds below.
        EXPECT_EQ(rate.ActiveSelf(), c.RateShown) << c.S;
        f.Run(2.2);  // the badge, the stamp and the emoji have come in turn
        for (int i = 0; i < 5; ++i) EXPECT_EQ(g.Achives[static_cast<size_t>(i)]->ActiveSelf(), i == c.Badge) << c.S;
        EXPECT_EQ(caption.ActiveSelf(), c.Badge >= 0) << c.S;
        if (c.Badge >= 0) {
            EXPECT_EQ(caption.GetComponent<Text>()->Value, Gameplay::AchiveCaption(c.Badge)) << c.S;
        }
        if (c.Badge >= 0) {
            // The rotation was set to 0 before the call, so a tilt left by an earlier case with
            // the same badge cannot be what is measured here.
            const float tilt = g.Achives[static_cast<size_t>(c.Badge)]->LocalRotation;
            EXPECT_GE(tilt, -10) << c.S;
            EXPECT_LE(tilt, 10) << c.S;
        }
        EXPECT_EQ(emoji.ActiveSelf(), c.EmojiShown) << c.S;
        EXPECT_EQ(rate.ActiveSelf(), c.RateShown) << c.S;
        // A win without a badge leaves the next interstitial on; a badge of whatever tier turns it
        // off.
        EXPECT_EQ(Core::CurtainAdShow, c.Badge < 0) << c.S;
    }
    // Each tier has a caption of its own.
    std::set<std::string> captions;
    // A set drops duplicates, so a size of 5 proves that no two tiers share a caption.
    for (int tier = 0; tier < 5; ++tier) captions.insert(Gameplay::AchiveCaption(tier));
    EXPECT_EQ(captions.size(), 5u);
    EXPECT_EQ(captions.count(""), 0u);
    EXPECT_EQ(Gameplay::AchiveCaption(4), "Lightning!");
    EXPECT_EQ(Gameplay::AchiveCaption(5), "");
    // The offer waits for level 16 and never comes once the player has rated.
    Core::AchivesTimerSumm = 0;
    // With a value of 0 the win earns tier 4, which carries the offer in the table above, so the
    // picture number 15 is the one thing holding it back here.
    rate.SetActive(false);
    Core::CurrentPictureNumber = 15;
    g.ShowAchive();
    EXPECT_FALSE(rate.ActiveSelf());
    // Level 40 is well past the bound of 16, which leaves the stored "Rate" entry as the reason
    // for the offer to stay away.
    Core::CurrentPictureNumber = 40;
    f.Settings.SetString("Rate", "x");
    g.ShowAchive();
    EXPECT_FALSE(rate.ActiveSelf());
}

// Stands in for the curtain: remembers where it was asked to go.
class CurtainProbe : public Curtain {
    TANDREL_COMPONENT(CurtainProbe)
public:
    std::vector<std::string> Targets;
    // Replaces the base's start work, as the Curtains object in these tests carries nothing but
    // this component.
    void OnStart() override {}
    // Records the target and does nothing else: no scene changes, so a test can leave a level
    // several times and go on using the same Gameplay object.
    void CloseCurtains(std::string next) override { Targets.push_back(std::move(next)); }
};

// The type info bears the name "Curtain" rather than the probe's own and lists CloseCurtains under
// its usual name, so a caller that goes by those names reaches the override above.
const TypeInfo& CurtainProbe::StaticType() {
    static const TypeInfo info =
        TypeBuilder<CurtainProbe>("Curtain").Method("CloseCurtains", &CurtainProbe::CloseCurtains).Build();
    return info;
}

// Adds to the play screen what a win needs: the curtain probe, the win panel with its next button
// and pulsing label, the game-complete panel with its three rating buttons, and the stamp. The
// panels and the stamp start hidden. There are no badges or caption here; a test that needs them
// makes its own. The member level must stay declared before g, because g is built from it.
class Victory : public PlayAids {
protected:
    Victory() : level(MakeLevel(1)), g(MakeGameplay(level)) {
        // PlayAids resets Core and AdsController but not GameConfig, so that is done here, before
        // a test asks for GameConfig::Current.
        GameConfig::ResetForNewRun();
        Object& curtains = f.E->CreateRoot("Curtains");
        curtain = &curtains.AddComponent<CurtainProbe>();
        g.Curtains = curtains.Handle();
        Object& panel = f.E->CreateRoot("PanelWin");
        panel.AddComponent<AudioSource>();
        panel.SetActive(false);
        g.PanelWin = panel.Handle();
        Object& next = Child(panel, "ButtonNext");
        next.AddComponent<Button>();
        Object& label = Child(next, "Text");
        label.AddComponent<Text>();
        auto& animation = label.AddComponent<Animation>();
        animation.Clips.push_back({"Pulse", 0.1f, false, {}, {}});
        g.ButtonNext = next.Handle();
        Object& gameWin = f.E->CreateRoot("PanelGameWin");
        gameWin.SetActive(false);
        g.PanelGameWin = gameWin.Handle();
        // The three buttons share one name, so they can be told apart by their handles but not by
        // a search for "Button".
        for (auto* slot : {&g.ButtonRate, &g.ButtonNotRate, &g.ButtonOkRate}) *slot = Child(gameWin, "Button").Handle();
        Object& stamp = f.E->CreateRoot("StampCompleted");
        stamp.SetActive(false);
        g.StampCompleted = stamp.Handle();
        // Comes last so that the components go through their first frame with the handles above
        // already set.
        f.Frames(1);
    }
    // Goes down from the button's handle, so the label's play count can still be read while the
    // win panel is hidden.
    Animation& NextAnimation() { return *g.ButtonNext->FindChild("Text")->GetComponent<Animation>(); }
    Object& level;
    Gameplay& g;
    CurtainProbe* curtain = nullptr;
};

// Times add up from the last find: the panel is still hidden at 0.95 s and shown at 1.05 s. The
// label has not pulsed at 2.95 s, has pulsed once at 3.1 s and twice at 3.3 s, so the two seconds
// of the name count from the panel's coming.
TEST_F(Victory, TheWinShowsThePanelAfterOneSecondAndTheNextLabelPulsesFromTwoSecondsOn) {
    Core::StartDiffCount = 1;
    Core::DiffCount = 1;
    g.DiffCountVizualizator();
    f.Run(0.95);
    EXPECT_FALSE(g.PanelWin->ActiveSelf());
    f.Run(0.1);
    EXPECT_TRUE(g.PanelWin->ActiveSelf());
    EXPECT_GE(g.PanelWin->GetComponent<AudioSource>()->Pitch, 0.8f);
    EXPECT_LE(g.PanelWin->GetComponent<AudioSource>()->Pitch, 1.2f);
    f.Run(1.9);
    EXPECT_EQ(NextAnimation().Plays(), 0);
    f.Run(0.15);
    EXPECT_EQ(NextAnimation().Plays(), 1);
    f.Run(0.2);
    EXPECT_EQ(NextAnimation().Plays(), 2);
    // Hidden with its panel, the label is not found and nothing plays; shown again, it pulses.
    g.PanelWin->SetActive(false);
    f.Run(1);
    EXPECT_EQ(NextAnimation().Plays(), 2);
    // A quarter of a second is enough for a new pulse, far less than the two seconds before the
    // first one, which shows that the repeating call went on while the panel was hidden.
    g.VictoryShow();  // the next win: the running repeating call is enough
    f.Run(0.25);
    EXPECT_GE(NextAnimation().Plays(), 3);
}

// The tilt may differ from win to win, so twenty rounds sample it. It must be a whole number from
// -30 up to but not including 30; comparing with floor holds for negative values too.
TEST_F(Victory, StampComesAfterTheBadgeTiltedByAWholeNumberOfDegrees) {
    for (int i = 0; i < 20; ++i) {
        // Rotation and visibility are put back in each round, or the stamp of the round before
        // would meet the checks that follow.
        g.StampCompleted->LocalRotation = 0;
        g.StampCompleted->SetActive(false);
        Core::AchivesTimerSumm = 40;  // no badge: the stamp comes all the same
        g.ShowAchive();
        f.Run(1.7);
        EXPECT_FALSE(g.StampCompleted->ActiveSelf());
        f.Run(0.1);
        ASSERT_TRUE(g.StampCompleted->ActiveSelf());
        const float r = g.StampCompleted->LocalRotation;
        EXPECT_EQ(r, std::floor(r));
        EXPECT_GE(r, -30);
        EXPECT_LT(r, 30);
    }
}

// The win's pieces and their sounds, one after the other, each heard once a win: the jingle
// with the panel, the badge's chime as it lands (a badge hidden with its panel would make no
// sound), then the stamp's thud. A win without a badge has no chime.
TEST_F(Victory, BadgeThenStampLandWithTheirSoundsOncePerWin) {
    Core::SoundsEnable = true;
    Object& panel = *g.PanelWin.Get();
    auto& jingle = *panel.GetComponent<AudioSource>();
    jingle.Clip = std::make_shared<AudioClip>("Sounds/win", "", 1.8);
    for (int i = 0; i < 5; ++i) {
        // These badges are children of the panel, unlike those of the grading test, so the panel's
        // coming and going affects whether they can be heard.
        Object& badge = Child(panel, "Achives" + std::to_string(i));
        badge.AddComponent<AudioSource>().Clip = std::make_shared<AudioClip>("Sounds/badge", "", 0.9);
        badge.SetActive(false);
        g.Achives.push_back(badge.Handle());
    }
    Object& stamp = Child(panel, "Stamp");
    stamp.AddComponent<AudioSource>().Clip = std::make_shared<AudioClip>("Sounds/stamp", "", 0.35);
    stamp.SetActive(false);
    g.StampCompleted = stamp.Handle();
    Object& caption = Child(panel, "TextAchive");
    g.TextAchive = caption.AddComponent<Text>().HandleAs<Text>();
    caption.SetActive(false);
    auto plays = [&](const Ref<Object>& o) { return o->GetComponent<AudioSource>()->Plays(); };
    // Sums over all five badges, so a chime from the wrong badge is noticed as well.
    auto chimes = [&] {
        int n = 0;
        for (const auto& badge : g.Achives) n += plays(badge);
        return n;
    };

    struct Case {
        int S;
        int Badge;  // -1: none
    };
    int wins = 0;
    // Value 0 gives tier 4, 12 gives tier 1, 40 gives none, and 2 gives tier 4 again, which checks
    // that a badge used before chimes a second time.
    for (const Case c : {Case{0, 4}, Case{12, 1}, Case{40, -1}, Case{2, 4}}) {
        // Play counts keep growing from win to win, so the checks compare with the counts taken
        // before this one.
        const int chimesBefore = chimes();
        const int thudsBefore = plays(g.StampCompleted);
        Core::StartDiffCount = 1;
        Core::DiffCount = 1;
        Core::AchivesTimerSumm = c.S;
        g.DiffCountVizualizator();
        ++wins;
        f.Run(1.05);
        EXPECT_TRUE(panel.ActiveSelf()) << c.S;
        EXPECT_EQ(jingle.Plays(), wins) << c.S;
        EXPECT_EQ(chimes(), chimesBefore) << c.S << ": the badge has not landed yet";
        f.Run(0.4);  // 1.45 s
        EXPECT_EQ(chimes(), chimesBefore + (c.Badge >= 0 ? 1 : 0)) << c.S;
        if (c.Badge >= 0) {
            // Badge 4 lands in the first case and again in the last, where the value is 2, so its
            // own count is then 1 + 1 = 2.
            EXPECT_EQ(plays(g.Achives[static_cast<size_t>(c.Badge)]), 1 + (c.S == 2 ? 1 : 0)) << c.S;
            EXPECT_TRUE(caption.ActiveSelf()) << c.S;
        }
        EXPECT_EQ(plays(g.StampCompleted), thudsBefore) << c.S << ": the stamp comes after the badge";
        f.Run(0.4);  // 1.85 s
        EXPECT_EQ(plays(g.StampCompleted), thudsBefore + 1) << c.S;
        // Runs on to 4.85 s, long enough to catch a chime or thud that repeats.
        f.Run(3);
        EXPECT_EQ(chimes(), chimesBefore + (c.Badge >= 0 ? 1 : 0)) << c.S << ": one chime a win";
        EXPECT_EQ(plays(g.StampCompleted), thudsBefore + 1) << c.S;
        g.ExitGameplay();  // the next level clears the win
        panel.SetActive(false);
        EXPECT_FALSE(caption.ActiveSelf());
    }
    // With sound effects off the pieces come in silence.
    Core::SoundsEnable = false;
    const int chimesBefore = chimes();
    // StartDiffCount is still 1 from the loop. The value 0 earns badge 4, so the badge must show
    // while the sum of the chimes stays as it was.
    Core::DiffCount = 1;
    Core::AchivesTimerSumm = 0;
    g.DiffCountVizualizator();
    f.Run(3);
    EXPECT_TRUE(g.Achives[4]->ActiveSelf());
    EXPECT_EQ(chimes(), chimesBefore);
}

TEST_F(Victory, LeavingBeforeThePanelComesLeavesPanelJingleAndStampBehind) {
    // The three ways out of a won level, each taken in the second after the last find.
    struct Case {
        const char* Way;
        // A plain function pointer is enough, as the lambdas in the table capture nothing and get
        // the Gameplay object as an argument.
        void (*Leave)(Gameplay&);
        const char* Target;
    };
    Core::SoundsEnable = true;
    auto& jingle = *g.PanelWin->GetComponent<AudioSource>();
    jingle.Clip = std::make_shared<AudioClip>("Sounds/win", "", 1.8);
    for (const Case& c : {Case{"back", [](Gameplay& game) { game.BackToMenuWin(); }, "Menu"},
                          Case{"exit", [](Gameplay& game) { game.BackToMenu(); }, "Menu"},
                          Case{"next", [](Gameplay& game) { game.PlayNext(); }, "Gameplay"}}) {
        Core::StartDiffCount = 1;
        Core::DiffCount = 1;
        Core::AchivesTimerSumm = 40;
        const int plays = jingle.Plays();
        g.DiffCountVizualizator();
        // Half a second is before the panel's time of one second, so panel, jingle and stamp are
        // all still pending when the player leaves.
        f.Run(0.5);
        c.Leave(g);
        // The curtain is asked for within the call itself; no frame has run since.
        EXPECT_EQ(curtain->Targets.back(), c.Target) << c.Way;
        // Reaches 2.5 s after the find, past the times at which the panel and the stamp would have
        // come.
        f.Run(2);
        EXPECT_FALSE(g.PanelWin->ActiveSelf()) << c.Way;
        EXPECT_EQ(jingle.Plays(), plays) << c.Way;
        EXPECT_FALSE(g.StampCompleted->ActiveSelf()) << c.Way;
    }
    // Staying, the panel, its jingle and the stamp come as before.
    Core::DiffCount = 1;
    // A win after three abandoned ones: leaving must drop the pending pieces of that win without
    // blocking those of the next. At 1.9 s the stamp is in, and the jingle, begun some 0.9 s
    // earlier, is still sounding.
    g.DiffCountVizualizator();
    f.Run(1.9);
    EXPECT_TRUE(g.PanelWin->ActiveSelf());
    EXPECT_TRUE(g.StampCompleted->ActiveSelf());
    EXPECT_TRUE(jingle.IsPlaying());
}

TEST_F(Victory, GameCompletePanelOffersRatingUntilThePlayerHasRated) {
    g.ShowGameWinPanel();
    EXPECT_TRUE(g.PanelGameWin->ActiveSelf());
    EXPECT_TRUE(g.ButtonRate->ActiveSelf());
    EXPECT_TRUE(g.ButtonNotRate->ActiveSelf());
    EXPECT_FALSE(g.ButtonOkRate->ActiveSelf());
    f.Settings.SetString("Rate", "anything");
    // Called again with the panel still open, so it has to switch off the two buttons that the
    // first call showed as well as show the third.
    g.ShowGameWinPanel();
    EXPECT_FALSE(g.ButtonRate->ActiveSelf());
    EXPECT_FALSE(g.ButtonNotRate->ActiveSelf());
    EXPECT_TRUE(g.ButtonOkRate->ActiveSelf());
}

TEST_F(Victory, RatingOpensTheStorePageOfThePlatformAndClosesTheCurtain) {
    // The expected pages come from the same configuration the game reads, so the test holds when
    // the configured addresses change.
    const GameConfig& config = GameConfig::Current(*f.E);
    struct Case {
        const char* Os;
        std::string Page;  // empty: none
    };
    for (const Case& c :
         {Case{"Android", config.StoreUrlAndroid}, Case{"IOS", config.StoreUrlIOS}, Case{"Windows", ""}}) {
        // The store is chosen by this value at run time, which lets one build go through all three
        // platforms.
        Core::OS = c.Os;
        // Without this the text stored in the case before would satisfy the check on "Rate" even
        // if nothing were written now.
        f.Settings.Clear();
        const size_t opened = f.Browser.Opened().size();
        // Set to true first, so that finding it false afterwards proves the rating itself turned
        // the next interstitial off.
        Core::CurtainAdShow = true;
        g.ButtonRateGame1();
        EXPECT_EQ(f.Settings.GetString("Rate", ""), "He liked my game, I'm happy!") << c.Os;
        EXPECT_FALSE(Core::CurtainAdShow);
        ASSERT_EQ(f.Browser.Opened().size(), opened + (c.Page.empty() ? 0 : 1)) << c.Os;
        if (!c.Page.empty()) {
            EXPECT_EQ(f.Browser.Opened().back(), c.Page);
        }
        EXPECT_EQ(curtain->Targets.back(), "Menu");
        // The second rating button differs in where it leads: on to Gameplay instead of back to
        // Menu. It comes after the check of opened pages, so it has no part in that count.
        g.ButtonRateGame2();
        EXPECT_EQ(curtain->Targets.back(), "Gameplay");
    }
    // Rating has turned the flag off, so it must be on again before the test can show that
    // declining leaves it alone.
    Core::CurtainAdShow = true;
    g.ButtonNotRateGame();
    EXPECT_EQ(curtain->Targets.back(), "Menu");
    EXPECT_TRUE(Core::CurtainAdShow);  // declining changes nothing about the next interstitial
}

}  // namespace
}  // namespace tandrel
