/*
 * Sets up real files for tests on disk and undoes the changes afterwards, both through object
 * lifetime. ScratchFolder owns a directory whose unique name is chosen at construction, and its
 * destructor deletes the whole tree. InFolder remembers the process's working directory, switches
 * to another and switches back when destroyed. A test declares the folder first and the guard
 * second, so destruction in reverse order leaves the directory before it is deleted.
 */
#pragma once
// A fresh temporary folder for tests that need real files, removed afterwards; and a guard
// that makes it the current folder, since the program opens its files by bare names.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace testron::testing_support {

class ScratchFolder {
  public:
    ScratchFolder() {
        const std::filesystem::path pattern =
            std::filesystem::temp_directory_path() / "testron-XXXXXX";
        std::string buffer = pattern.string();
        // mkdtemp overwrites the six X characters in place, so it needs this writable buffer.
        if (::mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = buffer;
    }
    ~ScratchFolder() {
        // The error_code overloads keep a failed removal from throwing out of a destructor, which
        // would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string operator/(std::string_view name) const { return (path_ / name).string(); }

    void Write(std::string_view name, std::string_view bytes) const {
        std::ofstream out(path_ / name, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Catches a failed open too, since the write then leaves the stream in its failed state.
        if (!out) throw std::runtime_error("cannot write a test file");
    }

    void CopyIn(const std::filesystem::path& from, std::string_view name) const {
        std::filesystem::copy_file(from, path_ / name,
                                   std::filesystem::copy_options::overwrite_existing);
    }

  private:
    std::filesystem::path path_;
};

// The working directory belongs to the whole process, so guards must be nested, not interleaved.
class InFolder {
  public:
    explicit InFolder(const std::filesystem::path& folder)
        : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~InFolder() {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
    }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

  private:
    std::filesystem::path previous_;
};

}  // namespace testron::testing_support
