#include "report/run_trace.h"

#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <streambuf>
#include <system_error>
#include <utility>

#include "engine/files/regular_file.h"

namespace gw {

namespace {

using Json = nlohmann::json;

// Takes in a frame read before. Objects that first show in or after the frame that tells of an added
// scene are that scene's, unless they are the first seen at all.
void TakeFrame(const FrameRecord& frame, RunTrace& trace) {
    if (frame.t >= trace.sceneEnd) return;
    const bool added = frame.t >= trace.sceneAdded && !(trace.trails.empty() && trace.scenery.empty());
    for (const FrameObject& object : frame.objects) {
        auto trail = trace.trails.find(object.path);
        if (trail == trace.trails.end()) {
            if (added) continue;
            trail = trace.trails.try_emplace(object.path).first;
        }
        trail->second.push_back({frame.frame, frame.t, object.position, object.rotation.y});
        if (!object.sprite && !object.light) continue;
        const auto [it, first] = trace.scenery.try_emplace(object.path);
        RunTrace::Scenery& prop = it->second;
        if (first) prop.since = frame.t;
        prop.position = object.position;
        if (object.sprite) prop.sprite = object.sprite;
        if (object.light) {
            prop.light = object.light;
            const float intensity = object.light->intensity;
            prop.dimmest = first ? intensity : std::min(prop.dimmest, intensity);
            prop.brightest = first ? intensity : std::max(prop.brightest, intensity);
        }
    }
}

// Reads a frame, to be taken in once the record after it is read: that record may tell of a scene
// loaded in it, whose objects are then the new scene's.
void ReadFrame(const Json& json, RunTrace& trace, std::optional<FrameRecord>& pending) {
    FrameRecord frame{trace.frames + 1, float(trace.endTime)};
    Read(json, frame);
    if (pending) TakeFrame(*pending, trace);
    trace.frames = std::max(trace.frames, frame.frame);
    trace.endTime = std::max(trace.endTime, double(frame.t));
    pending = std::move(frame);
}

// The frame the load is told in is the new scene's first already.
void EndScene(RunTrace& trace, double t) {
    trace.sceneEnd = t;
    for (auto& [path, samples] : trace.trails) {
        while (!samples.empty() && samples.back().t >= t)
            samples.pop_back();
    }
}

// Reads one record of the kind, a missing time meaning the time of the records before it.
template <typename Record>
Record ReadTimed(const Json& json, RunTrace& trace) {
    Record record;
    record.t = float(trace.endTime);
    Read(json, record);
    trace.endTime = std::max(trace.endTime, double(record.t));
    return record;
}

// The record's type, or nothing for a line that is no record of ours.
std::string TypeOf(const Json& json) {
    if (!json.is_object()) return {};
    const auto type = json.find("type");
    return type != json.end() && type->is_string() ? type->get<std::string>() : std::string();
}

// Reads one record into the trace; a frame waits in pending until the next record is read.
void ReadRecord(const Json& json, RunTrace& trace, std::optional<FrameRecord>& pending) {
    if (!json.is_object()) throw TraceRecordError("expected a JSON object");
    const std::string name = TypeOf(json);
    if (name == "frame") {
        ReadFrame(json, trace, pending);
        return;
    }
    if (name == "scene" && trace.scene.given) {
        RunTrace::LaterScene& later = trace.laterScenes.emplace_back();
        later.t = trace.endTime;
        Read(json, later);
    } else if (name == "scene") {
        Read(json, trace.scene);
        trace.scene.given = true;
    } else if (name == "activity") {
        trace.activities.push_back(ReadTimed<ActivityRecord>(json, trace));
    } else if (name == "event") {
        const EventRecord& event = trace.events.emplace_back(ReadTimed<EventRecord>(json, trace));
        if (event.kind == "loaded" && event.t < trace.sceneEnd) EndScene(trace, event.t);
        // The frame that tells of the load comes before it, with the added scene's objects in it.
        if (event.kind == "added" && event.t < trace.sceneAdded) trace.sceneAdded = event.t;
    } else if (name == "line") {
        trace.lines.push_back(ReadTimed<LineRecord>(json, trace));
    } else if (name == "log") {
        ReadTimed<LogRecord>(json, trace);
    } else if (name == "end") {
        EndRecord end = ReadTimed<EndRecord>(json, trace);
        trace.ended = true;
        trace.frames = std::max(trace.frames, end.frames);
    }
    if (pending) TakeFrame(*pending, trace);
    pending.reset();
}

// Routes each record to the part of the scene it happened in: a part ends with a load in place of its
// scene, or with its scene's unloading once another was added. The frame that tells of either is the
// next scene's first, and comes before the event: it is kept until the next part may need it. What the
// added scene's NPCs did and what happened after it came in go with it when it takes over.
class PartReader {
  public:
    explicit PartReader(std::vector<RunTrace>& parts) : parts_(parts) { parts_.emplace_back(); }

