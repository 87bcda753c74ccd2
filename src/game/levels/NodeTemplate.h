#pragma once

#include <functional>

namespace clawline {

class Scene;
class SceneNode;

/// A template (prefab): making a copy calls the factory, which builds the copy under parent (or
/// at the root) and returns its root node.
using NodeTemplate = std::function<SceneNode&(Scene&, SceneNode* parent)>;

} // namespace clawline
