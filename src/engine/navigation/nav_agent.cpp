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
    t.Traced();
}

void NavAgent::OnCreate() {
    backend_ = GetWorld().GetService<NavMesh>();
    if (backend_ != nullptr) handle_ = backend_->CreateAgent(*this);
}

void NavAgent::OnEnabled() {
    if (handle_) backend_->SetAgentEnabled(handle_, true);
}

void NavAgent::OnDisabled() {
    if (handle_) backend_->SetAgentEnabled(handle_, false);
}

void NavAgent::OnDestroyed() {
    if (handle_) backend_->FreeAgent(handle_);
    handle_ = {};
}

bool NavAgent::SetDestination(Vec3 target) {
    destination_ = target;
    return handle_ && backend_->SetAgentDestination(handle_, target);
}

Vec3 NavAgent::Velocity() const {
    return handle_ ? backend_->AgentVelocity(handle_) : Vec3(0);
}

float NavAgent::RemainingDistance() const {
    return handle_ ? backend_->AgentRemainingDistance(handle_) : std::numeric_limits<float>::infinity();
}

bool NavAgent::HasPath() const {
    return handle_ && backend_->AgentHasPath(handle_);
}

bool NavAgent::IsOnNavMesh() const {
    return handle_ && backend_->AgentOnMesh(handle_);
}

bool NavAgent::Warp(Vec3 position) {
    return handle_ && backend_->WarpAgent(handle_, position);
}

// Negative settings mean nothing to the crowd; a body needs some size.
void NavAgent::SetSpeed(float speed) {
    speed_ = std::max(speed, 0.0f);
    Changed();
}

void NavAgent::SetAcceleration(float acceleration) {
    acceleration_ = std::max(acceleration, 0.0f);
    Changed();
}

void NavAgent::SetAngularSpeed(float degreesPerSecond) {
    angularSpeed_ = std::max(degreesPerSecond, 0.0f);
}

void NavAgent::SetStoppingDistance(float distance) {
    stoppingDistance_ = std::max(distance, 0.0f);
}

void NavAgent::SetRadius(float radius) {
    radius_ = std::max(radius, 0.01f);
    Changed();
}

void NavAgent::SetHeight(float height) {
    height_ = std::max(height, 0.01f);
    Changed();
}

void NavAgent::SetAreaMask(int mask) {
    areaMask_ = mask;
    Changed();
}

void NavAgent::Changed() {
    if (handle_) backend_->UpdateAgent(handle_);
}

}  // namespace gw
