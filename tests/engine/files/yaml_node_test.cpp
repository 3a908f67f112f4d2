/*
 * Checks the YAML reader from its parsed tree up to typed values. Most cases are rows of a table:
 * a short text goes through a local helper that either demands a clean parse or returns the one
 * error as text, and the resulting nodes are compared with the row. The last two tests go one
 * layer higher, to the functions that put a file name in front of an error and turn a scalar into
 * a number, boolean or string. Marks are zero-based inside the nodes and one-based in messages, so
 * the same place differs by one between the two kinds of test.
 */
#include "engine/files/yaml_node.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/files/yaml_text.h"

namespace gw {
namespace {

// Uses EXPECT rather than ASSERT because it has to return a document. The message is streamed only
// when the expectation fails, so error->message is read only when there is an error.
YamlDocument Parse(std::string_view text) {
    std::optional<YamlError> error;
    YamlDocument doc = YamlDocument::Parse(text, error);
    EXPECT_FALSE(error) << text << ": " << error->message;
    return doc;
}

// Formats the error as "line:column: message", adding one to both parts of the mark. It also
// checks that a failed parse leaves no root behind. Text that parses yields "(no error)", so a row
// that wrongly passes shows up as a readable mismatch.
std::string ErrorOf(std::string_view text) {
    std::optional<YamlError> error;
    const YamlDocument doc = YamlDocument::Parse(text, error);
    if (!error) return "(no error)";
    EXPECT_FALSE(doc.Root().IsDefined());
    return std::to_string(error->mark.line + 1) + ":" + std::to_string(error->mark.column + 1) + ": " +
           error->message;
}

// Nested lists of ten, each level an alias of the one before: 10^levels scalars once expanded.
std::string Laughs(int levels) {
    // l0 expands to 10 scalars, l1 to 100, and l4 to 100,000, while the text grows by just one
    // short line a level. That gap is what the node budget has to catch.
    std::string text = "l0: &l0 [x, x, x, x, x, x, x, x, x, x]\n";
    for (int i = 1; i <= levels; ++i) {
        const std::string prev = "*l" + std::to_string(i - 1);
        text += "l" + std::to_string(i) + ": &l" + std::to_string(i) + " [";
        for (int k = 0; k < 10; ++k)
            text += (k ? ", " : "") + prev;
        text += "]\n";
    }
    return text;
}

// A block list of n items, one node each: no alias in it.
std::string LongList(int n) {
    std::string text;
    for (int i = 0; i < n; ++i)
        text += "- 0\n";
    return text;
}

// Covers how each spelling is classed. Quotes, a block literal or an explicit !!str tag make a
// scalar not plain, and a quoted '~' or '' is text where a bare ~ is null. A lone "---" still
// makes a document whose root is a defined null, unlike a text with only a comment.
TEST(YamlNodeTest, EachValueHasOneKindAndScalarsKeepTheirText) {
    struct Case {
        const char* yaml;
        char kind;  // n(ull) s(calar) q (sequence) m(ap)
        bool plain;
        const char* scalar;
    };
    const Case cases[] = {
        {"~", 'n', true, ""},
        {"null", 'n', true, ""},
        {"NULL", 'n', true, ""},
        {"---\n", 'n', true, ""},
        {"nulls", 's', true, "nulls"},
        {"''", 's', false, ""},
        {"'~'", 's', false, "~"},
        {"3", 's', true, "3"},
        {"\"3\"", 's', false, "3"},
        {"!!str 3", 's', false, "3"},
        {"\"a\\tb\\u00e9\"", 's', false, "a\tb\xc3\xa9"},
        {"|\n  two\n  lines\n", 's', false, "two\nlines\n"},
        {"a b  c", 's', true, "a b  c"},
        {"[1, 2]", 'q', false, ""},
        {"- 1\n- 2\n", 'q', false, ""},
        {"{a: 1}", 'm', false, ""},
        {"a: 1\n", 'm', false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yaml);
        const YamlDocument doc = Parse(c.yaml);
        const YamlNode node = doc.Root();
        ASSERT_TRUE(node.IsDefined());
        EXPECT_TRUE(bool(node));
        EXPECT_EQ(node.IsNull(), c.kind == 'n');
        EXPECT_EQ(node.IsScalar(), c.kind == 's');
        EXPECT_EQ(node.IsSequence(), c.kind == 'q');
        EXPECT_EQ(node.IsMap(), c.kind == 'm');
        // The plain flag is compared for nulls and scalars alone; for lists and maps the column is
        // just filler.
        if (c.kind == 'n' || c.kind == 's') {
            EXPECT_EQ(node.IsPlain(), c.plain);
        }
        EXPECT_EQ(node.Scalar(), c.scalar);
        // Relies on each sequence row having two items and each map row one key. A new row has to
        // keep to that or this line needs its own column.
        EXPECT_EQ(node.size(), c.kind == 'q' ? 2u : c.kind == 'm' ? 1u : 0u);
    }
}

TEST(YamlNodeTest, WhatIsMissingIsUndefinedNeverAnError) {
    const YamlDocument doc = Parse("a: [1, 2]\nb: text\n");
    const YamlNode root = doc.Root();
    // Each lookup misses in its own way: an absent key, an index one past the end, a text key on a
    // list, an index or key on a scalar, an index on a map, and a chain that goes on from an
    // undefined node. None may fail, so callers can chain lookups and test just the last result.
    const YamlNode missing[] = {root["c"],      root["a"][2],      root["a"]["x"], root["b"][0],
                                root["b"]["x"], root["c"]["d"][5], root[0],        YamlNode()};
    for (const YamlNode& node : missing) {
        EXPECT_FALSE(node.IsDefined());
        EXPECT_FALSE(bool(node));
        // An undefined node also counts as null, so IsNull alone cannot tell a missing value from
        // a written ~. IsDefined is what separates them.
        EXPECT_TRUE(node.IsNull());
        EXPECT_FALSE(node.IsScalar() || node.IsSequence() || node.IsMap() || node.IsPlain());
        EXPECT_EQ(node.Scalar(), "");
        EXPECT_EQ(node.size(), 0u);
        EXPECT_TRUE(node.Mark().IsNull());
        EXPECT_TRUE(node.begin() == node.end());
    }
    const YamlDocument empty = Parse("# only a comment\n");
    EXPECT_FALSE(empty.Root().IsDefined());
    EXPECT_TRUE(empty.Root().IsNull());
}

TEST(YamlNodeTest, MapsAnswerTheFirstMatchingKeyAndIterateInFileOrder) {
    // The repeated b is accepted by the single-error overload of Parse. It stays in the map, which
    // is why size is 6 and iteration meets b twice while lookup gives 1, the first.
    const YamlDocument doc = Parse("{b: 1, a: 2, b: 3, '4': four, [x]: list, ~: none}");
    const YamlNode root = doc.Root();
    EXPECT_EQ(root.size(), 6u);
    EXPECT_EQ(root["b"].Scalar(), "1");
    EXPECT_EQ(root["a"].Scalar(), "2");
    EXPECT_EQ(root["4"].Scalar(), "four");
    EXPECT_FALSE(root["~"].IsDefined());  // a null key is no text
    std::vector<std::string> seen;
    for (const auto& entry : root) {
        // A map entry carries its content in first and second; the entry itself, taken as a node,
        // is undefined. Keys that are a list or null have empty text, hence "=list" and "=none"
        // below.
        EXPECT_FALSE(entry.IsDefined());
        seen.push_back(std::string(entry.first.Scalar()) + "=" + std::string(entry.second.Scalar()));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"b=1", "a=2", "b=3", "4=four", "=list", "=none"}));
    EXPECT_EQ(root.begin()->first.Scalar(), "b");
}

