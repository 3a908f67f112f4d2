/*
 * Checks how the digits a generator draws become the sentences on its code notes and the code a
 * player has to enter. The fixture builds a generator with its notes, the next world frame makes
 * it draw, and the tests then compare codeNumbers, TheCode(), the notes' FinalText and the
 * captured log with one another. Bounds, secret and random seed have to be in place before that
 * frame, because the draw depends on them. The edge cases are a leading zero, no notes, bounds in
 * the wrong order and a draw that hits the secret.
 */
#include "interaction/code_generator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interaction/code_note.h"
#include "interaction/interaction_world.h"
#include "interaction/note_ui_functions.h"

namespace gw {
namespace {

// The using-declarations stand in the public part, so the tests can reach these members whatever
// access the base class gives them.
class Generator : public CodeGenerator {
  public:
    static void Describe(TypeBuilder<Generator>& t) { t.Inherit<CodeGenerator>(); }
    using CodeGenerator::codeNumberMax;
    using CodeGenerator::codeNumberMin;
    using CodeGenerator::GenerateCode;
    using CodeGenerator::showDebugLogs;
};

// A code note joined to the scene's note UI.
class Scrap : public CodeNote {
  public:
    static void Describe(TypeBuilder<Scrap>& t) { t.Inherit<CodeNote>(); }
    using CodeNote::notes;
};

struct CodeGeneratorTest : InteractionWorld {
    NoteUIFunctions& ui = world.CreateObject("NoteUI").AddComponent<NoteUIFunctions>();
    // Runs parallel to codeNumbers: notes[i] shows digit i. Make appends here, so the indexes
    // match for the first generator a test makes.
    std::vector<CodeNote*> notes;

