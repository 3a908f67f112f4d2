/*
 * Watches the minigame objects in the world and writes a trace line when something about them
 * changes. The constructor collects the hands, targets and customers once, and each Record call
 * compares them with what was last seen, kept beside each reference. The copies under the spawners
 * are written just once, on the first call. All records go out through Write, one per line and
 * stamped with the world's current time.
 */
#include "app/minigame_recorder.h"

#include <fmt/format.h>

#include "engine/trace/trace_records.h"
#include "minigames/bonkable_npc.h"
#include "minigames/bonkie_controller.h"
#include "minigames/customer_timer.h"
#include "minigames/rotary_spawner.h"
#include "platform/world.h"

namespace gw {

// Objects that gain one of these components later are not picked up. One object can be entered in
// several lists.
MinigameRecorder::MinigameRecorder(World& world, std::ostream& trace) : world_(world), trace_(trace) {
    world_.VisitObjects([&](SceneObject& object) {
        if (BonkieController* hand = object.Get<BonkieController>()) hands_.push_back({*hand});
        if (BonkableNPC* npc = object.Get<BonkableNPC>()) targets_.push_back({*npc});
        if (CustomerTimer* timer = object.Get<CustomerTimer>()) customers_.push_back({*timer});
    });
}

void MinigameRecorder::Record() {
    // The spawners lay out their copies before their first frame: these are there at the first record.
    if (!spawnedRecorded_) RecordSpawned();
    for (Hand& hand : hands_)
        Observe(hand);
    for (Target& target : targets_)
        Observe(target);
    for (Customer& customer : customers_)
        Observe(customer);
}

// Writes the direct children of each spawner's transform, with the place they have at this moment.
// The flag is set even if no spawner is found, so the search isn't repeated.
void MinigameRecorder::RecordSpawned() {
    spawnedRecorded_ = true;
    world_.VisitObjects([&](SceneObject& object) {
        if (object.Get<RotarySpawner>() == nullptr) return;
        for (const Transform* copy : object.GetTransform().Children()) {
            EventRecord spawned{world_.GetTime().now, "spawned", copy->Name()};
            spawned.position = copy->Position();
            Write(spawned);
        }
    });
}

void MinigameRecorder::Observe(Hand& hand) {
    const BonkieController* controller = hand.controller.Get();
    if (controller == nullptr) return;
    const std::string_view state = EnumName(controller->CurrentHandState());
    const UIImage* image = controller->handImage.Get();
    // The choice yields a temporary string, which the reference keeps alive to the end of the
    // function. A missing image or sprite counts as an empty name.
    const std::string& sprite = image != nullptr && image->sprite ? image->sprite->Name() : std::string();
    if (state == hand.state && sprite == hand.sprite) return;
    hand.state = state;
    hand.sprite = sprite;
    Write(HandRecord{world_.GetTime().now, controller->Name(), hand.state, hand.sprite});
}

void MinigameRecorder::Observe(Target& target) {
    const BonkableNPC* npc = target.npc.Get();
    // Once set, the flag stays set, so a target is reported at most once even if it later stops
    // being eliminated.
    if (npc == nullptr || target.eliminated || !npc->eliminated()) return;
    target.eliminated = true;
    EventRecord eliminated{world_.GetTime().now, "eliminated", npc->Name()};
    eliminated.position = npc->GetTransform().Position();
    Write(eliminated);
}

// Follows a customer through visits: turning active starts one and takes the current score as the
// baseline, and the first outcome ends the reporting until the next arrival.
void MinigameRecorder::Observe(Customer& customer) {
    const CustomerTimer* timer = customer.timer.Get();
    if (timer == nullptr) return;
    const bool present = timer->IsActiveAndEnabled();
    EventRecord event{world_.GetTime().now, "customer", timer->Name()};
    event.position = timer->GetTransform().Position();
    if (present && !customer.present) {
        customer.outcome = false;
        customer.score = timer->floatScore;
        event.target = "arrives";
        Write(event);
    }
    // Stored before the early return, so that a customer leaving after an outcome is still noticed
    // and can arrive again.
    customer.present = present;
    if (customer.outcome) return;
    // The score is tested first and without asking for presence: a customer served and switched
    // off between two records still counts as served, and being served wins over running out of
    // time. With customerTime 30, a timeGone of exactly 30 walks out.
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

template <typename TraceRecord>
void MinigameRecorder::Write(const TraceRecord& record) {
    // The buffer is a member, so its memory can be reused from record to record.
    line_.clear();
    // The qualifier is needed because the member Write hides the free functions of that name.
    gw::Write(line_, record);
    line_ += '\n';
    trace_.write(line_.data(), std::streamsize(line_.size()));
}

}  // namespace gw
