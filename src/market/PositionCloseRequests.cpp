/*
 * Keeps the bound close and hedge request implementation as a plain pointer; binding null unbinds
 * it.
 */
#include "market/PositionCloseRequests.h"

namespace korvane {

namespace {
IPositionCloseRequests* boundRequests = nullptr;
} // namespace

void SetPositionCloseRequests(IPositionCloseRequests* requests) {
    boundRequests = requests;
}

IPositionCloseRequests* PositionCloseRequests() {
    return boundRequests;
}

} // namespace korvane
