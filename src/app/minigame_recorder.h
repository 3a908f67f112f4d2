#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/ref.h"
#include "platform/world_service.h"

namespace gw {

class BonkableNPC;
class BonkieController;
class CustomerTimer;
class World;

// Writes the minigames of a run into its trace: the bonk hand's state and sprite as they change,
// eliminations, customers coming, being served and walking out, and the scenery a rotary spawner laid
// out. Event positions are where it happened.
class MinigameRecorder final : public WorldService {
  public:
    MinigameRecorder(World& world, std::ostream& trace);

    void Record() override;

  private:
    struct Hand {
        Ref<BonkieController> controller;
        std::string state, sprite;
    };
    struct Target {
        Ref<BonkableNPC> npc;
        bool eliminated = false;
    };
    struct Customer {
        Ref<CustomerTimer> timer;
        bool present = false;
        bool outcome = false;  // served or walked out in this visit
        float score = 0;       // the last serving's, to tell a new one
    };

    void RecordSpawned();
    void Observe(Hand& hand);
    void Observe(Target& target);
    void Observe(Customer& customer);
    template <typename TraceRecord>
    void Write(const TraceRecord& record);

    World& world_;
    std::ostream& trace_;
    std::vector<Hand> hands_;
    std::vector<Target> targets_;
    std::vector<Customer> customers_;
    bool spawnedRecorded_ = false;
    std::string line_;
};

}  // namespace gw
