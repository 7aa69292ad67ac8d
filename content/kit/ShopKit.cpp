// The store screen.
#include "content/kit/ShopKit.h"

#include <string>

#include "content/database/ContentDatabase.h"
#include "content/kit/InterfaceKit.h"
#include "engine/GameObject.h"
#include "progression/AdRewardController.h"
#include "progression/CurrencyRewardController.h"
#include "progression/DailyCardRewardController.h"
#include "progression/EnergyPopupOpener.h"
#include "progression/StoreCardAnimation.h"

namespace game {

namespace {

using engine::RectTransform;
namespace palette = ui::palette;

// Lays out the store screen from the content's offers: the card of the day on top, the other
// offers in a grid of two columns, and an energy refill row below. A card is built in the same
// order throughout: first its labels and pay button, then a reward controller chosen by the way of
// payment, then Wire, which hands the controller the offer's data and the labels to fill.
// Positions are counted downwards from the screen's top edge, and a running height carries the
// layout from one section to the next.
constexpr float CARD_WIDTH = 470.0f;
constexpr float CARD_HEIGHT = 330.0f;
constexpr float GAP = 20.0f;
constexpr float DAY_CARD_TOP = 170.0f;  // below the screen's title
constexpr float DAY_CARD_HEIGHT = 400.0f;
const glm::vec4 DAY_CARD_COLOR{0.30f, 0.22f, 0.45f, 1.0f};
const glm::vec4 MUTED{0.80f, 0.84f, 0.92f, 1.0f};

// The texts every offer view has; the controller is wired to them.
struct OfferTexts {
    // Pointers start null and are set as labels are made. BuildCorner makes the timer and the
    // claims; the amount is placed by the card builder, because it sits differently on the two
    // kinds of card.
    engine::Text* timer = nullptr;
    engine::Text* amount = nullptr;
    engine::Text* claims = nullptr;
};

// The claims "n/limit" in the top right corner and the countdown under it.
OfferTexts BuildCorner(engine::Transform& card) {
    OfferTexts texts;
    // Both corner labels end 10 from the card's right edge (110 - 200 / 2 and 120 - 220 / 2), so
    // their right-aligned texts line up.
    texts.claims = &ui::MakeLabel(card, "Claims", "", 36, {1.0f, 1.0f}, {200.0f, 50.0f}, {-110.0f, -36.0f},
                                  engine::TextAnchor::MiddleRight, palette::TEXT, true);
    texts.timer = &ui::MakeLabel(card, "Timer", "", 30, {1.0f, 1.0f}, {220.0f, 44.0f}, {-120.0f, -80.0f},
                                 engine::TextAnchor::MiddleRight, MUTED);
    return texts;
}

// The pay button: an icon (advertisement or currency) and a caption (a word or the cost).
engine::Button& BuildPayButton(engine::Transform& card, const OfferSettings& offer, glm::vec2 anchor, glm::vec2 size,
                               const std::string& icon, engine::Text*& caption) {
    // Anything not paid in currency counts as an advertisement, and that includes the card of the
    // day.
    const bool ad = offer.payment != OfferPayment::Currency;
    // The anchor is on the card's bottom edge and the offset adds half the height plus 24, so the
    // margin below is 24 whatever the size: a button 100 high is centred 74 up.
    engine::Button& button = ui::MakeButton(card, offer.saveName + "Button", "", anchor, size,
                                            ad ? palette::CONFIRM : palette::ACCENT, {0.0f, size.y * 0.5f + 24.0f});
    // Icon and caption are sized from the button, so one function serves both card kinds. For 460
    // x 110 the icon is 68.2 square and 101.2 left of the centre, and the caption's font size is
    // 46.2 cut to 46.
    ui::MakeImage(button.transform(), "PayIcon", {0.5f, 0.5f}, {size.y * 0.62f, size.y * 0.62f}, glm::vec4(1.0f), icon,
                  {-size.x * 0.22f, 0.0f});
    // For a currency offer the text stays empty here. The pointer goes back through `caption`, so
    // the caller can give it to the controller that writes the cost.
    caption = &ui::MakeLabel(button.transform(), "PayText", ad ? "Watch" : "", static_cast<int>(size.y * 0.42f),
                             {0.5f, 0.5f}, {size.x * 0.55f, size.y}, {size.x * 0.12f, 0.0f},
                             engine::TextAnchor::MiddleCenter, palette::TEXT, true);
    return button;
}

void Wire(BaseRewardController& controller, const OfferSettings& offer, engine::Button& button,
          const OfferTexts& texts) {
    // Covers what the base controller holds. Payment details such as the advertisement request or
    // the cost belong to the derived controllers, and the callers set them afterwards.
    controller.SAVE_NAME = offer.saveName;
    controller.button = &button;
    controller.item = offer.item;
    controller.rewardAmount = offer.rewardAmount;
    controller.totalReceivingAmount = offer.limit;
    controller.timerTextTmp = texts.timer;
    controller.rewardAmountTmp = texts.amount;
    controller.receivingAmountTmp = texts.claims;
}

// The card of the day: the hero's picture floating on the left, its name and the fragments a
// claim gives on the right, paid with an advertisement.
void BuildDayCard(RectTransform& screen, const OfferSettings& offer) {
    // The width is 2 * 470 + 20 = 960, the same as two grid cards with their gap, so the edges
    // line up with the grid below.
    const glm::vec2 size{2.0f * CARD_WIDTH + GAP, DAY_CARD_HEIGHT};
    engine::Image& card = ui::MakeImage(screen, offer.saveName, {0.5f, 1.0f}, size, DAY_CARD_COLOR, "rounded",
                                        {0.0f, -DAY_CARD_TOP - DAY_CARD_HEIGHT * 0.5f});
    engine::Transform& t = card.transform();
    // The picture on the left, the words in a column beside it.
    ui::MakeLabel(t, "Title", offer.title, 44, {0.0f, 1.0f}, {520.0f, 60.0f}, {600.0f, -50.0f},
                  engine::TextAnchor::MiddleLeft, palette::ACCENT, true);
    engine::Image& tile = ui::MakeImage(t, "HeroTile", {0.0f, 0.5f}, {290.0f, 290.0f}, palette::PANEL_LIGHT, "rounded",
                                        {185.0f, -5.0f});
    // The animation is on the tile, and the hero's icon is its child, so the two move together
    // while the words stay still.
    tile.gameObject().AddComponent<StoreCardAnimation>();
    // Icon and name are left blank because the hero isn't known while building; the controller
    // gets both, along with the list of hero cards.
    engine::Image& icon = ui::MakeImage(tile.transform(), "HeroIcon", glm::vec2(0.5f), {250.0f, 250.0f},
                                        glm::vec4(1.0f));
    engine::Text& name = ui::MakeLabel(t, "HeroName", "", 64, {0.0f, 1.0f}, {520.0f, 90.0f}, {600.0f, -125.0f},
                                       engine::TextAnchor::MiddleLeft, palette::TEXT, true);
    // The prefix box spans 340 to 570 and the amount's box starts at 570, so the two labels read
    // as one phrase. Moving one means moving the other.
    ui::MakeLabel(t, "AmountPrefix", "cards x", 44, {0.0f, 1.0f}, {230.0f, 60.0f}, {455.0f, -200.0f},
                  engine::TextAnchor::MiddleLeft, MUTED);
    OfferTexts texts = BuildCorner(t);
    texts.amount = &ui::MakeLabel(t, "Amount", "", 52, {0.0f, 1.0f}, {120.0f, 60.0f}, {630.0f, -200.0f},
                                  engine::TextAnchor::MiddleLeft, palette::TEXT, true);
    engine::Text* caption = nullptr;
    // An anchor of 0.68 puts the centre at about 653 of the card's 960, which keeps the button,
    // from 423 to 883, clear of the picture that ends at 330.
    engine::Button& button = BuildPayButton(t, offer, {0.68f, 0.0f}, {460.0f, 110.0f}, "play", caption);

    // This controller is a kind of its own because it also needs the hero cards to choose from and
    // the views for the hero's picture and name.
    auto& controller = card.gameObject().AddComponent<DailyCardRewardController>();
    Wire(controller, offer, button, texts);
    controller.adRequest = AdRequest{AdType::Rewarded, offer.adPlacement};
    controller.heroCardItems = offer.heroCards;
    controller.heroIcon = &icon;
    controller.heroName = &name;
}

// One offer of the grid: its title, the item's icon with the amount per claim, and the pay button.
void BuildOfferCard(RectTransform& screen, const OfferSettings& offer, const ContentDatabase& content,
                    glm::vec2 center) {
    // `center` is the offset of the card's centre from the middle of the screen's top edge, so its
    // y is negative.
    const glm::vec2 size{CARD_WIDTH, CARD_HEIGHT};
    engine::Image& card = ui::MakeImage(screen, offer.saveName, {0.5f, 1.0f}, size, palette::PANEL, "rounded", center);
    engine::Transform& t = card.transform();
    ui::MakeLabel(t, "Title", offer.title, 36, {0.0f, 1.0f}, {340.0f, 56.0f}, {194.0f, -40.0f},
                  engine::TextAnchor::MiddleLeft, palette::TEXT, true);
    // An offer may come without an item; the check keeps the card buildable instead of calling
    // through a null pointer.
    ui::MakeImage(t, "ItemIcon", {0.0f, 0.5f}, {110.0f, 110.0f}, glm::vec4(1.0f), offer.item ? offer.item->GetIcon() : "",
                  {110.0f, 20.0f});
    OfferTexts texts = BuildCorner(t);
    texts.amount = &ui::MakeLabel(t, "Amount", "", 60, {0.0f, 0.5f}, {200.0f, 80.0f}, {318.0f, 20.0f},
                                  engine::TextAnchor::MiddleLeft, palette::TEXT, true);
    // The row reads icon, "x", amount: the icon ends at 165, the "x" takes 176 to 216, and the
    // amount starts at 218.
    ui::MakeLabel(t, "AmountPrefix", "x", 44, {0.0f, 0.5f}, {40.0f, 80.0f}, {196.0f, 20.0f},
                  engine::TextAnchor::MiddleCenter, MUTED);

    // The play icon stays for advertisements, and also for a currency offer whose currency the
    // content doesn't have.
    std::string payIcon = "play";
    if (offer.payment == OfferPayment::Currency)
        if (const CurrencySettings* currency = content.FindCurrency(offer.costCurrency)) payIcon = currency->icon;
    engine::Text* caption = nullptr;
    engine::Button& button = BuildPayButton(t, offer, {0.5f, 0.0f}, {400.0f, 100.0f}, payIcon, caption);

    // A card gets exactly one controller, hence the early return. The currency controller also
    // takes the button's caption to show the cost, while for an advertisement the caption keeps
    // its fixed word.
    if (offer.payment == OfferPayment::Currency) {
        auto& controller = card.gameObject().AddComponent<CurrencyRewardController>();
        Wire(controller, offer, button, texts);
        controller.cost = offer.cost;
        controller.resourceType = offer.costCurrency;
        controller.costTmp = caption;
        return;
    }
    auto& controller = card.gameObject().AddComponent<AdRewardController>();
    Wire(controller, offer, button, texts);
    controller.adRequest = AdRequest{AdType::Rewarded, offer.adPlacement};
}

// The existing refill: the energy popup sells energy for gems or an advertisement at any time.
void BuildEnergyRow(RectTransform& screen, float top) {
    // The row is 110 high and centred 55 below `top`, so `top` is its upper edge.
    RectTransform& row = ui::MakeRect(screen, "EnergyRefill", {0.5f, 1.0f}, {2.0f * CARD_WIDTH + GAP, 110.0f},
                                      {0.0f, -top - 55.0f});
    ui::MakeLabel(row, "EnergyIntro", "Out of energy?", 44, {0.0f, 0.5f}, {480.0f, 100.0f}, {250.0f, 0.0f},
                  engine::TextAnchor::MiddleLeft, MUTED);
    engine::Button& refill = ui::MakeButton(row, "EnergyRefillButton", "Refill", {1.0f, 0.5f}, {360.0f, 100.0f},
                                            palette::ACCENT, {-180.0f, 0.0f});
    // This row is no offer: it has no controller, limit or timer, and its button just opens the
    // energy popup.
    refill.gameObject().AddComponent<EnergyPopupOpener>();
}

}  // namespace

// The offers are walked twice, so the card of the day comes first on screen wherever it stands in
// the content. Without one, the grid moves up into its place.
void BuildShopScreen(RectTransform& screen, const ContentDatabase& content) {
    float top = DAY_CARD_TOP;
    // Content holds at most one card of the day.
    for (const OfferSettings& offer : content.offers())
        if (offer.payment == OfferPayment::CardOfTheDay) {
            BuildDayCard(screen, offer);
            top += DAY_CARD_HEIGHT + GAP;
        }
    // Counts the cards placed in the grid, not the offers seen, so skipping the card of the day
    // leaves no hole.
    int slot = 0;
    for (const OfferSettings& offer : content.offers()) {
        if (offer.payment == OfferPayment::CardOfTheDay) continue;
        // Even slots go left and odd ones right, at -245 and 245, which leaves the gap of 20
        // between two cards 470 wide.
        const float x = (slot % 2 == 0 ? -1.0f : 1.0f) * (CARD_WIDTH + GAP) * 0.5f;
        // The integer division gives the row. Below a card of the day `top` is 590, so slots 0 and
        // 1 are centred at -755 and slots 2 and 3 at -1105.
        const float y = -top - CARD_HEIGHT * 0.5f - static_cast<float>(slot / 2) * (CARD_HEIGHT + GAP);
        BuildOfferCard(screen, offer, content, {x, y});
        ++slot;
    }
    // Adding one before halving rounds up, so a half-filled last row counts in full: three offers
    // make two rows, and 590 becomes 1290. With no offers nothing is added.
    top += static_cast<float>((slot + 1) / 2) * (CARD_HEIGHT + GAP);
    BuildEnergyRow(screen, top);
}

}  // namespace game
