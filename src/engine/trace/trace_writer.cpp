#include "engine/trace/trace_writer.h"

#include <fmt/format.h>

#include "engine/files/json_text.h"
#include "platform/text_label.h"
#include "platform/ui_group.h"

namespace gw {

namespace {

void AppendVec(std::string& out, Vec3 v) {
    fmt::format_to(std::back_inserter(out), "[{},{},{}]", v.x, v.y, v.z);
}

bool Traced(const SceneObject& object) {
    for (const auto& c : object.Components()) {
        if (c->Type().traced) return true;
    }
    return false;
}

}  // namespace

TraceWriter::TraceWriter(World& world, std::ostream& out) : world_(world), out_(out) {
    sink_ = world_.GetLog().AddSink([this](LogLevel level, std::string_view text) {
        line_.clear();
        fmt::format_to(std::back_inserter(line_), R"({{"type":"log","t":{},"level":"{}","text":)",
                       world_.GetTime().now, LogLevelName(level));
        AppendJsonString(line_, text);
        line_ += '}';
        Flush();
    });
    world_.Debug().SetListener([this](const DebugLine& l) {
        line_.clear();
        fmt::format_to(std::back_inserter(line_), R"({{"type":"line","t":{},"from":)", l.start);
        AppendVec(line_, l.from);
        line_ += R"(,"to":)";
        AppendVec(line_, l.to);
        fmt::format_to(std::back_inserter(line_), R"(,"color":[{},{},{},{}],"duration":{}}})", l.color.r,
                       l.color.g, l.color.b, l.color.a, l.duration);
        Flush();
    });
}

TraceWriter::~TraceWriter() {
    world_.GetLog().RemoveSink(sink_);
    world_.Debug().SetListener(nullptr);
    out_.flush();
}

void TraceWriter::Record() {
    const Time& time = world_.GetTime();
    line_.clear();
    fmt::format_to(std::back_inserter(line_), R"({{"type":"frame","frame":{},"t":{},"objects":[)",
                   time.frameCount, time.now);
    bool first = true;
    world_.VisitObjects([&](SceneObject& object) {
        if (!object.ActiveInHierarchy() || !Traced(object)) return;
        line_ += first ? "{\"path\":" : ",{\"path\":";
        first = false;
        AppendJsonString(line_, object.Path());
        line_ += ",\"position\":";
        AppendVec(line_, object.GetTransform().Position());
        line_ += ",\"rotation\":";
        AppendVec(line_, object.GetTransform().EulerAngles());
        if (const UIGroup* group = object.Get<UIGroup>())
            fmt::format_to(std::back_inserter(line_), R"(,"alpha":{})", group->Alpha());
        if (const TextLabel* label = object.Get<TextLabel>()) {
            line_ += R"(,"text":)";
            AppendJsonString(line_, label->Text());
        }
        line_ += '}';
    });
    line_ += "]}";
    Flush();
}

void TraceWriter::Flush() {
    line_ += '\n';
    out_.write(line_.data(), std::streamsize(line_.size()));
}

}  // namespace gw
