#pragma once
#include "core/GlobalVar.h"
#include "support/TestHome.h"

#include <string>

namespace korvane::test {

// A "RUDozure.ini" naming one update server: the simulated server's version document on `port`.
inline void WriteUpdateServer(int port) {
    WriteFile(ProgramFolder() + "RUDozure.ini",
              "[UpdateServer0]\nIP=127.0.0.1\nPort=" + std::to_string(port) +
                  "\nPath=/vazudez/trader-version\n");
}

} // namespace korvane::test
