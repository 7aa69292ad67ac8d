// A local stand-in for the publisher's lifecycle plug-in: tells one registered callback object when
// the whole application goes to the background and when it returns.
//
// Implements: initialize(callback); the notifications, fed by the engine's application pause (a
// minimised window in SDL, the headless harness's pause injection) through
// OnApplicationPause, or by a test from any thread. Only changes are reported: a second
// "background" while in the background says nothing. Deliberately not: focus changes (a window
// that loses focus is still in the foreground), several callbacks.
//
// Threading: the callback runs on the thread that reported the change; the receiver hands it to
// the main thread.
#pragma once

#include <memory>

namespace platform {

class AppLifecycleTracker {
public:
    class AppLifecycleCallback {
    public:
        virtual ~AppLifecycleCallback() = default;
        virtual void onAppBackgrounded() = 0;
        virtual void onAppForegrounded() = 0;
    };

    // Registers `callback` (replacing an earlier one); false when it is null.
    static bool initialize(std::shared_ptr<AppLifecycleCallback> callback);
    // The platform's notice that the application was sent to the background (true) or came back.
    static void OnApplicationPause(bool paused);
    static bool IsInitialized();
    // Forgets the callback and the state (tests).
    static void Reset();
};

}  // namespace platform
