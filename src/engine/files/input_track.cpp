/*
 * Turns a YAML list of timed input into an InputTrack and plays it into the world's input. Parser
 * checks events against the tables of actions and times, from which Schema builds its description
 * too, and throws one LoadError with the messages it collected. InputTrackPlayer splits the events
 * into moments, sorted by start, and spans. BeginFrame then works out each frame's releases,
 * presses and axes, Record follows once the UI has handled that frame's clicks, and ReleaseHeld
 * lets go of what is still down. Track times count from the player's origin.
 */
#include "engine/files/input_track.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <span>

#include "engine/files/yaml_text.h"
#include "engine/ui/ui_clicks.h"
#include "platform/world.h"

namespace gw {

namespace {

// When an event happens: at a moment, held from a moment for a while, or over a span.
enum class Timing { Moment, Hold, Span };

// One key that names an event's action. The timing decides which time keys the event must have; it
// is also what tells hold from button, as both carry Action::Button.
struct ActionName {
    std::string_view name;
    InputTrack::Action action;
    Timing timing;
    const char* description;
};
// Parser and Schema both read this table, so a new row reaches both. The message in ReadEvent for
// an event without an action lists the names by hand and has to be extended as well.
constexpr std::array<ActionName, 8> kActions = {{
    {"key", InputTrack::Action::Key, Timing::Moment, "a key, down for one frame"},
    {"button", InputTrack::Action::Button, Timing::Moment,
     "an engine button such as Fire1, down for one frame"},
    {"hold", InputTrack::Action::Button, Timing::Hold, "a key or an engine button held down for a while"},
    {"move", InputTrack::Action::Move, Timing::Span,
     "movement axes [strafe, forward]; spans that overlap add up, clamped to -1..1"},
    {"look", InputTrack::Action::Look, Timing::Span, "look speed [yaw, pitch] in degrees per second"},
    {"walkTo", InputTrack::Action::WalkTo, Timing::Moment, "walks the player to a point [x, y, z]"},
    {"click", InputTrack::Action::Click, Timing::Moment,
     "clicks a UI button or toggle, by object path, in its middle"},
    {"slide", InputTrack::Action::Slide, Timing::Moment,
     "drags a UI slider, by object path, to the event's value"},
}};
struct TimeName {
    std::string_view name;
    const char* description;
};
// In the order of TimeKey, whose values index this table and the arrays of the same size in
// ReadEvent.
constexpr std::array<TimeName, 4> kTimes = {{
    {"at", "seconds of real time since the track started: the run's start, or its scene's load"},
    {"from", "start of the span, in seconds"},
    {"to", "end of the span, in seconds; not before its start"},
    {"for", "how long the button is held, in seconds"},
}};
// Unscoped, so that the names serve directly as array indexes.
enum TimeKey { kAt, kFrom, kTo, kFor };

// "Fire1 or Inventory", for messages.
std::string EngineButtonNames() {
    std::string names;
    for (size_t i = 0; i < kEngineButtons.size(); ++i) {
        // The last name is joined with "or" and the others with commas: of three names, i = 1
        // gives ", " as 2 < 3, and i = 2 gives " or " as 3 < 3 fails.
        if (i > 0) names += i + 1 < kEngineButtons.size() ? ", " : " or ";
        names += kEngineButtons[i];
    }
    return names;
}

bool IsEngineButton(std::string_view name) {
    return std::find(kEngineButtons.begin(), kEngineButtons.end(), name) != kEngineButtons.end();
}

// The single rule for which times belong to an action: a span needs from and to, a moment needs
// at, a hold needs at and for. A time it needs is required and one it doesn't need is an error, so
// there are no optional times.
bool Needs(Timing timing, TimeKey t) {
    return timing == Timing::Span ? t == kFrom || t == kTo
                                  : t == kAt || (timing == Timing::Hold && t == kFor);
}

// Reads one track. Errors are added to errors_ and reading goes on, so that a file with several
// mistakes reports them together. Run moves that list into the exception, so a Parser serves for
// one run.
class Parser {
  public:
    explicit Parser(std::string fileName) : file_(std::move(fileName)) {}

