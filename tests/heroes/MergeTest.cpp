// Merging: which heroes merge, the level and the random new type, the consumed hero leaving the
// roster, the level stars, the flash and scale pop of the raised hero, and the rising label with its
// stat arrows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/EnemyPathManager.h"
#include "battle/SpawnerSO.h"
#include "battle/WaveManager.h"
#include "engine/Random.h"
#include "engine/SphereCollider.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundSynth.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "foundation/PoolingManager.h"
#include "foundation/QuillShaderUtilities.h"
#include "heroes/HeroAttackController.h"
#include "heroes/HeroBullet.h"
#include "heroes/HeroMergeFeedback.h"
#include "heroes/HeroStatSO.h"
#include "heroes/MergeLevelIndicator.h"
#include "heroes/MergeTextPoolable.h"
#include "interface/GlobalAudioManager.h"
#include "progression/HeroCardSO.h"
#include "progression/HeroDatabaseSO.h"
#include "tests/heroes/HeroBoard.h"

using namespace game;

namespace {

// A colour that is neither white nor grey lets a test see that the stars' alpha changes while
// their red, green and blue stay the same.
const glm::vec4 STAR_COLOR{1.0f, 0.8f, 0.1f, 1.0f};
const glm::vec4 GREEN{0, 1, 0, 1};
const glm::vec4 RED{1, 0, 0, 1};
// The rest scale differs from one and between axes, so a pop that settled at a plain scale of 1
// would be noticed.
const glm::vec3 BODY_SCALE{0.8f, 1.2f, 0.8f};

// The fixture registers its five types in the constructor, before a scene exists, so a test can
// still edit the database or the summon setting and then call BuildBattle. The type pointers stay
// valid across repeated builds in one test, because the stats belong to the fixture and not to the
// scene.
class MergeTest : public heroes_test::RosterBoard {
protected:
    MergeTest() {
        // The order matters: the first type added is kinds[0], and a later test picks the archer
        // by that index. Archer and Scout share a footprint, which gives the tests a pair that
        // differs by type alone.
        archer = &AddType("Archer", {1, 1});
        knight = &AddType("Knight", {2, 1});
        golem = &AddType("Golem", {1, 2});
        dragon = &AddType("Dragon", {2, 2});
        scout = &AddType("Scout", {1, 1});
    }

    // A board hero with the merge label recipe, four level stars and a drawn body under its mesh.
    HeroStatSO& AddType(const std::string& name, glm::ivec2 size) {
        // The decorator runs for each copy made from the template, so heroes summoned by the game
        // get the same label recipe, body and stars as those a test spawns.
        return RosterBoard::AddType(name, size, true, [this](engine::GameObject& hero) {
            hero.GetComponent<HeroMergeController>()->mergeInfoTextRecipe = &labelRecipe;
            // The drawn body is a separate child, and the feedback component sits on it, so the
            // pop scales that child and leaves the hero's root and collider alone.
            engine::GameObject& body = engine::CreateGameObject("Body", hero.GetComponent<DraggableObject>()->mesh.Get());
            body.transform().SetLocalScale(BODY_SCALE);
            body.AddComponent<engine::MeshRenderer>();
            body.AddComponent<HeroMergeFeedback>();
            engine::GameObject& stars = engine::CreateGameObject("Stars", &hero.transform());
            stars.AddComponent<MergeLevelIndicator>();
            // Four stars cover levels 0 to 3, since a hero at level n shows n + 1 of them.
            for (int i = 0; i < 4; ++i)
                engine::CreateGameObject("Star", &stars.transform()).AddComponent<engine::SpriteRenderer>().color = STAR_COLOR;
        });
    }

    void BuildBattle() {
        BuildRoster(
            [&](engine::Scene& s) {
                // The label parent is made before the pools, because the recipe registered after
                // the waves points to it. It is as large as the screen, so a viewport position
                // maps to (v - 0.5) times 1080 or 1920.
                labels = engine::GetRectTransform(engine::CreateUiObject(s, "Labels"));
                labels->SetSizeDelta({1080, 1920});
            },
            [&](engine::Scene& s) {
                // Both `pools` and `labels` are set by now. The pairing tells the pool under which
                // parent the labels of this recipe belong.
                pools->parentedRecipes.push_back({&labelRecipe, labels});
                audio = &s.CreateObject("Audio").AddComponent<GlobalAudioManager>();
                for (ClipTag tag : {ClipTag::HeroLevelUp, ClipTag::Hero_Place}) {
                    ClipConfig config;
                    config.Name = ClipTagName(tag);
                    config.tag = tag;
                    // The name has the form "test_" plus the tag's name, which is the string the
                    // tests hand to Played.
                    config.clipName = std::string("test_") + ClipTagName(tag);
                    config.clipLength = 1;
                    // The registered track generator does nothing, so the clip can be found by
                    // name without the test depending on real sound content.
                    engine::SoundSynth::Register(config.clipName, [](engine::SoundTrack&) {});
                    audio->clipConfigs.push_back(config);
                }
            });
    }

