// Ads layer.
#include "monetization/AdsManager.h"

#include "engine/GameObject.h"

namespace game {

void AdsManager::OnCreate() {
    MonoSingleton::OnCreate();
    // Kept across scene loads whether or not it is the held instance.
    engine::DontDestroyOnLoad(gameObject());
}

void AdsManager::SetBanner(bool visible) { bannerVisible_ = visible; }

}  // namespace game
