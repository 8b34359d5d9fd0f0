/*
 * Drives the server settings dialog TserverEditor over a TserverDescriptor. The constructor fills
 * the edits from the descriptor. OK checks that the numeric fields hold numbers and then writes
 * every field back, while Cancel leaves the descriptor as it was. The tests show the second
 * constructor argument deciding whether the address can be edited and the third making every field
 * read-only. When Servers.ini exists, OK also rewrites it and keeps keys the editor does not show.
 * CatchMessageBox lets a test read and close an error box that would otherwise block.
 */
#include "server/ui/ServerEditor.h"

#include "platform/ProgramHome.h"
#include "server/ServerList.h"
#include "support/DialogTestKit.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace korvane;

namespace {

// The proxy port is empty on purpose, to check how an empty port is shown and kept.
TserverDescriptor Sample() {
    TserverDescriptor d;
    d.SectionName = "SRV1";
    d.Address = "trade.example";
    d.Port = "8080";
    d.ProxyAddress = "proxy.example";
    d.ProxyPort = "";
    d.ProxyLogin = "joe";
    d.ProxyPassword = "secret";
    d.TimeOut = 40;
    return d;
}

// Closes the next modal message box and hands back its text.
QString* CatchMessageBox() {
    // The string is allocated on the heap because the timer lambda fills it after this function
    // has returned. The caller owns it.
    auto* text = new QString;
    // A zero-delay timer fires once an event loop runs. That happens inside the message box's own
    // modal loop, so the timer finds the box as the active modal widget and accepts it.
    QTimer::singleShot(0, [text] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            *text = box->windowTitle() + "|" + box->text();
            box->accept();
        }
    });
    return text;
}

} // namespace

TEST(ServerEditor, ShowsTheServerAndStoresTheEdit) {
    TserverDescriptor d = Sample();
    // With false as the second argument, the address edit is disabled.
    TserverEditor editor(d, false, false);
    EXPECT_EQ(editor.windowTitle(), "trade.example");
    EXPECT_FALSE(editor.AddressEdit()->isEnabled());
    EXPECT_EQ(editor.InfoHttpPortEdit()->text(), "8080");
    EXPECT_EQ(editor.ProxyPortEdit()->text(), "0"); // an empty port shows as 0
    EXPECT_EQ(editor.TimeOutEdit()->text(), "40");
    EXPECT_EQ(editor.ProxyPasswordEdit()->echoMode(), QLineEdit::Password);

    QStringList labels;
    for (auto* label : editor.findChildren<QLabel*>())
        labels << label->text();
    EXPECT_TRUE(labels.contains("IP adress"));
    EXPECT_TRUE(labels.contains("Server wait timeout,s"));

    editor.show();
    test::Shot(&editor, "server-editor");
    // OK must parse and copy the changed port, proxy port, timeout and login, and must leave the
    // disabled address untouched.
    editor.InfoHttpPortEdit()->setText("9090");
    editor.ProxyPortEdit()->setText("3128");
    editor.TimeOutEdit()->setText("75");
    editor.ProxyLoginEdit()->setText("ann");
    test::Click(&editor, "OKButton");
    EXPECT_EQ(editor.result(), mrOk);
    EXPECT_EQ(d.Port, "9090");
    EXPECT_EQ(d.ProxyPort, "3128");
    EXPECT_EQ(d.TimeOut, 75);
    EXPECT_EQ(d.ProxyLogin, "ann");
    EXPECT_EQ(d.Address, "trade.example");
}

TEST(ServerEditor, FieldWithoutNumberKeepsTheDialogOpen) {
    TserverDescriptor d = Sample();
    TserverEditor editor(d, true, false);
    editor.show();
    editor.ProxyPortEdit()->clear();
    editor.TimeOutEdit()->clear();
    // The catcher is set up before the click because the message box blocks inside Click.
    std::unique_ptr<QString> message(CatchMessageBox());
    test::Click(&editor, "OKButton");
    QApplication::processEvents();
    EXPECT_EQ(*message, "Error|Pleas enter number");
    EXPECT_TRUE(editor.isVisible());
    // Both edits are empty, and focus goes to the proxy port because it is checked before the
    // timeout.
    EXPECT_EQ(editor.focusWidget(), editor.ProxyPortEdit()); // the first bad field, in order
    // A rejected OK writes nothing back to the descriptor.
    EXPECT_EQ(d.ProxyPort, "");

    // Cancel always closes and changes nothing.
    test::Click(&editor, "CancelButton");
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(d.TimeOut, 40);
}

TEST(ServerEditor, OkSavesTheServerListWhenTheFileExists) {
    // The editor does not show UseHTTPS, so the last check below confirms that saving keeps it.
    test::WriteFile(ProgramHome() + "Servers.ini", "[SRV1]\nAddress=trade.example\nPort=8080\nUseHTTPS=Y\n");
    ServerList().LoadFromIni(ProgramHome() + "Servers.ini");
    TserverDescriptor& d = *ServerList().Item(0);
    TserverEditor editor(d, true, false);
    editor.AddressEdit()->setText("other.example");
    editor.TimeOutEdit()->setText("33");
    test::Click(&editor, "OKButton");
    const std::string text = test::ReadFile(ProgramHome() + "Servers.ini");
    EXPECT_NE(text.find("Address=other.example"), std::string::npos) << text;
    EXPECT_NE(text.find("TimeOut=33"), std::string::npos) << text;
    EXPECT_NE(text.find("UseHTTPS=Y"), std::string::npos) << text;
}

TEST(ServerEditor, ReadOnlyEditorChangesNothing) {
    TserverDescriptor d = Sample();
    d.Port = "not a number";
    // The port is not a number, so its edit starts empty. OK still succeeds and leaves the port as
    // it was, because a read-only editor writes nothing back.
    TserverEditor editor(d, true, true);
    EXPECT_TRUE(editor.AddressEdit()->isReadOnly());
    EXPECT_TRUE(editor.ProxyPasswordEdit()->isReadOnly());
    EXPECT_EQ(editor.InfoHttpPortEdit()->text(), "");
    test::Click(&editor, "OKButton");
    EXPECT_EQ(editor.result(), mrOk);
    EXPECT_EQ(d.Port, "not a number");
}
