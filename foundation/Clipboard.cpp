// Clipboard: memory copy plus an optional system writer.
#include "foundation/Clipboard.h"

namespace game {

namespace {
struct ClipboardState {
    std::string text;
    Clipboard::Writer writer;
};
ClipboardState& State() {
    static ClipboardState state;
    return state;
}
}  // namespace

void Clipboard::Set(std::string_view text) {
    ClipboardState& state = State();
    state.text.assign(text);
    if (state.writer) state.writer(state.text);
}

const std::string& Clipboard::Get() { return State().text; }

void Clipboard::SetWriter(Writer writer) { State().writer = std::move(writer); }

}  // namespace game
