// Writes N result records of a school into a folder, as the program writes them (through
// records/record_json), for measuring testron-results on years of records:
//
//   make-records 100000 /tmp/records
//   make-records 30 /tmp/class 2        (one class, drawing from 1.rtf and 2.rtf only)
//   make-records 10000 /tmp/9B 5 10000  (records 10,000 … 19,999: another class's folder)
//
// Classes of 30 students take two tests of five question files each, several times a
// year; each student answers by a steady ability, and some leave the window. Question 3
// of every 2.rtf has a wrong key, so item analysis has something to find. The same N
// gives the same records.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "record_json.h"
#include "result_record.h"

namespace {

using namespace testron;

const char* const Surnames[] = {"Иванов",  "Смирнов", "Кузнецов", "Попов",    "Васильев",
                                "Петров",  "Соколов", "Михайлов", "Новиков",  "Фёдоров",
                                "Морозов", "Волков",  "Алексеев", "Лебедев",  "Семёнов",
                                "Егоров",  "Павлов",  "Козлов",   "Степанов", "Николаев"};
const char* const Names[] = {"Александр", "Мария", "Дмитрий", "Анна",  "Максим",
                             "Софья",     "Иван",  "Алиса",   "Артём", "Виктория"};
const char* const Titles[] = {"География, 7 класс: материки и океаны",
                              "История, 8 класс: Пётр Первый и его время"};

// A small generator of our own, so that every machine writes the same records.
class Draw {
  public:
    explicit Draw(std::uint64_t seed) : state_(seed * 2654435761U + 1) {}
    std::uint32_t Next() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(state_ >> 33);
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }

  private:
    std::uint64_t state_;
};

RecordedQuestion Question(int test, int file, int n, double ability, Draw& draw) {
    RecordedQuestion q;
    const std::string where = std::to_string(file + 1) + "." + std::to_string(n + 1);
    q.text = std::string(test == 0 ? "Какой материк" : "Какое событие") + " описан в вопросе " +
             where + "? Выберите один ответ из пяти.";
    for (int a = 0; a < AnswersPerQuestion; ++a) {
        q.answers[a] =
            "Ответ " + std::string(1, static_cast<char>('A' + a)) + " к вопросу " + where;
    }
    const int key = (file + n) % AnswersPerQuestion;
    const bool miskeyed = file == 1 && n == 2;
    q.rightAnswer = q.answers[miskeyed ? (key + 1) % AnswersPerQuestion : key];
    const int roll = draw.Below(100);
    if (roll < 5) return q;  // no answer
    q.pickedPosition =
        roll < 5 + static_cast<int>(ability * 90) ? key : draw.Below(AnswersPerQuestion);
    q.right = q.answers[q.pickedPosition] == q.rightAnswer;
    return q;
}

ResultRecord Record(long index, int files) {
    Draw draw(static_cast<std::uint64_t>(index));
    const int student = static_cast<int>(index % 600);  // twenty classes of thirty
    const double ability = 0.25 + 0.7 * ((student * 37) % 100) / 100.0;
    const int test = static_cast<int>((index / 600) % 2);
    const int file = draw.Below(files);
    ResultRecord r;
    r.programVersion = "1.0";
    const auto started = std::chrono::sys_days(std::chrono::year(2026) / 1 / 12) +
                         std::chrono::hours(8) + std::chrono::minutes(index * 7 % (365 * 24 * 60));
    r.startedAt = LocalTimeText(started);
    // The program's count of seconds agrees with the clock, as in a genuine record; the
    // second draw is kept so that every other field is drawn as it always was.
    r.elapsedSeconds = 120 + draw.Below(240);
    r.endedAt = LocalTimeText(started + std::chrono::seconds(r.elapsedSeconds));
    draw.Below(240);
    r.ending = draw.Below(20) == 0 ? RunEnding::TimeLimit : RunEnding::Finished;
    r.machine = "lab-" + std::to_string(student % 30 + 1);
    const char* const Classes[] = {"А", "Б", "В"};
    r.student = std::string(Surnames[student % 20]) + " " + Names[(student / 20) % 10] + " (" +
                std::to_string(student / 200 + 7) + Classes[(student / 20) % 3] + ")";
    r.title = Titles[test];
    r.questionFile = std::to_string(file + 1) + ".rtf";
    for (int n = 0; n < QuestionCount; ++n) {
        r.questions.push_back(Question(test, file, n, ability, draw));
        r.answered += r.questions.back().pickedPosition != NoPick;
        r.rightCount += r.questions.back().right;
    }
    r.questionCount = QuestionCount;
    r.revision = r.answered + 2;  // the first copy, one a pick, the last
    r.leftWindow =
        draw.Below(4) == 0 ? LeftWindow{1 + draw.Below(3), draw.Below(90)} : LeftWindow{};
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 5) {
        std::cerr << "usage: make-records COUNT FOLDER [FILES 1-5] [FIRST]\n";
        return 2;
    }
    const long count = std::atol(argv[1]);
    const int files = argc >= 4 ? std::clamp(std::atoi(argv[3]), 1, 5) : 5;
    const long first = argc == 5 ? std::max(0L, std::atol(argv[4])) : 0;
    const std::filesystem::path folder = argv[2];
    std::filesystem::create_directories(folder);
    for (long i = first; i < first + count; ++i) {
        const ResultRecord r = Record(i, files);
        const std::string name = "2026-" + std::to_string(1000000 + i) + "-lab.json";
        std::ofstream(folder / name, std::ios::binary) << records::RecordToJson(r);
    }
    return 0;
}
