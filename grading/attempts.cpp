/*
 * Chooses which runs count when students repeat a test. CountedRuns keeps one run index per
 * student, lets Better decide whether a later one replaces it, and finally filters the given list.
 */
#include "attempts.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "name_match.h"

namespace testron::results {

std::optional<Attempt> AttemptFromName(std::string_view name) {
    if (name == "best") return Attempt::Best;
    if (name == "first") return Attempt::First;
    if (name == "last") return Attempt::Last;
    return std::nullopt;
}

namespace {

// Whether `candidate` should stand for its student instead of `chosen`.
bool Better(const Run& candidate, const Run& chosen, Attempt attempt) {
    const auto earlier = [](const Run& a, const Run& b) {
        return a.startedSecond < b.startedSecond;
    };
    switch (attempt) {
        case Attempt::Best:
            if (candidate.rightCount != chosen.rightCount)
                return candidate.rightCount > chosen.rightCount;
            // Equal scores fall to the earlier start; when the starts are equal too, the run
            // already chosen stays, because the comparison is strict.
            return earlier(candidate, chosen);
        case Attempt::First:
            return earlier(candidate, chosen);
        case Attempt::Last:
            // The arguments are swapped: the candidate wins when the chosen run started before it.
            return earlier(chosen, candidate);
        case Attempt::Every:
            break;
    }
    return false;
}

}  // namespace

std::vector<std::uint32_t> CountedRuns(const ClassResults& results,
                                       const std::vector<std::uint32_t>& runs, Attempt attempt) {
    if (attempt == Attempt::Every) return runs;
    // Names are keyed once each, not once a run.
    std::unordered_map<TextPool::Id, std::string> keys;
    std::unordered_map<std::string, std::uint32_t> chosen;
    std::vector<std::uint32_t> unnamed;
    for (const std::uint32_t i : runs) {
        const Run& run = results.runs[i];
        if (run.student == TextPool::None) {
            unnamed.push_back(i);
            continue;
        }
        auto [key, added] = keys.try_emplace(run.student);
        if (added) key->second = NameKey(results.Text(run.student));
        // The class number is part of the key, so the same name in two classes stays two students.
        const std::string student = std::to_string(run.group) + '\x1f' + key->second;
        const auto [at, first] = chosen.try_emplace(student, i);
        if (!first && Better(run, results.runs[at->second], attempt)) at->second = i;
    }
    // Marking by run index lets the copy below walk `runs` itself and so keep its order, which the
    // hash map would lose.
    std::vector<bool> counts(results.runs.size());
    for (const auto& entry : chosen) counts[entry.second] = true;
    for (const std::uint32_t i : unnamed) counts[i] = true;
    std::vector<std::uint32_t> counted;
    std::copy_if(runs.begin(), runs.end(), std::back_inserter(counted),
                 [&](std::uint32_t i) { return counts[i]; });
    return counted;
}

}  // namespace testron::results