    // A hero with `body`'s template, fighting as `type` at `level` (as after earlier merges),
    // standing on `grid` at `corner`.
    DraggableObject& Spawn(const HeroStatSO& body, GridController& grid, glm::ivec2 corner, const HeroStatSO* type = nullptr,
                           int level = 0) {
        // The body decides the footprint and the optional type decides what the hero fights as.
        // Spawn(*scout, grid, corner, archer, 1) is a Scout body fighting as an Archer at level 1.
        DraggableObject& hero = Place(body, grid, corner);
        if (type) Attack(hero).statSO = type;
        hero.GetMergeController()->mergeLevel = level;
        // The level was written straight to the field, so the stars are refreshed by hand;
        // otherwise they would still show the level the hero was created with.
        hero.gameObject().GetComponentInChildren<MergeLevelIndicator>()->UpdateStars();
        return hero;
    }

    static HeroMergeController& Merger(const DraggableObject& hero) { return *hero.GetMergeController(); }
    static HeroMergeFeedback& Feedback(const DraggableObject& hero) {
        return *hero.gameObject().GetComponentInChildren<HeroMergeFeedback>();
    }
    // The highlight the body is drawn with.
    static float DrawnFlash(const DraggableObject& hero) {
        // Reads the value from the renderer's property block, so it checks what reaches the shader
        // and not just the feedback's own number.
        return Feedback(hero).body->propertyBlock().GetFloat(QuillToonKeywords::pulse());
    }
    // Passing true includes inactive objects, so the list holds hidden stars as well as shown
    // ones.
    static std::vector<engine::SpriteRenderer*> Stars(const DraggableObject& hero) {
        std::vector<engine::SpriteRenderer*> stars;
        hero.gameObject().GetComponentInChildren<MergeLevelIndicator>(true)->gameObject().GetComponentsInChildren(stars, true);
        return stars;
    }
    // Counts enabled renderers, so a star hidden by deactivating its object would still be counted
    // here.
    static int DrawnStars(const DraggableObject& hero) {
        int drawn = 0;
        for (const engine::SpriteRenderer* star : Stars(hero)) drawn += star->enabled() ? 1 : 0;
        return drawn;
    }
    // The label in use: the pool hands out copies in turn, so find the active one.
    MergeTextPoolable* ShownLabel() const {
        // Returns the first label outside the pool, or null if there is none, so a test should
        // have at most one label in use when it asks.
        for (engine::Transform* child : labels->children())
            if (auto* label = child->gameObject().GetComponent<MergeTextPoolable>(); label && !label->insidePool) return label;
        return nullptr;
    }
    // True if some source is playing a clip of that name at this moment. It is no history: a sound
    // that has already ended is not reported.
    bool Played(const std::string& clip) const {
        for (const auto& ref : audio->audioSources)
            if (const engine::AudioSource* source = ref.Get(); source && source->isPlaying() && source->clip &&
                                                                source->clip->name() == clip)
                return true;
        return false;
    }

