/*
 * Turns the command line into one of five commands and what that command returns into the
 * process's exit status. Run binds each option to a variable, usually a field of an options
 * struct, parses once, and passes the filled struct to the chosen command along with the standard
 * output and error streams; only the schema command is carried out here. The parse writes through
 * references, so every option must be bound before it, to variables that outlive it. The status
 * then passes through Finished, which can raise it when the output did not get out.
 */
#include <CLI/CLI.hpp>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>
#include <string>

#include "app/check_command.h"
#include "app/map_command.h"
#include "app/out_of_memory.h"
#include "app/play_command.h"
#include "app/schema.h"
#include "app/sim_command.h"
#include "app/type_catalog.h"
#include "platform/stored_settings.h"
#include "platform/world.h"

namespace {

// Output lost to a full disk fails the command with one line, whatever it returned.
int Finished(int status) {
    // Pushed out first, so that a write failing here already shows in cout.good() below.
    std::cout.flush();
    // Success does not clear errno, so a value left by some earlier call would otherwise be named
    // as the cause.
    errno = 0;
    // The flush tells of what was still buffered, ferror and good() of writes that failed earlier.
    // After such an earlier failure the flush may succeed with nothing left to write; errno is
    // then 0 and the message gives no cause.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout) && std::cout.good()) return status;
    // Copied before anything goes to cerr, since that output may change errno.
    const int failed = errno;
    std::cerr << "grimwalk: cannot write the standard output"
              << (failed != 0 ? std::string(": ") + std::strerror(failed) : std::string()) << '\n';
    // A command that returned 0 now ends with 1, one that returned 2 keeps its 2.
    return std::max(status, 1);
}

// Returns the chosen command's status, or 2 when the command line does not parse.
int Run(int argc, char** argv) {
    using namespace gw;
    CLI::App app{
        "Grimwalk: play a scene in a window or run it headless, check scene files, draw a run's map, print "
        "the "
        "scene file schema.",
        "grimwalk"};
    // Exactly one command: a bare `grimwalk` fails in the parse with status 2, so one of the tests
    // after it always holds.
    app.require_subcommand(1);

    SimOptions sim;
    CLI::App* simCommand = app.add_subcommand("sim", "Run a scene headless and print the game's log");
    simCommand->add_option("SCENE", sim.scene, "A scene of the game's list")->required();
    // capture_default_str copies the field's present value into the help text, so a default must
    // be set before this call to be shown.
    simCommand->add_option("--game", sim.game, "The game file")->capture_default_str();
    simCommand->add_option("--seconds", sim.seconds, "Game seconds to simulate")->capture_default_str();
    simCommand->add_option("--seed", sim.seed, "Seed of the world's random numbers")->capture_default_str();
    simCommand->add_option("--fps", sim.fps, "Frames per second, 1 to 1000")->capture_default_str();
    simCommand->add_option("--threads", sim.threads, "Engine worker threads (default: the machine's cores)")
        ->capture_default_str();
    simCommand->add_option("--log", sim.log, "Also append the log to this file");
    CLI::Option* input =
        simCommand->add_option("--input", sim.input, "An input track that drives the player");
    // Excluding --input makes the two together a parse error, so RunSim never gets both from here.
    simCommand
        ->add_option("--tracks", sim.tracks,
                     "A folder of input tracks, one a scene: each scene that becomes active plays "
                     "DIR/SCENE-demo.input.yaml from its load (again from its start when reached again), "
                     "and runs without input where there is none or it has ended; prints each scene's "
                     "story under its name and a table of the scenes")
        ->excludes(input);
    simCommand->add_option("--trace", sim.trace, "Write a trace of the run");
    simCommand->add_option("--map", sim.map,
                           "Draw a map of the run (PNG, or SVG when FILE ends in .svg); a folder ending in "
                           "'/' gets a map of each scene's part of the run, N-SCENE.png");
    simCommand->add_option("--settings", sim.settings,
                           "The stored settings file to read and write (default: none, the settings are "
                           "kept in memory from a first run's defaults)");
    simCommand->add_flag("--timestamps", sim.timestamps, "Print the game time before each log line");
    simCommand->add_flag("--fold-repeats", sim.foldRepeats,
                         "Print the log as a story: a run of one line once, with its count under it (an "
                         "NPC's line folds even when others speak in between), without markup or separator "
                         "lines, names as a person writes them; --log keeps the exact lines");

    PlayOptions play;
    CLI::App* playCommand = app.add_subcommand("play", "Play a scene in a window: keyboard, mouse and sound");
    playCommand->add_option("SCENE", play.run.scene, "A scene of the game's list (default: its first)");
    playCommand->add_option("--game", play.run.game, "The game file")->capture_default_str();
    playCommand->add_option("--seconds", play.run.seconds,
                            "Seconds to play (default: until the window closes)");
    playCommand->add_option("--seed", play.run.seed, "Seed of the world's random numbers")
        ->capture_default_str();
    playCommand->add_option("--fps", play.run.fps, "Frames per second, 1 to 1000")->capture_default_str();
    playCommand->add_option("--input", play.run.input, "An input track that plays in place of the keyboard");
    playCommand->add_option("--trace", play.run.trace, "Write a trace of the run");
    playCommand->add_option("--log", play.run.log, "Also append the log to this file");
    playCommand->add_option("--settings", play.run.settings,
                            "The stored settings file (default: the player's, "
                            "$XDG_CONFIG_HOME/grimwalk/settings.yaml)");
    playCommand->add_option("--size", play.size, "The window's size, WIDTHxHEIGHT")->capture_default_str();
    playCommand->add_flag("--fullscreen", play.fullScreen, "Fill the screen");
    playCommand->add_flag("--mute", play.mute, "No sound");
    CLI::Option* screenshot =
        playCommand->add_option("--screenshot", play.run.screenshot, "Write a PNG of the window at --at");
    CLI::Option* at = playCommand->add_option("--at", play.at, "Seconds from the start of the screenshot");
    // Needed both ways: --screenshot without --at, or --at without --screenshot, is a parse error.
    screenshot->needs(at);
    at->needs(screenshot);

    CheckOptions check;
    CLI::App* checkCommand = app.add_subcommand(
        "check",
        "Load files and report every error: NAME.input.yaml as an input track, game.yaml or the --game "
        "file as a game file, any other as a scene file");
    // Required, so an empty list is turned away by the parse before RunCheck's own test for it.
    checkCommand->add_option("FILE", check.files, "Scene files, input tracks and game files")->required();
    checkCommand->add_option("--game", check.game, "The game file, for its layers")->capture_default_str();

    MapOptions map;
    CLI::App* mapCommand = app.add_subcommand("map", "Draw the map of a run from its trace");
    mapCommand->add_option("TRACE", map.trace, "A trace written by sim --trace")->required();
    mapCommand
        ->add_option("--out", map.out,
                     "The map to write: PNG, or SVG when it ends in .svg; a folder ending in '/' gets a map "
                     "of each scene's part of the run, N-SCENE.png")
        ->required();

    std::string schemaKind = "scene";
    CLI::App* schemaCommand = app.add_subcommand(
        "schema",
        "Print the JSON Schema of scene files, input tracks or the game file (schemas/ keeps them)");
    schemaCommand->add_option("--kind", schemaKind, "scene, input or game")
        ->check(CLI::IsMember({"scene", "input", "game"}))
        ->capture_default_str();

    // CLI::Success is itself a ParseError, so it has to be caught first; the other way round
    // --help would be printed as an error and end with 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {  // --help
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "grimwalk: " << e.what() << '\n';
        return 2;
    }

