// Narrative: flowcharts of typed variables and named blocks of commands (say, wait for a click, call,
// set, wait, execute), each block run as one of the world's timed routines; a dialog writer types what
// is said into a text label and waits for the dialog's click.

#include "platform/narrative_flowchart.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/scene_object.h"
#include "platform/world.h"

namespace gw {

namespace {

// The article goes by the variant's index, not by the spelling of the type name, so reordering
// NarrativeValue's alternatives would make the warnings read wrong.
std::string WithArticle(const NarrativeValue& value) {
    return fmt::format("{} {}", value.index() == 0 ? "an" : "a", NarrativeTypeName(value));
}

std::string WrongType(std::string_view name, const NarrativeValue& held, const NarrativeValue& asked) {
    return fmt::format("variable '{}' is {}, not {}", name, WithArticle(held), WithArticle(asked));
}

}  // namespace

void NarrativeFlowchart::Describe(TypeBuilder<NarrativeFlowchart>& t) {
    t.Field("variables", &NarrativeFlowchart::variables);
    t.Field("blocks", &NarrativeFlowchart::blocks);
    t.Field("dialogWriter", &NarrativeFlowchart::dialogWriter);
    t.Op("ExecuteBlock", &NarrativeFlowchart::ExecuteBlock, {Arg("blockName")});
    t.Op("StopAllBlocks", &NarrativeFlowchart::StopAllBlocks);
    t.Op("SetIntegerVariable", &NarrativeFlowchart::SetIntegerVariable, {Arg("name"), Arg("value")});
    t.Op("SetFloatVariable", &NarrativeFlowchart::SetFloatVariable, {Arg("name"), Arg("value")});
    t.Op("SetStringVariable", &NarrativeFlowchart::SetStringVariable, {Arg("name"), Arg("value")});
    t.Op("SetBooleanVariable", &NarrativeFlowchart::SetBooleanVariable, {Arg("name"), Arg("value")});
}

void NarrativeFlowchart::OnCreate() {
    // A writer that is already set is kept; the children are searched only when there is none.
    if (!dialogWriter) dialogWriter = GetInChildren<DialogWriter>(true);
}

void NarrativeFlowchart::Warn(const std::string& message) const {
    GetWorld().GetLog().Warning(fmt::format("NarrativeFlowchart on '{}': {}", Name(), message));
}

bool NarrativeFlowchart::HasBlock(std::string_view blockName) const {
    return std::any_of(blocks.begin(), blocks.end(),
                       [&](const NarrativeBlock& b) { return b.name == blockName; });
}

// An entry without a handle counts as running: it is the placeholder StartBlock lists while
// StartRoutine has not yet returned.
bool NarrativeFlowchart::IsExecuting(std::string_view blockName) const {
    for (const auto& [name, handle] : running_) {
        if (name == blockName && (!handle || IsRunning(handle))) return true;
    }
    return false;
}

// The result is dropped here, so a caller learns of a refused block only from the warning in the
// log.
void NarrativeFlowchart::ExecuteBlock(std::string blockName) {
    StartBlock(blockName);
}

// True means the block was started, even if it has already ended by the time this returns; false
// means it was refused with a warning. Execute relies on this to know whether there is anything to
// wait for. Of two blocks with the same name, only the first can be run.
bool NarrativeFlowchart::StartBlock(const std::string& blockName) {
    auto block = std::find_if(blocks.begin(), blocks.end(),
                              [&](const NarrativeBlock& b) { return b.name == blockName; });
    if (block == blocks.end()) {
        Warn(fmt::format("no block '{}'", blockName));
        return false;
    }
    if (IsExecuting(blockName)) {
        Warn(fmt::format("block '{}' is already running", blockName));
        return false;
    }
    // Finished routines are dropped here. Entries without a handle stay, since they belong to
    // blocks still inside their own StartRoutine call further up the stack.
    std::erase_if(running_, [this](const auto& entry) { return entry.second && !IsRunning(entry.second); });
    // Listed before its first step runs, so that a block that executes itself is refused.
    running_.emplace_back(blockName, RoutineHandle{});
    const RoutineHandle handle = StartRoutine(RunBlock(block->commands));
    // Looked up again by name, because the commands run inside StartRoutine may have started other
    // blocks or stopped them all, and a reference into running_ taken before would then dangle.
    auto placeholder = std::find_if(running_.begin(), running_.end(), [&](const auto& entry) {
        return entry.first == blockName && !entry.second;
    });
    if (placeholder == running_.end()) return true;
    if (handle) {
        placeholder->second = handle;
    } else {
        // Without a handle the placeholder must go, or IsExecuting would report the block as
        // running from then on and refuse each later start.
        running_.erase(placeholder);
    }
    return true;
}

void NarrativeFlowchart::StopAllBlocks() {
    for (const auto& entry : running_)
        StopRoutine(entry.second);
    running_.clear();
}

// The commands are taken by value so that the coroutine owns its copy across waits. Changes to the
// block while it runs take effect the next time it starts.
Routine NarrativeFlowchart::RunBlock(std::vector<NarrativeCommand> commands) {
    using Kind = NarrativeCommand::Kind;
    for (const NarrativeCommand& command : commands) {
        switch (command.kind) {
            case Kind::Call:
                command.call.Invoke();
                break;
            case Kind::Set:
                SetVariable(command.text, command.value);
                break;
            case Kind::Wait:
                co_await Wait::Seconds(command.seconds);
                break;
            case Kind::Execute: {
                // A refused block (one of those that led here, say) is not waited for: that would
                // wait for ever.
                if (!StartBlock(command.text)) break;
                // The test comes before the wait, so a block that has already ended, such as one
                // with only Set commands, costs no extra frame.
                while (IsExecuting(command.text))
                    co_await Wait::NextFrame();
                break;
            }
            // A line has two stages: writing it out, then waiting for a click if the command asks
            // for one. The writer may disappear during any wait, so its pointer is fetched again
            // from dialogWriter after each one.
            case Kind::Say: {
                DialogWriter* writer = dialogWriter.Get();
                if (writer == nullptr) {
                    Warn(fmt::format("no dialog writer, so '{}' is not said", command.text));
                    break;
                }
                DialogInput* listener = writer->Input();
                if (listener != nullptr) listener->ClearClicks();  // a click before the line is not for it
                writer->Write(command.text);
                while (writer != nullptr && writer->IsWriting()) {
                    co_await Wait::NextFrame();
                    writer = dialogWriter.Get();
                    // This leaves only the writing loop; the null test after it ends the command.
                    if (writer == nullptr) break;
                    DialogInput* input = writer->Input();
                    if (input != nullptr && input->ConsumeClick()) {
                        writer->Finish();  // a click while writing shows the whole line
                    } else {
                        writer->Advance(GetWorld().GetTime().delta);
                    }
                }
                // A line that needs no click lets the next command run as soon as it is written
                // out.
                if (!command.waitForClick || writer == nullptr) break;
                if (writer->Input() == nullptr) {
                    Warn("the dialog writer has no dialog input, so the line does not wait for a click");
                    break;
                }
                writer->SetAwaitingClick(true);
                bool clicked = false;
                while (!clicked) {
                    co_await Wait::NextFrame();
                    writer = dialogWriter.Get();
                    DialogInput* input = writer != nullptr ? writer->Input() : nullptr;
                    // A writer or input that has gone counts as a click, otherwise the block would
                    // wait for ever.
                    clicked = input == nullptr || input->ConsumeClick();
                }
                if (writer != nullptr) writer->SetAwaitingClick(false);
                break;
            }
        }
    }
}

bool NarrativeFlowchart::HasVariable(std::string_view name) const {
    return std::any_of(variables.begin(), variables.end(),
                       [&](const NarrativeVariable& v) { return v.name == name; });
}

template <class T>
const T* NarrativeFlowchart::Read(std::string_view name) const {
    for (const NarrativeVariable& v : variables) {
        if (v.name != name) continue;
        if (const T* value = std::get_if<T>(&v.value)) return value;
        // The default value is built only so that the warning can name the type asked for.
        Warn(WrongType(name, v.value, NarrativeValue(T{})));
        return nullptr;
    }
    Warn(fmt::format("no variable '{}'", name));
    return nullptr;
}

// A missing or mistyped variable reads as 0, just like one that holds 0. The other getters
// likewise fall back to 0.0, an empty string or false.
int NarrativeFlowchart::GetIntegerVariable(std::string_view name) const {
    const int* v = Read<int>(name);
    return v != nullptr ? *v : 0;
}

float NarrativeFlowchart::GetFloatVariable(std::string_view name) const {
    const float* v = Read<float>(name);
    return v != nullptr ? *v : 0.0f;
}

std::string NarrativeFlowchart::GetStringVariable(std::string_view name) const {
    const std::string* v = Read<std::string>(name);
    return v != nullptr ? *v : std::string();
}

bool NarrativeFlowchart::GetBooleanVariable(std::string_view name) const {
    const bool* v = Read<bool>(name);
    return v != nullptr && *v;
}

// Neither creates a variable nor changes its type: setting the integer 3 on a float variable
// holding 1.5 warns and leaves 1.5. A block's Set command comes through here too, and the block
// goes on after a refusal.
void NarrativeFlowchart::SetVariable(std::string_view name, const NarrativeValue& value) {
    for (NarrativeVariable& v : variables) {
        if (v.name != name) continue;
        if (v.value.index() == value.index()) {
            v.value = value;
        } else {
            Warn(WrongType(name, v.value, value));
        }
        return;
    }
    Warn(fmt::format("no variable '{}'", name));
}

void NarrativeFlowchart::SetIntegerVariable(std::string name, int value) {
    SetVariable(name, value);
}

// The argument's C++ type picks the variant's alternative, so this setter is refused on an integer
// variable even for a whole number such as 2.0.
void NarrativeFlowchart::SetFloatVariable(std::string name, float value) {
    SetVariable(name, value);
}

void NarrativeFlowchart::SetStringVariable(std::string name, std::string value) {
    // The move saves a copy into the temporary NarrativeValue; SetVariable then copies from that
    // into the variable.
    SetVariable(name, std::move(value));
}

void NarrativeFlowchart::SetBooleanVariable(std::string name, bool value) {
    SetVariable(name, value);
}

}  // namespace gw
