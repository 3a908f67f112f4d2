/*
 * Fills a registry with the component types of the engine and the game by handing each class to
 * the Add template in one straight run, with no condition and no state of its own. The includes
 * supply the class definitions, so a new component type takes two edits here: its header and its
 * Add line. The Add lines are grouped by the folder a class lives in, while the includes are
 * sorted by path. What a type exposes is not listed here: AIBehaviour and AIMace, for example,
 * declare their fields, operations and required companions in their own static Describe.
 */
#include "app/type_catalog.h"

#include "behaviours/ai_behaviour.h"
#include "behaviours/ai_behaviour_chase.h"
#include "behaviours/ai_behaviour_flee.h"
#include "behaviours/ai_behaviour_hide.h"
#include "behaviours/ai_mace.h"
#include "behaviours/mace_manager.h"
#include "behaviours/police_manager.h"
#include "interaction/code_generator.h"
#include "interaction/code_note.h"
#include "interaction/disable_objects_when_crouching.h"
#include "interaction/enable_when_player_near.h"
#include "interaction/event_on_trigger.h"
#include "interaction/interactable.h"
#include "interaction/keypad.h"
#include "interaction/kill_player.h"
#include "interaction/note.h"
#include "interaction/note_ui_functions.h"
#include "interaction/npc.h"
#include "minigames/bonk_quest_tracker.h"
#include "minigames/bonkable_npc.h"
#include "minigames/bonker.h"
#include "minigames/bonkie_controller.h"
#include "minigames/customer_timer.h"
#include "minigames/level_timer.h"
#include "minigames/rotary_spawner.h"
#include "minigames/trash_drop_point.h"
#include "navigation/ai_navigation.h"
#include "navigation/ai_navigation_path_follower.h"
#include "navigation/ai_navigation_wanderer.h"
#include "navigation/ai_pause.h"
#include "navigation/ai_progress_meter.h"
#include "navigation/path.h"
#include "navigation/path_waypoint.h"
#include "perception/line_of_sight.h"
#include "perception/set_collider_radius_by_loudness.h"
#include "perception/set_collider_radius_by_speed.h"
#include "perception/sound_on_collision.h"
#include "platform/animation_player.h"
#include "platform/animator.h"
#include "platform/box_collider.h"
#include "platform/camera.h"
#include "platform/camera_shake_feedback.h"
#include "platform/capsule_collider.h"
#include "platform/dialog_input.h"
#include "platform/dialog_writer.h"
#include "platform/feedback_player.h"
#include "platform/first_person_controller.h"
#include "platform/key_binding.h"
#include "platform/light.h"
#include "platform/material.h"
#include "platform/mesh_collider.h"
#include "platform/narrative_flowchart.h"
#include "platform/nav_agent.h"
#include "platform/nav_scatter.h"
#include "platform/physics.h"
#include "platform/post_process_volume.h"
#include "platform/rigid_body.h"
#include "platform/sound_feedback.h"
#include "platform/sound_source.h"
#include "platform/sphere_collider.h"
#include "platform/sprite_blend.h"
#include "platform/sprite_renderer.h"
#include "platform/text_label.h"
#include "platform/transform.h"
#include "platform/ui_button.h"
#include "platform/ui_flash_feedback.h"
#include "platform/ui_group.h"
#include "platform/ui_image.h"
#include "platform/ui_slider.h"
#include "platform/ui_toggle.h"
#include "platform/ui_toggle_group.h"
#include "presentation/billboard_direction_controller.h"
#include "presentation/camera_billboard.h"
#include "presentation/fade_light_by_distance.h"
#include "presentation/positioner.h"
#include "presentation/sprite_color_animator.h"
#include "sceneflow/button_noises.h"
#include "sceneflow/destroy_the_cutscene_music.h"
#include "sceneflow/load_scene_manager.h"
#include "sceneflow/load_scene_spaghetti.h"
#include "sceneflow/panel_activation.h"
#include "sceneflow/pause_2d.h"
#include "sceneflow/quit_game.h"
#include "sceneflow/retry_level.h"
#include "sceneflow/show_end.h"
#include "sceneflow/staart_show_ys.h"
#include "sceneflow/test_onlick.h"
#include "sceneflow/ui_fader.h"
#include "settings/scuffed_brightness.h"
#include "settings/settings_controller.h"
#include "settings/stupid_3d_settings.h"
#include "settings/text_settings.h"

