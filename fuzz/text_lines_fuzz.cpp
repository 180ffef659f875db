// The program's whole read path on any file: the bytes are written as "1.rtf" in a
// private folder (best on tmpfs: scripts/fuzz.sh sets TMPDIR) and the test is assembled
// from it as at start-up. Widths follow the fonts' sizes, so sizes from the document
// reach the wrapping. (The splash's box reads `ini` the same way, at another width.)
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "errors.h"
#include "fuzz_checks.h"
#include "question_file.h"
#include "random_source.h"
#include "text_lines.h"

namespace {

using namespace testron;

// Half the font's size per character: wide enough for big sizes to wrap every character.
class SizeMeasurer final : public TextMeasurer {
  public:
    double Width(std::u16string_view text, const FontSpec& font) const override {
        return static_cast<double>(CharCount(text)) * font.pixelSize / 2;
    }
};

// Always the first file, then the orders in turn.
class FirstFile final : public RandomSource {
  public:
    int Draw(int lowest, int highest) override {
        if (highest == QuestionFileCount) return 1;
        return lowest + (next_++ % (highest - lowest + 1));
    }

  private:
    int next_ = 0;
};

// A folder of our own for the file. The program opens its files by bare names, so each
// input is read with that folder current; the fuzzer's own folder is current again
// before libFuzzer reads or writes its corpus.
class ScratchFolder {
  public:
    ScratchFolder() {
        const char* tmp = std::getenv("TMPDIR");
        path_ = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/testron-fuzz-XXXXXX";
        if (::mkdtemp(path_.data()) == nullptr) {
            std::perror("testron fuzz: scratch folder");
            std::abort();
        }
    }
    const char* Path() const { return path_.c_str(); }

  private:
    std::string path_;
};

class InScratchFolder {
  public:
    InScratchFolder() : previous_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        static const ScratchFolder folder;
        fuzz::Require(previous_ >= 0 && ::chdir(folder.Path()) == 0,
                      "the scratch folder is entered");
    }
    ~InScratchFolder() {
        fuzz::Require(::fchdir(previous_) == 0, "the fuzzer's folder is current again");
        ::close(previous_);
    }
    InScratchFolder(const InScratchFolder&) = delete;
    InScratchFolder& operator=(const InScratchFolder&) = delete;

  private:
    int previous_;
};

void WriteFile(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen("1.rtf", "wb");
    fuzz::Require(file != nullptr, "the fuzz file can be written");
    fuzz::Require(std::fwrite(data, 1, size, file) == size && std::fclose(file) == 0,
                  "the fuzz file is written whole");
}

void CheckLines(const TextLines& lines) {
    for (int n = 0; n < lines.Count(); ++n) fuzz::CheckLine(lines.Line(n));
    fuzz::Require(lines.Line(-1).empty() && lines.Line(lines.Count()).empty(),
                  "lines outside the content are empty");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const InScratchFolder inFolder;
    WriteFile(data, size);
    const SizeMeasurer measurer;
    const FontSpec windowFont{"Box Sans", 11, false, false};

    TextLines testBox(761, windowFont, measurer);
    TestData test;
    FirstFile random;
    LoadQuestions(test, testBox, random);
    CheckLines(testBox);
    for (const Question& question : test.Questions) {
        fuzz::CheckLine(question.Text);
        for (const std::string& answer : question.Answers) fuzz::CheckLine(answer);
        fuzz::CheckLine(question.RightAnswer);
    }
    return 0;
}
