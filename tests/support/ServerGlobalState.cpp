// The server connection's part of ResetGlobalState, linked into the suites of the server
// connection and the subsystems above it.
#include "core/Seam.h"
#include "server/ChartCommands.h"
#include "server/ChartsStorage.h"
#include "server/EndPoints.h"
#include "server/HttpClient.h"
#include "server/InformationNotices.h"
#include "server/KOCommand.h"
#include "server/MessagingService.h"
#include "server/RegistryUserInfo.h"
#include "server/ServerList.h"
#include "server/TradingSession.h"
#include "support/GlobalState.h"

namespace korvane::test {

namespace {

const GlobalReset ServerPart([] {
    ResetRequestNumbersForTests();
    SetCurrentUserInfo(nullptr);
    SetTradingSession(nullptr);
    BindSeam<IInformationNotices>(nullptr);
    BindSeam<IChartsStorage>(nullptr);
    SetTrustedCaFile("");
    EndPoints().Clear();
    SetHistoryTrace(false);
    SetOpenCandlesTrace(false);
    SetPollTraceEnabled(true);
    SetDefaultMessagingWarningLimit(2);
    SetMessagingWarningLimit(0);
    ServerList().Clear();
    CurrentServer() = TserverDescriptor();
    LoginHistory().clear();
    SetLastLanguageId(0);
});

} // namespace

} // namespace korvane::test
