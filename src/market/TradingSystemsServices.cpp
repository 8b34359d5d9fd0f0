#include "market/TradingSystemsServices.h"

namespace korvane {

TTradingSystemsServices& TradingSystemsServices() {
    static TTradingSystemsServices services;
    return services;
}

} // namespace korvane
