// The messaging end points: the mailbox and the message polls with moving quotes and the
// scenario's scripted batches.
#include "EndPoint.h"
#include "ServerState.h"

namespace korvane::demo {

namespace {

Reply ActivateMailbox(ServerState& state, const httplib::Request&) {
    std::lock_guard g(state.Lock);
    const std::string id = state.NewId("M");
    state.Mailboxes.insert(id);
    pugi::xml_document doc;
    auto root = doc.append_child("mailbox");
    root.append_attribute("bmssi") = id.c_str();
    if (!state.Data.MailboxCookie.empty())
        root.append_attribute("session-cookie") = state.Data.MailboxCookie.c_str();
    return XmlReply(doc);
}

Reply DeactivateMailbox(ServerState&, const httplib::Request&) {
    return OkReply();
}

Reply GetMessages(ServerState& state, const httplib::Request&) {
    std::lock_guard g(state.Lock);
    ++state.Polls;
    pugi::xml_document doc;
    auto root = doc.append_child("messages");
    if (!state.Data.QuotesStill) {
        state.Quotes.Move(NowMs());
        state.Quotes.AppendUpdates(root);
    }
    // What the trade end points answered since the last poll.
    auto pending = state.Pending.document_element();
    for (auto child : pending.children())
        root.append_copy(child);
    while (auto child = pending.first_child())
        pending.remove_child(child);
    pugi::xml_node script;
    if (auto batch = state.Data.Batches.find(state.Polls); batch != state.Data.Batches.end()) {
        script = batch->second->document_element();
        for (auto child : script.children()) {
            root.append_copy(child);
            state.Remember(child);
        }
    }
    for (auto child : root.children())
        (void)child, ++state.LastMessageId;
    // A scripted batch may name the ids it answers with, or leave them out (ids="none").
    if (auto last = script.attribute("last"))
        state.LastMessageId = last.as_llong();
    if (auto last = script.attribute("last_brcast"))
        state.LastBroadcastId = last.as_llong();
    if (std::string(script.attribute("ids").value()) != "none") {
        root.prepend_attribute("last_brcast") = state.LastBroadcastId;
        root.prepend_attribute("last") = state.LastMessageId;
    }
    return XmlReply(doc, true);
}

} // namespace

EndPointTable MessagingEndPoints() {
    return {
        {"doActivateMailbox", Access::BasicAuth, ActivateMailbox},
        {"doDeactivateMailbox", Access::Mailbox, DeactivateMailbox},
        {"getMessages", Access::BasicAuthAndMailbox, GetMessages},
    };
}

} // namespace korvane::demo
