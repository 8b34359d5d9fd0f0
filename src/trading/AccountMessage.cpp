// "account" messages.
#include "trading/ServerMessages.h"

#include "core/ActivityLogSink.h"
#include "core/ChartUpdateFlags.h"
#include "core/KOInternalMessageHolder.h"
#include "core/NumberText.h"
#include "market/AccountContainer.h"
#include "server/InformationNotices.h"
#include "trading/TradingServices.h"

namespace korvane {

namespace {

// The default notice of a margin state; empty outside -3..3.
std::string StateDefault(int state) {
    // Maps a margin state code to its default notice; state 0 gives only the account number.
    switch (state) {
    case 0:
        return "%acct_n%";
    case 1:
        return "Margin Call was issued on account %acct_n%";
    case 2:
        return "Equity Call was issued on account %acct_n%";
    case 3:
        return "Short Margin was issued on account %acct_n%";
    case -1:
        return "Margin Call Level 1 was issued on account %acct_n%";
    case -2:
        return "Margin Call Level 2 was issued on account %acct_n%";
    case -3:
        return "Margin Call Level 3 was issued on account %acct_n%";
    default:
        return {};
    }
}

// True when the field changed.
bool Take(std::string& field, const std::string& value) {
    // An empty value means the message left the attribute out, so the field keeps what it had;
    // true only on a real change.
    if (value.empty() || value == field)
        return false;
    field = value;
    return true;
}

} // namespace

TAccountSrvmsg::TAccountSrvmsg(const pugi::xml_node& node)
    : TServerMsg(node), Act(node.attribute("act").value()), AcctId(node.attribute("acct_id").value()),
      Balance(node.attribute("balance").value()), Owner(node.attribute("owner").value()),
      TraderName(node.attribute("trader_name").value()), UsedMrgn(node.attribute("used_mrgn").value()),
      SumFine(node.attribute("sum_fine").value()), MrgncallFlg(node.attribute("mrgncall_flg").value()),
      Tr(node.attribute("tr").value()), Group(node.attribute("group").value()),
      AcctN(node.attribute("acct_n").value()), Status(node.attribute("status").value()), Element(node) {
    // Lets the notice texts built from this message fill in %acct_n%.
    Vars.AddVar("acct_n", AcctN);
}

void TAccountSrvmsg::Apply() {
    // Only an "U" message changes accounts; any other act goes straight to the chart update below.
    if (Act == "U") {
        TAccountModel* account = AccountContainer().FindAccountById(AcctId);
        if (!account) {
            // An account not yet known is loaded whole from the message's element.
            AccountContainer().LoadAccount(Element);
        } else {
            if (Take(account->acct_n, AcctN))
                AccountContainer().MarkChanged(); // the trades show it
            Take(account->balance, Balance);
            Take(account->owner_name, Owner);
            Take(account->used_mrgn, UsedMrgn);
            Take(account->sum_fine, SumFine);
            Take(account->mrgncall_flg, MrgncallFlg);
            Take(account->TR, Tr);
            Take(account->Group, Group);
            // When Status does not parse as an integer, the account keeps its code and text, and
            // the notices below still go out with the old code. For example, Status "2" on an
            // account at "0" sets StatusCode to 2 and logs "ActivityLogAccountStateTo2", with
            // "Equity Call was issued on account %acct_n%" as its default.
            if (!Status.empty() && Status != account->status) {
                int code = 0;
                if (TryParseInt(std::string_view(Status), code)) {
                    account->StatusCode = code;
                    account->status = Status;
                }
                // Vars is rebuilt from the account's own number, since this message's AcctN may
                // have been empty.
                Vars.Clear();
                Vars.AddVar("acct_n", account->acct_n);
                const int state = account->StatusCode;
                const std::string def = StateDefault(state);
                const std::string suffix = std::to_string(state);
                AddReceivedActivityLine(NoticeText("ActivityLogAccountStateTo" + suffix, def, Vars));
                // State 0 is only logged. Any other state also goes to the messages window at
                // level 7 and becomes an information notice.
                if (state != 0) {
                    const std::string text = NoticeText("MessagesWindowAccountStateTo" + suffix, def, Vars);
                    AddActivityLogLine(7, text);
                    AddInformationNotice(text);
                }
            }
        }
    }
    // Sent after every account message, whatever its act or outcome.
    KOInternalMessageHolder().PostToAll(AllChartUpdateFlags);
}

} // namespace korvane
