// Writes a generated benchmark document into the temporary folder and prints its path:
//   make-bench-file rtf|plain <megabytes>
// The comparison and start-up scripts use it to get the same documents the benchmarks read.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string_view>

#include "word_style_rtf.h"

int main(int argc, char** argv) {
    using testron::bench::GeneratedKind;
    if (argc != 3 || (std::string_view(argv[1]) != "rtf" && std::string_view(argv[1]) != "plain")) {
        std::fprintf(stderr, "usage: make-bench-file rtf|plain <megabytes>\n");
        return 2;
    }
    const long megabytes = std::strtol(argv[2], nullptr, 10);
    if (megabytes <= 0 || megabytes > 4096) {
        std::fprintf(stderr, "make-bench-file: the size must be 1 … 4096 MB\n");
        return 2;
    }
    const GeneratedKind kind =
        std::string_view(argv[1]) == "rtf" ? GeneratedKind::WordRtf : GeneratedKind::PlainText;
    try {
        std::puts(testron::bench::GeneratedFile(kind, static_cast<std::size_t>(megabytes)).c_str());
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "make-bench-file: %s\n", failure.what());
        return 1;
    }
    return 0;
}