    // An arrow inside its own group object, pointing down as drawn.
    static engine::Image& AddArrow(engine::Transform& label, const char* name) {
        // The group gives the label something to hide apart from the arrow itself, and the arrow
        // test checks the active state of this parent.
        engine::GameObject& group = engine::CreateUiObject(std::string(name) + "Group", &label);
        return engine::CreateUiObject(name, &group.transform()).AddComponent<engine::Image>();
    }
    engine::Template labelTemplate{"MergeLabel", [](engine::Transform* parent) -> engine::GameObject& {
                                       engine::GameObject& o = engine::CreateUiObject("MergeLabel", parent);
                                       o.AddComponent<engine::CanvasGroup>();
                                       auto& label = o.AddComponent<MergeTextPoolable>();
                                       // The speed is a share of the screen height per second: 0.1
                                       // of 1920 gives 192 units. With a show time of 1 and a fade
                                       // time of 0.5, the label stays opaque for the first half
                                       // second and fades during the second.
                                       label.speed = 0.1f;
                                       label.showTime = 1.0f;
                                       label.fadeTime = 0.5f;
                                       label.fireRateChangeArrow = &AddArrow(o.transform(), "FireRate");
                                       label.damageChangeArrow = &AddArrow(o.transform(), "Damage");
                                       label.abilityCooldownChangeArrow = &AddArrow(o.transform(), "Cooldown");
                                       return o;
                                   }};
    // Holds the address of the template above. Heroes and the pool manager point to this recipe in
    // turn, so it must stay a member of the fixture.
    PoolRecipe labelRecipe{"merge labels", 2, &labelTemplate};
    const HeroStatSO* archer = nullptr;
    const HeroStatSO* knight = nullptr;
    const HeroStatSO* golem = nullptr;
    const HeroStatSO* dragon = nullptr;
    const HeroStatSO* scout = nullptr;

    engine::RectTransform* labels = nullptr;
    GlobalAudioManager* audio = nullptr;
};

}  // namespace

