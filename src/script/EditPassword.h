#pragma once
#include <string>

namespace korvane {

// Definition edit passwords are kept and stored only as a salted one-way digest that any
// installation can check. The digest starts with a control character that a typed password
// may not contain, so a digest copied out of a file never works as a password.

// True when the text is a digest made by ProtectPassword.
bool IsProtectedPassword(const std::string& stored);
// True when the text may be set as a password: no control characters.
bool IsValidTypedPassword(const std::string& password);
// A new digest of the password (fresh salt).
std::string ProtectPassword(const std::string& password);
// The digest itself; a clear password from an older file is turned into a digest.
std::string ProtectedForm(const std::string& stored);
// True when the typed password matches the stored form (digest, or clear from an older file).
bool CheckPassword(const std::string& stored, const std::string& typed);

} // namespace korvane
