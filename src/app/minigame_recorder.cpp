/*
 * Turns the state of the minigames into trace lines by comparing each component, at every Record,
 * with what was kept of it before. Survey first brings the watch lists up to date with the world;
 * then an Observe overload for each kind decides whether something happened and passes a record to
 * Write. Entries hold Refs because a component can go away between surveys, so each Observe begins
 * by checking that its component is still there.
 */
#include "app/minigame_recorder.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/trace/trace_records.h"
#include "minigames/bonk_quest_tracker.h"
#include "minigames/bonkable_npc.h"
#include "minigames/bonkie_controller.h"
#include "minigames/customer_timer.h"
#include "minigames/level_timer.h"
#include "minigames/rotary_spawner.h"
#include "minigames/trash_drop_point.h"
#include "platform/world.h"

namespace gw {

namespace {

// Adds what is not watched yet; a scene loaded again brings new components, so a Ref tells them apart.
template <typename Watched, typename Type>
void WatchOnce(std::vector<Watched>& watched, Ref<Type> Watched::*ref, Type* component) {
    // Survey passes whatever Get returned, which is null for an object without this component. A
    // new entry keeps its default state, so the next Observe sees it as not yet reported.
    if (component == nullptr) return;
    const Ref<Type> added(*component);
    if (std::none_of(watched.begin(), watched.end(), [&](const Watched& w) { return w.*ref == added; })) {
        Watched& entry = watched.emplace_back();
        entry.*ref = added;
    }
}

// Rounds to hundredths and drops trailing zeros: 12.346 becomes "12.35 s" and 30 becomes "30 s".
std::string Seconds(float seconds) {
    return fmt::format("{:g} s", std::round(seconds * 100) / 100);
}

}  // namespace

MinigameRecorder::MinigameRecorder(World& world, std::ostream& trace) : world_(world), trace_(trace) {}

void MinigameRecorder::Survey() {
    // The exchange stores the current count and gives back the old one; when they are equal
    // nothing was added and the walk over all objects is spared. The starting value of ~0 lets the
    // first call through.
    if (std::exchange(surveyedAt_, world_.ComponentsAdded()) == world_.ComponentsAdded()) return;
    // Dead entries are dropped only when something was added, so until then the lists may hold
    // empty Refs.
    std::erase_if(hands_, [](const Hand& h) { return !h.controller; });
    std::erase_if(targets_, [](const Target& t) { return !t.npc; });
    std::erase_if(contracts_, [](const Contract& c) { return !c.tracker; });
    std::erase_if(customers_, [](const Customer& c) { return !c.timer; });
    std::erase_if(clocks_, [](const Clock& c) { return !c.timer; });
    std::erase_if(spawners_, [](const Spawner& s) { return !s.spawner; });
    world_.VisitObjects([&](SceneObject& object) {
        WatchOnce(hands_, &Hand::controller, object.Get<BonkieController>());
        WatchOnce(targets_, &Target::npc, object.Get<BonkableNPC>());
        WatchOnce(contracts_, &Contract::tracker, object.Get<BonkQuestTracker>());
        WatchOnce(customers_, &Customer::timer, object.Get<CustomerTimer>());
        WatchOnce(clocks_, &Clock::timer, object.Get<LevelTimer>());
        WatchOnce(spawners_, &Spawner::spawner, object.Get<RotarySpawner>());
    });
}

void MinigameRecorder::Record() {
    Survey();
    // The spawners lay out their copies before their first frame: these are there at the first record.
    for (Spawner& spawner : spawners_)
        Observe(spawner);
    for (Hand& hand : hands_)
        Observe(hand);
    for (Target& target : targets_)
        Observe(target);
    for (Contract& contract : contracts_)
        Observe(contract);
    for (Customer& customer : customers_)
        Observe(customer);
    for (Clock& clock : clocks_)
        Observe(clock);
}

void MinigameRecorder::Observe(Spawner& watched) {
    const RotarySpawner* spawner = watched.spawner.Get();
    // A spawner that is switched off is left untold and looked at again at the next record. Once
    // told, it is not read again, so children it gets later are not written.
    if (spawner == nullptr || watched.told || !spawner->IsActiveAndEnabled()) return;
    watched.told = true;
    const Transform* thing = spawner->thing.Get();
    for (const Transform* copy : spawner->GetTransform().Children()) {
        EventRecord spawned{world_.GetTime().now, "spawned", copy->Name(), thing ? thing->Name() : ""};
        spawned.position = copy->Position();
        Write(spawned);
    }
}

void MinigameRecorder::Observe(Hand& hand) {
    const BonkieController* controller = hand.controller.Get();
    if (controller == nullptr) return;
    const std::string_view state = EnumName(controller->CurrentHandState());
    const UIImage* image = controller->handImage.Get();
    const std::string& sprite = image != nullptr && image->sprite ? image->sprite->Name() : std::string();
    // Both strings start empty, so the first look at a hand normally writes its opening state;
    // after that a change in either one is enough.
    if (state == hand.state && sprite == hand.sprite) return;
    hand.state = state;
    hand.sprite = sprite;
    Write(HandRecord{world_.GetTime().now, controller->Name(), hand.state, hand.sprite});
}

void MinigameRecorder::Observe(Target& target) {
    const BonkableNPC* npc = target.npc.Get();
    if (npc == nullptr || target.eliminated) return;
    const float now = world_.GetTime().now;
    // Carried is never reset, so a target picked up again gives no second bonk. The carrier is
    // kept because the place of a later elimination may depend on it.
    if (!target.carried) {
        for (const Hand& hand : hands_) {
            if (hand.controller && hand.controller->heldNPC() == npc) {
                target.carried = true;
                target.carrier = hand.controller;
                EventRecord bonked{now, "bonked", npc->Name(), "carried"};
                bonked.position = npc->GetTransform().Position();
                Write(bonked);
            }
        }
    }
    if (!npc->eliminated()) return;
    target.eliminated = true;
    EventRecord eliminated{now, "eliminated", npc->Name(), "on the spot"};
    eliminated.position = npc->GetTransform().Position();
    if (npc->getTrashed) {
        // A target goes in the trash where the hand that carried it is: at the drop point nearest to it.
        const BonkieController* hand = target.carrier.Get();
        // Kept apart from eliminated.position, which the search below overwrites while distances
        // are still measured from here. Without a carrier, the target's own place is used.
        const Vec3 at = hand != nullptr ? hand->GetTransform().Position() : eliminated.position;
        eliminated.position = at;
        eliminated.target = "in the trash";
        float nearest = std::numeric_limits<float>::max();
        world_.VisitObjects([&](SceneObject& object) {
            const TrashDropPoint* drop = object.Get<TrashDropPoint>();
            if (drop == nullptr || !drop->IsActiveAndEnabled()) return;
            const Vec3 p = drop->GetTransform().Position();
            // With drop points 3 and 1.5 away, the second replaces the first; at equal distances
            // the one visited first stays. If no active one is found, the event keeps the hand's
            // or target's place and the plain "in the trash".
            if (const float d = Length(p - at); d < nearest) {
                nearest = d;
                eliminated.position = p;
                eliminated.target = "in the trash at " + object.Name();
            }
        });
    }
    Write(eliminated);
}

void MinigameRecorder::Observe(Contract& contract) {
    const BonkQuestTracker* tracker = contract.tracker.Get();
    if (tracker == nullptr || contract.completed || !tracker->IsActiveAndEnabled()) return;
    std::string names;
    // An empty list never counts as completed.
    bool all = !tracker->QuestNPCs.empty();
    for (const Ref<BonkableNPC>& target : tracker->QuestNPCs) {
        // A target that is gone is neither named nor holds up completion.
        if (!target) continue;
        names += (names.empty() ? "" : ", ") + target->Name();
        all = all && target->eliminated();
    }
    EventRecord event{world_.GetTime().now, "contract", tracker->Name(), names};
    const FirstPersonController* player = tracker->player.Get();
    event.position =
        player != nullptr ? player->GetTransform().Position() : tracker->GetTransform().Position();
    // Both events can be written in the same record, the contract first, when its targets are
    // already eliminated at the first look.
    if (!contract.told) {
        contract.told = true;
        Write(event);
    }
    if (all) {
        contract.completed = true;
        event.kind = "completed";
        Write(event);
    }
}

void MinigameRecorder::Observe(Customer& customer) {
    const CustomerTimer* timer = customer.timer.Get();
    if (timer == nullptr) return;
    const bool present = timer->IsActiveAndEnabled();
    EventRecord event{world_.GetTime().now, "customer", timer->Name()};
    event.position = timer->GetTransform().Position();
    // A new visit clears the last outcome and takes the current score as its baseline, so points
    // from an earlier visit are not taken for a serving.
    if (present && !customer.present) {
        customer.outcome = false;
        customer.score = timer->floatScore;
        event.target = "arrives, patience " + Seconds(timer->customerTime);
        Write(event);
    }
    customer.present = present;
    if (customer.outcome) return;
    // Tested before the patience and without asking for presence, so a serving still counts when
    // the customer leaves in that same frame. With a patience of 30, a customer not served stays
    // at 29.9 and walks out at 30. Either outcome is written once a visit.
    if (timer->floatScore != customer.score) {
        event.target = fmt::format("served: dishScore {}", timer->intScore);
    } else if (present && !(timer->timeGone < timer->customerTime)) {
        event.target = "walks out";
    } else {
        return;
    }
    customer.outcome = true;
    Write(event);
}

void MinigameRecorder::Observe(Clock& clock) {
    const LevelTimer* timer = clock.timer.Get();
    if (timer == nullptr) return;
    const bool running = timer->IsActiveAndEnabled();
    EventRecord event{world_.GetTime().now, "clock", timer->Name()};
    event.position = timer->GetTransform().Position();
    // A start skips the check for lost time, as the values kept from before it say nothing about
    // this run.
    if (running && !clock.running) {
        event.target = "starts: " + Seconds(timer->levelLength);
        Write(event);
    } else if (running) {
        // The clock drains by a frame's time after each record; more than that is time it lost.
        const float lost = timer->timeGone - clock.timeGone - clock.delta;
        // From 10 with a frame of 0.02, a clock now at 15.02 has lost 5 and one at 10.02 nothing.
        // The threshold keeps float rounding from being written as a loss.
        if (lost >= 0.01f) {
            event.target = "loses " + Seconds(lost);
            Write(event);
        }
    } else if (clock.running) {
        event.target = timer->timeGone < timer->levelLength ? "stops" : "runs out";
        Write(event);
    }
    // Kept at every record, running or not, since the next comparison needs exactly the previous
    // record's values.
    clock.running = running;
    clock.timeGone = timer->timeGone;
    clock.delta = world_.GetTime().delta;
}

template <typename TraceRecord>
void MinigameRecorder::Write(const TraceRecord& record) {
    // The one buffer is reused for each record, to spare an allocation per line.
    line_.clear();
    // Qualified, since inside the class the plain name finds this member template and not the free
    // function.
    gw::Write(line_, record);
    line_ += '\n';
    trace_.write(line_.data(), std::streamsize(line_.size()));
}

}  // namespace gw