TEST_F(MergeTest, OnlyHeroesOfOneTypeLevelAndFootprintMerge) {
    // Body and type are pointers to the fixture's own type pointers, hence the double dereference
    // when a body is spawned.
    struct Hero {
        const HeroStatSO* const* body;
        const HeroStatSO* const* type;
        int level;
    };
    struct Case {
        const char* name;
        Hero standing, dragged;
        bool merges;
        bool toast;
    };
    // The toast is expected just where type and level agree and the footprints differ. A wrong
    // level, a wrong type or the top level refuses the merge silently.
    const Case cases[] = {
        {"two 1x1 archers", {&archer, &archer, 0}, {&archer, &archer, 0}, true, false},
        {"two 2x1 knights", {&knight, &knight, 0}, {&knight, &knight, 0}, true, false},
        {"two 1x2 golems", {&golem, &golem, 1}, {&golem, &golem, 1}, true, false},
        {"two 2x2 dragons", {&dragon, &dragon, 0}, {&dragon, &dragon, 0}, true, false},
        {"two archers at level 2", {&archer, &archer, 2}, {&archer, &archer, 2}, true, false},
        {"a merged type on another body of its footprint", {&scout, &archer, 1}, {&archer, &archer, 1}, true, false},
        {"another level", {&archer, &archer, 1}, {&archer, &archer, 0}, false, false},
        {"another type of the same footprint", {&archer, &archer, 0}, {&scout, &scout, 0}, false, false},
        {"one type on 2x1 and 1x1 bodies", {&knight, &archer, 1}, {&archer, &archer, 1}, false, true},
        {"one type on 2x1 and 1x2 bodies", {&knight, &archer, 1}, {&golem, &archer, 1}, false, true},
        {"both at the top level", {&archer, &archer, 3}, {&archer, &archer, 3}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scene for each case gives free cells and a hidden toast; without it, the toast
        // from one footprint case would still be up in the next.
        BuildBattle();
        DraggableObject& standing = Spawn(**c.standing.body, *battle, {0, 0}, *c.standing.type, c.standing.level);
        DraggableObject& dragged = Spawn(**c.dragged.body, *backpackGrid, {0, 0}, *c.dragged.type, c.dragged.level);
        // Asking without acting gives the same answer and never shows the toast.
        EXPECT_EQ(Merger(standing).IsMergeableWith(&dragged), c.merges);
        EXPECT_FALSE(toast->isShown);
        // The acting question must agree with the silent one above. The difference is its side
        // effect: a refusal over the footprint brings up the toast.
        EXPECT_EQ(Merger(standing).CanMerge(&dragged), c.merges);
        EXPECT_EQ(toast->isShown, c.toast);
        if (c.toast) {
            EXPECT_EQ(toast->messageLabel->text(), "Heroes need to have the same grid type to be merged");
        }
    }
}

TEST_F(MergeTest, MergeRaisesTheStandingHeroAndDrawsItsTypeFromTheBattlesHeroes) {
    BuildBattle();
    ASSERT_EQ(backpack->availableHeroes.size(), 5u);
    std::set<const HeroStatSO*> drawnTypes;
    // Forty draws from five types make it unlikely that one is missed: for a given type the chance
    // is 0.8 to the power of 40, about 0.00013. The seeds are fixed, so the outcome repeats from
    // run to run.
    for (uint64_t seed = 0; seed < 40; ++seed) {
        SCOPED_TRACE(seed);
        DraggableObject& standing = Spawn(*archer, *battle, {1, 1});
        DraggableObject& dragged = Spawn(*archer, *backpackGrid, {0, 1});
        // A Ref notices when its object is destroyed, so it can be asked later, when the plain
        // reference is no longer usable.
        engine::Ref<DraggableObject> draggedRef(dragged);
        std::vector<const HeroStatSO*> events;
        static_cast<void>(Merger(standing).HeroMergedEvent.Subscribe([&](const HeroStatSO* s) { events.push_back(s); }));
        // Seeds the generator, takes the draw the merge is expected to make, then seeds again so
        // that the merge gets the same number. This holds as long as the merge's first draw is
        // Range(0, 5), whose result is used as an index from 0 to 4. Another random call earlier
        // in Merge would break the prediction.
        engine::Random::Seed(seed);
        const HeroStatSO* expected = backpack->availableHeroes[static_cast<size_t>(engine::Random::Range(0, 5))];
        engine::Random::Seed(seed);

        ASSERT_TRUE(Merger(standing).CanMerge(&dragged));
        Merger(standing).Merge(&dragged);

        EXPECT_EQ(Merger(standing).mergeLevel, 1);
        // Comparing whole vectors checks both the type passed on and that the event was raised
        // exactly once.
        EXPECT_EQ(events, std::vector<const HeroStatSO*>{expected});
        EXPECT_EQ(Attack(standing).statSO, expected);
        drawnTypes.insert(expected);
        EXPECT_EQ(standing.gridSize, glm::ivec2(1, 1));  // body and cells stay
        EXPECT_EQ(Cell(*battle, 1, 1)->GetPlacedObject(), &standing);
        EXPECT_EQ(DrawnStars(standing), 2);
        // The consumed hero is merely marked for destruction, so it can still be read in this
        // frame, yet its cell has to be free at once.
        EXPECT_TRUE(dragged.gameObject().IsDestroyPending());
        EXPECT_TRUE(Cell(*backpackGrid, 0, 1)->IsAvailable());

        MergeTextPoolable* label = ShownLabel();
        ASSERT_NE(label, nullptr);
        // Viewport coordinates run from 0 to 1 and the label's parent is centred, so half is
        // subtracted before scaling: a v.x of 0.75 becomes 0.25 x 1080 = 270.
        const glm::vec3 v = camera->WorldToViewportPoint(standing.GetPlacedPos());
        EXPECT_NEAR(label->transform().localPosition().x, (v.x - 0.5f) * 1080, 0.01f);
        EXPECT_NEAR(label->transform().localPosition().y, (v.y - 0.5f) * 1920, 0.01f);
        EXPECT_TRUE(Played("test_HeroLevelUp"));

        // Takes the raised hero off the board, so the next seed can spawn at the same battle cell.
        backpack->RemoveHero(&standing);
        h.Step(61);  // the label goes back to its pool after its second
        EXPECT_TRUE(draggedRef.IsEmpty());
        EXPECT_EQ(ShownLabel(), nullptr);
    }
    // Every available type, the hero's own included, can come out of a merge.
    EXPECT_EQ(drawnTypes.size(), 5u);
    EXPECT_FALSE(h.HasLog(engine::LogType::Error, ""));
}

TEST_F(MergeTest, TheRaisedHerosDamageRowTakesItsNewTypeAndLevelAndTheConsumedOneIsFreed) {
    BuildBattle();
    DraggableObject& standing = Spawn(*archer, *battle, {1, 1});
    DraggableObject& dragged = Spawn(*archer, *backpackGrid, {0, 1});
    // Both sources are copied before the merge, since the consumed hero cannot be asked for its
    // slot afterwards.
    const DamageSource before = Attack(standing).GetDamageSource();
    const DamageSource consumed = Attack(dragged).GetDamageSource();
    ASSERT_NE(before.heroSlot, consumed.heroSlot);
    stats->Record(before, 10);

    Merger(standing).Merge(&dragged);
    // Destruction is still pending when Merge returns, so the rows are read after the frames in
    // which the consumed hero goes away.
    h.Step(2);
    const DamageSource after = Attack(standing).GetDamageSource();
    // The slot identifies the hero and stays the same, while the type and level shown in that slot
    // change. The 10 damage recorded earlier therefore stays on the same row.
    EXPECT_EQ(after.heroSlot, before.heroSlot);
    EXPECT_EQ(after.heroType, Attack(standing).statSO);
    EXPECT_EQ(after.mergeLevel, 1);
    const DamageStatistics::HeroRow& row = stats->Heroes()[static_cast<size_t>(after.heroSlot)];
    EXPECT_EQ(row.heroType, Attack(standing).statSO);
    EXPECT_EQ(row.mergeLevel, 1);
    EXPECT_DOUBLE_EQ(row.levelDamage, 10) << "its damage before the merge stays with it";
    EXPECT_TRUE(row.live);
    EXPECT_FALSE(stats->Heroes()[static_cast<size_t>(consumed.heroSlot)].live);
}

TEST_F(MergeTest, WithoutHeroesToDrawFromAMergeKeepsTheType) {
    // Cleared before the build, so the backpack starts with nothing to draw from. The types
    // themselves still exist, and knights can be spawned as usual.
    database.heroList.clear();
    BuildBattle();
    EXPECT_EQ(backpack->GetRandomHeroStatSO(), nullptr);
    DraggableObject& standing = Spawn(*knight, *battle, {0, 0});
    // A knight covers two columns and one row, so the second one stands on the next row without
    // overlapping the first.
    DraggableObject& dragged = Spawn(*knight, *battle, {0, 1});
    // A null draw leaves the type alone, but the rest of the merge still happens: the level rises
    // and the dragged hero is consumed.
    Merger(standing).Merge(&dragged);
    EXPECT_EQ(Merger(standing).mergeLevel, 1);
    EXPECT_EQ(Attack(standing).statSO, knight);
    EXPECT_TRUE(dragged.gameObject().IsDestroyPending());
}

TEST_F(MergeTest, LevelsClimbToThreeWithAStarEachAndStopThere) {
    BuildBattle();
    DraggableObject& standing = Spawn(*archer, *battle, {0, 0});
    EXPECT_EQ(DrawnStars(standing), 1);
    // The dragged hero starts one level below the result, equal to the standing hero: two at level
    // 0 make 1, two at 1 make 2, two at 2 make 3.
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        // An equal hero of whatever type the last merge drew.
        DraggableObject& dragged = Spawn(*archer, *backpackGrid, {0, 0}, Merger(standing).GetHeroStatSO(), level - 1);
        ASSERT_TRUE(Merger(standing).CanMerge(&dragged));
        Merger(standing).Merge(&dragged);
        EXPECT_EQ(Merger(standing).mergeLevel, level);
        EXPECT_EQ(DrawnStars(standing), level + 1);
        // Lets the consumed hero's pending destruction finish before the next one is spawned on
        // the same backpack cell.
        h.Step();
    }
    // The two heroes match in type, level and footprint, so the top level is the sole reason for
    // the refusal, and it brings no toast.
    DraggableObject& top = Spawn(*archer, *backpackGrid, {0, 0}, Merger(standing).GetHeroStatSO(), 3);
    EXPECT_FALSE(Merger(standing).CanMerge(&top));
    EXPECT_FALSE(toast->isShown);

    // Setting the level raises the event for any level but the current one (also one that clamps to
    // it), and keeps the level within 0..3.
    int events = 0;
    const HeroStatSO* last = nullptr;
    static_cast<void>(Merger(standing).HeroMergedEvent.Subscribe([&](const HeroStatSO* s) {
        ++events;
        last = s;
    }));
    // The level is already 3, so the call raises no event.
    Merger(standing).SetMergeLevel(3, scout);
    EXPECT_EQ(events, 0);
    // The request of 7 differs from 3, so the event is raised and the type changes to Golem,
    // although clamping leaves the level at 3.
    Merger(standing).SetMergeLevel(7, golem);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(last, golem);
    EXPECT_EQ(Merger(standing).mergeLevel, 3);
    EXPECT_EQ(Attack(standing).statSO, golem);
    // Levels may also go down this way, and the stars follow: level 1 shows two.
    Merger(standing).SetMergeLevel(1, scout);
    EXPECT_EQ(events, 2);
    EXPECT_EQ(last, scout);
    EXPECT_EQ(Attack(standing).statSO, scout);
    EXPECT_EQ(DrawnStars(standing), 2);
    // The negative request clamps to 0, which leaves one star and brings the event count to 3.
    Merger(standing).SetMergeLevel(-2, archer);
    EXPECT_EQ(Merger(standing).mergeLevel, 0);
    EXPECT_EQ(DrawnStars(standing), 1);
    EXPECT_EQ(events, 3);
}

