/*
 * Builds the JSON schemas for scene, input track and game files and reads them back to check what
 * they say. Two made-up components, Lantern and Beacon, are registered with the engine's own
 * types, so the expected text follows from the Describe functions here. JsonReader turns the
 * schema text into a tree of Json nodes, and the tests walk that tree with operator[] and compare
 * scalars as written text. SchemaTest builds the scene schema afresh for each of its tests, while
 * the FileSchemas tests read theirs directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/schema.h"
#include "platform/action_list.h"
#include "platform/record.h"
#include "platform/scene_object.h"
#include "platform/transform.h"

namespace gw {
namespace {

// Has one field for each kind of value the schema must describe, with defaults that can be told
// apart from zero or empty where possible. The order of the Field calls is the order the schema
// lists them in, so a new field also changes the lists expected in
// ListsEachFieldWithItsKindAndDefault.
class Lantern : public Component {
  public:
    enum class Mode { Off, Flicker };
    // Being a friend defined in the class, this is found only through its Mode argument. The names
    // stand in the order of the enumerators.
    friend constexpr auto EnumNames(Mode) { return std::array<std::string_view, 2>{"Off", "Flicker"}; }

    bool lit = true;
    int charges = 3;
    float radius = 2.5f;
    // The quotes and the line end have to be escaped in JSON, so this default also tests the
    // writer's escaping: the reader refuses a raw line end inside a string.
    std::string label = "say \"hi\"\n";
    Vec2 size{1, 2};
    Vec3 offset{0, 1, 0};
    // Shown in the schema as three numbers, 0,0,0, and not as the four parts of a quaternion.
    Quat turn = Identity();
    Color tint{1, 0.5f, 0, 1};
    // Layer 8 is bit 8 of the mask, so the default in the schema is 1 << 8 = 256.
    LayerMask mask = LayerMask::Of(8);
    Mode mode = Mode::Flicker;
    Ref<Transform> target;
    std::vector<int> steps{1, 2};
    ActionList OnLit;

    static void Describe(TypeBuilder<Lantern>& t) {
        t.Field("lit", &Lantern::lit);
        t.Field("charges", &Lantern::charges);
        t.Field("radius", &Lantern::radius);
        t.Field("label", &Lantern::label);
        t.Field("size", &Lantern::size);
        t.Field("offset", &Lantern::offset);
        t.Field("turn", &Lantern::turn);
        t.Field("tint", &Lantern::tint);
        t.Field("mask", &Lantern::mask);
        t.Field("mode", &Lantern::mode);
        t.Field("target", &Lantern::target);
        t.Field("steps", &Lantern::steps);
        t.Field("OnLit", &Lantern::OnLit);
    }
};

// Has no Describe of its own: the registry learns of it through Beacon's Implements call, which is
// what lets a Ref<IGlowing> list the types that fit.
class IGlowing {
  public:
    virtual ~IGlowing() = default;
};

// A record held by value in Beacon's list, not a component, so it appears inside the flickers
// field and not among the component types. It has nothing to do with Lantern's Mode::Flicker.
struct Flicker {
    int frame = 0;
    float strength = 0.5f;
    Ref<Transform> at;
    static void Describe(RecordBuilder<Flicker>& r) {
        r.Member("frame", &Flicker::frame).Required().Min(0);
        r.Member("strength", &Flicker::strength).Range(0, 1);
        r.Member("at", &Flicker::at);
    }
};

// What the registry adds beyond plain fields: limits, records, references by type, overloads, events,
// descriptions and the headings editors group fields under.
class Beacon : public Component, public IGlowing {
  public:
    float angle = 90;
    float spread = 15;
    std::vector<Flicker> flickers;
    Ref<Component> anything;
    Ref<IGlowing> other;
    ActionListOf<float> OnDimmed;
    // The operations do nothing, since the schema is made from their signatures alone.
    void Aim(Vec3) {}
    void Aim(Ref<Transform>) {}
    void Dim(float, bool) {}

    static void Describe(TypeBuilder<Beacon>& t) {
        t.Implements<IGlowing>();
        t.Field("angle", &Beacon::angle).Range(0, 360);
        t.Field("flickers", &Beacon::flickers);
        // A heading holds for the fields that follow it, so angle and flickers above stay without
        // one and spread to OnDimmed fall under Beam.
        t.Group("Beam");
        // Above leaves its limit out and Max includes it: 0 is refused and 180 allowed. They
        // become exclusiveMinimum and maximum, where Range gives minimum and maximum.
        t.Field("spread", &Beacon::spread).Above(0).Max(180).Description("How wide the beam opens");
        t.Field("anything", &Beacon::anything);
        t.Field("other", &Beacon::other).Description("What it glows with");
        t.Field("OnDimmed", &Beacon::OnDimmed);
        // Aim is overloaded, so the cast is needed to pick which of the two is meant; both are
        // listed under the same name.
        t.Op("Aim", static_cast<void (Beacon::*)(Vec3)>(&Beacon::Aim), {Arg("point")});
        t.Op("Aim", static_cast<void (Beacon::*)(Ref<Transform>)>(&Beacon::Aim), {Arg("target")});
        // The second value given to Arg is the argument's default, here true for slowly.
        t.Op("Dim", &Beacon::Dim, {Arg("by"), Arg("slowly", true)});
    }
};

// Just enough JSON to read the schema back: a syntax error fails the test.
struct Json {
    std::string scalar;  // numbers, true, false and null as written; strings unescaped
    // A vector may be declared with a type that is still incomplete, which is what lets a node
    // hold nodes of its own kind.
    std::vector<Json> items;
    std::vector<std::string> keys;  // keys[i] names values[i]
    std::vector<Json> values;
    bool isObject = false, isArray = false;

    // A missing key fails the test but still returns an empty node, so a chain of lookups runs on
    // to its end, with a failure for each further key, instead of crashing. The empty node is
    // static because a reference to it is returned.
    const Json& operator[](const std::string& key) const {
        for (size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] == key) return values[i];
        }
        ADD_FAILURE() << "no member " << key;
        static const Json none;
        return none;
    }
    std::vector<std::string> Keys() const { return keys; }
    // The list [1, 0.5, 0, 1] gives "1,0.5,0,1". An item that is itself a list or an object has an
    // empty scalar, so nothing of its contents shows.
    std::string Flat() const {  // arrays of scalars as "a,b,c"
        std::string s;
        for (const Json& i : items)
            s += (s.empty() ? "" : ",") + i.scalar;
        return s;
    }
};

// A recursive descent reader over one text. Its functions return false at the first thing they
// cannot read and leave the position there; the caller gives up and the tree may be half filled.
class JsonReader {
  public:
    explicit JsonReader(const std::string& text) : s_(text) {}
    bool Read(Json& out) {
        if (!Value(out)) return false;
        Space();
        // Anything but white space after the first value makes the whole text invalid.
        return i_ == s_.size();
    }

  private:
    void Space() {
        // The cast matters because isspace is undefined for negative values, which a plain char
        // can have for bytes beyond ASCII.
        while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_])))
            ++i_;
    }
    // Skips white space first, even when the character then does not match; the character itself
    // is consumed only on a match.
    bool Eat(char c) {
        Space();
        if (i_ < s_.size() && s_[i_] == c) return ++i_, true;
        return false;
    }
    bool String(std::string& out) {
        if (!Eat('"')) return false;
        // Reads byte by byte without skipping, so spaces inside the string are kept. An escaped
        // quote is consumed in the loop body and so does not end the string.
        while (i_ < s_.size() && s_[i_] != '"') {
            char c = s_[i_++];
            // JSON allows control characters in a string only as escapes.
            if (static_cast<unsigned char>(c) < 0x20) return false;
            if (c == '\\') {
                if (i_ >= s_.size()) return false;
                const char e = s_[i_++];
                const std::map<char, char> plain{{'"', '"'},  {'\\', '\\'}, {'/', '/'},  {'n', '\n'},
                                                 {'t', '\t'}, {'r', '\r'},  {'b', '\b'}, {'f', '\f'}};
                if (e == 'u') {
                    if (i_ + 4 > s_.size()) return false;
                    c = char(std::stoi(s_.substr(i_, 4), nullptr, 16));
                    i_ += 4;
                } else if (plain.contains(e)) {
                    c = plain.at(e);
                } else {
                    return false;
                }
            }
            out += c;
        }
        // The loop ends at a quote or at the end of the text, so this fails just when the string
        // was never closed.
        return Eat('"');
    }
    // The first character decides the kind of value. The node passed in must be a fresh one, since
    // items and keys are appended to it.
    bool Value(Json& out) {
        Space();
        if (i_ >= s_.size()) return false;
        if (s_[i_] == '"') return String(out.scalar);
        if (Eat('[')) {
            out.isArray = true;
            // An empty list is settled here because the loop below demands a value each time
            // round. So [] is read, while [1,] fails: after the comma, Value meets the closing
            // bracket and finds no scalar.
            if (Eat(']')) return true;
            do {
                // The item is added first and filled in place. The nested call appends only to
                // that item's own lists, so the reference to it stays valid.
                out.items.emplace_back();
                if (!Value(out.items.back())) return false;
            } while (Eat(','));
            return Eat(']');
        }
        if (Eat('{')) {
            out.isObject = true;
            if (Eat('}')) return true;
            do {
                std::string key;
                if (!String(key) || !Eat(':')) return false;
                // Keys and values grow together, one of each per member, which is what operator[]
                // relies on when it uses one index for both.
                out.keys.push_back(key);
                out.values.emplace_back();
                if (!Value(out.values.back())) return false;
            } while (Eat(','));
            return Eat('}');
        }
        // The letters are those of true, false, null and the exponent. The run is kept as text and
        // not converted, so the tests compare 2.5 as "2.5".
        const size_t start = i_;
        while (i_ < s_.size() &&
               std::string_view("+-.0123456789eEtruefalsn").find(s_[i_]) != std::string::npos)
            ++i_;
        out.scalar = s_.substr(start, i_ - start);
        // An empty run means that the character here cannot start any value.
        return !out.scalar.empty();
    }

    // Only a reference, so the text must outlive the reader; the tests keep it in a named string
    // for that reason and to print it on failure.
    const std::string& s_;
    size_t i_ = 0;
};

struct SchemaTest : ::testing::Test {
    Json schema;
    // A failed ASSERT here keeps the test body from running, so the tests can take the schema as
    // read.
    void SetUp() override {
        TypeRegistry types;
        // Registered like the others, yet it must not turn up among the component types the tests
        // expect.
        types.Add<SceneObject>();
        types.Add<Transform>();
        types.Add<Lantern>();
        types.Add<Beacon>();
        const std::string text = SceneSchema(types);
        ASSERT_TRUE(JsonReader(text).Read(schema)) << text;
    }
};

TEST_F(SchemaTest, DescribesSceneFiles) {
    EXPECT_EQ(schema["$schema"].scalar, "https://json-schema.org/draft/2020-12/schema");
    EXPECT_EQ(schema["properties"].Keys(), (std::vector<std::string>{"navMesh", "geometry", "assets",
                                                                     "lighting", "objects", "templates"}));
    EXPECT_EQ(schema["properties"]["assets"]["properties"].Keys(),
              (std::vector<std::string>{"sounds", "sprites"}));
    EXPECT_EQ(schema["additionalProperties"].scalar, "false");
    EXPECT_EQ(schema["properties"]["objects"]["items"]["$ref"].scalar, "#/$defs/object");
    const Json& object = schema["$defs"]["object"]["properties"];
    EXPECT_EQ(object.Keys(), (std::vector<std::string>{"name", "tag", "layer", "active", "position",
                                                       "rotation", "scale", "components", "children"}));
    EXPECT_EQ(object["children"]["items"]["$ref"].scalar, "#/$defs/object");
    EXPECT_EQ(object["scale"]["default"].Flat(), "1,1,1");
}

TEST_F(SchemaTest, ComponentIsOneOfTheTypesThatCanBeMadeToldByItsType) {
    const Json& component = schema["$defs"]["component"];
    // The names come sorted, not in the order SetUp registers them.
    EXPECT_EQ(component["properties"]["type"]["enum"].Flat(), "Beacon,Lantern,Transform");
    std::vector<std::string> refs;
    for (const Json& r : component["allOf"].items) {
        refs.push_back(r["then"]["$ref"].scalar);
        // "#/$defs/" is 8 characters long, so "#/$defs/Beacon" leaves "Beacon": the type tested in
        // if must be the one whose definition then refers to.
        EXPECT_EQ(r["if"]["properties"]["type"]["const"].scalar, refs.back().substr(8));
    }
    EXPECT_EQ(refs, (std::vector<std::string>{"#/$defs/Beacon", "#/$defs/Lantern", "#/$defs/Transform"}));
    // Each component has type and enabled ahead of the fields it describes itself.
    EXPECT_EQ(schema["$defs"]["Transform"]["properties"].Keys(),
              (std::vector<std::string>{"type", "enabled", "localPosition", "localRotation", "localScale"}));
}

TEST_F(SchemaTest, ListsEachFieldWithItsKindAndDefault) {
    const Json& lantern = schema["$defs"]["Lantern"];
    EXPECT_EQ(lantern["properties"]["type"]["const"].scalar, "Lantern");
    EXPECT_EQ(lantern["additionalProperties"].scalar, "false");
    const Json& fields = lantern["properties"];
    EXPECT_EQ(fields.Keys(), (std::vector<std::string>{"type", "enabled", "lit", "charges", "radius", "label",
                                                       "size", "offset", "turn", "tint", "mask", "mode",
                                                       "target", "steps", "OnLit"}));
    struct Case {
        const char* field;
        std::string type;  // "type", flattened when it is a list
        std::string defaultValue;
    };
    // The type of mode is left empty because an enum field is described by oneOf instead, and the
    // loop then skips that check. The empty default of OnLit stands for an empty list, and it is
    // still a real check, as a field with no default at all would fail in operator[].
    const Case cases[] = {
        {"lit", "boolean", "true"},
        {"charges", "integer", "3"},
        {"radius", "number", "2.5"},
        {"label", "string", "say \"hi\"\n"},
        {"size", "array", "1,2"},
        {"offset", "array", "0,1,0"},
        {"turn", "array", "0,0,0"},
        {"tint", "array", "1,0.5,0,1"},
        {"mask", "integer,string,array", "256"},
        {"mode", "", "Flicker"},
        {"target", "string,object,null", "null"},
        {"steps", "array", "1,2"},
        {"OnLit", "array", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const Json& field = fields[c.field];
        if (!c.type.empty()) {
            const Json& type = field["type"];
            // A field that takes several forms has a list of types, such as the mask's
            // "integer,string,array"; the others have a single name.
            EXPECT_EQ(type.isArray ? type.Flat() : type.scalar, c.type);
        }
        const Json& value = field["default"];
        EXPECT_EQ(value.isArray ? value.Flat() : value.scalar, c.defaultValue);
    }
    EXPECT_EQ(fields["size"]["minItems"].scalar, "2");
    // The alpha of a colour may be left out, so three or four numbers are accepted, though the
    // default is written with all four.
    EXPECT_EQ(fields["tint"]["minItems"].scalar, "3");
    EXPECT_EQ(fields["tint"]["maxItems"].scalar, "4");
    EXPECT_EQ(fields["mode"]["oneOf"].items[0]["enum"].Flat(), "Off,Flicker");
    EXPECT_EQ(fields["steps"]["items"]["type"].scalar, "integer");
    EXPECT_EQ(fields["OnLit"]["items"]["$ref"].scalar, "#/$defs/action");
    EXPECT_EQ(schema["$defs"]["action"]["properties"].Keys(),
              (std::vector<std::string>{"target", "op", "args", "dynamic"}));
}

TEST_F(SchemaTest, ShowsLimitsRecordsReferencesOverloadsAndEvents) {
    const Json& beacon = schema["$defs"]["Beacon"];
    const Json& fields = beacon["properties"];
    EXPECT_EQ(fields["angle"]["minimum"].scalar, "0");
    EXPECT_EQ(fields["angle"]["maximum"].scalar, "360");
    EXPECT_EQ(fields["spread"]["exclusiveMinimum"].scalar, "0");
    EXPECT_EQ(fields["spread"]["maximum"].scalar, "180");
    EXPECT_EQ(fields["spread"]["description"].scalar, "How wide the beam opens");
    std::vector<std::string> groups;
    for (const std::string& field : fields.Keys()) {
        const Json& property = fields[field];
        // Searched by hand because operator[] would fail the test for a field without a group,
        // which is a proper result here. The position found in keys is then used in values.
        const auto group = std::find(property.keys.begin(), property.keys.end(), "x-group");
        groups.push_back(group == property.keys.end()
                             ? ""
                             : property.values[size_t(group - property.keys.begin())].scalar);
    }
    // The eight entries are type, enabled, angle and flickers without a heading, then spread,
    // anything, other and OnDimmed under Beam.
    EXPECT_EQ(groups, (std::vector<std::string>{"", "", "", "", "Beam", "Beam", "Beam", "Beam"}))
        << "from its heading to the next, or to the last field";

    const Json& flicker = fields["flickers"]["items"];
    // Without a description of its own, the record is described by its type name.
    EXPECT_EQ(flicker["description"].scalar, "Flicker");
    EXPECT_EQ(flicker["required"].Flat(), "frame");
    EXPECT_EQ(flicker["properties"].Keys(), (std::vector<std::string>{"frame", "strength", "at"}));
    EXPECT_EQ(flicker["properties"]["frame"]["minimum"].scalar, "0");
    EXPECT_EQ(flicker["properties"]["strength"]["maximum"].scalar, "1");
    EXPECT_EQ(flicker["properties"]["strength"]["default"].scalar, "0.5");

    EXPECT_EQ(fields["anything"]["type"].Flat(), "object,null");
    // A Ref<Component> can name any of the component types, while a Ref<IGlowing> is narrowed to
    // the one that declares the interface.
    EXPECT_EQ(fields["anything"]["properties"]["type"]["enum"].Flat(), "Beacon,Lantern,Transform");
    EXPECT_EQ(fields["other"]["properties"]["type"]["enum"].Flat(), "Beacon");
    // The field's own description comes first and the generated text about what the reference
    // accepts follows it.
    EXPECT_EQ(
        fields["other"]["description"].scalar,
        "What it glows with — path of an object with a IGlowing, or {object, type} naming one (Beacon)");
    EXPECT_EQ(fields["OnDimmed"]["description"].scalar, "callbacks; dynamic entries get the event's float");

    EXPECT_EQ(beacon["x-implements"].Flat(), "IGlowing");
    const Json& ops = beacon["x-operations"];
    // SetEnabled, the two Aim overloads and Dim make four. A wrong count stops the test here,
    // since the lines below index up to the fourth.
    ASSERT_EQ(ops.items.size(), 4u);  // every component's SetEnabled first
    EXPECT_EQ(ops.items[0]["name"].scalar, "SetEnabled");
    EXPECT_EQ(ops.items[1]["name"].scalar, "Aim");
    EXPECT_EQ(ops.items[1]["args"].items[0]["type"].scalar, "Vec3");
    EXPECT_EQ(ops.items[2]["name"].scalar, "Aim");
    EXPECT_EQ(ops.items[2]["args"].items[0]["type"].scalar, "Transform");
    EXPECT_EQ(ops.items[3]["args"].items[1]["name"].scalar, "slowly");
    EXPECT_EQ(ops.items[3]["args"].items[1]["default"].scalar, "true");
}

// The level sections come from the tables their readers check against: limits and defaults agree.
TEST_F(SchemaTest, DescribesTheLevelSectionsWithTheirLimitsAndDefaults) {
    const Json& navMesh = schema["properties"]["navMesh"]["properties"];
    EXPECT_EQ(navMesh.Keys(), (std::vector<std::string>{"agentRadius", "agentHeight", "agentClimb",
                                                        "agentSlope", "cellSize", "cellHeight"}));
    EXPECT_EQ(navMesh["agentSlope"]["maximum"].scalar, "90");
    EXPECT_EQ(navMesh["agentRadius"]["default"].scalar, "0.5");
    EXPECT_EQ(navMesh["cellSize"]["minimum"].scalar, "0.001");

    const Json& piece = schema["properties"]["geometry"]["items"];
    EXPECT_EQ(piece["properties"].Keys(),
              (std::vector<std::string>{"name", "box", "mesh", "position", "rotation", "layer", "area",
                                        "material"}));
    EXPECT_EQ(piece["properties"]["area"]["maximum"].scalar, "31");
    const Json& material = piece["properties"]["material"];
    EXPECT_EQ(material["properties"].Keys(),
              (std::vector<std::string>{"color", "texture", "scale", "unlit"}));
    // An empty material is refused: it must set at least one of the four.
    EXPECT_EQ(material["minProperties"].scalar, "1");
    EXPECT_EQ(material["properties"]["scale"]["default"].scalar, "1");

    const Json& lighting = schema["properties"]["lighting"]["properties"];
    EXPECT_EQ(lighting.Keys(), (std::vector<std::string>{"ambient", "sky", "fog", "sun"}));
    EXPECT_EQ(lighting["sky"]["default"].Flat(), "0.2,0.22,0.3");
    // Giving a sun is optional, but one that is given needs both its colour and its direction.
    EXPECT_EQ(lighting["sun"]["required"].Flat(), "color,direction");

    // Sounds are named freely in a scene file, so their form is found under additionalProperties,
    // which describes the value under whatever name.
    const Json& sounds =
        schema["properties"]["assets"]["properties"]["sounds"]["additionalProperties"]["oneOf"];
    std::vector<std::string> kinds;
    // Each kind of sound is told apart by the one key it requires, and the order here fixes the
    // indexes used below: 1 is tone and 2 is noise.
    for (const Json& kind : sounds.items)
        kinds.push_back(kind["required"].Flat());
    EXPECT_EQ(kinds, (std::vector<std::string>{"file", "tone", "noise", "silence"}));
    const Json& tone = sounds.items[1]["properties"]["tone"]["properties"];
    EXPECT_EQ(tone.Keys(), (std::vector<std::string>{"frequency", "seconds", "volume", "wave"}));
    EXPECT_EQ(tone["frequency"]["maximum"].scalar, "20000");
    EXPECT_EQ(tone["frequency"]["default"].scalar, "440");
    EXPECT_EQ(tone["wave"]["enum"].Flat(), "sine,square");
    EXPECT_EQ(sounds.items[2]["properties"]["noise"]["properties"]["seed"]["type"].scalar, "integer");
}

TEST(FileSchemas, InputTracksHaveOneFormPerActionWithTheTimesItTakes) {
    Json track;
    const std::string text = InputTrackSchema();
    ASSERT_TRUE(JsonReader(text).Read(track)) << text;
    EXPECT_EQ(track["title"].scalar, "Grimwalk input track");
    std::vector<std::string> forms;
    // Flattening the required keys gives each form a short signature. Momentary actions take at, a
    // hold takes at with a length in for, and move and look run between from and to.
    for (const Json& form : track["properties"]["events"]["items"]["oneOf"].items)
        forms.push_back(form["required"].Flat());
    EXPECT_EQ(forms, (std::vector<std::string>{"at,key", "at,button", "at,for,hold", "from,to,move",
                                               "from,to,look", "at,walkTo", "at,click", "at,slide,value"}));
}

TEST(FileSchemas, TheGameFileListsPlainSceneNamesOnce) {
    Json game;
    const std::string text = GameFileSchema();
    ASSERT_TRUE(JsonReader(text).Read(game)) << text;
    EXPECT_EQ(game["properties"].Keys(), (std::vector<std::string>{"name", "layers", "scenes"}));
    // Naming a scene twice in the game file is therefore an error.
    EXPECT_EQ(game["properties"]["scenes"]["uniqueItems"].scalar, "true");
    EXPECT_EQ(game["properties"]["layers"]["additionalProperties"]["maximum"].scalar, "31");
}

}  // namespace
}  // namespace gw