namespace gw {

// One line per type, engine and game alike. A World adds SceneObject and Transform by itself;
// Transform is listed anyway so that a bare registry is complete too.
void RegisterAllTypes(TypeRegistry& types) {
    // Engine types run from here to KeyBinding, each with its header under platform; the game's
    // own types follow, folder by folder.
    types.Add<Transform>();
    types.Add<Camera>();
    types.Add<NavAgent>();
    types.Add<NavScatter>();
    types.Add<BoxCollider>();
    types.Add<SphereCollider>();
    types.Add<CapsuleCollider>();
    types.Add<MeshCollider>();
    types.Add<RigidBody>();
    // The frame order between Animator and AnimationPlayer does not come from their places in this
    // list. AnimationSystem sets it: players advance first and animators consume their triggers
    // afterwards, so a trigger set by a clip event still fires in the same frame.
    types.Add<Animator>();
    types.Add<AnimationPlayer>();
    types.Add<SoundSource>();
    types.Add<TextLabel>();
    types.Add<UIGroup>();
    types.Add<PostProcessVolume>();
    types.Add<SpriteRenderer>();
    types.Add<SpriteBlend>();
    types.Add<Light>();
    types.Add<Material>();
    types.Add<FeedbackPlayer>();
    types.Add<CameraShakeFeedback>();
    types.Add<UIFlashFeedback>();
    types.Add<SoundFeedback>();
    types.Add<UIButton>();
    types.Add<UIImage>();
    types.Add<UISlider>();
    types.Add<UIToggle>();
    types.Add<UIToggleGroup>();
    types.Add<NarrativeFlowchart>();
    types.Add<DialogWriter>();
    types.Add<DialogInput>();
    types.Add<FirstPersonController>();
    types.Add<KeyBinding>();
    // AIBehaviour and AIMace name AINavigation itself as a requirement and fetch it by that type
    // in OnCreate, so the plain navigator has an entry of its own beside the path follower and the
    // wanderer.
    types.Add<AINavigation>();
    types.Add<AINavigation_PathFollower>();
    types.Add<AINavigation_Wanderer>();
    types.Add<AIPause>();
    types.Add<AIProgressMeter>();
    types.Add<Path>();
    types.Add<PathWaypoint>();
    // The other required companion of AIBehaviour and AIMace: its OnTargetsAcquired event drives
    // the behaviours' reactions, and its ClosestTarget picks whom a mace spray is aimed at.
    types.Add<LineOfSight>();
    types.Add<SetColliderRadiusByLoudness>();
    types.Add<SetColliderRadiusBySpeed>();
    types.Add<SoundOnCollision>();
    // The base is a complete class and can be used by itself: such an NPC starts its default loop
    // and hears about sightings, but does not react, because the base's OnTargetsAcquired is
    // empty.
    types.Add<AIBehaviour>();
    // C++ offers no way to list the subclasses of a base, so the chase, flee and hide behaviours
    // each need a line although AIBehaviour is already registered.
    types.Add<AIBehaviour_Chase>();
    types.Add<AIBehaviour_Flee>();
    types.Add<AIBehaviour_Hide>();
    // The NPC's half of a spray; the flee and hide behaviours hold a reference to one.
    types.Add<AIMace>();
    // The two managers are looked up per world through their static Instance. A scene may leave
    // them out: AIMace and AIBehaviour::MakeTheCallOnce then log a warning and carry on.
    types.Add<MaceManager>();
    types.Add<PoliceManager>();
    types.Add<LoadSceneManager>();
    types.Add<LoadSceneSpaghetti>();
    types.Add<UIFader>();
    types.Add<PanelActivation>();
    types.Add<Pause2D>();
    types.Add<DestroyTheCutsceneMusic>();
    types.Add<ButtonNoises>();
    types.Add<StaartShowYS>();
    types.Add<ShowEnd>();
    types.Add<RetryLevel>();
    types.Add<QuitGame>();
    // The class name begins with a lower-case letter, unlike the others here, and C++ names are
    // case-sensitive.
    types.Add<testOnlick>();
    types.Add<Interactable>();
    types.Add<Note>();
    types.Add<CodeNote>();
    types.Add<NoteUIFunctions>();
    types.Add<CodeGenerator>();
    types.Add<Keypad>();
    types.Add<KillPlayer>();
    types.Add<EventOnTrigger>();
    types.Add<EnableWhenPlayerNear>();
    types.Add<NPC>();
    types.Add<DisableObjectsWhenCrouching>();
    types.Add<BonkieController>();
    types.Add<Bonker>();
    types.Add<BonkableNPC>();
    types.Add<TrashDropPoint>();
    types.Add<BonkQuestTracker>();
    types.Add<CustomerTimer>();
    types.Add<LevelTimer>();
    types.Add<RotarySpawner>();
    types.Add<CameraBillboard>();
    types.Add<BillboardDirectionController>();
    types.Add<SpriteColorAnimator>();
    types.Add<FadeLightByDistance>();
    types.Add<Positioner>();
    types.Add<SettingsController>();
    types.Add<TextSettings>();
    types.Add<Stupid3DSettings>();
    types.Add<ScuffedBrightness>();
}

}  // namespace gw
