#pragma once
// The order of a question's answers in its question file, worked out from records. A record
// keeps the answers as they were shown, shuffled by one row of the program's fixed table of
// answer orders (AnswerOrder), and not which row. Each record therefore allows only the file
// orders that one of the rows turns into what it showed; the records of a question file
// together narrow these down, in practice to one after a few runs. Where several remain (a
// single run, or runs that were all shown alike) one that a record showed is taken, as the
// teacher saw it there (one row of the table keeps the file's order); and where none does
// (records not written by the program's table) the answers go in their text order. Ties go
// to the text order too, so the order never depends on which record was read first.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "test_data.h"

namespace testron::results {

// Positions as one record showed a question's answers: shown[j] is the index, in the order
// first seen, of the answer shown at position j.
using ShownOrder = std::array<std::int8_t, AnswersPerQuestion>;

class FileOrderClue {
  public:
    // A first record that shows an answer text twice cannot be placed.
    explicit FileOrderClue(bool placeable = true);

    // Whether a single file order is left: no record can change it any more.
    bool Settled() const;

    // Narrows the file orders left by what one more record showed; nothing changes once a
    // single order is left.
    void Narrow(const ShownOrder& shown);

    // For each position of the file, the index of its answer in the order first seen.
    std::array<int, AnswersPerQuestion> FileOrder(
        const std::array<std::string, AnswersPerQuestion>& firstSeen) const;

  private:
    std::uint32_t rows_;  // bit r: the file order is the first seen one through AnswerOrder[r]
    int lastShown_ = -1;  // the last order narrowed by, as a number: the same again adds nothing
    std::vector<int> shown_;  // every order narrowed by, as numbers, while more than one is left
};

}  // namespace testron::results
