#include "market/OrderRequests.h"

namespace korvane {

namespace {
IOrderRequests* boundRequests = nullptr;
} // namespace

void SetOrderRequests(IOrderRequests* requests) {
    boundRequests = requests;
}

IOrderRequests* OrderRequests() {
    return boundRequests;
}

} // namespace korvane
