// Which JSON reader testron-results should use: the records of a folder are read into
// memory once, then parsed by each candidate, and the CPU time per thousand records is
// printed. Qt's reader and the tool's simdjson reader take every field into a record;
// RapidJSON's SAX reader only copies each string and number, so its figure is the least
// that a reader built on it could cost.
//
//   record-parsers /tmp/records-10k
#include <rapidjson/reader.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "record_json.h"
#include "record_reader.h"

namespace {

double CpuSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

struct CopyingHandler : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, CopyingHandler> {
    std::string text;
    long numbers = 0;
    bool String(const char* s, rapidjson::SizeType length, bool) {
        text.assign(s, length);
        return true;
    }
    bool Key(const char* s, rapidjson::SizeType length, bool copy) {
        return String(s, length, copy);
    }
    bool Default() { return ++numbers, true; }
};

template <typename Parse>
void Measure(const char* name, const std::vector<std::string>& records, Parse parse) {
    long good = 0;
    const double start = CpuSeconds();
    for (const std::string& record : records) good += parse(record);
    const double seconds = CpuSeconds() - start;
    std::cout << name << ": " << seconds * 1000.0 / static_cast<double>(records.size()) * 1000.0
              << " ms per 1000 records (" << good << " of " << records.size() << " read)\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: record-parsers FOLDER\n";
        return 2;
    }
    std::vector<std::string> records;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        records.push_back(bytes.str());
    }
    Measure("Qt QJsonDocument, every field", records, [](const std::string& json) {
        return testron::records::RecordFromJson(json).record.has_value();
    });
    testron::results::RecordReader reader;
    testron::ResultRecord record;
    Measure("simdjson On Demand, every field", records,
            [&](const std::string& json) { return !reader.Read(json, record).has_value(); });
    Measure("RapidJSON SAX, strings copied only", records, [](const std::string& json) {
        rapidjson::Reader sax;
        CopyingHandler handler;
        rapidjson::StringStream stream(json.c_str());
        return !sax.Parse<rapidjson::kParseValidateEncodingFlag>(stream, handler).IsError();
    });
    return 0;
}
