#pragma once

#include <string>

#include "platform/component.h"
#include "platform/type_info.h"

namespace gw {

// Lets scene data (a button, a narrative command) start a load with the loading screen by name alone.
// A scene played without the title has no scene loader: the level then replaces it by a plain load.
class LoadSceneSpaghetti : public Component {
  public:
    static void Describe(TypeBuilder<LoadSceneSpaghetti>& t);

    void Vantrelle(std::string levelToLoad);
};

}  // namespace gw
