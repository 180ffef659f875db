#pragma once
// Students' names as a teacher means them. A name typed at a lab machine and a name on the
// class list are one student when they differ only in case, in ё for е or in spaces:
// «Иванов Пётр», «иванов  петр » and «Иванов Петр» are one. A name that matches no one
// may still be a slip of the keyboard («Петроа» for «Петрова»): the nearest name is
// offered, never taken for it.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testron::results {

// The form two names are compared in: lower case, ё as е, words joined by one space.
std::string NameKey(std::string_view name);

bool SameName(std::string_view a, std::string_view b);

// Characters to insert, delete or replace to turn one key into the other.
int NameDistance(std::string_view keyA, std::string_view keyB);

// The name of `names` nearest to `name` when it is near enough to be a slip: at most two
// characters apart and at most one in four of the listed name's. The first of equals.
std::optional<std::size_t> NearestName(const std::vector<std::string>& names,
                                       std::string_view name);

}  // namespace testron::results
