#pragma once
#include "core/ui/LayoutDialog.h"

class QLineEdit;

namespace korvane {

class TserverDescriptor;

// Modal editor of one server's address, port, proxy and wait time-out. Created and freed by
// ShowServerEditor on the main thread; on OK it writes the fields back to the descriptor and
// saves the global server list to "Servers.ini" when that file exists.
class TserverEditor : public TLayoutDialog {
    Q_OBJECT
public:
    TserverEditor(TserverDescriptor& descriptor, bool addressEditable, bool readOnly,
                  QWidget* parent = nullptr);

    void done(int result) override;

    QLineEdit* AddressEdit() const { return address_; }
    QLineEdit* InfoHttpPortEdit() const { return port_; }
    QLineEdit* ProxyAddressEdit() const { return proxyAddress_; }
    QLineEdit* ProxyPortEdit() const { return proxyPort_; }
    QLineEdit* ProxyLoginEdit() const { return proxyLogin_; }
    QLineEdit* ProxyPasswordEdit() const { return proxyPassword_; }
    QLineEdit* TimeOutEdit() const { return timeOut_; }

private:
    void Fill();
    // The first number field that holds no number shows the message and takes the focus.
    bool CheckNumbers();
    void Store();

    TserverDescriptor& descriptor_;
    bool readOnly_;
    QLineEdit* address_;
    QLineEdit* port_;
    QLineEdit* proxyAddress_;
    QLineEdit* proxyPort_;
    QLineEdit* proxyLogin_;
    QLineEdit* proxyPassword_;
    QLineEdit* timeOut_;
};

// Shows the editor modally and answers its modal result (mrOk or mrCancel). Every field is
// read-only while a trading session is logged in.
int ShowServerEditor(TserverDescriptor& descriptor, bool addressEditable);

} // namespace korvane
