#pragma once
// The service objects of the game scene and their editor values.

namespace bf {

class Scene;
struct ApiInfor;

/// The record a new install runs on: the house network's units for all three ad kinds.
ApiInfor DefaultApiInfor();
/// App configuration, remote update, tracking and ads, in the order their steps need.
void BuildServices(Scene& scene);

}  // namespace bf