    InputTrack Run(std::string_view text) {
        InputTrack track;
        std::vector<YamlError> read;
        const YamlDocument doc = YamlDocument::Parse(text, read);
        for (const YamlError& error : read)
            Error(error.mark, error.message);
        const YamlNode root = doc.Root();
        // An undefined root without a reader's error goes on to the mapping check, which gives it
        // a message of its own.
        if (!root.IsDefined() && !errors_.empty()) throw LoadError(std::move(errors_));  // bad syntax
        if (!root.IsMap()) {
            Error(root.Mark(), "an input track must be a mapping with an 'events' list");
            throw LoadError(std::move(errors_));
        }
        bool sawEvents = false;
        for (const auto& entry : root) {
            const std::string key(entry.first.Scalar());
            if (key != "events") {
                Error(entry.first.Mark(),
                      fmt::format("unknown key '{}' (an input track has only 'events')", key));
                continue;
            }
            sawEvents = true;
            const YamlNode& events = entry.second;
            if (!events.IsSequence()) {
                Error(At(events, entry.first), "events: expected a list of events");
                continue;
            }
            for (const auto& node : events) {
                // An event that was refused has left at least one error behind, so Run throws
                // below and a track with missing events is not returned.
                if (auto event = ReadEvent(node)) track.events.push_back(std::move(*event));
            }
        }
        // An empty list is accepted; only a file without the key at all is refused.
        if (!sawEvents) Error(root.Mark(), "missing 'events' list");
        if (!errors_.empty()) throw LoadError(std::move(errors_));
        return track;
    }

  private:
    // An empty value has no useful position of its own: point at its key.
    static YamlMark At(const YamlNode& value, const YamlNode& key) {
        return value.IsNull() ? key.Mark() : value.Mark();
    }

    void Error(const YamlMark& mark, std::string_view message) {
        // Marks count from 0 and messages from 1. A null mark is reported as 1:1.
        const int line = mark.IsNull() ? 1 : mark.line + 1;
        const int column = mark.IsNull() ? 1 : mark.column + 1;
        errors_.push_back(fmt::format("{}:{}:{}: {}", file_, line, column, message));
    }