// Uses the overload that takes a vector, which reports repeats without giving up the document.
// Keys are compared by their text, so '1' and 1 clash despite the quotes. Later repeats point back
// to the first one: both the second and third x name 4:6. A line break inside a key is shown as a
// space, keeping the message on one line.
TEST(YamlNodeTest, EachRepeatedKeyIsAnErrorWithBothPlacesAndTheDocumentIsKept) {
    struct Case {
        const char* yaml;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"{a: 1, b: 2}", {}},
        {"- {a: 1}\n- {a: 2}\n", {}},  // one key in each of two mappings
        {"{'1': x, 1: y, \"a\\nb\": 1, \"a\\nb\": 2}",
         {"1:10: duplicate key '1' (first at 1:2)", "1:27: duplicate key 'a b' (first at 1:16)"}},
        {"name: A\ncomponents: []\nkids:\n  - {x: 1, x: 2, x: 3}\nname: B\ncomponents: []\n",
         {"4:12: duplicate key 'x' (first at 4:6)", "4:18: duplicate key 'x' (first at 4:6)",
          "5:1: duplicate key 'name' (first at 1:1)", "6:1: duplicate key 'components' (first at 2:1)"}},
        {"{[k]: 1, [k]: 2, ~: 3, ~: 4}", {}},  // only text keys can be compared
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yaml);
        std::vector<YamlError> errors;
        const YamlDocument doc = YamlDocument::Parse(c.yaml, errors);
        std::vector<std::string> lines;
        for (const YamlError& e : errors)
            lines.push_back(std::to_string(e.mark.line + 1) + ":" + std::to_string(e.mark.column + 1) + ": " +
                            e.message);
        EXPECT_EQ(lines, c.errors);
        EXPECT_TRUE(doc.Root().IsDefined());
    }
}

