// --exec: a menu item runs as if a person had chosen it, but nobody is there
// to answer its dialogs. The plug-in's own dialogs run unattended (their
// saved settings, or the values of --params and --set, accepted without
// being shown); any other dialog that is shown is closed at once as if
// cancelled, with a message, so that the run cannot wait for ever.
#pragma once

#include <QObject>
#include <string>

namespace batchcli {

class DialogCloser : public QObject {
public:
    DialogCloser();
    ~DialogCloser() override;
    // Why the last dialog closed was; empty while none was.
    const std::string& closed() const { return m_closed; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::string m_closed;
};

} // namespace batchcli
