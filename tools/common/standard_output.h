#pragma once
// Standard output for the checker's report and lines. While a StandardOutput lives,
// std::cout writes through it straight to file descriptor 1, and the first failed write
// is remembered with its cause: a report that did not reach its file whole must not end
// in a status that says all is well.

#include <array>
#include <optional>
#include <streambuf>
#include <string>

namespace testron::check {

class StandardOutput {
  public:
    StandardOutput();
    ~StandardOutput();
    StandardOutput(const StandardOutput&) = delete;
    StandardOutput& operator=(const StandardOutput&) = delete;

    // Why nothing can be written (standard output is closed); nothing when it is open.
    static std::optional<std::string> Closed();

    // Writes what is left and closes standard output. Nothing when every byte written
    // reached it, else why not, in Russian.
    std::optional<std::string> Finish();

  private:
    class Buffer : public std::streambuf {
      public:
        Buffer();
        int FirstError() const { return error_; }

      protected:
        int_type overflow(int_type c) override;
        int sync() override;

      private:
        bool WriteOut();
        std::array<char, 64 * 1024> bytes_;
        int error_ = 0;  // errno of the first failed write; 0: none
    };

    Buffer buffer_;
    std::streambuf* previous_;
};

}  // namespace testron::check
