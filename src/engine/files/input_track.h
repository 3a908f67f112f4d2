#pragma once

// An input track drives the player in headless runs. Times are seconds of real time since the track
// started (the run's start, or the load of the scene it is chained to), so a paused game still receives
// its input.
//
//   events:
//     - {at: 1.5, key: E}                    # down in the frame that reaches 1.5 s, released the next
//     - {at: 2.0, button: Fire1}             # an engine button, likewise
//     - {at: 2.0, hold: Fire1, for: 0.5}     # a key or an engine button held for a span, down at its start
//     - {from: 0.0, to: 3.0, move: [0, 1]}   # movement axes (strafe, forward) over a span; 0 outside
//     - {from: 3.0, to: 4.0, look: [30, 0]}  # look speed in degrees per second (yaw, pitch)
//     - {at: 5.0, walkTo: [3, 0, 4]}         # walk the player to a point
//     - {at: 6.0, click: Canvas/Menu/Start}  # click a UI button or toggle by object path, in its middle
//     - {at: 7.0, slide: Canvas/Brightness, value: 0.8}  # drag a UI slider by object path to a value
//
// Overlapping move spans add up (clamped to -1..1 per axis). Events at the same time fire in the
// same frame, in file order. Clicks and drags go through the rules of a pointer's click (see UIButton);
// one that is refused or finds nothing to take it is written to the log at debug level with the reason.

#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/files/load_error.h"
#include "engine/files/schema_json.h"

#include "platform/math.h"
#include "platform/touch_input.h"
#include "platform/world_service.h"

namespace gw {

class World;

struct InputTrack {
    // A hold is a key or button press with a length: it reads as the key or button it holds.
    enum class Action { Key, Button, Move, Look, WalkTo, Click, Slide };
    struct Event {
        Action action = Action::Key;
        double from = 0;  // 'at' for events of one moment
        double to = 0;    // end of a hold or a span; equal to 'from' for events of one moment
        Key key = Key::A;
        std::string name;  // engine button name, or the object path of a click or a drag
        Vec3 value{0};     // move or look in x and y; the walk target; a drag's value in x
    };

    std::vector<Event> events;  // in file order

    static InputTrack Load(const std::filesystem::path& file);  // throws LoadError
    static InputTrack Parse(std::string_view text, std::string fileName);
    static SchemaJson Schema();  // what Parse takes, for editors
};

// Feeds the world's input from a track at the start of each frame. The track's times count from
// `origin`, in seconds of real time since the run started: a track chained to a scene starts at its load.
class InputTrackPlayer : public WorldService {
  public:
    InputTrackPlayer(World& world, InputTrack track, double origin = 0);

    void BeginFrame() override;
    void Record() override;  // logs the frame's clicks and drags that reached nothing
    bool Finished() const;   // every event has fired and everything pressed is released
    void ReleaseHeld();      // lets go of what the track holds, moves and walks to, as it stops playing

  private:
    World& world_;
    InputTrack track_;
    double origin_;
    std::vector<size_t> moments_;    // presses, holds, walks and clicks by start time, then file order
    std::vector<size_t> spans_;      // move and look
    std::vector<size_t> held_;       // pressed, awaiting release
    std::vector<size_t> clicked_;    // clicks and drags given in this frame
    std::vector<size_t> releasing_;  // the held presses grouped by what they hold, kept for its memory
    size_t next_ = 0;                // first moment not yet fired
    double spansEnd_ = -std::numeric_limits<double>::infinity();
    double now_ = -std::numeric_limits<double>::infinity();
};

}  // namespace gw