    void Read(const Json& json) {
        RunTrace& part = parts_.back();
        const bool open = std::isinf(part.sceneEnd);
        ReadRecord(json, part, pending_);
        const std::string name = TypeOf(json);
        if (name == "frame") {
            lastFrame_ = *pending_;
        } else if (name == "scene" && awaitingScene_) {
            // Where the part before went, for its title.
            RunTrace::LaterScene& next = parts_[parts_.size() - 2].laterScenes.emplace_back();
            static_cast<SceneRecord&>(next) = part.scene;
            next.t = part.sceneStart;
            awaitingScene_ = false;
        } else if (name == "event" && open && !std::isinf(part.sceneEnd)) {
            Begin(part.sceneEnd, nullptr);
        } else if (name == "event" && open && Unloads(part, part.events.back())) {
            // A scene added behind a loading screen takes over as the part's scene goes.
            const double t = part.events.back().t;
            EndScene(part, t);
            const SceneRecord next = part.laterScenes.back();
            Begin(t, &next);
            HandOver(parts_[parts_.size() - 2], parts_.back());
        } else if (name == "event" && open && !added_ && part.events.back().kind == "added") {
            added_ = Mark{part.events.size(), part.activities.size()};
        }
    }

    void Finish() {
        if (pending_) TakeFrame(*pending_, parts_.back());
        pending_.reset();
    }

  private:
    struct Mark {
        size_t events, activities;
    };

    static bool Unloads(const RunTrace& part, const RunTrace::Event& event) {
        return event.kind == "unloaded" && part.scene.given && event.target == part.scene.name &&
               !part.laterScenes.empty();
    }

    // The next part from t on, with its scene when it was told already, else awaiting its record.
    void Begin(double t, const SceneRecord* scene) {
        RunTrace& before = parts_.back();
        before.endTime = t;
        before.ended = true;  // it ended with its scene, whatever became of the run
        RunTrace& part = parts_.emplace_back();
        part.sceneStart = part.endTime = t;
        part.frames = parts_[parts_.size() - 2].frames;
        awaitingScene_ = scene == nullptr;
        if (scene != nullptr) {
            static_cast<SceneRecord&>(part.scene) = *scene;
            part.scene.given = true;
        }
        if (lastFrame_ && lastFrame_->t >= t) TakeFrame(*lastFrame_, part);
        pending_.reset();
    }

    // Moves what came after the added scene's arrival from the part before into its own: the events but
    // the scene changes, and the activities of its NPCs.
    void HandOver(RunTrace& before, RunTrace& after) {
        if (!added_) return;
        const Mark mark = *added_;
        added_.reset();
        const auto from = before.events.begin() + std::ptrdiff_t(std::min(mark.events, before.events.size()));
        const auto moved = std::stable_partition(from, before.events.end(), [](const RunTrace::Event& e) {
            return e.kind == "added" || e.kind == "unloaded";
        });
        after.events.insert(after.events.begin(), moved, before.events.end());
        before.events.erase(moved, before.events.end());
        std::set<std::string> npcs;
        for (const RunTrace::Npc& npc : after.scene.npcs)
            npcs.insert(npc.name);
        const auto since =
            before.activities.begin() + std::ptrdiff_t(std::min(mark.activities, before.activities.size()));
        const auto theirs =
            std::stable_partition(since, before.activities.end(),
                                  [&](const RunTrace::Activity& a) { return !npcs.contains(a.npc); });
        after.activities.insert(after.activities.begin(), theirs, before.activities.end());
        before.activities.erase(theirs, before.activities.end());
    }

