/*
 * Looks the key's name up once at creation and invokes OnKeyDown in each frame the key goes down;
 * an unknown name is warned about once and never fires.
 */
#include "platform/key_binding.h"

#include <fmt/format.h>

#include "platform/world.h"

namespace gw {

void KeyBinding::Describe(TypeBuilder<KeyBinding>& t) {
    t.Field("key", &KeyBinding::key);
    t.Field("OnKeyDown", &KeyBinding::OnKeyDown);
}

void KeyBinding::OnCreate() {
    bound_ = KeyFromName(key);
    if (!bound_)
        GetWorld().GetLog().Warning(fmt::format("KeyBinding on '{}': unknown key '{}'", Name(), key));
}

void KeyBinding::OnFrame() {
    if (bound_ && GetWorld().GetInput().GetKeyDown(*bound_)) OnKeyDown.Invoke();
}

}  // namespace gw
