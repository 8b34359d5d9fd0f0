#pragma once
#include <string>

namespace korvane {

class TAccountContainer;

// What the grids that can show only the marked accounts share. Main thread only.

// The numbers of the marked accounts in container order, joined by ", ".
std::string MarkedAccountNumbers(const TAccountContainer& accounts);

// The frame's caption: the selected-accounts template with its variable "accounts" replaced by
// the marked accounts' numbers when only those are shown, else the all-accounts caption.
std::string AccountFilterCaption(const TAccountContainer& accounts, bool onlyMarked,
                                 const std::string& selectedTemplate, const std::string& allCaption);

// Whether a row of the account belongs in the snapshot: always when all accounts are shown,
// else only when the account exists and is marked.
bool AccountRowShown(const TAccountContainer& accounts, const std::string& acctId, bool onlyMarked);

} // namespace korvane
