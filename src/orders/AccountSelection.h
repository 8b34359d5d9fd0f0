#pragma once
#include <string>
#include <vector>

namespace korvane {

class TAccountModel;

// The selection marks of the accounts, as the account selection window shows and writes them.
// Read and write the global account container: main thread only.

inline constexpr const char* kNoAccountSelectedText = "At least one account must be selected!";

// "acct_n: TR lot(s)", or "acct_n TR volume" when the account has no default amount text.
std::string AccountSelectItemText(const TAccountModel& account);

enum class TAccountSelectionResult { NothingSelected, Applied };

// Clears every mark, then marks each listed account found by id (each change stored with the
// account's group data) and tells the container's listeners (0xFFFF). Nothing changes when the
// list is empty.
TAccountSelectionResult ApplyAccountSelection(const std::vector<std::string>& acctIds);

} // namespace korvane
