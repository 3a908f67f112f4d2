#include "engine/trace/trace_writer.h"

#include "platform/text_label.h"
#include "platform/ui_group.h"

namespace gw {

namespace {

bool Traced(const SceneObject& object) {
    for (const auto& c : object.Components()) {
        if (c->Type().traced) return true;
    }
    return false;
}

}  // namespace

TraceWriter::TraceWriter(World& world, std::ostream& out) : world_(world), out_(out) {
    sink_ = world_.GetLog().AddSink([this](LogLevel level, std::string_view text) {
        log_.t = world_.GetTime().now;
        log_.level = LogLevelName(level);
        log_.text = text;
        line_.clear();
        Write(line_, log_);
        Flush();
    });
    world_.Debug().SetListener([this](const DebugLine& l) {
        line_.clear();
        Write(line_, LineRecord{l.start, l.from, l.to, l.color, l.duration});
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
    frame_.frame = static_cast<long long>(time.frameCount);
    frame_.t = time.now;
    size_t count = 0;
    world_.VisitObjects([&](SceneObject& object) {
        if (!object.ActiveInHierarchy() || !Traced(object)) return;
        // The entries of earlier frames are reused.
        if (count == frame_.objects.size()) frame_.objects.emplace_back();
        FrameObject& entry = frame_.objects[count++];
        entry.path = object.Path();
        entry.position = object.GetTransform().Position();
        entry.rotation = object.GetTransform().EulerAngles();
        const UIGroup* group = object.Get<UIGroup>();
        entry.alpha = group != nullptr ? std::optional<float>(group->Alpha()) : std::nullopt;
        if (const TextLabel* label = object.Get<TextLabel>()) {
            if (!entry.text) entry.text.emplace();
            entry.text->assign(label->Text());
        } else {
            entry.text.reset();
        }
    });
    frame_.objects.resize(count);
    line_.clear();
    Write(line_, frame_);
    Flush();
}

void TraceWriter::Flush() {
    line_ += '\n';
    out_.write(line_.data(), std::streamsize(line_.size()));
}

}  // namespace gw