TEST_F(MergeTest, AMergeFlashesAndPopsTheRaisedHeroAndBothSettle) {
    BuildBattle();
    DraggableObject& standing = Spawn(*archer, *battle, {0, 0});
    // The transform of the feedback's own object, which is the one that the pop scales.
    const engine::Transform& body = Feedback(standing).transform();
    EXPECT_EQ(DrawnFlash(standing), 0.0f);

    // The second merge lands mid-pop: the pops do not stack and the scale still comes back to rest.
    for (int level = 1; level <= 2; ++level) {
        SCOPED_TRACE(level);
        DraggableObject& dragged = Spawn(*archer, *backpackGrid, {0, 0}, Merger(standing).GetHeroStatSO(), level - 1);
        ASSERT_TRUE(Merger(standing).CanMerge(&dragged));
        Merger(standing).Merge(&dragged);
        // Checked before a frame has passed: the merge itself puts the flash at full strength,
        // without waiting for an update.
        EXPECT_EQ(DrawnFlash(standing), 1.0f);
        EXPECT_TRUE(Feedback(standing).isPopping());
        EXPECT_TRUE(Played("test_HeroLevelUp"));
        // The merged-away hero shows nothing.
        EXPECT_EQ(Feedback(dragged).flash(), 0.0f);
        // Six frames are about a tenth of a second, so the first pop is still running when the
        // second merge comes.
        if (level == 1) h.Step(6);
    }

    float previousFlash = DrawnFlash(standing);
    float widest = 0.0f;
    for (int frame = 0; frame < 40; ++frame) {
        h.Step();
        // The flash may hold its value or fall from frame to frame, but a rise would mean that
        // something had triggered it again.
        EXPECT_LE(DrawnFlash(standing), previousFlash);
        previousFlash = DrawnFlash(standing);
        // Dividing by the rest scale gives a ratio: the check below for more than 1.1 needs a body
        // wider than 0.88, given the rest width of 0.8.
        widest = std::max(widest, body.localScale().x / BODY_SCALE.x);
    }
    EXPECT_GT(widest, 1.1f);  // a pop the eye catches
    EXPECT_EQ(DrawnFlash(standing), 0.0f);
    EXPECT_FALSE(Feedback(standing).isPopping());
    // An exact comparison: after two overlapping pops, the scale must be set back to its rest
    // value and not just come near it.
    EXPECT_EQ(body.localScale(), BODY_SCALE);

    // A level set by the resume or the tutorial is no merge: no flash, no pop.
    Merger(standing).SetMergeLevel(0, archer);
    // Going from level 2 to 0 is a real level change, so this shows that the feedback depends on
    // the merge and not on the level.
    EXPECT_EQ(DrawnFlash(standing), 0.0f);
    EXPECT_FALSE(Feedback(standing).isPopping());
    EXPECT_FALSE(h.HasLog(engine::LogType::Error, ""));
}

