#include "app/check_command.h"

#include <filesystem>
#include <optional>

#include "app/type_catalog.h"
#include "engine/files/game_config.h"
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
        for (const std::string& line : e.Errors())
            err << line << '\n';
    }
    return std::nullopt;
}

// True when the file loads whole; its error lines go to err otherwise.
bool CheckFile(const std::string& file, const GameConfig& game, std::ostream& err) {
    if (std::filesystem::is_directory(file)) {
        err << file << ": is a folder, not a scene file\n";
        return false;
    }
    World world;  // one per file, so that no file sees another's objects
    RegisterAllTypes(world.Types());
    world.AddService(std::make_unique<BulletPhysics>(world));  // as in a run: colliders get their shapes
    try {
        const SceneContents contents = SceneLoader(world, game).LoadFile(file, 0);
        // As a run would build it: a level that loads may still make no mesh.
        NavMeshBuilder builder(contents.navMesh);
        builder.Add(contents.geometry);
        const BuiltNavMesh built = builder.Build();
        if (built.error.empty()) return true;
        err << contents.geometryWhere << ": navigation mesh: " << built.error << '\n';
    } catch (const LoadError& e) {
        for (const std::string& line : e.Errors())
            err << line << '\n';
    } catch (const std::exception& e) {
        err << file << ": " << e.what() << '\n';
    }
    return false;
}

}  // namespace

int RunCheck(const CheckOptions& options, std::ostream& out, std::ostream& err) {
    if (options.files.empty()) {
        err << "grimwalk: check needs at least one scene file\n";
        return 2;
    }
    const std::optional<GameConfig> game = LoadGame(options, err);
    if (!game) return 2;
    bool allGood = true;
    for (const std::string& file : options.files) {
        if (CheckFile(file, *game, err)) {
            out << file << ": ok\n";
        } else {
            allGood = false;
        }
    }
    return allGood ? 0 : 2;
}

}  // namespace gw