    // Works in two passes: the first sorts the keys into times, action and value, whatever their
    // order in the file, and the second checks them against the action's timing, which is known
    // only once the whole mapping has been seen.
    std::optional<InputTrack::Event> ReadEvent(const YamlNode& node) {
        if (!node.IsMap()) {
            Error(node.Mark(), "an event must be a mapping such as {at: 1.5, key: E}");
            return std::nullopt;
        }
        // Compared at the end: the event is returned only if nothing was added meanwhile. The
        // steps between can therefore fill in a stand-by 0 for a bad time and go on to find
        // further errors.
        const size_t errorsBefore = errors_.size();
        struct Entry {
            YamlNode key, value;
        };
        // Keys are kept beside the values so that a message can point at the key where the value
        // is empty or does not apply.
        std::array<std::optional<Entry>, kTimes.size()> timeEntries;
        const ActionName* action = nullptr;
        std::optional<Entry> actionEntry;
        std::optional<Entry> valueEntry;  // a drag's value
        for (const auto& entry : node) {
            const std::string key(entry.first.Scalar());
            // Handled apart because it is neither a time nor an action, and only a slide takes it.
            if (key == "value") {
                if (!valueEntry) valueEntry.emplace(Entry{entry.first, entry.second});
                continue;
            }
            const auto time =
                std::find_if(kTimes.begin(), kTimes.end(), [&](const TimeName& t) { return t.name == key; });
            const auto act = std::find_if(kActions.begin(), kActions.end(),
                                          [&](const ActionName& a) { return a.name == key; });
            // A key given twice is the YAML reader's error already; the first one stands here.
            if (time != kTimes.end()) {
                const size_t t = size_t(time - kTimes.begin());
                if (!timeEntries[t]) timeEntries[t].emplace(Entry{entry.first, entry.second});
            } else if (act != kActions.end()) {
                // The same action key again is passed over without a second message; only two
                // different actions are reported here.
                if (action && actionEntry->key.Scalar() == key) continue;
                if (action) {
                    Error(entry.first.Mark(), fmt::format("an event has one action, not both '{}' and '{}'",
                                                          actionEntry->key.Scalar(), key));
                } else {
                    action = &*act;
                    actionEntry.emplace(Entry{entry.first, entry.second});
                }
            } else {
                Error(entry.first.Mark(), fmt::format("unknown key '{}' in an event", key));
            }
        }
        if (!action) {
            Error(node.Mark(),
                  "an event needs one action: key, button, hold, move, look, walkTo, click or slide");
            // Without an action there is no timing to check the times against, so this event ends
            // here.
            return std::nullopt;
        }

        InputTrack::Event event;
        event.action = action->action;
        const YamlNode& actionKey = actionEntry->key;
        const YamlNode& actionValue = actionEntry->value;
        const std::string actionName(action->name);
        const bool span = action->timing == Timing::Span;
        // Stays empty for a time that is missing, unreadable or not applicable, which keeps the
        // order check below from comparing values that were never read.
        std::array<std::optional<double>, kTimes.size()> times;
        for (size_t t = 0; t < kTimes.size(); ++t) {
            if (!Needs(action->timing, TimeKey(t))) {
                if (timeEntries[t]) {
                    Error(timeEntries[t]->key.Mark(),
                          fmt::format("'{}' does not apply to a '{}' event", kTimes[t].name, actionName));
                }
            } else if (!timeEntries[t]) {
                Error(node.Mark(), fmt::format("missing '{}' for a '{}' event", kTimes[t].name, actionName));
            } else {
                times[t] = ReadSeconds(timeEntries[t]->value, timeEntries[t]->key);
            }
        }
        // Equal ends pass: a span from 2 to 2 is accepted, though it covers no time.
        if (span && times[kFrom] && times[kTo] && *times[kTo] < *times[kFrom]) {
            Error(At(timeEntries[kTo]->value, timeEntries[kTo]->key),
                  fmt::format("to: the span ends before it starts (from {}, to {})",
                              timeEntries[kFrom]->value.Scalar(), timeEntries[kTo]->value.Scalar()));
        }
        if (span) {
            event.from = times[kFrom].value_or(0);
            event.to = times[kTo].value_or(0);
        } else {
            // A hold at 1.5 for 2 runs from 1.5 to 3.5. A moment has no length, so its end equals
            // its start, and BeginFrame relies on that to release a key on the frame after its
            // press.
            event.from = times[kAt].value_or(0);
            event.to = event.from + times[kFor].value_or(0);
        }

        // The two conditions make value required for a slide and refused for the rest.
        if (action->action == InputTrack::Action::Slide && !valueEntry) {
            Error(node.Mark(), "missing 'value' for a 'slide' event");
        } else if (action->action != InputTrack::Action::Slide && valueEntry) {
            Error(valueEntry->key.Mark(), fmt::format("'value' does not apply to a '{}' event", actionName));
        }

        const YamlMark at = At(actionValue, actionKey);
        switch (action->action) {
            case InputTrack::Action::Key:
            case InputTrack::Action::Button:
                ReadPress(actionValue, at, *action, event);
                break;
            case InputTrack::Action::Click:
                if (!actionValue.IsScalar() || actionValue.Scalar().empty()) {
                    Error(at, "click: expected an object path such as Canvas/Menu/Start");
                } else {
                    event.name = actionValue.Scalar();
                }
                break;
            case InputTrack::Action::Slide:
                if (!actionValue.IsScalar() || actionValue.Scalar().empty()) {
                    Error(at, "slide: expected an object path such as Canvas/Settings/Brightness");
                } else {
                    event.name = actionValue.Scalar();
                }
                if (valueEntry) {
                    const std::optional<double> value = Number(valueEntry->value);
                    if (!value || !std::isfinite(*value)) {
                        Error(At(valueEntry->value, valueEntry->key), "value: expected a number");
                    } else {
                        // The slider's value travels in the x of the vector that the other actions
                        // use for axes or a point.
                        event.value.x = float(*value);
                    }
                }
                break;
            case InputTrack::Action::Move:
            case InputTrack::Action::Look:
                ReadVector(actionValue, at, 2,
                           fmt::format("{}: expected a list of 2 numbers [x, y]", actionName), event.value);
                break;
            case InputTrack::Action::WalkTo:
                ReadVector(actionValue, at, 3, "walkTo: expected a list of 3 numbers [x, y, z]", event.value);
                break;
        }
        // Partly filled events are dropped here, including a vector of which only the first
        // numbers could be read.
        if (errors_.size() != errorsBefore) return std::nullopt;
        return event;
    }

