#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <streambuf>

#include "CliCommands.h"

namespace {

// Standard output through a buffer of its own that keeps the reason of the
// first failed write: output that could not be written or flushed (a full disk,
// a closed device) makes the run fail with that reason, as the standard tools do.
class StandardOutputBuffer : public std::streambuf {
public:
    StandardOutputBuffer() { setp(buffer_.data(), buffer_.data() + buffer_.size()); }

    // Writes what is left and closes the descriptor; 0 when all went out,
    // else the errno of the first failure.
    int Finish() {
        sync();
        if (::close(STDOUT_FILENO) != 0 && error_ == 0 && errno != EBADF) error_ = errno;
        return error_;
    }

protected:
    int_type overflow(int_type ch) override {
        if (sync() != 0) return traits_type::eof();
        if (!traits_type::eq_int_type(ch, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(ch);
            pbump(1);
        }
        return traits_type::not_eof(ch);
    }

    int sync() override {
        const char* data = pbase();
        std::size_t left = static_cast<std::size_t>(pptr() - pbase());
        while (left > 0 && error_ == 0) {
            const ssize_t n = ::write(STDOUT_FILENO, data, left);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                error_ = n < 0 ? errno : EIO;
                break;
            }
            data += n;
            left -= static_cast<std::size_t>(n);
        }
        setp(buffer_.data(), buffer_.data() + buffer_.size());
        return error_ == 0 ? 0 : -1;
    }

private:
    std::array<char, 65536> buffer_{};
    int error_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    StandardOutputBuffer buffer;
    std::ostream out(&buffer);
    int status =
        digitrove::cli::Run(std::vector<std::string>(argv + 1, argv + argc), out, std::cerr);
    if (const int error = buffer.Finish()) {
        std::cerr << "digitrove-cli: write error: " << std::strerror(error) << '\n';
        if (status == digitrove::cli::kExitOk) status = digitrove::cli::kExitDataError;
    }
    return status;
}
