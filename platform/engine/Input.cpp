/*
 * Queues injected touches, keys and text, then turns them into the snapshot that the getters read.
 * Injectors only append to the queue; AdvanceInput ages the previous snapshot and replays the
 * queue in injection order. Both sides meet in one InputState kept by the running Core. The
 * keyboard area bypasses the queue, so setting it shows at once.
 */
#include "platform/engine/Input.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "platform/engine/detail/Core.h"

namespace korvan::engine {
namespace detail {
namespace {

// One queued event. The kind decides which fields count: finger and position for Down, Move and
// Up, the finger alone for Cancel, key and down for Key, text for Text.
struct Injected {
    enum class Kind { Down, Move, Up, Cancel, Key, Text };
    Kind kind = Kind::Down;
    int fingerId = 0;
    Vector2 position{0.0f};
    KeyCode key = KeyCode::None;
    bool down = false;
    std::string text;

    static Injected Touch(Kind kind, int fingerId, Vector2 position = Vector2(0.0f)) {
        Injected event;
        event.kind = kind;
        event.fingerId = fingerId;
        event.position = position;
        return event;
    }
};

// The touches and held keys carry over from frame to frame, while the two per-frame key sets and
// the typed text are emptied at each AdvanceInput.
struct InputState {
    std::vector<Touch> touches;
    std::set<KeyCode> held, downThisFrame, upThisFrame;
    std::string typed;
    std::vector<Injected> queued;
    Rect keyboardArea;
};

// Creates the state on first use. The cast relies on nothing but this function filling
// core.inputState.
InputState& State(Core& core) {
    if (!core.inputState) core.inputState = std::make_shared<InputState>();
    return *static_cast<InputState*>(core.inputState.get());
}

InputState& State() { return State(Core::Current()); }

}  // namespace

void AdvanceInput(Core& core) {
    InputState& state = State(core);
    // A lifted or cancelled finger has been visible for its one frame. Dropping it before the
    // replay also lets the same finger id begin a new touch now.
    std::erase_if(state.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    // Fingers that get no event in this frame must read as resting, with no movement left over
    // from the last one.
    for (auto& touch : state.touches) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = Vector2(0.0f);
    }
    state.downThisFrame.clear();
    state.upThisFrame.clear();
    state.typed.clear();

    // The queue is emptied before the replay so that the early return below can put unprocessed
    // events back into it.
    auto queued = std::move(state.queued);
    state.queued.clear();
    for (size_t i = 0; i < queued.size(); ++i) {
        Injected& event = queued[i];
        // Searched again for each event because adding a touch can invalidate iterators. Key and
        // text events carry the default finger id and ignore the result.
        auto touch = std::find_if(state.touches.begin(), state.touches.end(),
                                  [&](const Touch& t) { return t.fingerId == event.fingerId; });
        switch (event.kind) {
            case Injected::Kind::Down:
                if (touch != state.touches.end()) {
                    // A second press of a finger that began in this frame is dropped, position
                    // included; for one known from earlier it counts as a move.
                    if (touch->phase == TouchPhase::Began) break;
                    touch->deltaPosition += event.position - touch->position;
                    touch->position = event.position;
                    touch->phase = TouchPhase::Moved;
                } else {
                    state.touches.push_back(Touch{event.fingerId, event.position, Vector2(0.0f), TouchPhase::Began, 1});
                }
                break;
            case Injected::Kind::Move:
                if (touch == state.touches.end()) break;
                // Movement adds up over the frame, and must be taken before the position changes:
                // moves from x 10 to 13 to 18 give 3 + 5 = 8.
                touch->deltaPosition += event.position - touch->position;
                touch->position = event.position;
                // A touch that began in this frame keeps Began even when it moves, otherwise
                // readers would miss the press.
                if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
                break;
            case Injected::Kind::Up:
            case Injected::Kind::Cancel:
                if (touch == state.touches.end()) break;
                if (touch->phase == TouchPhase::Began) {
                    // Seen pressed this frame: the lift and everything after it wait a frame.
                    state.queued.assign(std::make_move_iterator(queued.begin() + static_cast<std::ptrdiff_t>(i)),
                                        std::make_move_iterator(queued.end()));
                    // The next call first sets this touch to Stationary, so the postponed lift
                    // then goes through. Events of other fingers and keys behind it wait too,
                    // which keeps the order, and later injections line up after them.
                    return;
                }
                // A cancel carries no real position, so the touch stays where it was last seen.
                if (event.kind == Injected::Kind::Up) {
                    touch->deltaPosition += event.position - touch->position;
                    touch->position = event.position;
                }
                touch->phase = event.kind == Injected::Kind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
                break;
            case Injected::Kind::Key:
                if (event.down) {
                    // Only a change of state counts: a repeated down for a held key is not a new
                    // press, and a release of a key that is not held is ignored. Down and up
                    // within one frame set both per-frame flags and leave the key not held.
                    if (state.held.insert(event.key).second) state.downThisFrame.insert(event.key);
                } else if (state.held.erase(event.key)) {
                    state.upThisFrame.insert(event.key);
                }
                break;
            case Injected::Kind::Text: state.typed += event.text; break;
        }
    }
}

}  // namespace detail

int Input::TouchCount() { return static_cast<int>(detail::State().touches.size()); }
// This is the live list, which the next AdvanceInput changes; copy it to keep a frame's touches.
const std::vector<Touch>& Input::Touches() { return detail::State().touches; }
const Touch& Input::GetTouch(int index) {
    auto& touches = detail::State().touches;
    if (index < 0 || index >= static_cast<int>(touches.size())) throw std::out_of_range("no touch of that index");
    return touches[static_cast<size_t>(index)];
}

bool Input::GetKey(KeyCode key) { return detail::State().held.contains(key); }
bool Input::GetKeyDown(KeyCode key) { return detail::State().downThisFrame.contains(key); }
bool Input::GetKeyUp(KeyCode key) { return detail::State().upThisFrame.contains(key); }
const std::string& Input::InputString() { return detail::State().typed; }

void Input::InjectTouchDown(int fingerId, Vector2 position) {
    detail::State().queued.push_back(detail::Injected::Touch(detail::Injected::Kind::Down, fingerId, position));
}
void Input::InjectTouchMove(int fingerId, Vector2 position) {
    detail::State().queued.push_back(detail::Injected::Touch(detail::Injected::Kind::Move, fingerId, position));
}
void Input::InjectTouchUp(int fingerId, Vector2 position) {
    detail::State().queued.push_back(detail::Injected::Touch(detail::Injected::Kind::Up, fingerId, position));
}
void Input::InjectTouchCancel(int fingerId) {
    detail::State().queued.push_back(detail::Injected::Touch(detail::Injected::Kind::Cancel, fingerId));
}
void Input::InjectKey(KeyCode key, bool down) {
    detail::Injected event;
    event.kind = detail::Injected::Kind::Key;
    event.key = key;
    event.down = down;
    detail::State().queued.push_back(std::move(event));
}
void Input::InjectText(std::string_view text) {
    detail::Injected event;
    event.kind = detail::Injected::Kind::Text;
    event.text = std::string(text);
    detail::State().queued.push_back(std::move(event));
}

DisposablePtr Input::OnInputPhase(std::function<void()> action) {
    auto& core = detail::Core::Current();
    return core.AddHook(core.inputHooks, std::move(action));
}

Rect TouchScreenKeyboard::Area() { return detail::State().keyboardArea; }
void TouchScreenKeyboard::SetArea(const Rect& area) { detail::State().keyboardArea = area; }
bool TouchScreenKeyboard::Visible() {
    const Rect area = detail::State().keyboardArea;
    return area.width > 0 && area.height > 0;
}

}  // namespace korvan::engine