TEST_F(MergeTest, TheConsumedHeroLeavesTheOfferAndTheActiveCount) {
    // Inside this test, the name hides the fixture's Place function, so heroes are put on the
    // board through Spawn.
    enum class Place { Fighting, Offered };
    struct Case {
        const char* name;
        Place standing, dragged;
        int countChange;
        int offerChange;
    };
    // The changes depend on where the consumed hero came from: a fighter lowers the active count,
    // an offered hero shrinks the offer. The standing hero keeps its place in both lists.
    const Case cases[] = {
        {"two fighters", Place::Fighting, Place::Fighting, -1, 0},
        {"an offer hero into a fighter", Place::Fighting, Place::Offered, 0, -1},
        {"a fighter into an offer hero, which stays in the offer", Place::Offered, Place::Fighting, -1, 0},
    };
    // With one type in the database, the offered heroes are archers too, so they match the
    // fighters and can merge. The setting belongs to the fixture and therefore holds for each
    // rebuild in the loop.
    database.heroList = {kinds[0].stat.get()};  // archers only
    summonHeroOnStart = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildBattle();
        ASSERT_EQ(backpack->summonedHeroes.size(), 3u);
        DraggableObject& fighterA = Spawn(*archer, *battle, {0, 0});
        DraggableObject& fighterB = Spawn(*archer, *battle, {1, 0});
        DraggableObject* offered = backpack->summonedHeroes[0].Get();
        DraggableObject& dragged = c.dragged == Place::Fighting ? fighterB : *offered;
        DraggableObject& standing = c.standing == Place::Fighting ? fighterA : *offered;
        const int count = backpack->GetActiveHeroCount();
        const size_t offer = backpack->summonedHeroes.size();
        // Three heroes are on offer, yet the count is 2, so those in the offer are not counted as
        // active.
        EXPECT_EQ(count, 2);

        ASSERT_TRUE(Merger(standing).CanMerge(&dragged));
        Merger(standing).Merge(&dragged);
        EXPECT_EQ(backpack->GetActiveHeroCount(), count + c.countChange);
        EXPECT_EQ(static_cast<int>(backpack->summonedHeroes.size()), static_cast<int>(offer) + c.offerChange);
    }
}

