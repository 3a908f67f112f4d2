/*
 * Gathers stream output in a 64 KiB block and passes it to a file descriptor. Overflow, sync,
 * large writes and Close all empty the block through Drain, and the first error sticks in error_,
 * which stops further writing.
 */
#include "report/file_output_buffer.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace gw {

FileOutputBuffer::FileOutputBuffer(int fd, Closing closing) : fd_(fd), closing_(closing) {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

FileOutputBuffer::~FileOutputBuffer() {
    Close();
}

bool FileOutputBuffer::WriteOut(const char* data, size_t size) {
    // write may take only part of the data, so the rest is offered again; a call interrupted by a
    // signal is simply repeated.
    while (size > 0 && error_ == 0) {
        const ssize_t written = ::write(fd_, data, size);
        if (written < 0) {
            if (errno != EINTR) error_ = errno;
            continue;
        }
        data += written;
        size -= size_t(written);
    }
    return error_ == 0;
}

bool FileOutputBuffer::Drain() {
    const bool written = WriteOut(pbase(), size_t(pptr() - pbase()));
    // Empties the block even after a failure, so the stream always has room again.
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return written;
}

FileOutputBuffer::int_type FileOutputBuffer::overflow(int_type c) {
    if (!Drain()) return traits_type::eof();
    // Called with eof there is no character to store; not_eof gives a value that still means
    // success.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

std::streamsize FileOutputBuffer::xsputn(const char* data, std::streamsize size) {
    if (size <= epptr() - pptr()) {
        std::memcpy(pptr(), data, size_t(size));
        pbump(static_cast<int>(size));
        return size;
    }
    // Larger than the room left: what is buffered goes first, then this straight through.
    if (!Drain() || !WriteOut(data, size_t(size))) return 0;
    return size;
}

int FileOutputBuffer::sync() {
    return Drain() ? 0 : -1;
}

int FileOutputBuffer::Close() {
    if (fd_ < 0) return error_;
    Drain();
    if (closing_ == Closing::Closes && ::close(fd_) != 0 && error_ == 0 && errno != EINTR) error_ = errno;
    // Makes a second Close, such as the destructor's, only return the stored result.
    fd_ = -1;
    return error_;
}

}  // namespace gw
