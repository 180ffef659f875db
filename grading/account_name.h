#pragma once
// The name of the account with a user id, as `ls -l` shows it.

#include <string>

namespace testron::results {

// The account's name; its number when the system knows no name for it.
std::string AccountName(unsigned uid);

}  // namespace testron::results