TEST_F(MergeTest, StarsAreHalfTransparentDuringAWave) {
    BuildBattle();
    DraggableObject& hero = Spawn(*archer, *battle, {0, 0}, archer, 1);
    h.Step();  // the stars follow the waves from their first run
    auto expectAlpha = [&](float alpha) {
        // Goes through hidden stars as well, so at level 1 the two that are not drawn must change
        // their alpha too.
        for (const engine::SpriteRenderer* star : Stars(hero)) {
            EXPECT_EQ(glm::vec3(star->color), glm::vec3(STAR_COLOR));
            EXPECT_FLOAT_EQ(star->color.a, alpha);
        }
    };
    expectAlpha(1.0f);
    waves->StartWave();
    // Checked without a step in between, so the stars must react to the start of the wave and not
    // wait for the next frame.
    expectAlpha(0.5f);
    EXPECT_EQ(DrawnStars(hero), 2);
    // The fixture's waves have no enemies, so the wave is over within two frames and the alpha
    // returns to 1.
    h.Step(2);
    ASSERT_FALSE(waves->IsWaveActive());
    expectAlpha(1.0f);
}

TEST_F(MergeTest, LabelArrowsShowWhatTheNewTypeChanges) {
    struct Arrow {
        bool shown;
        bool raised;
    };
    struct Case {
        const char* name;
        glm::ivec2 heroSize;
        glm::ivec2 typeSize;
        bool hasType, hasTemplate;
        float fireRateBonus, sizeDamageBonus, cooldownReduction;
        Arrow fireRate, damage, cooldown;
    };
    // The fire-rate arrow follows the sign of its bonus and ignores footprints. The other two
    // multiply their bonus by the hero's cells minus the type's cells: a 1x1 hero of a 2x2 type
    // has 1 - 4 = -3, so 0.25 becomes -75 and the arrow shows a loss. Equal footprints give 0 and
    // hide them, and so does a type without a template.
    const Case cases[] = {
        // 0.1 x 3 extra cells x 100 = 30.
        {"2x2 hero of a 1x1 type", {2, 2}, {1, 1}, true, true, 0.2f, 0.1f, 0.05f, {true, true}, {true, true}, {true, true}},
        {"the type's own footprint", {2, 1}, {2, 1}, true, true, 0.2f, 0.1f, 0.1f, {true, true}, {false, false}, {false, false}},
        {"1x1 hero of a 2x2 type", {1, 1}, {2, 2}, true, true, 0, 0.25f, 0.1f, {false, false}, {true, false}, {true, false}},
        {"a negative fire-rate bonus", {1, 2}, {1, 2}, true, true, -0.1f, 0, 0, {true, false}, {false, false}, {false, false}},
        {"a type without a template", {2, 2}, {1, 1}, true, false, 0.2f, 0.1f, 0.1f, {true, true}, {false, false}, {false, false}},
        {"no type at all", {2, 2}, {1, 1}, false, false, 0, 0, 0, {false, false}, {false, false}, {false, false}},
    };
    BuildBattle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The type lives for one pass of the loop, so the label that shows it is disposed of
        // before the pass ends.
        HeroStatSO type;
        type.heroGridSize = c.typeSize;
        type.heroTemplate = c.hasTemplate ? &labelTemplate : nullptr;  // any template: only its presence counts
        type.mergeLevelFireRateBonus = c.fireRateBonus;
        type.sizeDamageBonus = c.sizeDamageBonus;
        type.sizeSpecialCooldownReduction = c.cooldownReduction;
        // The recipe holds two copies and there are six cases, so the cases reuse labels. An arrow
        // left over from an earlier case must therefore be hidden or set anew by Show.
        MergeTextPoolable* label = labelRecipe.Request<MergeTextPoolable>();
        ASSERT_NE(label, nullptr);
        label->Show(c.hasType ? &type : nullptr, c.heroSize, {2, 0, -2});

        const std::pair<engine::Image*, Arrow> arrows[] = {{label->fireRateChangeArrow.Get(), c.fireRate},
                                                           {label->damageChangeArrow.Get(), c.damage},
                                                           {label->abilityCooldownChangeArrow.Get(), c.cooldown}};
        for (const auto& [image, want] : arrows) {
            SCOPED_TRACE(image->gameObject().name());
            EXPECT_EQ(image->transform().parent()->gameObject().activeSelf(), want.shown);
            // The direction and colour of a hidden arrow are of no interest and may stem from an
            // earlier use of the label.
            if (!want.shown) continue;
            const glm::vec3 pointing = image->transform().localRotation() * glm::vec3(0, 1, 0);
            // The picture points down when unrotated, so a local up vector that keeps y = 1 means
            // a downward arrow, and y = -1 means it was turned to point up.
            EXPECT_NEAR(pointing.y, want.raised ? -1.0f : 1.0f, 1e-5f);  // turned 180 degrees for a rise
            EXPECT_EQ(image->color(), want.raised ? GREEN : RED);
        }
        label->Dispose();
    }
}