    std::vector<RunTrace>& parts_;
    std::optional<FrameRecord> pending_, lastFrame_;
    std::optional<Mark> added_;  // where the records after a scene's arrival begin in the open part
    bool awaitingScene_ = false;
};

// Past this a line is no record the recorder writes (a frame of as many objects as a world may hold is
// well under it), and holding it whole would cost memory without end on a file with no line breaks.
constexpr size_t kMaxLineBytes = size_t(64) << 20;

// The next line, without its break, into `line`; false at the end of the input. A line longer than the
// bound stops there with `tooLong` set.
bool NextLine(std::istream& in, std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    std::streambuf& buffer = *in.rdbuf();
    for (;;) {
        const std::streambuf::int_type c = buffer.sbumpc();
        if (std::streambuf::traits_type::eq_int_type(c, std::streambuf::traits_type::eof()))
            return !line.empty();
        if (c == '\n') return true;
        if (line.size() == kMaxLineBytes) {
            tooLong = true;
            return true;
        }
        line.push_back(std::streambuf::traits_type::to_char_type(c));
    }
}

template <typename Reader>
bool ParseLines(std::istream& in, const std::string& name, Reader read, std::string& error) {
    int number = 0;
    bool tooLong = false;
    for (std::string line; NextLine(in, line, tooLong);) {
        ++number;
        if (tooLong) {
            error = fmt::format("{}:{}: the line is longer than {} bytes", name, number, kMaxLineBytes);
            return false;
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        const Json record = Json::parse(line, nullptr, false);
        if (record.is_discarded()) {
            error = fmt::format("{}:{}: not a JSON line", name, number);
            return false;
        }
        try {
            read(record);
        } catch (const TraceRecordError& e) {
            const std::string type = TypeOf(record);
            error =
                fmt::format("{}:{}: {}{}", name, number, type.empty() ? "" : type + " record: ", e.what());
            return false;
        }
    }
    if (number == 0) {
        error = fmt::format("{}: the trace is empty", name);
        return false;
    }
    return true;
}

// Reads an open file through a stream. A failed read ends the input and is kept to be told.
class DescriptorBuffer : public std::streambuf {
  public:
    explicit DescriptorBuffer(int fd) : fd_(fd) {}
    int Failure() const { return failure_; }

  protected:
    int_type underflow() override {
        ssize_t n = 0;
        do {
            n = ::read(fd_, buffer_, sizeof buffer_);
        } while (n < 0 && errno == EINTR);
        if (n < 0) failure_ = errno;
        if (n <= 0) return traits_type::eof();
        setg(buffer_, buffer_, buffer_ + n);
        return traits_type::to_int_type(buffer_[0]);
    }

  private:
    int fd_;
    int failure_ = 0;
    char buffer_[65536];
};

// Parses a trace file with `parse`; only a regular file is opened, so a FIFO or a device is refused
// rather than waited on or read without end.
template <typename Parse>
bool ReadTraceFile(const std::filesystem::path& file, Parse parse, std::string& error) {
    RegularFile opened;
    if (const std::optional<std::string> why = opened.Open(file)) {
        error = fmt::format("{}: cannot read the file: {}", file.string(), *why);
        return false;
    }
    DescriptorBuffer buffer(opened.Descriptor());
    std::istream in(&buffer);
    if (!parse(in)) return false;
    if (buffer.Failure() != 0) {
        error = fmt::format("{}: cannot read the file: {}", file.string(),
                            std::error_code(buffer.Failure(), std::generic_category()).message());
        return false;
    }
    return true;
}

}  // namespace

bool ParseRunTrace(std::istream& in, const std::string& name, RunTrace& trace, std::string& error) {
    trace = RunTrace{};
    std::optional<FrameRecord> pending;
    if (!ParseLines(
            in, name, [&](const Json& record) { ReadRecord(record, trace, pending); }, error))
        return false;
    if (pending) TakeFrame(*pending, trace);
    return true;
}

bool ReadRunTrace(const std::filesystem::path& file, RunTrace& trace, std::string& error) {
    return ReadTraceFile(
        file, [&](std::istream& in) { return ParseRunTrace(in, file.string(), trace, error); }, error);
}

bool ParseRunTraceParts(std::istream& in, const std::string& name, std::vector<RunTrace>& parts,
                        std::string& error) {
    parts.clear();
    PartReader reader(parts);
    if (!ParseLines(
            in, name, [&](const Json& record) { reader.Read(record); }, error))
        return false;
    reader.Finish();
    return true;
}

bool ReadRunTraceParts(const std::filesystem::path& file, std::vector<RunTrace>& parts, std::string& error) {
    return ReadTraceFile(
        file, [&](std::istream& in) { return ParseRunTraceParts(in, file.string(), parts, error); }, error);
}

}  // namespace gw
