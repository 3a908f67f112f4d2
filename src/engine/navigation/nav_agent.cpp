/*
 * Holds one agent's settings and passes its requests to the world's NavMesh backend through a
 * handle taken in OnCreate and given up in OnDestroyed. Setters clamp the value, store it in
 * params_ and send the whole set on through Changed. While there is no handle, requests do nothing
 * or return a neutral answer, so the component also works in a world without navigation.
 */
#include "platform/nav_agent.h"

#include <algorithm>
#include <limits>

#include "platform/world.h"

namespace gw {

void NavAgent::Describe(TypeBuilder<NavAgent>& t) {
    t.Property("speed", &NavAgent::Speed, &NavAgent::SetSpeed);
    t.Property("acceleration", &NavAgent::Acceleration, &NavAgent::SetAcceleration);
    t.Property("angularSpeed", &NavAgent::AngularSpeed, &NavAgent::SetAngularSpeed);
    t.Property("stoppingDistance", &NavAgent::StoppingDistance, &NavAgent::SetStoppingDistance);
    t.Property("radius", &NavAgent::Radius, &NavAgent::SetRadius);
    t.Property("height", &NavAgent::Height, &NavAgent::SetHeight);
    t.Property("areaMask", &NavAgent::AreaMask, &NavAgent::SetAreaMask);
    t.Op("SetDestination", &NavAgent::SetDestination, {Arg("target")});
    t.Op("Warp", &NavAgent::Warp, {Arg("position")});
    t.Op("WarpWithin", &NavAgent::WarpWithin, {Arg("position"), Arg("maxDistance")});
    t.Traced();
}

// handle_ is set only when a backend was found, so testing the handle elsewhere also covers a null
// backend_. Settings changed before this point reach the backend here, through params_.
void NavAgent::OnCreate() {
    backend_ = GetWorld().GetService<NavMesh>();
    if (backend_ != nullptr) handle_ = backend_->CreateAgent(GetTransform(), params_);
}

void NavAgent::OnEnabled() {
    if (handle_) backend_->SetAgentEnabled(handle_, true);
}

void NavAgent::OnDisabled() {
    if (handle_) backend_->SetAgentEnabled(handle_, false);
}

void NavAgent::OnDestroyed() {
    if (handle_) backend_->FreeAgent(handle_);
    // Clearing the handle makes later calls take the no-agent path instead of using a freed agent.
    handle_ = {};
}

NavPathStatus NavAgent::SetDestination(Vec3 target) {
    // The target is stored even when there is no agent to send to it.
    destination_ = target;
    return handle_ ? backend_->SetAgentDestination(handle_, target) : NavPathStatus::None;
}

Vec3 NavAgent::Velocity() const {
    return handle_ ? backend_->AgentVelocity(handle_) : Vec3(0);
}

float NavAgent::RemainingDistance() const {
    // Infinity, because zero would read as having arrived.
    return handle_ ? backend_->AgentRemainingDistance(handle_) : std::numeric_limits<float>::infinity();
}

bool NavAgent::HasPath() const {
    return handle_ && backend_->AgentHasPath(handle_);
}

bool NavAgent::IsOnNavMesh() const {
    return handle_ && backend_->AgentOnMesh(handle_);
}

bool NavAgent::Warp(Vec3 position) {
    // No distance is given, which leaves the search limit to the backend; WarpWithin passes the
    // caller's own.
    return handle_ && backend_->WarpAgent(handle_, position, std::nullopt);
}

bool NavAgent::WarpWithin(Vec3 position, float maxDistance) {
    return handle_ && backend_->WarpAgent(handle_, position, maxDistance);
}

// Negative settings mean nothing to the crowd; a body needs some size.
void NavAgent::SetSpeed(float speed) {
    params_.speed = std::max(speed, 0.0f);
    Changed();
}

void NavAgent::SetAcceleration(float acceleration) {
    params_.acceleration = std::max(acceleration, 0.0f);
    Changed();
}

void NavAgent::SetAngularSpeed(float degreesPerSecond) {
    params_.angularSpeed = std::max(degreesPerSecond, 0.0f);
    Changed();
}

void NavAgent::SetStoppingDistance(float distance) {
    params_.stoppingDistance = std::max(distance, 0.0f);
    Changed();
}

void NavAgent::SetRadius(float radius) {
    params_.radius = std::max(radius, 0.01f);
    Changed();
}

void NavAgent::SetHeight(float height) {
    params_.height = std::max(height, 0.01f);
    Changed();
}

void NavAgent::SetAreaMask(int mask) {
    // Stored unclamped, since every bit pattern is a valid mask; -1 selects all 32 areas.
    params_.areaMask = mask;
    Changed();
}

void NavAgent::Changed() {
    // Without a handle nothing is lost: params_ keeps the value for OnCreate to pass on.
    if (handle_) backend_->SetAgentParams(handle_, params_);
}

}  // namespace gw
