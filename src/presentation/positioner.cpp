/*
 * Places its object on request through named operations. OnCreate saves the starting position in
 * world and local coordinates, the setters leave those saved values alone, and the resets write
 * them back.
 */
#include "presentation/positioner.h"

namespace gw {

void Positioner::Describe(TypeBuilder<Positioner>& t) {
    // The casts pick one overload each; both go under the same name and differ only in argument
    // type.
    t.Op("SetGlobalPosition", static_cast<void (Positioner::*)(Vec3)>(&Positioner::SetGlobalPosition),
         {Arg("newPosition")});
    t.Op("SetGlobalPosition",
         static_cast<void (Positioner::*)(Ref<Transform>)>(&Positioner::SetGlobalPosition),
         {Arg("newPosition")});
    t.Op("SetLocalPosition", static_cast<void (Positioner::*)(Vec3)>(&Positioner::SetLocalPosition),
         {Arg("newPosition")});
    t.Op("SetLocalPosition", static_cast<void (Positioner::*)(Ref<Transform>)>(&Positioner::SetLocalPosition),
         {Arg("newPosition")});
    t.Op("ResetGlobalPosition", &Positioner::ResetGlobalPosition);
    t.Op("ResetLocalPosition", &Positioner::ResetLocalPosition);
}

void Positioner::OnCreate() {
    // Both are kept because they part once the parent moves. With an unrotated, unscaled parent at
    // x 5 and a local x of 2, the world x is 7; after the parent moves to 8, the global reset
    // gives 7 and the local one 10.
    initialGlobalPosition = GetTransform().Position();
    initialLocalPosition = GetTransform().LocalPosition();
}

void Positioner::SetGlobalPosition(Vec3 newPosition) {
    GetTransform().SetPosition(newPosition);
}

void Positioner::SetGlobalPosition(Ref<Transform> newPosition) {
    // An empty reference leaves the object in place. The position is read once, so later moves of
    // the other transform are not followed.
    if (const Transform* t = newPosition.Get()) GetTransform().SetPosition(t->Position());
}

void Positioner::SetLocalPosition(Vec3 newPosition) {
    GetTransform().SetLocalPosition(newPosition);
}

void Positioner::SetLocalPosition(Ref<Transform> newPosition) {
    if (const Transform* t = newPosition.Get()) GetTransform().SetLocalPosition(t->LocalPosition());
}

void Positioner::ResetGlobalPosition() {
    GetTransform().SetPosition(initialGlobalPosition);
}

void Positioner::ResetLocalPosition() {
    GetTransform().SetLocalPosition(initialLocalPosition);
}

}  // namespace gw
