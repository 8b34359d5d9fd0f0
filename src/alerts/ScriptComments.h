#pragma once
#include <string>

namespace korvane {

// The selection wrapped in "{" and "}"; unchanged when it is empty, starts with "{" or ends
// with "}".
std::string CommentSelection(const std::string& selection);

// Removes each brace comment's opening "{" and the first "}" after it (a "{" inside a pending
// comment is an ordinary character); false, text unchanged, when nothing was removed.
bool UncommentSelection(std::string& selection);

} // namespace korvane
