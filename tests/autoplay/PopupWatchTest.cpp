// The bot's wait for a popup to settle starts again for every new popup, even one built where a
// gone one was: the run must not depend on where the allocator puts objects.
#include <gtest/gtest.h>

#include <cstddef>
#include <new>

#include "autoplay/PopupWatch.h"
#include "engine/Object.h"

using game::autoplay::PopupWatch;

TEST(PopupWatch, AnObjectBuiltAtTheAddressOfAGoneOneWaitsAfresh) {
    alignas(engine::Object) std::byte storage[sizeof(engine::Object)];
    PopupWatch watch;
    auto* first = new (storage) engine::Object();
    int looks = 1;
    while (!watch.Settled(first)) ++looks;
    EXPECT_EQ(looks, game::autoplay::POPUP_SETTLE_FRAMES / game::autoplay::THINK_INTERVAL + 1);
    first->~Object();

    auto* second = new (storage) engine::Object();
    ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first));
    EXPECT_FALSE(watch.Settled(second));
    second->~Object();
}
