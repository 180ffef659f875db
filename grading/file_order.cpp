#include "file_order.h"

#include <algorithm>
#include <bit>
#include <numeric>
#include <vector>

namespace testron::results {

namespace {

constexpr int Codes = 5 * 5 * 5 * 5 * 5;

template <typename Positions>
int Code(const Positions& positions) {
    int code = 0;
    for (const auto position : positions) code = code * AnswersPerQuestion + position;
    return code;
}

// For each arrangement, as a number, the first row of AnswerOrder that is it (the table
// holds one arrangement twice), as a bit.
const std::array<std::uint32_t, Codes>& RowsByCode() {
    static const std::array<std::uint32_t, Codes> rows = [] {
        std::array<std::uint32_t, Codes> table{};
        for (int r = 0; r < OrderRowCount; ++r) {
            std::uint32_t& row = table[Code(AnswerOrder[r])];
            if (row == 0) row = 1U << r;
        }
        return table;
    }();
    return rows;
}

// Every arrangement the table holds, once.
std::uint32_t DistinctRows() {
    std::uint32_t rows = 0;
    for (const AnswerOrderRow& row : AnswerOrder) rows |= RowsByCode()[Code(row)];
    return rows;
}

}  // namespace

FileOrderClue::FileOrderClue(bool placeable) : rows_(placeable ? DistinctRows() : 0) {}

// Row r places the file's answer k at position AnswerOrder[r][k], so a record that showed
// `shown` allows the file orders k -> shown[AnswerOrder[r'][k]] for every row r'. A
// candidate r of ours says the file's answer k is the first seen AnswerOrder[r][k].
bool FileOrderClue::Settled() const {
    return std::popcount(rows_) <= 1;
}

void FileOrderClue::Narrow(const ShownOrder& shown) {
    if (Settled()) return;
    const int code = Code(shown);
    if (code == lastShown_) return;
    lastShown_ = code;
    if (std::find(shown_.begin(), shown_.end(), code) == shown_.end()) shown_.push_back(code);
    std::uint32_t allowed = 0;
    for (const AnswerOrderRow& row : AnswerOrder) {
        std::array<int, AnswersPerQuestion> fileOrder{};
        for (int k = 0; k < AnswersPerQuestion; ++k) {
            const int at = shown[row[k]];
            if (at < 0 || at >= AnswersPerQuestion) return;
            fileOrder[k] = at;
        }
        allowed |= RowsByCode()[Code(fileOrder)];
    }
    rows_ &= allowed;
}

std::array<int, AnswersPerQuestion> FileOrderClue::FileOrder(
    const std::array<std::string, AnswersPerQuestion>& firstSeen) const {
    const auto texts = [&](const std::array<int, AnswersPerQuestion>& order) {
        std::array<std::string_view, AnswersPerQuestion> shown;
        for (int k = 0; k < AnswersPerQuestion; ++k) shown[k] = firstSeen[order[k]];
        return shown;
    };
    std::vector<std::array<int, AnswersPerQuestion>> left;
    for (int r = 0; r < OrderRowCount; ++r) {
        if ((rows_ >> r) & 1U) {
            std::array<int, AnswersPerQuestion> order{};
            std::copy(AnswerOrder[r].begin(), AnswerOrder[r].end(), order.begin());
            left.push_back(order);
        }
    }
    if (left.empty()) {
        std::array<int, AnswersPerQuestion> order{};
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return firstSeen[a] < firstSeen[b]; });
        return order;
    }
    const auto wasShown = [&](const std::array<int, AnswersPerQuestion>& order) {
        return std::find(shown_.begin(), shown_.end(), Code(order)) != shown_.end();
    };
    return *std::min_element(left.begin(), left.end(), [&](const auto& a, const auto& b) {
        if (wasShown(a) != wasShown(b)) return wasShown(a);
        return texts(a) < texts(b);
    });
}

}  // namespace testron::results
