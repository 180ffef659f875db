// Reading and layout throughput on generated Word-style Russian documents of 1, 10 and
// 100 MB, and test assembly from a typical question file and from a 20 MB one.
//
// Each size is a separate run, so Google Benchmark's complexity fit (the _BigO and _RMS
// rows) shows whether ten times the input costs ten times the time; scripts/bench.sh
// prints the ratios between sizes too. A reading that does not give the document's first
// line in Russian is reported as an error instead of a figure.

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "codepage.h"
#include "file_bytes.h"
#include "fonts.h"
#include "layout.h"
#include "plain_text.h"
#include "qt_text_measurer.h"
#include "question_file.h"
#include "random_source.h"
#include "rtf_reader.h"
#include "test_data.h"
#include "text_lines.h"
#include "word_style_rtf.h"

namespace {

using testron::bench::GeneratedFile;
using testron::bench::GeneratedKind;

constexpr int QuestionBoxWidthPx = 761;

const testron::ui::QtTextMeasurer& Measurer() {
    static const testron::ui::QtTextMeasurer measurer;
    return measurer;
}

std::string Bytes(GeneratedKind kind, benchmark::State& state) {
    return testron::ReadWholeFile(GeneratedFile(kind, static_cast<std::size_t>(state.range(0))));
}

std::string Utf8(const testron::Paragraph& paragraph) {
    std::string utf8;
    for (const testron::TextRun& run : paragraph.runs)
        for (char32_t c : run.text) testron::EncodeUtf8(utf8, c);
    return utf8;
}

// The first and last lines must read as the Russian the generator wrote: a wrong code page
// or a reading that stops early gives no figure.
void CheckRussian(benchmark::State& state, const std::string& first, const std::string& last) {
    if (first != testron::bench::FirstParagraphUtf8())
        state.SkipWithError(("first line read as \"" + first + "\"").c_str());
    else if (last != testron::bench::LastParagraphUtf8())
        state.SkipWithError(("last line read as \"" + last + "\"").c_str());
}

void CheckRussian(benchmark::State& state, const testron::Document& document) {
    if (document.paragraphs.empty()) return state.SkipWithError("no text read");
    CheckRussian(state, Utf8(document.paragraphs.front()), Utf8(document.paragraphs.back()));
}

void SetThroughput(benchmark::State& state, std::size_t bytes) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.SetComplexityN(static_cast<std::int64_t>(bytes));
}

void BM_ReadRtf(benchmark::State& state) {
    const std::string bytes = Bytes(GeneratedKind::WordRtf, state);
    std::size_t paragraphs = 0;
    for (auto _ : state) {
        const auto document = testron::ReadRtf(bytes);
        paragraphs = document->paragraphs.size();
        benchmark::DoNotOptimize(paragraphs);
    }
    CheckRussian(state, *testron::ReadRtf(bytes));
    state.counters["paragraphs"] = static_cast<double>(paragraphs);
    SetThroughput(state, bytes.size());
}

void BM_ReadPlainText(benchmark::State& state) {
    const std::string bytes = Bytes(GeneratedKind::PlainText, state);
    for (auto _ : state) benchmark::DoNotOptimize(testron::ReadPlainText(bytes));
    CheckRussian(state, testron::ReadPlainText(bytes));
    SetThroughput(state, bytes.size());
}

// Display lines at the question box's width through Qt's font metrics, from a document
// already read: lines per second of layout alone.
void BM_LayOutQt(benchmark::State& state) {
    const std::string bytes = Bytes(GeneratedKind::WordRtf, state);
    const testron::Document document = *testron::ReadRtf(bytes);
    const double width = testron::InnerWidth(QuestionBoxWidthPx);
    const testron::FontSpec boxFont = testron::ui::WindowFontSpec();
    std::size_t lines = 0;
    for (auto _ : state) {
        lines = testron::LayOutLines(document, width, Measurer(), boxFont).size();
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["lines_per_s"] =
        benchmark::Counter(static_cast<double>(lines) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
    SetThroughput(state, bytes.size());
}

// The whole reading of a generated file as the program does it: bytes, RTF, layout, lines.
void LoadGeneratedFile(benchmark::State& state, GeneratedKind kind) {
    const std::string path = GeneratedFile(kind, static_cast<std::size_t>(state.range(0)));
    testron::TextLines box(QuestionBoxWidthPx, testron::ui::WindowFontSpec(), Measurer());
    for (auto _ : state) {
        box.LoadFromFile(path);
        benchmark::DoNotOptimize(box.Count());
    }
    CheckRussian(state, box.Line(0), box.Line(box.Count() - 1));
    state.counters["lines"] = box.Count();
    SetThroughput(state, std::filesystem::file_size(path));
}

void BM_LoadFromFile(benchmark::State& state) {
    LoadGeneratedFile(state, GeneratedKind::WordRtf);
}

// A question file that is mostly one pasted picture: the reader passes over its hex data
// by counting braces, so this is how fast a skipped group goes, file reading included.
void BM_LoadPictureFromFile(benchmark::State& state) {
    LoadGeneratedFile(state, GeneratedKind::PictureRtf);
}

// Runs LoadQuestions in `folder`, where it finds "1.rtf" … "5.rtf".
void LoadQuestionsIn(benchmark::State& state, const std::filesystem::path& folder) {
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    testron::MersenneRandom random(1);
    testron::TestData data;
    testron::TextLines box(QuestionBoxWidthPx, testron::ui::WindowFontSpec(), Measurer());
    for (auto _ : state) {
        testron::LoadQuestions(data, box, random);
        benchmark::DoNotOptimize(data.Questions[5].RightAnswer);
    }
    std::filesystem::current_path(before);
}

void BM_LoadQuestionsSampleSet(benchmark::State& state) {
    LoadQuestionsIn(state, TESTRON_DATA);
}

// Five names for the same 20 MB document, whichever file is drawn.
void BM_LoadQuestions20MB(benchmark::State& state) {
    const std::filesystem::path document = GeneratedFile(GeneratedKind::WordRtf, 20);
    const std::filesystem::path folder = document.parent_path() / "questions-20mb";
    std::filesystem::create_directories(folder);
    for (int n = 1; n <= testron::QuestionFileCount; ++n) {
        const std::filesystem::path link = folder / testron::QuestionFileName(n);
        if (!std::filesystem::exists(link)) std::filesystem::create_symlink(document, link);
    }
    LoadQuestionsIn(state, folder);
    SetThroughput(state, std::filesystem::file_size(document));
}

constexpr std::int64_t Sizes[] = {1, 10, 100};

void BySize(benchmark::internal::Benchmark* b) {
    for (std::int64_t megabytes : Sizes) b->Arg(megabytes);
    b->ArgName("MB")->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

BENCHMARK(BM_ReadRtf)->Apply(BySize);
BENCHMARK(BM_ReadPlainText)->Apply(BySize);
BENCHMARK(BM_LayOutQt)->Apply(BySize);
BENCHMARK(BM_LoadFromFile)->Apply(BySize);
BENCHMARK(BM_LoadPictureFromFile)->Arg(16)->ArgName("MB")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadQuestionsSampleSet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadQuestions20MB)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Font metrics need a GUI application, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QGuiApplication app(qtArgc, qtArgv);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
