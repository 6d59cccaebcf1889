// The host's rule for the web addresses its editors take (a link's /URI, a
// form's submit address).
#pragma once

#include <QString>

// Why an address cannot be kept; empty when it can. Blanks and control
// characters break the address; "javascript:" would run a script.
QString webAddressProblem(const QString& address);
// As it is stored: "www.example.org" gets "http://", characters outside
// ASCII are percent-encoded.
QByteArray storedWebAddress(const QString& address);
