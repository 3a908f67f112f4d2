#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ref.h"
#include "platform/world_service.h"

namespace gw {

class BonkableNPC;
class BonkieController;
class BonkQuestTracker;
class CustomerTimer;
class LevelTimer;
class RotarySpawner;
class World;

// Writes the minigames of a run into its trace: the bonk hand's state and sprite as they change, the
// contract's targets, each bonk and elimination and the contract's completion, customers coming, being
// served and walking out, the level clock starting, losing time and running out, and the scenery a rotary
// spawner laid out. Event positions are where it happened. What scenes loaded later hold is watched from
// the frame they come in.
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
        bool carried = false;  // seen in a hand
        bool eliminated = false;
        Ref<BonkieController> carrier;
    };
    struct Contract {
        Ref<BonkQuestTracker> tracker;
        bool told = false, completed = false;
    };
    struct Customer {
        Ref<CustomerTimer> timer;
        bool present = false;
        bool outcome = false;  // served or walked out in this visit
        float score = 0;       // the last serving's, to tell a new one
    };
    struct Clock {
        Ref<LevelTimer> timer;
        bool running = false;
        float timeGone = 0, delta = 0;  // as of the last record, and that frame's time
    };
    struct Spawner {
        Ref<RotarySpawner> spawner;
        bool told = false;
    };

    void Survey();  // watches what came in since the last look
    void Observe(Hand& hand);
    void Observe(Target& target);
    void Observe(Contract& contract);
    void Observe(Customer& customer);
    void Observe(Clock& clock);
    void Observe(Spawner& spawner);
    template <typename TraceRecord>
    void Write(const TraceRecord& record);

    World& world_;
    std::ostream& trace_;
    std::vector<Hand> hands_;
    std::vector<Target> targets_;
    std::vector<Contract> contracts_;
    std::vector<Customer> customers_;
    std::vector<Clock> clocks_;
    std::vector<Spawner> spawners_;
    uint64_t surveyedAt_ = ~uint64_t(0);  // the world's count of added components at the last survey
    std::string line_;
};

}  // namespace gw
