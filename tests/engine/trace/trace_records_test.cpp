/*
 * Checks the trace records in three ways: that a record written and read back equals the original,
 * that the written text is exactly as expected, and that reading bad JSON throws a
 * TraceRecordError naming the key at fault. RoundTrip carries the first two, running Write, the
 * JSON parser and Read in turn and handing out the text on request. The error tests go through
 * tables of JSON and message. A field that Write or Read forgets is noticed only if a test gives
 * it a value other than its default, so a new field needs one here.
 */
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/trace/trace_records.h"

namespace gw {
namespace {

// Writes the record, parses the line as JSON and reads it into a fresh record.
template <typename Record>
Record RoundTrip(const Record& written, std::string* text = nullptr) {
    std::string line;
    Write(line, written);
    // Handed out before parsing, so a caller can compare the text even when the line turns out not
    // to be JSON.
    if (text) *text = line;
    // The last argument turns the parser's exceptions off: a malformed line gives a discarded
    // value, and the check below can print the line itself.
    const nlohmann::json json = nlohmann::json::parse(line, nullptr, false);
    EXPECT_FALSE(json.is_discarded()) << line;
    // Starts from the defaults, so a key missing from the line shows up as a difference when the
    // caller compares.
    Record read;
    Read(json, read);
    return read;
}

// Names, levels and log text with what JSON must escape and what it need not.
const std::string kAwkward = "say \"hi\"\\ \n\t\r\b\f \x01 \x1f caf\xc3\xa9 / </b>";

TEST(TraceRecordsTest, ASceneReadsBackAsItWasWritten) {
    // The seed is the largest unsigned 32-bit number, too big for a signed 32-bit field.
    SceneRecord scene{kAwkward, 4294967295LL, 29.97};
    scene.geometry.push_back({"House", "Walls", true, {10.5f, 4, 8}, {-0.1f, 2, 1e6f}, {0, 45.25f, -90}});
    TraceGeometry ramp{"Ramp", "Ground", false};
    // A third has no finite decimal form and the other number is tiny, so both come back equal
    // only if enough digits, and an exponent where needed, are written.
    ramp.triangles = {{Vec3(0, 0, 0), Vec3(1.0f / 3, 0, 0), Vec3(0, -2.5e-7f, 1)}};
    scene.geometry.push_back(ramp);
    scene.navmesh = {{Vec3(0, 0, 0), Vec3(2, 0.01f, 0), Vec3(0, 0, 2)}, {Vec3(1), Vec3(2), Vec3(3)}};
    // A path without waypoints must come back as an entry with an empty list, not disappear.
    scene.paths = {{"BrendaPath", {{1, 0, 1}, {3, 0, 1}}}, {"Empty", {}}};
    scene.hidingSpots = {{"Morty", "BehindHouse", {5, 0, -5}}};
    scene.npcs = {{"Gus", "Yard/Gus"}, {"Morty", "Morty"}};
    scene.player = "Yard/Player";
    // No shape is given, so this one is a box by default. Each of the three triggers fills just
    // the fields its shape is written with; a radius set on the box, for example, would not be in
    // the line and the records would differ.
    TraceTrigger box{"Note1", "House/Note1"};
    box.size = {3, 2, 3.5f};
    box.position = {-6, 1, -6};
    box.rotation = {0, 30, 0};
    TraceTrigger sphere{kAwkward, "Grumlo", TraceTrigger::Shape::Sphere};
    sphere.position = {2, 1, -2.5f};
    sphere.radius = 1.5f;
    TraceTrigger capsule{"Ghost", "Ghost", TraceTrigger::Shape::Capsule};
    capsule.from = {0, 0.5f, 0};
    capsule.to = {0, 1.5f, 1e-3f};
    // Zero is still a valid radius; negative ones are refused when read.
    capsule.radius = 0;
    scene.triggers = {box, sphere, capsule};
    scene.props = {{"Keypad", "House/Keypad", "keypad", {8, 1.2f, -11.4f}},
                   {kAwkward, "Lamp", "shownNear", {}}};

    EXPECT_EQ(RoundTrip(scene), scene);
    // With nothing filled in, the empty lists and strings must also survive.
    EXPECT_EQ(RoundTrip(SceneRecord{}), SceneRecord{});
}

TEST(TraceRecordsTest, EveryOtherKindReadsBackAsItWasWritten) {
    // The frame number needs more than 32 bits.
    FrameRecord frame{123456789012LL, 41.516666f};
    frame.objects.push_back({"Yard/Gus", {1.25f, 0, -3}, {0, 359.99f, 0}});
    frame.objects.push_back({"Canvas/Fade", {0, 0, 0}, {0, 0, 0}, 0.35f});
    // Text without alpha: the two are optional independently of each other, so the reader must not
    // take one as a sign of the other.
    frame.objects.push_back({"Canvas/Note", {0, 0, 0}, {0, 0, 0}, std::nullopt, kAwkward});
    // An empty text is a value and differs from having no text, so its key has to be written all
    // the same.
    frame.objects.push_back({"Canvas/Blank", {0, 0, 0}, {0, 0, 0}, 1.0f, ""});
    // Fill this object before the next one is added: growing the list may move its elements and
    // leave the reference dangling.
    FrameObject& grumlo = frame.objects.emplace_back(FrameObject{"Grumlo/Drawing"});
    grumlo.sprite = TraceSprite{kAwkward, {0.25f, 0.5f, 1, 0}, true, false};
    grumlo.light = TraceLight{1.75f, 8, {1, 0.9f, 0.7f, 1}};
    FrameObject& settings = frame.objects.emplace_back(FrameObject{"Canvas/Settings"});
    settings.text = "Text size";
    settings.fontSize = 42.5f;
    settings.image = Color{0, 1, 0, 0.5f};
    // Here false differs from not set, so the writer must test whether there is a value and not
    // what the value is.
    settings.on = false;
    settings.value = 0.75f;
    frame.ambient = Color{0.1f, 0.2f, 0.3f, 1};
    frame.screen = TraceScreen{1366, 768, false};
    EXPECT_EQ(RoundTrip(frame), frame);
    // Neither objects, ambient nor screen: the optional parts must come back unset and not as
    // zeros.
    EXPECT_EQ(RoundTrip(FrameRecord{1, 0}), (FrameRecord{1, 0}));
    // Whatever the world does, its trace reads back: a body that fell for an hour, the float extremes.
    FrameRecord far{216000, 3600};
    far.objects.push_back({"Player", {0.5f, -6.35e7f, -21}, {0, 0, 0}});
    // The largest float, its negative and the smallest one above zero. The reader's range check
    // must let these through while refusing 1e39, which no float can hold, and must not take the
    // tiny one for an error.
    far.objects.push_back({"Thrown",
                           {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min()},
                           {0, 0, 0}});
    EXPECT_EQ(RoundTrip(far), far);

    const LogRecord log{0.1f, "warning", kAwkward};
    EXPECT_EQ(RoundTrip(log), log);

    const LineRecord line{6.95f, {0, 1, 0}, {4, 1, -1e-3f}, {0, 0.92f, 0.016f, 0.5f}, 0.25f};
    EXPECT_EQ(RoundTrip(line), line);

    const ActivityRecord activity{0.6166667f, kAwkward, "spraying"};
    EXPECT_EQ(RoundTrip(activity), activity);

    // The one kind here that carries a heading and a view; the events below leave those fields at
    // their defaults, because their lines have no room for them.
    EventRecord spotted{14.016667f, "spotted", "Morty", "Player", {3, 0, 4}};
    spotted.heading = -179.5f;
    spotted.viewRadius = 12.5f;
    spotted.viewAngle = 110;
    const EventRecord call{11.52f, "call", "Brenda", "", {-7.125f, 0, 2}};
    // Neither npc nor target: keys left out of the line must read back as empty strings.
    const EventRecord arrival{41.52f, "arrival", "", "", {0.5f, 1.8f, 9}};
    const EventRecord served{2.2f, "customer", "Ada", "served: dishScore 83", {0, 0, 2}};
    const EventRecord rejected{32, "rejected", "Keypad", "", {7, 1, -9}};  // an empty entry checked
    const EventRecord loaded{37.51667f, "loaded", "", "cellar", {7, 1, -9}};
    // The trace adds the kind to a failure's message, as the six events share one check.
    for (const EventRecord& event : {spotted, call, arrival, served, rejected, loaded}) {
        SCOPED_TRACE(event.kind);
        EXPECT_EQ(RoundTrip(event), event);
    }

    const HandRecord hand{3.1333334f, "Player", "HoldingTrash", kAwkward};
    EXPECT_EQ(RoundTrip(hand), hand);

    // The next float after 50. Written with six digits it would become 50 and the comparison would
    // fail.
    const EndRecord end{50.000004f, 3000};
    EXPECT_EQ(RoundTrip(end), end);
}

// The lines as docs/trace-format.md shows them: keys in this order, only what each kind carries.
TEST(TraceRecordsTest, RecordsAreWrittenAsTheFormatShowsThem) {
    std::string text;
    // Used for its text; the returned record is dropped, but the line is still checked to be JSON
    // on the way.
    RoundTrip(ActivityRecord{0, "Gus", "calm"}, &text);
    EXPECT_EQ(text, R"({"type":"activity","t":0,"npc":"Gus","activity":"calm"})");

    RoundTrip(EventRecord{11.52f, "call", "Brenda", "", {1, 0, 2}}, &text);
    // The empty target is left out, and 11.52f appears as 11.52 and not with the long tail of its
    // exact value.
    EXPECT_EQ(text, R"({"type":"event","t":11.52,"kind":"call","npc":"Brenda","position":[1,0,2]})");

    RoundTrip(EventRecord{41.52f, "arrival", "", "", {1, 0, 2}}, &text);
    EXPECT_EQ(text, R"({"type":"event","t":41.52,"kind":"arrival","position":[1,0,2]})");

    // A spotted event writes its target even when empty, and its heading and radius even when 0,
    // unlike the call and arrival above.
    EventRecord spotted{0.6166667f, "spotted", "Gus", "", {1, 0, 2}};
    spotted.viewAngle = 90;
    RoundTrip(spotted, &text);
    EXPECT_EQ(text,
              R"({"type":"event","t":0.6166667,"kind":"spotted","npc":"Gus","target":"","position":[1,0,2],)"
              R"("heading":0,"viewRadius":0,"viewAngle":90})");

    FrameRecord frame{2, 0.033333335f};
    // The quote in the text must appear as backslash and quote. The expected line is a raw string,
    // so the backslash in it is JSON's own and not C++'s.
    frame.objects.push_back({"Fade", {0, 0, 0}, {0, 90, 0}, 0.5f, "a\"b"});
    RoundTrip(frame, &text);
    EXPECT_EQ(text,
              R"({"type":"frame","frame":2,"t":0.033333335,"objects":[{"path":"Fade","position":[0,0,0],)"
              R"("rotation":[0,90,0],"alpha":0.5,"text":"a\"b"}]})");

    FrameRecord dressed{3, 0.05f};
    // Both objects are added bare and then filled. The keys must follow the format's order
    // whatever order the fields are set in, and alpha and text, not set here, must not appear.
    FrameObject& sign = dressed.objects.emplace_back(FrameObject{"Sign"});
    sign.sprite = TraceSprite{"red", {1, 0, 0, 1}, true, false};
    sign.light = TraceLight{0.5f, 10, {1, 1, 1, 1}};
    FrameObject& toggle = dressed.objects.emplace_back(FrameObject{"Full"});
    toggle.fontSize = 36;
    toggle.image = Color{1, 1, 1, 1};
    toggle.on = true;
    toggle.value = 0.25f;
    dressed.ambient = Color{0.5f, 0.5f, 0.5f, 1};
    dressed.screen = TraceScreen{1280, 720, false};
    RoundTrip(dressed, &text);
    EXPECT_EQ(text,
              R"({"type":"frame","frame":3,"t":0.05,"objects":[{"path":"Sign","position":[0,0,0],)"
              R"("rotation":[0,0,0],"sprite":{"name":"red","color":[1,0,0,1],"flipX":true,"flipY":false},)"
              R"("light":{"intensity":0.5,"range":10,"color":[1,1,1,1]}},{"path":"Full","position":[0,0,0],)"
              R"("rotation":[0,0,0],"fontSize":36,"image":[1,1,1,1],"on":true,"value":0.25}],)"
              R"("ambient":[0.5,0.5,0.5,1],"screen":{"width":1280,"height":720,"fullScreen":false}})");

    RoundTrip(LineRecord{0.25f, {0, 1, 0}, {1, 1, 0}, {1, 0, 0, 1}, 0.25f}, &text);
    EXPECT_EQ(text,
              R"({"type":"line","t":0.25,"from":[0,1,0],"to":[1,1,0],"color":[1,0,0,1],"duration":0.25})");

    RoundTrip(LogRecord{1.5f, "error", "x"}, &text);
    EXPECT_EQ(text, R"({"type":"log","t":1.5,"level":"error","text":"x"})");

    // Whole numbers are written without a decimal point, even in a float field such as t.
    RoundTrip(EndRecord{50, 3000}, &text);
    EXPECT_EQ(text, R"({"type":"end","t":50,"frames":3000})");

    RoundTrip(HandRecord{0.5f, "Player", "HoldingHammer", "hammerUp"}, &text);
    EXPECT_EQ(text, R"({"type":"hand","t":0.5,"hand":"Player","state":"HoldingHammer","sprite":"hammerUp"})");

    RoundTrip(EventRecord{2.2f, "customer", "Ada", "arrives", {0, 0, 2}}, &text);
    EXPECT_EQ(
        text,
        R"({"type":"event","t":2.2,"kind":"customer","npc":"Ada","target":"arrives","position":[0,0,2]})");

    SceneRecord scene{"yard", 1, 60};
    // With triangles given, the three vectors are not written. The lists that stay empty do
    // appear, as [], so a reader can count on their keys.
    scene.geometry.push_back(
        {"Ramp", "Ground", false, {}, {}, {}, {{Vec3(0), Vec3(1, 0, 0), Vec3(0, 0, 1)}}});
    scene.npcs = {{"Gus", "Gus"}};
    scene.player = "Player";
    RoundTrip(scene, &text);
    EXPECT_EQ(
        text,
        R"({"type":"scene","name":"yard","seed":1,"fps":60,"geometry":[{"name":"Ramp","layer":"Ground",)"
        R"("triangles":[[[0,0,0],[1,0,0],[0,0,1]]]}],"navmesh":[],"paths":[],"hidingSpots":[],)"
        R"("npcs":[{"name":"Gus","path":"Gus"}],"player":"Player","triggers":[],"props":[]})");

    // The rotation is left at zero and is still expected in the line, because a box carries it
    // whatever its value.
    TraceTrigger box{"Note1", "Note1"};
    box.size = {3, 2, 3};
    box.position = {-6, 1, -6};
    TraceTrigger sphere{"Grumlo", "Grumlo", TraceTrigger::Shape::Sphere};
    sphere.position = {2, 1, 0};
    sphere.radius = 1.5f;
    TraceTrigger capsule{"Ghost", "Ghost", TraceTrigger::Shape::Capsule};
    capsule.from = {0, 0.5f, 0};
    capsule.to = {0, 1.5f, 0};
    capsule.radius = 0.25f;
    SceneRecord props{"house", 1, 60};
    props.triggers = {box, sphere, capsule};
    props.props = {{"Keypad", "Keypad", "keypad", {8, 1, -11}}};
    RoundTrip(props, &text);
    // Compares from the triggers key to the end, since the test above covers the rest. Were the
    // key missing, find would return npos and substr would throw, which fails the test too.
    EXPECT_EQ(
        text.substr(text.find(R"("triggers")")),
        R"("triggers":[{"name":"Note1","path":"Note1","shape":"box","size":[3,2,3],"position":[-6,1,-6],)"
        R"("rotation":[0,0,0]},{"name":"Grumlo","path":"Grumlo","shape":"sphere","position":[2,1,0],)"
        R"("radius":1.5},{"name":"Ghost","path":"Ghost","shape":"capsule","from":[0,0.5,0],"to":[0,1.5,0],)"
        R"("radius":0.25}],"props":[{"name":"Keypad","path":"Keypad","kind":"keypad","position":[8,1,-11]}]})");
}

