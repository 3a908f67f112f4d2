#pragma once

#include <ostream>
#include <string>

#include "engine/trace/trace_records.h"

namespace gw {

// Where a recorder writes its trace records, one line each; with no stream it writes nothing.
class TraceOut {
  public:
    explicit TraceOut(std::ostream* out) : out_(out) {}

    bool Writing() const { return out_ != nullptr; }

    template <typename TraceRecord>
    void Write(const TraceRecord& record) {
        if (out_ == nullptr) return;
        line_.clear();
        gw::Write(line_, record);
        line_ += '\n';
        out_->write(line_.data(), std::streamsize(line_.size()));
    }

  private:
    std::ostream* out_;
    std::string line_;  // reused: a record writes no new buffer once it has grown
};

}  // namespace gw
