#pragma once

#include <array>
#include <streambuf>

namespace gw {

// An output stream buffer over a file descriptor, which it closes unless told the descriptor stays its
// owner's. It keeps the error number of the first write or close that failed, which a stream's state
// loses, so a full disk is reported with its reason.
class FileOutputBuffer final : public std::streambuf {
  public:
    enum class Closing { Closes, LeavesOpen };
    explicit FileOutputBuffer(int fd, Closing closing = Closing::Closes);
    ~FileOutputBuffer() override;  // closes, if Close has not: call Close to see a failure
    FileOutputBuffer(const FileOutputBuffer&) = delete;
    FileOutputBuffer& operator=(const FileOutputBuffer&) = delete;

    // Writes what is buffered and closes the file (or is done with it): 0, or the error number of the
    // first failure.
    int Close();
    int Error() const { return error_; }

  protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* data, std::streamsize size) override;
    int sync() override;

  private:
    bool WriteOut(const char* data, size_t size);
    bool Drain();

    int fd_;
    Closing closing_;
    int error_ = 0;
    std::array<char, 1 << 16> buffer_;
};

}  // namespace gw
