// The first consent layer of TestConsentService in the window: a full-screen panel in front of the
// game listing the services that ask for consent, with two buttons, accept all and refuse all.
#pragma once

#include "engine/Component.h"
#include "engine/Screen.h"
#include "platform/TestConsentService.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace platform {

// Lives in the scene that survives loads; its backdrop takes every touch, so the game under it does
// not react. Taken away before an answer (the scene of survivors torn down), it answers refuse all,
// so the service always answers. Objects are found by name.
class TestConsentLayer : public engine::Behaviour {
public:
    static constexpr const char* OBJECT_NAME = "TestConsentLayer";
    static constexpr const char* ACCEPT_BUTTON_NAME = "AcceptAllButton";
    static constexpr const char* REFUSE_BUTTON_NAME = "RefuseAllButton";
    static constexpr const char* TITLE = "Your privacy";
    static constexpr const char* ACCEPT_CAPTION = "Accept all";
    static constexpr const char* REFUSE_CAPTION = "Refuse all";
    static constexpr int SORTING_ORDER = 30100;  // in front of every game canvas and the test advertisement

    static TestConsentLayer& Create(TestConsentService& owner);
    // The layer on screen, or nullptr.
    static TestConsentLayer* Current();
    // The button giving `answer` on the layer on screen, in screen pixels (for the autoplay bot and
    // tests, which tap it with injected fingers); false when no layer is up.
    static bool FindButtonRect(TestConsentAnswer answer, engine::Rect& out);

    engine::Text* titleText = nullptr;
    engine::Text* servicesText = nullptr;
    engine::Button* acceptButton = nullptr;
    engine::Button* refuseButton = nullptr;

    // What the buttons do.
    void Answer(TestConsentAnswer answer);
    void OnDestroy() override;

private:
    friend class TestConsentService;
    // The service is going away: nothing is reported to it any more.
    void Detach() { owner_.Reset(); }
    void OnAcceptClicked() { Answer(TestConsentAnswer::AcceptAll); }
    void OnRefuseClicked() { Answer(TestConsentAnswer::RefuseAll); }

    engine::Ref<TestConsentService> owner_;
    bool answered_ = false;
};

}  // namespace platform
