/*
 * Turns state that notes, killers, keypads, flowcharts and lines of sight hold anyway into events,
 * by comparing it at each look with what was remembered from the look before. Survey fills the
 * watch lists from one scene copy and takes the counts it finds as baselines; Observe then runs
 * through the lists, adds to the shared RunStory and writes the records. Nothing here is told by a
 * callback, so a change that comes and goes between two looks is not seen. The references may
 * outlive their objects, and so are tested before use.
 */
#include "app/moment_watch.h"

#include <algorithm>
#include <utility>

#include "app/run_story.h"
#include "interaction/keypad.h"
#include "interaction/kill_player.h"
#include "interaction/note.h"
#include "navigation/ai_navigation.h"
#include "perception/line_of_sight.h"
#include "platform/narrative_flowchart.h"
#include "platform/world.h"

namespace gw {

namespace {

// One Say command is enough, wherever it stands in the block; a block without one is never watched
// as a talk.
bool Says(const NarrativeBlock& block) {
    return std::any_of(block.commands.begin(), block.commands.end(),
                       [](const NarrativeCommand& c) { return c.kind == NarrativeCommand::Kind::Say; });
}

const char* OutcomeKind(Keypad::CheckOutcome outcome) {
    switch (outcome) {
        case Keypad::CheckOutcome::Accepted:
            return "accepted";
        case Keypad::CheckOutcome::Secret:
            return "secret";
        case Keypad::CheckOutcome::Rejected:
            // Leaves the switch for the return below, which also gives a value outside the three
            // cases a word.
            break;
    }
    return "rejected";
}

// Where the player was when it happened, or else where what made it happen is.
Vec3 PlaceOf(const SceneObject* player, const Component& maker) {
    return (player != nullptr ? player->GetTransform() : maker.GetTransform()).Position();
}

// Drops the entries whose object is gone; `ref` is the pointer to the member that holds the
// reference, so one template serves the five lists.
template <typename Watched>
void ForgetGone(std::vector<Watched>& watched, auto ref) {
    std::erase_if(watched, [&](const Watched& w) { return (w.*ref).Get() == nullptr; });
}

}  // namespace

MomentWatch::MomentWatch(World& world, TraceOut& out, RunStory& story)
    : world_(world), out_(out), story_(story) {}

bool MomentWatch::IsWatcher(const SceneObject& object) {
    return object.Get<LineOfSight>() != nullptr && object.Get<AINavigation>() == nullptr;
}

// Meant to run once for a scene copy: entries are appended without a look for ones already held,
// so a second survey of the same handle would tell its moments twice.
void MomentWatch::Survey(int sceneHandle) {
    ForgetGone(notes_, &WatchedNote::note);
    ForgetGone(killers_, &WatchedKiller::killer);
    ForgetGone(keypads_, &WatchedKeypad::keypad);
    ForgetGone(talks_, &WatchedTalk::flowchart);
    ForgetGone(watchers_, &Watcher::sight);
    world_.VisitObjects([&](SceneObject& object) {
        if (object.SceneHandle() != sceneHandle) return;
        if (Note* note = object.Get<Note>()) notes_.push_back({*note});
        // The kills so far are the baseline, so that a killer that comes with 2 kills is told
        // first when it reaches 3. The keypad's check count below works the same way.
        if (KillPlayer* killer = object.Get<KillPlayer>()) killers_.push_back({*killer, killer->Kills()});
        if (Keypad* keypad = object.Get<Keypad>()) keypads_.push_back({*keypad, keypad->LastCheck().count});
        if (NarrativeFlowchart* flowchart = object.Get<NarrativeFlowchart>()) {
            // A flowchart gets an entry for each block that speaks, so two of its blocks can be
            // talking at once and are told apart by name.
            for (const NarrativeBlock& block : flowchart->blocks)
                if (Says(block)) talks_.push_back({*flowchart, block.name});
        }
        if (IsWatcher(object)) watchers_.push_back({*object.Get<LineOfSight>()});
    });
}

void MomentWatch::Observe(const SceneObject* player) {
    ObserveNotes();
    ObserveKillers(player);
    ObserveKeypads(player);
    ObserveTalks(player);
    ObserveWatchers();
}

// A note is read when its gallery entry first takes clicks.
void MomentWatch::ObserveNotes() {
    for (WatchedNote& watched : notes_) {
        const Note* note = watched.note.Get();
        const UIButton* entry = note != nullptr ? note->GalleryEntry() : nullptr;
        // `read` latches: an entry that stops taking clicks and takes them again later is not a
        // second reading. A note whose entry takes clicks already when surveyed is told at the
        // first look.
        if (watched.read || entry == nullptr || !entry->interactable) continue;
        watched.read = true;
        ++story_.notesRead;
        EventRecord read{world_.GetTime().now, "note", "", note->GetObject().Name()};
        read.position = note->GetTransform().Position();
        out_.Write(read);
    }
}

// A killer kills when its count goes up.
void MomentWatch::ObserveKillers(const SceneObject* player) {
    for (WatchedKiller& watched : killers_) {
        const KillPlayer* killer = watched.killer.Get();
        if (killer == nullptr || killer->Kills() == watched.kills) continue;
        // Moves the baseline up to this look's count; without it the same death would be told
        // again every frame.
        watched.kills = killer->Kills();
        ++story_.deaths;
        EventRecord death{world_.GetTime().now, "death", "", killer->GetObject().Name()};
        death.position = PlaceOf(player, *killer);
        out_.Write(death);
    }
}

// Each check of an entry; checks that come more than one to a frame are told by the last of them.
void MomentWatch::ObserveKeypads(const SceneObject* player) {
    for (WatchedKeypad& watched : keypads_) {
        const Keypad* keypad = watched.keypad.Get();
        if (keypad == nullptr || keypad->LastCheck().count == watched.checks) continue;
        const Keypad::Check& check = keypad->LastCheck();
        // Must come before the baseline moves. With 2 checks known and a count of 4, entries grows
        // by 2, while one event is written and one outcome counted, that of the fourth check.
        story_.entries += check.count - watched.checks;
        watched.checks = check.count;
        if (check.outcome == Keypad::CheckOutcome::Accepted) ++story_.accepted;
        if (check.outcome == Keypad::CheckOutcome::Secret) ++story_.secrets;
        EventRecord event{world_.GetTime().now, OutcomeKind(check.outcome), keypad->GetObject().Name(),
                          check.entry};
        event.position = PlaceOf(player, *keypad);
        out_.Write(event);
    }
}

void MomentWatch::ObserveTalks(const SceneObject* player) {
    for (WatchedTalk& watched : talks_) {
        const NarrativeFlowchart* flowchart = watched.flowchart.Get();
        if (flowchart == nullptr) continue;
        const bool talking = flowchart->IsExecuting(watched.block);
        // Acts on the change alone: a start writes "talk" and counts, an end writes "talked" and
        // does not count, and a block that goes on talking writes nothing.
        if (talking == watched.talking) continue;
        watched.talking = talking;
        if (talking) ++story_.talks;
        EventRecord event{world_.GetTime().now, talking ? "talk" : "talked", flowchart->GetObject().Name(),
                          watched.block};
        event.position = PlaceOf(player, *flowchart);
        out_.Write(event);
    }
}

// A sighting is a target coming into sight that was not in sight at the last look.
void MomentWatch::ObserveWatchers() {
    for (Watcher& watcher : watchers_) {
        const LineOfSight* sight = watcher.sight.Get();
        if (sight == nullptr) continue;
        // The exchange returns the old flag and sets it in one step, so "calm" is written once and
        // ahead of the watcher's first sighting.
        if (!std::exchange(watcher.observed, true))
            out_.Write(ActivityRecord{world_.GetTime().now, sight->GetObject().Name(), "calm"});
        const std::vector<Ref<Transform>>& visible = sight->visibleTargets;
        for (size_t i = 0; i < visible.size(); ++i) {
            const Transform* target = visible[i].Get();
            // Compares the objects referred to. A target is new if the last look did not have it
            // and it does not stand earlier in this list: with A seen before and A, B, B visible
            // now, A is skipped, the first B is told and the second B is skipped.
            const auto same = [&](const Ref<Transform>& other) { return other.Get() == target; };
            if (target == nullptr || std::any_of(watcher.seen.begin(), watcher.seen.end(), same) ||
                std::any_of(visible.begin(), visible.begin() + long(i), same))
                continue;
            ++story_.sightings;
            const Transform& self = sight->GetTransform();
            EventRecord spotted{world_.GetTime().now, "spotted", sight->GetObject().Name(), target->Name()};
            spotted.position = self.Position();
            spotted.heading = self.EulerAngles().y;
            spotted.viewRadius = sight->viewRadius;
            spotted.viewAngle = sight->viewAngle;
            out_.Write(spotted);
        }
        // Replaces the list instead of adding to it, so a target that leaves sight and comes back
        // counts as a new sighting.
        watcher.seen.assign(visible.begin(), visible.end());
    }
}

}  // namespace gw
