#include "core/Dictionary.h"
#include "script/ExprTree.h"
#include "script/NameTable.h"

namespace korvane {

// User functions compile through the script front end, which calls back into these.
void TcustomFunc::Compile(TExprTree&) {
    throw ESparserError(SE_Unknown, {}, {}, 0,
                        TranslateById(110000, "Unknown error in process script") + " " + Name +
                            ": user functions are not available");
}

int TcustomFunc::SelectOutput(const std::string&) {
    return SelectedStatement = -1;
}
int TcustomFunc::SelectDefaultOutput() {
    return SelectedStatement = -1;
}

} // namespace korvane