    // What a key, button or hold event presses. A hold holds a key or an engine button, whichever its
    // name is; the event then reads as a press of that key or button with a length.
    void ReadPress(const YamlNode& value, const YamlMark& at, const ActionName& action,
                   InputTrack::Event& event) {
        // The three forms come out as: key looks up keys only, button looks up engine buttons
        // only, and hold looks up both, because its table row carries Action::Button.
        const bool hold = action.timing == Timing::Hold;
        const bool keys = action.action == InputTrack::Action::Key || hold;
        const bool buttons = action.action == InputTrack::Action::Button;
        if (!value.IsScalar() || (buttons && value.Scalar().empty())) {
            Error(at, hold   ? "hold: expected a key or an engine button such as LeftControl or Fire1"
                      : keys ? "key: expected a key name such as E, Space or Alpha1"
                             : "button: expected a button name such as Fire1");
            return;
        }
        const std::string_view name = value.Scalar();
        // Keys are tried first, so a hold whose name is both a key and an engine button holds the
        // key.
        if (const std::optional<Key> key = keys ? KeyFromName(name) : std::nullopt) {
            // Replaces the Button that a hold brought from the table, so the player needs no case
            // for holds: the difference lies only in the event's end time.
            event.action = InputTrack::Action::Key;
            event.key = *key;
        } else if (buttons && IsEngineButton(name)) {
            event.action = InputTrack::Action::Button;
            event.name = name;
        } else if (hold) {
            Error(at, fmt::format("hold: '{}' is neither a key nor an engine button ({})", name,
                                  EngineButtonNames()));
        } else if (keys) {
            Error(at, fmt::format("key: unknown key name '{}'", name));
        } else {
            Error(at, fmt::format("button: unknown engine button '{}' ({})", name, EngineButtonNames()));
        }
    }

    // Gives nullopt after reporting an error. Zero is allowed, so an event can happen at the very
    // start of the track.
    std::optional<double> ReadSeconds(const YamlNode& value, const YamlNode& key) {
        const std::string name(key.Scalar());
        std::optional<double> seconds = Number(value);
        if (!seconds) {
            Error(At(value, key), value.IsScalar() && !value.Scalar().empty()
                                      ? fmt::format("{}: expected seconds, got '{}'", name, value.Scalar())
                                      : fmt::format("{}: expected seconds", name));
            return std::nullopt;
        }
        if (*seconds < 0) {
            Error(At(value, key),
                  fmt::format("{}: expected 0 or more seconds, got {}", name, value.Scalar()));
            return std::nullopt;
        }
        return seconds;
    }

