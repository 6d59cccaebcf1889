// The legal texts of the About box, read from plain text files that are
// installed beside the program, not built into it.
#pragma once

#include <QString>

namespace legaltexts {

inline constexpr const char* kLicenseAgreement = "tolvek_pdf_orvindale_license_agreement.txt";
inline constexpr const char* kLegalNotices = "tolvek_pdf_orvindale_legal_notices.txt";
extern const QString kNotFound;

// The host application's folder; empty: the running program's folder.
extern QString smHostFolder;

// The file's text from the first of the two places that opens: the host
// application's "plug_ins/Tolvek PDF Orvindale" folder, then the plug-in's
// application-data folder. UTF-8 (Latin-1 when it is not), up to a zero
// byte. kNotFound when neither opens.
QString Read(const QString& fileName);

} // namespace legaltexts
