// The hero card of the day: an advertisement offer whose item is one card of a list, chosen by
// today's date, so every player sees the same card all day.
#pragma once

#include <vector>

#include "engine/ui/Image.h"
#include "progression/AdRewardController.h"
#include "progression/HeroCardItemSO.h"

namespace game {

class DailyCardRewardController : public AdRewardController {
public:
    void DeclareWiring(engine::Wiring& w) const override;

    // Content settings.
    std::vector<HeroCardItemSO*> heroCardItems;
    engine::Ref<engine::Image> heroIcon;
    engine::Ref<engine::Text> heroName;

    // The base step, then today's card becomes the item and fills the icon and the name. An empty
    // list (a content error) shows no card and leaves the offer unclaimable.
    void OnCreate() override;

    // The index of the card of `date` among `count` cards: a draw seeded with the day of the month
    // plus the month. It uses a generator of its own with the shared generator's stream, so it
    // gives the card the shared one would give re-seeded that way, without moving the shared
    // stream that the rest of the game draws from. 0 when `count` < 1.
    static int CardIndexForDate(const engine::DateTime& date, int count);
};

}  // namespace game
