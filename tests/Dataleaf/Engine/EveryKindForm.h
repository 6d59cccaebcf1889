// A one-page form with a field of every kind the merge fills, written by
// hand so that each field's states, options and scripts are known:
//   Name    text, validate script with an alert call
//   Amount  text, the standard number keystroke and format scripts
//   Agree   check box, on state "Yes"
//   Member  check box, on state "Ja"
//   Size    radio buttons, states "S", "M", "L"
//   Ship    radio buttons, states "0", "1" with export values "Post", "Courier"
//   Colour  combo box, options "r" (Red), "g" (Green), "Blue"
//   City    editable combo box, options "Vienna", "Graz"
//   Lang    list box, options "en", "de"
#pragma once

#include <string>

std::string EveryKindFormBytes();
