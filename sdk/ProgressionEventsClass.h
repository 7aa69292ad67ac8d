// The facade's progression events: each operation logs its call and hands it to every handler of
// its list in registration order (the analytics adapters and the Beaconlytics client). Nothing
// happens on a development host. A throwing handler is logged and the others still run.
#pragma once

#include <string>
#include <utility>

namespace beacon {

// The game-facing progression operations, in slot order.
class IProgressionEvents {
public:
    virtual ~IProgressionEvents() = default;
    virtual void LevelStart(int level) = 0;
    virtual void LevelComplete(int level) = 0;
    virtual void LevelFail(int level) = 0;
    virtual void TutorialStart(const std::string& tutorialName) = 0;
    virtual void TutorialComplete(const std::string& tutorialName) = 0;
    virtual void AreaUnlocked(const std::string& areaName) = 0;
    virtual void CharacterUnlocked(const std::string& characterName) = 0;
    virtual void FeatureUnlocked(const std::string& featureName) = 0;
};

class ProgressionEventsClass : public IProgressionEvents {
public:
    explicit ProgressionEventsClass(std::string debugName) : debugName_(std::move(debugName)) {}

    void LevelStart(int level) override;
    void LevelComplete(int level) override;
    void LevelFail(int level) override;
    void TutorialStart(const std::string& tutorialName) override;
    void TutorialComplete(const std::string& tutorialName) override;
    void AreaUnlocked(const std::string& areaName) override;
    void CharacterUnlocked(const std::string& characterName) override;
    void FeatureUnlocked(const std::string& featureName) override;

    // Raised by the SDK itself: play-time checkpoints, and the first purchase, interstitial,
    // rewarded advertisement and banner of an installation.
    void ANALYTICS_MinutePlayed(int minutes);
    void ANALYTICS_FirstPurchase(const std::string& productId);
    void ANALYTICS_FirstInterstitial();
    void ANALYTICS_FirstRewarded(const std::string& placement);
    void ANALYTICS_FirstBanner();

    const std::string& debugName() const { return debugName_; }

private:
    std::string debugName_;
};

}  // namespace beacon
