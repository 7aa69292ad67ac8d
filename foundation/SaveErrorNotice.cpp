// Save error notice.
#include "foundation/SaveErrorNotice.h"

#include "engine/SaveHealth.h"

namespace game {

// Polls the SaveHealth version every frame and refreshes the banner only when it changed, cutting
// the failure text to what follows its last ": ".
std::string SaveErrorNotice::ShortReason(std::string_view reason) {
    const size_t colon = reason.rfind(": ");
    return std::string(colon == std::string_view::npos ? reason : reason.substr(colon + 2));
}

void SaveErrorNotice::OnCreate() {
    MonoSingleton::OnCreate();
    if (IsStray()) return;
    engine::DontDestroyOnLoad(gameObject());
    Refresh();
}

void SaveErrorNotice::OnUpdate() {
    if (engine::SaveHealth::Version() != seenVersion_) Refresh();
}

void SaveErrorNotice::Refresh() {
    // Stored before the state is read, so a change arriving in between is still noticed on the
    // next frame.
    seenVersion_ = engine::SaveHealth::Version();
    const std::string reason = engine::SaveHealth::FailingReason();
    shown_ = engine::SaveHealth::IsFailing();
    if (shown_ && message) message->SetText(MESSAGE_PREFIX + ShortReason(reason));
    if (banner) banner->SetActive(shown_);
}

}  // namespace game