// A shape from a later format is skipped as an unknown key would be; one that cannot be drawn is an error.
TEST(TraceRecordsTest, SceneTriggersOfUnknownShapesAreSkippedAndBadOnesNamed) {
    SceneRecord scene;
    Read(nlohmann::json::parse(R"({"triggers":[{"name":"A","shape":"cone","height":2},)"
                               R"({"name":"B","shape":"sphere","position":[1,2,3]}],)"
                               R"("props":[{"name":"C","kind":"lever","position":[0,0,1]}]})"),
         scene);
    // Stops the test here if the count is wrong, since the lines below index into the list.
    ASSERT_EQ(scene.triggers.size(), 1u);
    EXPECT_EQ(scene.triggers[0].name, "B");
    EXPECT_EQ(scene.triggers[0].path, "B");  // no path: the name is the path
    // A missing radius is accepted and stays 0, whereas a capsule's end or a box's size must be
    // given, as the cases below show.
    EXPECT_EQ(scene.triggers[0].radius, 0);
    ASSERT_EQ(scene.props.size(), 1u);
    EXPECT_EQ(scene.props[0].path, "C");
    EXPECT_EQ(scene.props[0].kind, "lever");

    struct Case {
        const char* json;
        const char* error;
    };
    // Messages name the nearest key: an element or a number wrong inside a list is reported under
    // the list's own name, so the 3 in props gives 'props' must be an object. The radius 1e39 is a
    // valid double but lies beyond the largest float, about 3.4e38.
    const Case cases[] = {
        {R"({"triggers":[{"name":"A"}]})", "'shape' is missing"},
        {R"({"triggers":[{"shape":"sphere","position":[0,0,0],"radius":-1}]})",
         "'radius' must not be negative"},
        {R"({"triggers":[{"shape":"capsule","from":[0,0,0],"radius":1}]})", "'to' is missing"},
        {R"({"triggers":[{"shape":"box","position":[0,0,0]}]})", "'size' is missing"},
        {R"({"triggers":[{"shape":"sphere","position":[0,0,0],"radius":1e39}]})", "'radius' is out of range"},
        {R"({"triggers":{}})", "'triggers' must be a list"},
        {R"({"props":[{"name":"A","position":[0,0,0]}]})", "'kind' is missing"},
        {R"({"props":[3]})", "'props' must be an object"},
        {R"({"geometry":[{"name":"A","position":[0,0,0]}]})", "'size' is missing"},
        {R"({"geometry":[{"triangles":[[[0,0,0],[1,0,0],[0,"x",1]]]}]})", "'triangles' must be 3 numbers"},
        {R"({"navmesh":[[[0,0,0],[1,0,0]]]})", "'navmesh' must be 3 points"},
        {R"({"paths":[{"waypoints":[[0,0]]}]})", "'waypoints' must be 3 numbers"},
        {R"({"npcs":[{"path":"A"}]})", "'name' is missing"},
        {R"({"hidingSpots":[{"npc":"A","position":"here"}]})", "'position' must be 3 numbers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A new record for each case, so nothing half read by one reaches the next.
        SceneRecord record;
        try {
            // This parse may throw an exception of its own, which the handler below does not take,
            // so a case must be valid JSON and wrong only in its content.
            Read(nlohmann::json::parse(c.json), record);
            // Reached only when Read accepts the case; without it, a lost check would pass
            // unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const TraceRecordError& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
}

TEST(TraceRecordsTest, AMissingOptionalKeyLeavesItsFieldAndAWrongKindNamesTheKey) {
    // Starts with values other than the defaults, so that keeping them can be told from resetting
    // them.
    FrameRecord frame{7, 2.5f};
    Read(nlohmann::json::parse(R"({"type":"frame","objects":[{"path":"A","position":[1,2,3]}]})"), frame);
    EXPECT_EQ(frame.frame, 7);
    EXPECT_EQ(frame.t, 2.5f);
    ASSERT_EQ(frame.objects.size(), 1u);
    EXPECT_EQ(frame.objects[0].rotation, Vec3(0));
    EXPECT_FALSE(frame.objects[0].alpha);
    EXPECT_FALSE(frame.objects[0].text);

    struct Case {
        const char* json;
        const char* error;
    };
    // Types are not converted: 1 is no boolean and 7 is no string. Numbers are checked against
    // their field, so a negative width and a frame number of 1e300 are both out of range. The last
    // case is valid JSON but not an object, so there is no key to name.
    const Case cases[] = {
        {R"({"objects":[{"path":"A","position":[0,0,0],"alpha":"half"}]})", "'alpha' must be a number"},
        {R"({"objects":[{"path":"A","position":[0,0,0],"text":7}]})", "'text' must be a string"},
        {R"({"objects":[{"path":"A","position":[0,0,0],"on":1}]})", "'on' must be true or false"},
        {R"({"objects":[{"path":"A","position":[0,0,0],"sprite":{"color":[1,0,0]}}]})",
         "'color' must be 4 numbers"},
        {R"({"objects":[{"path":"A","position":[0,0,0],"light":3}]})", "'light' must be an object"},
        {R"({"screen":{"width":-4}})", "'width' is out of range"},
        {R"({"ambient":[1,1,1,"x"]})", "'ambient' must be 4 numbers"},
        {R"({"t":1e39})", "'t' is out of range"},
        {R"({"frame":1e300})", "'frame' is out of range"},
        {R"({"objects":[7]})", "'objects' must be an object"},
        {R"([])", "expected a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        FrameRecord record;
        try {
            Read(nlohmann::json::parse(c.json), record);
            ADD_FAILURE() << "no error";
        } catch (const TraceRecordError& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
}

// Gives each kind's reader the same signature, so that one table can hold them all as plain
// function pointers. The record is thrown away, because only the error matters.
template <typename Record>
void ReadAs(const nlohmann::json& json) {
    Record record;
    Read(json, record);
}

// Keys written for some kinds only are read for all, and each kind refuses what it cannot take.
TEST(TraceRecordsTest, TheOtherKindsReadWhatTheyAreGivenAndNameWhatIsWrong) {
    LineRecord line;
    Read(nlohmann::json::parse(R"({"from":[0,0,0],"to":[1,0,0],"color":[0.5,0,0]})"), line);
    // A line's colour may have three numbers, and its alpha is then 1. An object's sprite colour
    // must have four.
    EXPECT_EQ(line.color, (Color{0.5f, 0, 0, 1}));
    EventRecord arrival;
    Read(nlohmann::json::parse(R"({"kind":"arrival","npc":"Police","heading":90})"), arrival);
    EXPECT_EQ(arrival.npc, "Police");
    EXPECT_EQ(arrival.heading, 90);

    struct Case {
        const char* json;
        void (*read)(const nlohmann::json&);
        const char* error;
    };
    // The seed 1e16 would fit in 64 bits and is refused all the same, while 4294967295 reads back
    // in the first test: the limit lies between them.
    const Case cases[] = {
        {R"({"from":[0,0,0]})", ReadAs<LineRecord>, "'to' is missing"},
        {R"({"from":[0,0,0],"to":[0,0,0],"color":[1,1]})", ReadAs<LineRecord>,
         "'color' must be 3 or 4 numbers"},
        {R"({"activity":"calm"})", ReadAs<ActivityRecord>, "'npc' is missing"},
        {R"({"hand":"Player"})", ReadAs<HandRecord>, "'state' is missing"},
        {R"({"npc":"Gus"})", ReadAs<EventRecord>, "'kind' is missing"},
        {R"({"kind":"spotted","viewAngle":[90]})", ReadAs<EventRecord>, "'viewAngle' must be a number"},
        {R"({"frames":"many"})", ReadAs<EndRecord>, "'frames' must be a number"},
        {R"({"text":3})", ReadAs<LogRecord>, "'text' must be a string"},
        {R"({"seed":1e16})", ReadAs<SceneRecord>, "'seed' is out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            c.read(nlohmann::json::parse(c.json));
            ADD_FAILURE() << "no error";
        } catch (const TraceRecordError& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
}

}  // namespace
}  // namespace gw
