#pragma once
// Reading a file, read-only, with the program's own failures: whole, or a piece at a time.

#include <cstddef>
#include <string>

#include "byte_source.h"

namespace testron {

// The most bytes read from one file: 256 MiB (268,435,456 bytes), far more than any
// test's text, and a bound on memory for a file that grows while it is read or a
// /proc file without end.
inline constexpr std::size_t MaxFileBytes = std::size_t{256} << 20;

// A regular file open for reading in pieces. Opening throws EFOpenError ("Cannot open
// file <name>", the name exactly as given) when it cannot be opened or is not a regular
// file (a directory, a FIFO, a device), and EOutOfResources ("Failed to Load Stream")
// when it says it holds more than `maxBytes`. Read throws EOutOfResources when reading
// fails or more than `maxBytes` have come in all, however large the file said it was.
class FileReader final : public ByteSource {
  public:
    explicit FileReader(const std::string& name, std::size_t maxBytes = MaxFileBytes);
    ~FileReader() override;
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    std::size_t Read(char* into, std::size_t size) override;
    // The size the file said it had when opened; 0 for files under /proc.
    std::size_t StatedSize() const { return statedSize_; }
    // How many more bytes Read may bring in before it fails.
    std::size_t Allowance() const { return maxBytes_ - readSoFar_; }

  private:
    int fd_;
    std::size_t maxBytes_;
    std::size_t statedSize_ = 0;
    std::size_t readSoFar_ = 0;
};

// Appends the rest of `file` to `bytes` and returns them. Throws EOutOfResources as
// FileReader::Read does, and when the bytes do not fit in memory.
std::string ReadRest(FileReader& file, std::string bytes = {});

// Reads the rest of `file` and drops it, with FileReader::Read's failures: a file read
// in part fails as one read whole would.
void DropRest(FileReader& file);

// The bytes of the regular file `name`, with FileReader's failures.
std::string ReadWholeFile(const std::string& name, std::size_t maxBytes = MaxFileBytes);

}  // namespace testron
