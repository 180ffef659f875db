#include "grade_scale.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "test_data.h"

namespace testron::results {

namespace {

constexpr int HighestGrade = 100;

std::optional<int> Number(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::optional<GradeScale::Step> ParseStep(const std::string& item, std::string& error) {
    const auto colon = item.find(':');
    const auto grade = Number(Trimmed(item.substr(0, colon)));
    const auto least =
        colon == std::string::npos ? std::nullopt : Number(Trimmed(item.substr(colon + 1)));
    if (!grade || !least) {
        error = "«" + item + "» — нужно ОЦЕНКА:ВЕРНЫХ, например 5:6,4:5,3:4";
        return std::nullopt;
    }
    if (*grade <= LowestGrade || *grade > HighestGrade) {
        error = "«" + item + "» — оценка от 3 до 100 (ниже последней ступени ставится 2)";
        return std::nullopt;
    }
    if (*least < 0 || *least > QuestionCount) {
        error = "«" + item + "» — верных ответов бывает от 0 до 6";
        return std::nullopt;
    }
    return GradeScale::Step{*grade, *least};
}

}  // namespace

std::optional<GradeScale> GradeScale::Parse(const std::string& text, std::string& error) {
    GradeScale scale;
    std::istringstream items(text);
    std::string item;
    while (std::getline(items, item, ',')) {
        const auto step = ParseStep(Trimmed(item), error);
        if (!step) return std::nullopt;
        scale.steps_.push_back(*step);
    }
    if (scale.steps_.empty()) {
        error = "шкала оценок пуста: нужно, например, 5:6,4:5,3:4";
        return std::nullopt;
    }
    std::sort(scale.steps_.begin(), scale.steps_.end(),
              [](const Step& a, const Step& b) { return a.grade > b.grade; });
    for (std::size_t i = 1; i < scale.steps_.size(); ++i) {
        const Step& higher = scale.steps_[i - 1];
        const Step& lower = scale.steps_[i];
        if (higher.grade == lower.grade) {
            error = "оценка " + std::to_string(lower.grade) + " указана дважды";
            return std::nullopt;
        }
        if (higher.leastRight <= lower.leastRight) {
            error = "за " + std::to_string(higher.grade) + " нужно больше верных ответов, чем за " +
                    std::to_string(lower.grade);
            return std::nullopt;
        }
    }
    return scale;
}

int GradeScale::GradeFor(int right) const {
    for (const Step& step : steps_) {
        if (right >= step.leastRight) return step.grade;
    }
    return LowestGrade;
}

std::vector<int> GradeScale::Grades() const {
    std::vector<int> grades;
    for (const Step& step : steps_) grades.push_back(step.grade);
    if (steps_.back().leastRight > 0) grades.push_back(LowestGrade);
    return grades;
}

FolderSettings ReadFolderSettings(const std::string& folder) {
    FolderSettings settings;
    const std::string path = folder + "/" + FolderSettingsName;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::error_code ignored;
        if (std::filesystem::exists(path, ignored)) settings.error = path + ": не читается";
        return settings;
    }
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        if (number == 1 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
        const std::string text = Trimmed(line);
        if (text.empty() || text[0] == ';' || text[0] == '#') continue;
        const auto where = path + ", строка " + std::to_string(number) + ": ";
        const auto equals = text.find('=');
        if (equals == std::string::npos || Trimmed(text.substr(0, equals)) != "marks") {
            settings.error = where + "понятна только строка «marks = 5:6,4:5,3:4»";
            return settings;
        }
        std::string error;
        settings.scale = GradeScale::Parse(Trimmed(text.substr(equals + 1)), error);
        if (!settings.scale) {
            settings.error = where + error;
            return settings;
        }
    }
    return settings;
}

}  // namespace testron::results
