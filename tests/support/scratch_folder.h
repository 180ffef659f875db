#pragma once
// A fresh temporary folder for tests that need real files, removed afterwards; and a guard
// that makes a folder the current one, since the program opens its files by bare names.

#include <filesystem>
#include <string>
#include <string_view>

namespace testron::test_support {

class ScratchFolder {
  public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string operator/(std::string_view name) const { return (path_ / name).string(); }

    void Write(std::string_view name, std::string_view bytes) const;
    void CopyIn(const std::filesystem::path& from, std::string_view name) const;

  private:
    std::filesystem::path path_;
};

class InFolder {
  public:
    explicit InFolder(const std::filesystem::path& folder);
    ~InFolder();
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

  private:
    std::filesystem::path previous_;
};

}  // namespace testron::test_support