    // `count` code notes, each reading "Note I had <b>d</b> cat(s) today".
    Generator& Make(size_t count, int min, int max, int secret = 86047) {
        SceneObject& object = world.CreateObject("Blockchain");
        Generator& generator = object.AddComponent<Generator>();
        generator.codeNumberMin = min;
        generator.codeNumberMax = max;
        generator.TheSecretCode = secret;
        generator.showDebugLogs = true;
        for (size_t i = 0; i < count; ++i) {
            Scrap& note = world.CreateObject("Note" + std::to_string(i)).AddComponent<Scrap>();
            note.notes = ui;
            note.text = "I had";
            note.sequelWordSingular = "cat";
            note.sequelWordPlural = "cats";
            note.endText = "today";
            generator.CodeNotes.emplace_back(note);
            notes.push_back(&note);
        }
        return generator;
    }
};

TEST(CodeNoteText, TheDigitSitsInBoldBetweenTheTextAndTheSequelWord) {
    struct Case {
        int digit;
        const char* finalText;
    };
    const Case cases[] = {
        {1, "I had <b>1</b> cat today."},
        {0, "I had <b>0</b> cats today."},
        {2, "I had <b>2</b> cats today."},
        {9, "I had <b>9</b> cats today."},
    };
    World world;
    CodeNote& note = world.CreateObject("Note").AddComponent<CodeNote>();
    note.text = "I had";
    note.sequelWordSingular = "cat";
    note.sequelWordPlural = "cats";
    note.endText = "today.";
    for (const Case& c : cases) {
        note.SetFinalText(c.digit);
        EXPECT_EQ(note.FinalText, c.finalText);
    }
    // With both outer texts empty, the spaces beside them stay, which leaves a blank at either end
    // of the result.
    note.text = "";
    note.endText = "";
    note.SetFinalText(1);
    EXPECT_EQ(note.FinalText, " <b>1</b> cat ") << "no separator is added or dropped";

    LogCapture log(world.GetLog());
    ActionList debug;
    debug.Add(Ref<Object>(note), "Debug Final Text");
    debug.Invoke();
    EXPECT_EQ(log.Lines(LogLevel::Information), std::vector<std::string>{" <b>1</b> cat "});
}

TEST_F(CodeGeneratorTest, EachNoteCarriesItsDigitMostSignificantFirst) {
    world.GetRandom().Seed(7);
    Generator& generator = Make(4, 1, 9);
    world.Frame(kDt);
    ASSERT_EQ(generator.codeNumbers.size(), 4u);
    std::string code;
    for (size_t i = 0; i < 4; ++i) {
        const int digit = generator.codeNumbers[i];
        EXPECT_GE(digit, 1);
        EXPECT_LE(digit, 9);
        code += std::to_string(digit);
        EXPECT_EQ(notes[i]->FinalText,
                  "I had <b>" + std::to_string(digit) + "</b> " + (digit == 1 ? "cat" : "cats") + " today");
    }
    // Joining the digits as text matches because the lower bound is 1: there is no leading zero to
    // lose.
    EXPECT_EQ(generator.TheCode(), code);
    EXPECT_EQ(log.Lines(LogLevel::Information), std::vector<std::string>{"The Code is " + code});
}

TEST_F(CodeGeneratorTest, TheUpperBoundIsDrawnToo) {
    // 200 draws from 8 and 9 should give about 100 nines. Leaving out the upper bound would give 0
    // and leaving out the lower one 200, both outside the band of 50 to 150.
    Generator& generator = Make(200, 8, 9);
    world.Frame(kDt);
    int nines = 0;
    for (int digit : generator.codeNumbers)
        nines += digit == 9;
    EXPECT_GT(nines, 50);
    EXPECT_LT(nines, 150);
}

TEST_F(CodeGeneratorTest, ALeadingZeroIsNoPartOfTheCode) {
    // The range searched, 0 to 9, has to match the bounds given to Make, or the seed need not draw
    // 0 first. Digits 0, 4, 2, 7 would read as "427": three characters, beginning with
    // codeNumbers[1].
    world.GetRandom().Seed(SeedDrawing({0}, 0, 9));
    Generator& generator = Make(4, 0, 9);
    world.Frame(kDt);
    ASSERT_EQ(generator.codeNumbers[0], 0);
    EXPECT_EQ(generator.TheCode().size(), 3u);
    EXPECT_EQ(generator.TheCode().front(), char('0' + generator.codeNumbers[1]));
}

TEST_F(CodeGeneratorTest, NoNotesMakeTheCodeZero) {
    Generator& generator = Make(0, 1, 9);
    world.Frame(kDt);
    EXPECT_EQ(generator.TheCode(), "0");
    EXPECT_TRUE(generator.codeNumbers.empty());
}

TEST_F(CodeGeneratorTest, ACodeEqualToTheSecretIsDrawnAgainWithEveryNoteRewritten) {
    // The seed makes the first two draws 1 and 1, so the first code is 11, the secret given to
    // Make, and a second attempt is certain.
    world.GetRandom().Seed(SeedDrawing({1, 1}, 1, 2));
    Generator& generator = Make(2, 1, 2, 11);
    world.Frame(kDt);
    EXPECT_NE(generator.TheCode(), "11");
    const std::vector<std::string> lines = log.Lines(LogLevel::Information);
    // The second attempt can hit 11 again and log once more, so the count is a minimum and just
    // the first and last lines are compared.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front(),
              "The Code is the secret code?! How can this be?"
              "?! Try that again!!");
    EXPECT_EQ(lines.back(), "The Code is " + generator.TheCode());
    for (size_t i = 0; i < 2; ++i) {
        const int digit = generator.codeNumbers[i];
        EXPECT_EQ(notes[i]->FinalText,
                  "I had <b>" + std::to_string(digit) + "</b> " + (digit == 1 ? "cat" : "cats") + " today");
    }
}

TEST_F(CodeGeneratorTest, WhenTheSecretIsTheOnlyCodeItIsKeptAfterOneWarning) {
    struct Case {
        const char* name;
        size_t notes;
        int digit;
        int secret;
        const char* code;
    };
    // Equal bounds leave a single possible code, such as 7, 7, 7 for 777, and without notes the
    // code is 0. Drawing until the code differs from the secret would not end here.
    const Case cases[] = {{"one note, one digit", 1, 5, 5, "5"},
                          {"three notes, one digit", 3, 7, 777, "777"},
                          {"no notes", 0, 1, 0, "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        Generator& generator = Make(c.notes, c.digit, c.digit, c.secret);
        world.Frame(kDt);
        EXPECT_EQ(generator.TheCode(), c.code);
        EXPECT_EQ(log.Lines(LogLevel::Warning),
                  std::vector<std::string>{"Blockchain: the only code the digit bounds and " +
                                           std::to_string(c.notes) + " code notes allow is the secret code " +
                                           std::to_string(c.secret) + "; keeping it"});
        // Removes the generator before the next case, whose log has to hold exactly one warning of
        // its own.
        world.DestroyNow(generator.GetObject());
    }
}

TEST_F(CodeGeneratorTest, BoundsTheWrongWayRoundAreSwappedAfterOneWarning) {
    Generator& generator = Make(100, 7, 3);
    world.Frame(kDt);
    for (int digit : generator.codeNumbers) {
        EXPECT_GE(digit, 3);
        EXPECT_LE(digit, 7);
    }
    EXPECT_EQ(log.Lines(LogLevel::Warning),
              std::vector<std::string>{
                  "Blockchain: codeNumberMin 7 is above codeNumberMax 3; the digits are drawn from 3 to 7"});
}

TEST_F(CodeGeneratorTest, ManyNotesMakeACodeOfThatManyDigits) {
    Generator& generator = Make(12, 1, 9);
    world.Frame(kDt);
    // Twelve digits are more than a 32-bit integer can hold, as its largest value, 2147483647, has
    // ten.
    EXPECT_EQ(generator.TheCode().size(), 12u);
}

TEST_F(CodeGeneratorTest, TheCommandDrawsANewCode) {
    Generator& generator = Make(6, 1, 9);
    world.Frame(kDt);
    const std::string first = generator.TheCode();
    // The command is found by its name. Six digits from 1 to 9 allow 531441 codes, so a second
    // draw is very unlikely to repeat the first.
    ActionList command;
    command.Add(Ref<Object>(generator), "Generate New Code");
    command.Invoke();
    EXPECT_NE(generator.TheCode(), first);
}

}  // namespace
}  // namespace gw
