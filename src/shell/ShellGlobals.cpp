// The shell's program-wide objects.
#include "shell/ShellFlags.h"

namespace korvane {

TShellFlags& ShellFlags() {
    static TShellFlags flags;
    return flags;
}

} // namespace korvane
