#include "app/check_command.h"

#include <filesystem>
#include <optional>

#include "app/loads_whole.h"
#include "app/type_catalog.h"
#include "engine/files/game_config.h"
#include "engine/files/input_track.h"
#include "engine/files/load_error.h"
#include "engine/files/scene_loader.h"
#include "engine/navigation/nav_mesh_builder.h"
#include "engine/physics/bullet_physics.h"

namespace gw {

namespace {

std::optional<GameConfig> LoadGame(const CheckOptions& options, std::ostream& err) {
    if (!options.gameGiven && !std::filesystem::exists(options.game)) {
        GameConfig bare;
        bare.layers["Default"] = 0;
        return bare;
    }
    try {
        return GameConfig::Load(options.game);
    } catch (const LoadError& e) {
        e.Print(err);
    }
    return std::nullopt;
}

enum class FileKind { Scene, InputTrack, Game };

// By the name, as the game lays its files out: NAME.input.yaml is an input track, game.yaml (or the
// --game file) a game file, anything else a scene file.
FileKind KindOf(const std::string& file, const CheckOptions& options) {
    const std::filesystem::path path(file);
    if (path.filename().string().ends_with(".input.yaml")) return FileKind::InputTrack;
    std::error_code error;
    if (path.filename() == "game.yaml" || std::filesystem::equivalent(path, options.game, error))
        return FileKind::Game;
    return FileKind::Scene;
}

// Throws LoadError for a file that does not load; a level that loads may still make no mesh, which is
// reported as a run would find it.
bool CheckScene(const std::string& file, const GameConfig& game, std::ostream& err) {
    World world;  // one per file, so that no file sees another's objects
    RegisterAllTypes(world.Types());
    world.AddService(std::make_unique<BulletPhysics>(world));  // as in a run: colliders get their shapes
    const SceneContents contents = SceneLoader(world, game).LoadFile(file, 0);
    NavMeshBuilder builder(contents.navMesh);
    builder.Add(contents.geometry);
    const BuiltNavMesh built = builder.Build();
    if (built.error.empty()) return true;
    err << contents.geometryWhere << ": navigation mesh: " << built.error << '\n';
    return false;
}

// True when the file loads whole; its error lines go to err otherwise.
bool CheckFile(const std::string& file, FileKind kind, const GameConfig& game, std::ostream& err) {
    return LoadsWhole(file, err, [&] {
        switch (kind) {
            case FileKind::Scene:
                return CheckScene(file, game, err);
            case FileKind::InputTrack:
                InputTrack::Load(file);
                return true;
            case FileKind::Game:
                GameConfig::Load(file);
                return true;
        }
        return false;
    });
}

}  // namespace

int RunCheck(const CheckOptions& options, std::ostream& out, std::ostream& err) {
    if (options.files.empty()) {
        err << "grimwalk: check needs at least one file\n";
        return 2;
    }
    const std::optional<GameConfig> game = LoadGame(options, err);
    if (!game) return 2;
    bool allGood = true;
    for (const std::string& file : options.files) {
        if (CheckFile(file, KindOf(file, options), *game, err)) {
            out << file << ": ok\n";
        } else {
            allGood = false;
        }
    }
    return allGood ? 0 : 2;
}

}  // namespace gw
