/*
 * Offers, attaches, edits, removes and opens the scripts of trading-system instances.
 * `OfferTradingSystem` builds a private copy of the definition, with defaults taken from the first
 * account, and returns it only on OK. `AttachTradingSystem` turns that offer into a holder in the
 * set, compiles it, links it to the price pane and starts it, removing the holder again if
 * compiling fails. Editing works on a copy, so the running instance is untouched until OK with a
 * change, after which the set rebuilds it by ID. Removal and the script editor go through services
 * bound by `Seam`.
 */
#include "alerts/ui/TradingSystemOffer.h"

#include "alerts/TradingSystemsOnCharts.h"
#include "alerts/TradingSystemsSet.h"
#include "alerts/ui/IndicatorPasswdDialog.h"
#include "chartwin/ChartBody.h"
#include "chartwin/ChartPane.h"
#include "chartwin/ChartWindow.h"
#include "chartwin/PaneStudies.h"
#include "core/Seam.h"
#include "core/NumberText.h"
#include "core/ui/InformationDialog.h"
#include "market/AccountCalculations.h"
#include "market/AccountContainer.h"
#include "orders/ui/OrderDisclaimer.h"
#include "script/CompileMessage.h"
#include "script/SignalList.h"

namespace korvane {

std::optional<TTradingSystemOffer> OfferTradingSystem(const TSignal& definition,
                                                      const TTradingSystemMarket& market) {
    TTradingSystemOffer offer;
    offer.Market = market;
    offer.System = std::make_unique<TtradingSystem>();
    offer.System->AssignFrom(definition);
    // The ID is set explicitly after `AssignFrom`; the later functions look up the library
    // definition by this ID.
    offer.System->ID = definition.ID;
    offer.System->TradingOutputs().SetAllAccounts();
    // Without any account the amount stays 1.0 and the account fields keep their defaults.
    offer.Info.Amount = 1.0;
    if (AccountContainer().Count() == 0)
        LoadOfflineAccount();
    if (AccountContainer().Count() > 0) {
        const TAccountModel& first = AccountContainer().Items(0);
        int64_t id = -1;
        // `AccountId` keeps its default when `acct_id` does not parse as an integer.
        if (TryParseInt(first.acct_id, id))
            offer.Info.AccountId = id;
        offer.Info.AccountNumber = first.acct_n;
        // The amount comes from the account's `TR` text, read with either decimal separator.
        offer.Info.Amount = StrToFloatAnySep(first.TR);
    }
    const TTradingSystemParamsResult result = ShowTradingSystemParams(offer.Market, offer.System->Parameters,
                                                                      *offer.System, &definition, offer.Info);
    if (result.ModalResult != mrOk)
        return std::nullopt;
    return offer;
}

std::string AttachTradingSystem(TTradingSystemsSet& set, const std::string& definitionId,
                                const TTradingSystemMarket& market, TGraphBase_Window* chart) {
    // A declined disclaimer returns empty before the library is even looked at.
    if (!ConfirmOrderDisclaimer(DisclaimerKind::TradingSystems, chart))
        return {};
    TSignalList* library = TradingSystemLibrary();
    const TSignal* definition = library ? library->FindByID(definitionId) : nullptr;
    if (!definition)
        return {};
    std::optional<TTradingSystemOffer> offer = OfferTradingSystem(*definition, market);
    if (!offer)
        return {};
    TtradingSystemHolder& holder = set.AddHolder(offer->Market.InstrumentId, offer->Market.IntervalCode,
                                                 *offer->System, offer->Market.Side);
    holder.EditedTradingInfo.Assign(offer->Info);
    const std::string error = CompileMessage([&holder] { holder.Compile(); });
    if (!error.empty()) {
        TInformationDialog::AddMessage(StudiesCompilationErrorText(error));
        // The holder is removed so that no instance stays; `holder` must not be used after this.
        set.RemoveHolder(holder);
        return {};
    }
    const std::string id = holder.InstanceId();
    // Without a chart or body the instance is linked to no pane, but it still starts.
    if (TGrFrame* pane = chart && chart->Body() ? chart->Body()->GetPricePane() : nullptr)
        pane->TradingSystems().Attach(id, definitionId);
    set.StartSystem(holder);
    return id;
}

bool EditTradingSystemInstance(TTradingSystemsSet& set, TtradingSystemHolder& holder) {
    TSignalList* library = TradingSystemLibrary();
    const TSignal* definition = library ? library->FindByID(holder.ID) : nullptr;
    // The instance keeps computing while the dialog edits a copy.
    TtradingSystem copy;
    copy.AssignFrom(holder);
    copy.ID = holder.ID;
    TTradingInfo info = holder.EditedTradingInfo;
    // It stays on its market: the dialog edits its parameters, account and output actions.
    TTradingSystemMarket market{true, holder.InstrumentId(), holder.IntervalCode(), holder.Side()};
    const TTradingSystemParamsResult result =
        ShowTradingSystemParams(market, copy.Parameters, copy, definition, info);
    // Cancel, or OK with nothing changed, leaves the running holder exactly as it was.
    if (result.ModalResult != mrOk || !result.Changed)
        return false;
    holder.Stop();
    holder.AssignFrom(copy);
    holder.EditedTradingInfo.Assign(info);
    const std::string id = holder.InstanceId(); // the holder is replaced by a new one
    // From here on only `id` is used, never `holder`.
    set.RebuildInstance(id);
    if (ISignalChartNotifier* charts = Seam<ISignalChartNotifier>())
        charts->UpdateTradingSystemOnCharts(id);
    return true;
}

void RemoveTradingSystem(TTradingSystemsSet& set, const std::string& instanceId) {
    // The charts' side knows the windows showing it; unbound, no chart shows one.
    if (IChartTradingSystems* charts = Seam<IChartTradingSystems>()) {
        charts->RemoveTradingSystem(instanceId);
        // The charts' service takes over the whole removal, so the set is not touched here.
        return;
    }
    if (ITradingInstance* instance = set.FindByInstanceId(instanceId))
        set.RemoveHolder(*instance);
}

bool OpenTradingSystemScript(const TtradingSystemHolder& holder, QWidget* owner) {
    TSignalList* library = TradingSystemLibrary();
    TSignal* definition = library ? library->FindByID(holder.ID) : nullptr;
    IIndicatorScriptEditor* editor = Seam<IIndicatorScriptEditor>();
    if (!definition || !editor)
        return false;
    // The password dialog appears only when the definition has an edit password; refusing it stops
    // here.
    if (definition->HasEditPassword() && !ShowIndicatorPasswordDialog(*definition, 0, owner))
        return false;
    // The editor opens on the library definition itself, not on the instance's copy.
    editor->OpenScriptEditor(*definition);
    return true;
}

} // namespace korvane