    // An App converts to true when its command was named on the command line.
    if (*simCommand) {
        // False when the error stream goes to a file or a pipe.
        sim.progress = ::isatty(STDERR_FILENO) != 0;
        return RunSim(sim, std::cout, std::cerr);
    }
    if (*playCommand) {
        // Counted, not compared with the default: `--seconds` given with the default's own value
        // still counts as given.
        play.secondsGiven = playCommand->count("--seconds") > 0;
        // The player's own settings are played with; only a headless run keeps them in memory.
        if (play.run.settings.empty()) play.run.settings = StoredSettings::DefaultPath().string();
        return RunPlay(play, std::cout, std::cerr);
    }
    if (*checkCommand) {
        // Without --game, RunCheck makes do with a single layer, Default at 0, when the default
        // file does not exist; with it, the named file is loaded whether it exists or not.
        check.gameGiven = checkCommand->count("--game") > 0;
        return RunCheck(check, std::cout, std::cerr);
    }
    if (*mapCommand) return RunMap(map, std::cout, std::cerr);
    // IsMember has already refused other kinds in the parse, so the last branch means "scene".
    if (*schemaCommand) {
        if (schemaKind == "input") {
            std::cout << InputTrackSchema();
        } else if (schemaKind == "game") {
            std::cout << GameFileSchema();
        } else {
            World world;
            // The scene schema is written from the world's type catalogue, which has to be filled
            // first; the other two kinds need no world.
            RegisterAllTypes(world.Types());
            std::cout << SceneSchema(world.Types());
        }
    }
    // Reached by the schema command alone, as the others have returned.
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Comes before Run, whose options and strings already allocate.
    gw::EndProgramWhenOutOfMemory();
    try {
        // Finished stays inside the try because the message it builds allocates too.
        return Finished(Run(argc, argv));
    } catch (const std::bad_alloc&) {
        // No message built here: there may be no memory for one.
        std::cerr << "grimwalk: out of memory\n";
        return 1;
    }
}
