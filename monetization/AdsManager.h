// The ads layer: advertisement requests through one provider, results delivered on the main thread.
#pragma once

#include "foundation/MonoSingleton.h"

namespace game {

class AdsManager : public MonoSingleton<AdsManager> {
public:
    void OnCreate() override;

    // Shows or hides the advertisement banner. The game keeps it hidden in every level.
    void SetBanner(bool visible);
    bool isBannerVisible() const { return bannerVisible_; }

private:
    bool bannerVisible_ = false;
};

}  // namespace game
