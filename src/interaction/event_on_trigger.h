#pragma once

#include <string>
#include <vector>

#include "platform/action_list.h"
#include "platform/collider.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/transform.h"
#include "platform/type_info.h"

namespace gw {

// A trigger volume that calls the scene's callbacks as counted bodies enter and leave, and when the last
// one has left. A body is counted once per entry, so one that entered twice must leave twice.
class EventOnTrigger : public Component {
  public:
    static void Describe(TypeBuilder<EventOnTrigger>& t);

    ActionList TriggerEntered;
    ActionList TriggerExited;
    ActionList TriggerEmpty;

    size_t OccupantCount() const { return currentOccupants.size(); }

    void OnTriggerEntered(Collider& other) override;
    void OnTriggerExited(Collider& other) override;

  protected:
    std::vector<std::string> triggerTags;
    std::vector<Ref<Transform>> currentOccupants;
};

}  // namespace gw
