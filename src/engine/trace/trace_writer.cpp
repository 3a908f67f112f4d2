/*
 * Streams a running world as text, one JSON record per line. Log messages and debug lines arrive
 * through callbacks and are written at once, while Record takes a snapshot of the traced objects
 * whenever it is called. All three build their text in line_ and end in Flush, and the record
 * members are kept between calls to reuse their storage. The callbacks are registered in the
 * constructor and removed in the destructor, so the world and the stream must both outlive the
 * writer.
 */
#include "engine/trace/trace_writer.h"

#include "platform/light.h"
#include "platform/sprite_renderer.h"
#include "platform/text_label.h"
#include "platform/ui_group.h"
#include "platform/ui_image.h"
#include "platform/ui_slider.h"
#include "platform/ui_toggle.h"

namespace gw {

namespace {

// One component whose type is marked as traced is enough to include the whole object.
bool Traced(const SceneObject& object) {
    for (const auto& c : object.Components()) {
        if (c->Type().traced) return true;
    }
    return false;
}

}  // namespace

// Both callbacks capture this, so the writer must stay at the same address while they are
// registered.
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
    // The callbacks go first, so that nothing can call into a writer that is being destroyed.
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
        // Taken after any growth of the vector, which could move the entries.
        FrameObject& entry = frame_.objects[count++];
        entry.path = object.Path();
        entry.position = object.GetTransform().Position();
        entry.rotation = object.GetTransform().EulerAngles();
        const UIGroup* group = object.Get<UIGroup>();
        // Each optional is set or cleared every time, because a reused entry may hold the values
        // of another object from an earlier frame.
        entry.alpha = group != nullptr ? std::optional<float>(group->Alpha()) : std::nullopt;
        const TextLabel* label = object.Get<TextLabel>();
        if (label != nullptr) {
            // Created only when absent, so an existing string keeps its buffer.
            if (!entry.text) entry.text.emplace();
            entry.text->assign(label->Text());
            entry.fontSize = label->FontSize();
        } else {
            entry.text.reset();
            entry.fontSize.reset();
        }
        if (const SpriteRenderer* sprite = object.Get<SpriteRenderer>()) {
            if (!entry.sprite) entry.sprite.emplace();
            // A renderer without a sprite gives an empty name but still records its colour and
            // flips.
            entry.sprite->name.assign(sprite->sprite ? sprite->sprite->Name() : std::string_view());
            entry.sprite->color = sprite->color;
            entry.sprite->flipX = sprite->flipX;
            entry.sprite->flipY = sprite->flipY;
        } else {
            entry.sprite.reset();
        }
        const Light* light = object.Get<Light>();
        entry.light = light != nullptr
                          ? std::optional<TraceLight>({light->Intensity(), light->Range(), light->color})
                          : std::nullopt;
        const UIImage* image = object.Get<UIImage>();
        entry.image = image != nullptr ? std::optional<Color>(image->color) : std::nullopt;
        const UIToggle* toggle = object.Get<UIToggle>();
        entry.on = toggle != nullptr ? std::optional<bool>(toggle->IsOn()) : std::nullopt;
        const UISlider* slider = object.Get<UISlider>();
        entry.value = slider != nullptr ? std::optional<float>(slider->GetValue()) : std::nullopt;
    });
    // Drops leftovers: with 5 entries from the last frame and 3 objects now, the last 2 go.
    frame_.objects.resize(count);
    // Said when they change: most runs never touch them.
    const Color ambient = world_.GetLighting().AmbientColor();
    // Compared with the last recorded value, so a reader must carry the colour forward through
    // frames without the key.
    frame_.ambient = ambient != ambient_ ? std::optional<Color>(ambient) : std::nullopt;
    ambient_ = ambient;
    const Screen& s = world_.GetScreen();
    const TraceScreen screen{s.Width(), s.Height(), s.FullScreen()};
    frame_.screen = screen != screen_ ? std::optional<TraceScreen>(screen) : std::nullopt;
    screen_ = screen;
    // Cleared only after the visit, since a message logged meanwhile would use the same buffer.
    line_.clear();
    Write(line_, frame_);
    Flush();
}

// Hands the finished line to the stream in one write but does not flush the stream itself; only
// the destructor does.
void TraceWriter::Flush() {
    line_ += '\n';
    out_.write(line_.data(), std::streamsize(line_.size()));
}

}  // namespace gw
