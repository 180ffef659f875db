/*
 * Sends std::cout to file descriptor 1 through a fixed buffer and keeps the cause of the first
 * write that failed. Text gathers in the buffer until it is full or flushed; overflow and sync
 * both empty it through WriteOut. A caller asks Closed first, prints while the object lives, then
 * calls Finish, which flushes, closes the descriptor and turns the remembered error into a Russian
 * sentence.
 */
#include "standard_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

namespace testron::check {

namespace {

std::string Reason(int error) {
    switch (error) {
        case ENOSPC:
            return "на устройстве нет места";
        case EDQUOT:
            return "превышена дисковая квота";
        case EFBIG:
            return "файл вывода слишком велик";
        case EBADF:
            return "стандартный вывод закрыт или открыт только для чтения";
        case EIO:
            return "ошибка ввода-вывода";
        default:
            return "ошибка " + std::to_string(error) + " (" + std::strerror(error) + ")";
    }
}

}  // namespace

StandardOutput::Buffer::Buffer() {
    setp(bytes_.data(), bytes_.data() + bytes_.size());
}

// Once a write has failed nothing more is written, so the report never has a hole in it.
bool StandardOutput::Buffer::WriteOut() {
    const char* next = pbase();
    while (error_ == 0 && next < pptr()) {
        const ssize_t written =
            ::write(STDOUT_FILENO, next, static_cast<std::size_t>(pptr() - next));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            // A write that returns 0 leaves errno unset, so EIO stands in; otherwise the loop
            // would stop with no error on record.
            error_ = written < 0 ? errno : EIO;
            break;
        }
        next += written;
    }
    // The buffer is reset after a failure too: the unsent bytes are dropped, not tried again.
    setp(bytes_.data(), bytes_.data() + bytes_.size());
    return error_ == 0;
}

StandardOutput::Buffer::int_type StandardOutput::Buffer::overflow(int_type c) {
    if (!WriteOut()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int StandardOutput::Buffer::sync() {
    return WriteOut() ? 0 : -1;
}

// buffer_ is declared before previous_, so it is already built when std::cout is pointed at it.
StandardOutput::StandardOutput() : previous_(std::cout.rdbuf(&buffer_)) {}

StandardOutput::~StandardOutput() {
    std::cout.rdbuf(previous_);
}

std::optional<std::string> StandardOutput::Closed() {
    if (::fcntl(STDOUT_FILENO, F_GETFL) == -1 && errno == EBADF)
        return "стандартный вывод закрыт, отчёт некуда записать";
    return std::nullopt;
}

std::optional<std::string> StandardOutput::Finish() {
    // The flush comes before FirstError is read, since the last buffered bytes may be the ones
    // that fail.
    std::cout.flush();
    int error = buffer_.FirstError();
    // A file system may report a failed write only when the file is closed.
    if (::close(STDOUT_FILENO) != 0 && error == 0 && errno != EINTR) error = errno;
    if (error == 0) return std::nullopt;
    return "не удалось записать вывод: " + Reason(error);
}

}  // namespace testron::check
