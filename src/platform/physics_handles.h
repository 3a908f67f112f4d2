#pragma once

#include "platform/handle.h"

namespace gw {

// A collider's or a rigid body's slot in the physics backend; a stale handle is refused rather than
// reaching another component, and one kind can never be passed for the other.
using ColliderHandle = Handle<struct ColliderTag>;
using BodyHandle = Handle<struct BodyTag>;

}  // namespace gw