// Needs no board, because the function under test is static. Eight times the smallest normal float
// is about 9.4e-38, so 1e-39 counts as zero and 1e-30 does not. A comparison with NaN is false, so
// NaN is not taken for zero.
TEST(MergeTextPoolable, ApproximatelyZeroAllowsOnlyVanishingChanges) {
    const struct {
        float value;
        bool zero;
    } cases[] = {
        {0.0f, true},
        {-0.0f, true},
        {1e-39f, true},  // below 8 x the smallest normal float
        {-1e-39f, true},
        {1e-30f, false},
        {0.5f, false},
        {std::numeric_limits<float>::quiet_NaN(), false},
        {std::numeric_limits<float>::infinity(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(MergeTextPoolable::IsApproximatelyZero(c.value), c.zero);
    }
}

TEST_F(MergeTest, LabelRisesFadesOutAndReturnsToItsPool) {
    BuildBattle();
    MergeTextPoolable* label = labelRecipe.Request<MergeTextPoolable>();
    ASSERT_NE(label, nullptr);
    label->Show(archer, {1, 1}, {0, 0, 0});
    // The speed field is a share of the height, and Show turns it into units per second: 192 here.
    EXPECT_FLOAT_EQ(label->actualSpeed, 1920 * 0.1f);
    const float startY = label->transform().localPosition().y;
    const double shownAt = engine::Time::time();
    engine::CanvasGroup& group = *label->canvasGroup;
    EXPECT_FLOAT_EQ(group.alpha(), 1.0f);

    h.Step(15);  // a quarter of a second: rising, not fading yet
    // The expected rise uses the elapsed engine time, so it does not depend on an exact frame
    // length; after a quarter of a second it is about 48 units.
    EXPECT_NEAR(label->transform().localPosition().y - startY, 192 * (engine::Time::time() - shownAt), 0.01);
    EXPECT_FLOAT_EQ(group.alpha(), 1.0f);
    h.Step(30);  // three quarters: half faded
    // With about 0.25 seconds left of a fade lasting 0.5, the expected alpha is about 0.5. It
    // falls in a straight line to 0 at the end of the show time.
    const double remaining = shownAt + 1.0 - engine::Time::time();
    EXPECT_NEAR(group.alpha(), remaining / 0.5, 1e-3);
    EXPECT_FALSE(label->insidePool);
    // This brings the total to 61 frames, one more than the label's second, so the frame that
    // passes the end has run and the label is back in the pool.
    h.Step(16);
    EXPECT_TRUE(label->insidePool);
}
