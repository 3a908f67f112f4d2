#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/component.h"
#include "platform/dialog_writer.h"
#include "platform/narrative_block.h"
#include "platform/narrative_variable.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/type_info.h"

namespace gw {

// A flowchart of the narrative package: typed named variables that the game reads and writes by name,
// and named blocks of commands, each run as a timed routine on the flowchart. A wrong name or type
// is one warning and the type's empty value; nothing throws.
class NarrativeFlowchart final : public Component {
  public:
    static void Describe(TypeBuilder<NarrativeFlowchart>& t);

    std::vector<NarrativeVariable> variables;
    std::vector<NarrativeBlock> blocks;
    Ref<DialogWriter> dialogWriter;  // where says write; empty: the first writer on the object or below

    // Starts the block unless it is already running (one warning then, as for an unknown name).
    void ExecuteBlock(std::string blockName);
    void StopAllBlocks();
    bool HasBlock(std::string_view blockName) const;
    bool IsExecuting(std::string_view blockName) const;

    bool HasVariable(std::string_view name) const;
    int GetIntegerVariable(std::string_view name) const;
    float GetFloatVariable(std::string_view name) const;
    std::string GetStringVariable(std::string_view name) const;
    bool GetBooleanVariable(std::string_view name) const;
    void SetIntegerVariable(std::string name, int value);
    void SetFloatVariable(std::string name, float value);
    void SetStringVariable(std::string name, std::string value);
    void SetBooleanVariable(std::string name, bool value);
    // Keeps the variable's type: a value of another type is refused with a warning.
    void SetVariable(std::string_view name, const NarrativeValue& value);

    void OnCreate() override;

  private:
    template <class T>
    const T* Read(std::string_view name) const;
    void Warn(const std::string& message) const;
    bool StartBlock(const std::string& blockName);  // false when refused
    Routine RunBlock(std::vector<NarrativeCommand> commands);

    std::vector<std::pair<std::string, RoutineHandle>> running_;
};

}  // namespace gw
