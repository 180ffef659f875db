/*
 * Gives a test its own directory on disk, deleted with its contents on destruction, and a scoped
 * change of the working directory. The working directory belongs to the whole process, so InFolder
 * guards must end in reverse order of creation.
 */
#include "scratch_folder.h"

#include <unistd.h>

#include <fstream>
#include <stdexcept>

namespace testron::test_support {

ScratchFolder::ScratchFolder() {
    const std::filesystem::path pattern = std::filesystem::temp_directory_path() / "testron-XXXXXX";
    // mkdtemp replaces the X's in place, so it needs a writable copy, and path_ can be set only
    // after the call.
    std::string buffer = pattern.string();
    if (::mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = buffer;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void ScratchFolder::Write(std::string_view name, std::string_view bytes) const {
    std::ofstream out(path_ / name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write a test file");
}

void ScratchFolder::CopyIn(const std::filesystem::path& from, std::string_view name) const {
    std::filesystem::copy_file(from, path_ / name,
                               std::filesystem::copy_options::overwrite_existing);
}

InFolder::InFolder(const std::filesystem::path& folder)
    : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
}

InFolder::~InFolder() {
    // With an error code, a failed restore is ignored; the throwing overload would end the program
    // from inside a destructor.
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
}

}  // namespace testron::test_support