    // The length must match exactly. With a length of 2 only x and y are written and the third
    // component is left as it was.
    void ReadVector(const YamlNode& value, const YamlMark& at, size_t length, const std::string& message,
                    Vec3& out) {
        if (!value.IsSequence() || value.size() != length) {
            Error(at, message);
            return;
        }
        for (size_t i = 0; i < length; ++i) {
            const std::optional<double> n = Number(value[i]);
            if (!n) {
                Error(value[i].Mark(), message);
                return;
            }
            out[int(i)] = float(*n);
        }
    }

    static std::optional<double> Number(const YamlNode& node) {
        double n = 0;
        if (!ScalarAs(node, n)) return std::nullopt;
        return n;
    }

    std::string file_;
    std::vector<std::string> errors_;
};

}  // namespace

InputTrack InputTrack::Load(const std::filesystem::path& file) {
    return Parse(ReadTextFile(file), file.string());
}

InputTrack InputTrack::Parse(std::string_view text, std::string fileName) {
    return Parser(std::move(fileName)).Run(text);
}

namespace {

// The values an action's key accepts, as ReadPress and ReadEvent check them. A hold gets key names
// and engine buttons in one enum, while key and button each get their own kind alone.
SchemaJson ActionValueSchema(const ActionName& action) {
    std::vector<std::string> names;
    if (action.action == InputTrack::Action::Key || action.timing == Timing::Hold) {
        for (size_t k = 0; k < kKeyCount; ++k)
            names.emplace_back(KeyName(Key(k)));
    }
    switch (action.action) {
        case InputTrack::Action::Key:
            return SchemaJson::Object().Set("enum", SchemaJson::Strings(names));
        case InputTrack::Action::Button:
            names.insert(names.end(), kEngineButtons.begin(), kEngineButtons.end());
            return SchemaJson::Object().Set("enum", SchemaJson::Strings(names));
        case InputTrack::Action::Click:
        case InputTrack::Action::Slide:
            return SchemaJson::Typed("string").Set("minLength", SchemaJson::Int(1));
        case InputTrack::Action::Move:
        case InputTrack::Action::Look:
            return SchemaJson::Numbers(2, 2);
        case InputTrack::Action::WalkTo:
            return SchemaJson::Numbers(3, 3);
    }
    return SchemaJson::Object();
}

}  // namespace

// Makes one mapping per action under oneOf, with the times that Needs asks for, the action's own
// key and, for a slide, its value. All of them are required, as in the parser.
SchemaJson InputTrack::Schema() {
    SchemaJson events = SchemaJson::Array();
    for (const ActionName& action : kActions) {
        SchemaJson keys = SchemaJson::Object();
        std::vector<std::string> required;
        for (size_t t = 0; t < kTimes.size(); ++t) {
            if (!Needs(action.timing, TimeKey(t))) continue;
            keys.Set(std::string(kTimes[t].name),
                     SchemaJson::Typed("number", kTimes[t].description).Set("minimum", SchemaJson::Int(0)));
            required.emplace_back(kTimes[t].name);
        }
        keys.Set(std::string(action.name),
                 ActionValueSchema(action).Set("description", SchemaJson::String(action.description)));
        required.emplace_back(action.name);
        if (action.action == InputTrack::Action::Slide) {
            keys.Set("value", SchemaJson::Typed("number", "the slider's new value"));
            required.emplace_back("value");
        }
        events.items.push_back(SchemaJson::Mapping(std::move(keys), required));
    }
    return SchemaJson::Mapping(
        SchemaJson::Object().Set(
            "events", SchemaJson::ArrayOf(SchemaJson::Object().Set("oneOf", std::move(events)))
                          .Set("description", SchemaJson::String("timed input; events at the same time "
                                                                 "fire in the same frame, in file order"))),
        {"events"});
}

// --- playing ------------------------------------------------------------------------------

InputTrackPlayer::InputTrackPlayer(World& world, InputTrack track, double origin)
    : world_(world), track_(std::move(track)), origin_(origin) {
    // Counts the events that can end up in held_ and clicked_. An event enters its list at most
    // once, as next_ only moves forward, so these counts are enough room for the whole track.
    size_t presses = 0;
    size_t clicks = 0;
    for (size_t i = 0; i < track_.events.size(); ++i) {
        const InputTrack::Event& e = track_.events[i];
        if (e.action == InputTrack::Action::Move || e.action == InputTrack::Action::Look) {
            // The lists hold indexes into track_.events, which stays unchanged and in file order.
            spans_.push_back(i);
            spansEnd_ = std::max(spansEnd_, e.to);
        } else {
            moments_.push_back(i);
            if (e.action == InputTrack::Action::Key || e.action == InputTrack::Action::Button) ++presses;
            if (e.action == InputTrack::Action::Click || e.action == InputTrack::Action::Slide) ++clicks;
        }
    }
    // Stable, so that events with the same start keep their file order and fire in it.
    std::stable_sort(moments_.begin(), moments_.end(),
                     [&](size_t a, size_t b) { return track_.events[a].from < track_.events[b].from; });
    held_.reserve(presses);  // frames never allocate
    clicked_.reserve(clicks);
}

// Call once per frame, before the input is used. The order inside matters: releases come first,
// then the moments now due, then the spans, which are worked out anew each frame.
void InputTrackPlayer::BeginFrame() {
    const Time& time = world_.GetTime();
    // The frame covers the track time from start to now. Both stay in double, and only the
    // finished shares are narrowed to float.
    const double now = time.realPrecise - origin_;
    const double delta = time.realDelta;
    const double start = now - delta;
    TouchInput& input = world_.GetInput();
    const auto& events = track_.events;
    now_ = now;

    // Releases first, so that a press due in the same frame goes down again. Whatever is held here
    // was pressed in an earlier frame: a key press stays down for exactly one frame. Overlapping holds
    // of one key or button keep it down until the last of them ends: the holds are grouped by what
    // they hold, and a group goes up when all of it is due.
    auto due = [&](size_t i) { return events[i].to <= now; };
    auto isKey = [&](size_t i) { return events[i].action == InputTrack::Action::Key; };
    // Orders keys before buttons, then by which key or button it is. Two events for which neither
    // is less hold the same thing, which is how the loop below finds the end of a group.
    auto holdsLess = [&](size_t a, size_t b) {
        if (isKey(a) != isKey(b)) return isKey(a);
        return isKey(a) ? events[a].key < events[b].key : events[a].name < events[b].name;
    };
    // Sorted in a copy, leaving held_ in the order of the presses.
    releasing_.assign(held_.begin(), held_.end());
    std::sort(releasing_.begin(), releasing_.end(), holdsLess);
    for (size_t first = 0, end = 0; first < releasing_.size(); first = end) {
        end = first + 1;
        while (end < releasing_.size() && !holdsLess(releasing_[first], releasing_[end]))
            ++end;
        const auto group = std::span(releasing_).subspan(first, end - first);
        // With W held from 0 to 2 and from 1 to 3, the frame at 2 finds one of the two still
        // running and leaves W down. The frame at 3 finds only the second, which is due, and
        // releases it.
        if (!std::all_of(group.begin(), group.end(), due)) continue;
        const InputTrack::Event& e = events[releasing_[first]];
        if (isKey(releasing_[first])) {
            input.ReleaseKey(e.key);
        } else {
            input.ReleaseButton(e.name);
        }
    }
    // Drops ended holds even where their group stayed down; the holds that remain will release the
    // key.
    std::erase_if(held_, due);
    // Record must run before this point in the next frame, or it will miss this frame's clicks and
    // drags.
    clicked_.clear();

    // The moments are sorted by start, so the loop can stop at the first one still to come. After
    // a long frame it catches up, firing all that came due in order.
    for (; next_ < moments_.size() && events[moments_[next_]].from <= now; ++next_) {
        const InputTrack::Event& e = events[moments_[next_]];
        switch (e.action) {
            case InputTrack::Action::Key:
                input.PressKey(e.key);
                // Put in the list after this frame's releases, so even a hold shorter than a frame
                // is down until the next BeginFrame.
                held_.push_back(moments_[next_]);
                break;
            case InputTrack::Action::Button:
                input.PressButton(e.name);
                held_.push_back(moments_[next_]);
                break;
            case InputTrack::Action::WalkTo:
                input.SetWalkTarget(e.value);
                break;
            case InputTrack::Action::Click:
                input.Click(e.name);
                clicked_.push_back(moments_[next_]);
                break;
            case InputTrack::Action::Slide:
                input.DragSlider(e.name, e.value.x);
                clicked_.push_back(moments_[next_]);
                break;
            // The constructor puts these in spans_, so they do not come up here.
            case InputTrack::Action::Move:
            case InputTrack::Action::Look:
                break;
        }
    }

    // A span counts for the share of the frame it covers: whole frames inside it see its full
    // value, and what it adds up to does not depend on the frame rate.
    Vec2 move(0);
    Vec2 look(0);
    for (size_t i : spans_) {
        const InputTrack::Event& e = events[i];
        // Seconds of the frame that lie inside the span; zero or negative when the two do not
        // overlap. A frame from 0.9 to 1.1 covers 0.1 of a span from 1 to 2.
        const double covered = std::min(now, e.to) - std::max(start, e.from);
        const Vec2 value(e.value.x, e.value.y);
        if (e.action == InputTrack::Action::Look) {
            // Look is a speed, so it is multiplied by seconds: 90 degrees per second over 0.1
            // covered seconds turns by 9 degrees.
            if (covered > 0) look += value * float(covered);
        } else if (delta > 0) {
            // Move is an axis position, so it is scaled by the share of the frame: 0.1 covered
            // seconds of a 0.2 second frame give half the value.
            if (covered > 0) move += value * float(covered / delta);
        } else if (e.from <= now && now < e.to) {
            // A frame without length has no share to divide by, so the span counts in full if the
            // moment lies in it. The end is excluded, so of two spans that meet there only the
            // later one counts.
            move += value;
        }
    }
    // Set even when no span is active, so the axes return to zero after the last one. Look is
    // added instead, and only when there is some.
    input.SetMove(move);
    if (look != Vec2(0)) input.AddLook(look);
}

// By now the buttons, toggles and sliders have heard their clicks and drags (in the per-frame steps) and
// logged their refusals.
void InputTrackPlayer::Record() {
    // Covers only what the latest BeginFrame fired, and reads the list without clearing it, so it
    // is meant for one call per frame.
    for (size_t i : clicked_) {
        const InputTrack::Event& e = track_.events[i];
        if (e.action == InputTrack::Action::Slide) {
            LogUnheardDrag(world_, e.name);
        } else {
            LogUnheardClick(world_, e.name);
        }
    }
}

// For ending playback part way: it releases what is held whether or not it is due, then zeroes the
// axes and drops the walk target. The position in the track is kept, so a later BeginFrame would
// go on from there.
void InputTrackPlayer::ReleaseHeld() {
    TouchInput& input = world_.GetInput();
    for (size_t i : held_) {
        const InputTrack::Event& e = track_.events[i];
        if (e.action == InputTrack::Action::Key) {
            input.ReleaseKey(e.key);
        } else {
            input.ReleaseButton(e.name);
        }
    }
    held_.clear();
    input.SetMove(Vec2(0));
    input.ClearWalkTarget();
}

// Tells the state as of the last BeginFrame. A track whose last event is a key press is not
// finished on the frame of the press but on the next, once the key has been released. Reaching a
// walk target is not waited for.
bool InputTrackPlayer::Finished() const {
    return next_ == moments_.size() && held_.empty() && now_ >= spansEnd_;
}

}  // namespace gw
