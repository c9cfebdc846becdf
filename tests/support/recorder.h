#pragma once
// A component that writes down every engine step it receives, for order tests.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/physics/box_shape.h"

namespace bf::test {

/// Appends "<name>.<step>" to a shared log for each step.
class Recorder : public Component {
 public:
  Recorder(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
  void OnCreate() override { Note("create"); }
  void OnActivate() override { Note("enable"); }
  void OnStart() override { Note("start"); }
  void OnUpdate() override { Note("update"); }
  void OnPhysicsStep() override { Note("physics"); }
  void OnDeactivate() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }
  void OnContactBegin(BoxShape& other) override { Note("begin:" + other.GetObject().Name()); }
  void OnContactEnd(BoxShape& other) override { Note("end:" + other.GetObject().Name()); }
  void Note(const std::string& what) { log_->push_back(name_ + "." + what); }

 private:
  std::vector<std::string>* log_;
  std::string name_;
};

/// How many entries of `log` equal `entry`.
int Count(const std::vector<std::string>& log, const std::string& entry);
/// Index of the first `entry` in `log`, or -1.
int IndexOf(const std::vector<std::string>& log, const std::string& entry);

}  // namespace bf::test