TEST(YamlNodeTest, SequencesIndexAndIterate) {
    const YamlDocument doc = Parse("- one\n- [two, three]\n- {four: 4}\n-\n");
    const YamlNode root = doc.Root();
    ASSERT_EQ(root.size(), 4u);
    EXPECT_EQ(root[0].Scalar(), "one");
    EXPECT_EQ(root[1][1].Scalar(), "three");
    EXPECT_EQ(root[2]["four"].Scalar(), "4");
    // A dash with nothing after it is an item that exists and is null, so it counts towards the
    // size of 4.
    EXPECT_TRUE(root[3].IsDefined() && root[3].IsNull());
    std::vector<std::string> kinds;
    for (const YamlNode& item : root)
        kinds.push_back(item.IsScalar() ? "s" : item.IsSequence() ? "q" : item.IsMap() ? "m" : "n");
    EXPECT_EQ(kinds, (std::vector<std::string>{"s", "q", "m", "n"}));
}

// A block list starts at its first dash, so top is at 1,2 and x, after the dash and a space, at
// 1,4. A quoted scalar starts at its opening quote, and extra spaces after a dash are skipped: z
// is at column 6.
TEST(YamlNodeTest, MarksAreZeroBasedLineAndColumn) {
    const YamlDocument doc = Parse("top:\n  - x\n  - {b: 'c', d: [1, 2]}\n  -   z\n");
    const YamlNode top = doc.Root()["top"];
    struct Case {
        const char* what;
        YamlNode node;
        int line, column;
    };
    const Case cases[] = {
        {"root", doc.Root(), 0, 0},
        {"top", top, 1, 2},
        {"x", top[0], 1, 4},
        {"flow map", top[1], 2, 4},
        {"quoted", top[1]["b"], 2, 8},
        {"flow list", top[1]["d"], 2, 16},
        {"list item", top[1]["d"][1], 2, 20},
        {"spaced item", top[2], 3, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.node.Mark().line, c.line);
        EXPECT_EQ(c.node.Mark().column, c.column);
    }
    const auto entry = doc.Root().begin();
    EXPECT_EQ(entry->first.Mark().line, 0);
    EXPECT_EQ(entry->first.Mark().column, 0);
}

TEST(YamlNodeTest, AnAliasIsTheAnchoredNodeItself) {
    const YamlDocument doc =
        Parse("base: &b {x: 1, y: [2]}\nuse: *b\nlist: [*b, *b]\nword: &w hi\nagain: *w\n");
    const YamlNode root = doc.Root();
    EXPECT_EQ(root["use"]["x"].Scalar(), "1");
    EXPECT_EQ(root["list"][1]["y"][0].Scalar(), "2");
    EXPECT_EQ(root["again"].Scalar(), "hi");
    // Shared, not copied: the alias reports the anchored node's own place, which starts at its anchor.
    EXPECT_EQ(root["use"].Mark().line, 0);
    EXPECT_EQ(root["use"].Mark().column, 6);
    // Written out, the text has 14 nodes with its keys. Copying the six-node map for its three
    // aliases would add 18 more and break the limit of 20.
    EXPECT_LT(doc.NodeCount(), 20u);
    Parse(Laughs(4));  // 100,000 nodes expanded: within the budget
}

TEST(YamlNodeTest, BadInputIsOnePositionedError) {
    // 300 brackets overrun the limit of 256 levels, so the error falls on the 257th opening
    // bracket, long before the closing ones are read.
    const std::string deep = std::string(300, '[') + std::string(300, ']');
    const struct {
        std::string yaml;
        std::string error;
    } cases[] = {
        {"[1, 2", "2:1: did not find expected ',' or ']' (while parsing a flow sequence at 1:1)"},
        {"a: b: c\n", "1:5: mapping values are not allowed in this context"},
        {"a: 'open\n", "2:1: found unexpected end of stream (while scanning a quoted scalar at 1:4)"},
        {"a: *nope\n", "1:4: alias '*nope' names no anchor before it"},
        {"a: &a [1, *a]\n", "1:11: alias '*a' is inside the node it names"},
        {"a: 1\n---\nb: 2\n", "2:1: a second document: a YAML file here holds one"},
        {"a: [\n  b\xff]\n", "2:4: invalid leading UTF-8 octet (#FF)"},
        {"a: \x01\n", "1:4: control characters are not allowed (#1)"},
        {deep, "1:257: nested deeper than 256 levels"},
        {Laughs(7), "7:15: more than 2000000 nodes once aliases are expanded"},
        {LongList(2'000'000), "2000000:3: more than 2000000 nodes"},
    };
    for (const auto& c : cases) {
        // Cuts the trace to 40 characters because the long list alone is 8 MB of text.
        SCOPED_TRACE(c.yaml.substr(0, 40));
        EXPECT_EQ(ErrorOf(c.yaml), c.error);
    }
}

