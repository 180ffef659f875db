// Writes a generated benchmark document into the temporary folder and prints its path:
//   make-bench-file rtf|picture|plain <megabytes>
//   make-bench-file font-variants <count>
// The comparison and start-up scripts use it to get the same documents the benchmarks read.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string_view>

#include "word_style_rtf.h"

// The first argument chooses between a font-variants document sized by a count and three kinds
// sized in megabytes. Each branch checks its number before generating anything. Only the finished
// path goes to stdout, so a script can capture it; messages go to stderr, with exit code 2 for bad
// arguments and 1 for a failed generation.
int main(int argc, char** argv) {
    using testron::bench::GeneratedKind;
    // A wrong argument count leaves this empty, which matches no kind and ends at the usage text,
    // so argv[2] is read only when present.
    const std::string_view what = argc == 3 ? argv[1] : "";
    if (what == "font-variants") {
        const long count = std::strtol(argv[2], nullptr, 10);
        // Text without digits parses as 0 and is refused here; the lower bound also keeps a
        // negative out of the unsigned cast.
        if (count <= 0 || count > 1'000'000) {
            std::fprintf(stderr, "make-bench-file: the count must be 1 … 1000000\n");
            return 2;
        }
        try {
            std::puts(testron::bench::FontVariantsFile(static_cast<std::size_t>(count)).c_str());
        } catch (const std::exception& failure) {
            std::fprintf(stderr, "make-bench-file: %s\n", failure.what());
            return 1;
        }
        return 0;
    }
    if (what != "rtf" && what != "picture" && what != "plain") {
        std::fprintf(stderr,
                     "usage: make-bench-file rtf|picture|plain <megabytes>\n"
                     "       make-bench-file font-variants <count>\n");
        return 2;
    }
    const long megabytes = std::strtol(argv[2], nullptr, 10);
    // An overflowing number is clamped to the limits of long, so it fails this check too.
    if (megabytes <= 0 || megabytes > 4096) {
        std::fprintf(stderr, "make-bench-file: the size must be 1 … 4096 MB\n");
        return 2;
    }
    // Other words were refused above, so the last case can only be "plain".
    const GeneratedKind kind = what == "rtf"       ? GeneratedKind::WordRtf
                               : what == "picture" ? GeneratedKind::PictureRtf
                                                   : GeneratedKind::PlainText;
    try {
        std::puts(testron::bench::GeneratedFile(kind, static_cast<std::size_t>(megabytes)).c_str());
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "make-bench-file: %s\n", failure.what());
        return 1;
    }
    return 0;
}
