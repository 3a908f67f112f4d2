#pragma once

#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

namespace gw {

// Every problem found in a file, each as "FILE:LINE:COL: message". Loading throws
// it only once the whole file has been read, so that all of them are reported.
class LoadError : public std::runtime_error {
  public:
    explicit LoadError(std::vector<std::string> errors);
    const std::vector<std::string>& Errors() const { return errors_; }
    void Print(std::ostream& out) const;  // each on a line of its own

  private:
    std::vector<std::string> errors_;
};

}  // namespace gw