TEST(YamlTextTest, ParseYamlNamesTheFileAndPlace) {
    std::vector<std::string> errors;
    const YamlDocument doc = ParseYaml("a: [1\n", "f.yaml", errors);
    EXPECT_FALSE(doc.Root().IsDefined());
    EXPECT_EQ(errors,
              (std::vector<std::string>{
                  "f.yaml:2:1: did not find expected ',' or ']' (while parsing a flow sequence at 1:4)"}));
    const YamlDocument good = ParseYaml("a: [1]\n", "f.yaml", errors);
    // ParseYaml adds to the vector and does not clear it: the error from the first call is still
    // there and the good file added none. One vector can therefore gather errors over several
    // files.
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(Where("f.yaml", good.Root()["a"][0]), "f.yaml:1:5");
    // An undefined node has no mark, so only the file name is left to report.
    EXPECT_EQ(Where("f.yaml", good.Root()["b"]), "f.yaml");
}

// Each scalar read as every type: "-" where it is not one.
TEST(YamlTextTest, ScalarsReadAsNumbersBooleansAndText) {
    struct Case {
        const char* yaml;
        const char* asInt;
        const char* asFloat;
        const char* asBool;
        const char* asString;
    };
    const Case cases[] = {
        {"42", "42", "42", "-", "42"},
        {"-7", "-7", "-7", "-", "-7"},
        {"+5", "5", "5", "-", "+5"},
        {"+-1", "-", "-", "-", "+-1"},
        {"2147483647", "2147483647", "2.14748e+09", "-", "2147483647"},
        {"2147483648", "-", "2.14748e+09", "-", "2147483648"},
        {"'3'", "3", "3", "-", "3"},
        {"1.5", "-", "1.5", "-", "1.5"},
        {".5", "-", "0.5", "-", ".5"},
        {"-1e3", "-", "-1000", "-", "-1e3"},
        {"1e400", "-", "-", "-", "1e400"},
        {"0x10", "-", "-", "-", "0x10"},
        {".inf", "-", "-", "-", ".inf"},
        {"-.Inf", "-", "-", "-", "-.Inf"},
        {".nan", "-", "-", "-", ".nan"},
        {"inf", "-", "-", "-", "inf"},
        {"nan", "-", "-", "-", "nan"},
        {"1,5", "-", "-", "-", "1,5"},
        {"true", "-", "-", "1", "true"},
        {"False", "-", "-", "0", "False"},
        {"YES", "-", "-", "1", "YES"},
        {"no", "-", "-", "0", "no"},
        {"On", "-", "-", "1", "On"},
        {"off", "-", "-", "0", "off"},
        {"y", "-", "-", "1", "y"},
        {"tRUE", "-", "-", "-", "tRUE"},
        {"Player", "-", "-", "-", "Player"},
        {"''", "-", "-", "-", ""},
        {"~", "-", "-", "-", "-"},
        {"[1]", "-", "-", "-", "-"},
        {"{a: 1}", "-", "-", "-", "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yaml);
        const YamlDocument doc = Parse(c.yaml);
        const YamlNode node = doc.Root();
        int i = 0;
        float f = 0;
        double d = 0;
        bool b = false;
        std::string s;
        EXPECT_EQ(ScalarAs(node, i) ? std::to_string(i) : "-", c.asInt);
        // A stream prints six significant digits by default, which is why 2147483647 is expected
        // as 2.14748e+09.
        EXPECT_EQ(ScalarAs(node, f) ? (std::ostringstream() << f).str() : "-", c.asFloat);
        // Checks only that double accepts and refuses the same rows as float, not the value it
        // reads.
        EXPECT_EQ(ScalarAs(node, d), std::string(c.asFloat) != "-");
        EXPECT_EQ(ScalarAs(node, b) ? std::to_string(b) : "-", c.asBool);
        EXPECT_EQ(ScalarAs(node, s) ? s : "-", c.asString);
    }
    // A failed read leaves the output as it was, so a caller can set a default first and ignore
    // the result.
    int untouched = 9;
    EXPECT_FALSE(ScalarAs(YamlNode(), untouched));
    EXPECT_EQ(untouched, 9);
}

}  // namespace
}  // namespace gw
