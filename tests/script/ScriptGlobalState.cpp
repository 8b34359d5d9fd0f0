// The script language's part of ResetGlobalState: the definition libraries and their seams.
#include "script/SignalList.h"
#include "core/Seam.h"
#include "script/TradingSystemDefinitions.h"
#include "support/GlobalState.h"

namespace korvane::test {

namespace {

const GlobalReset ScriptPart([] {
    FreeSignalLibraries();
    BindSeam<ISignalChartNotifier>(nullptr);
    BindSeam<ITradingSystemDefinitions>(nullptr);
});

} // namespace

} // namespace korvane::test
