// The dead-link test: whether a link's action still leads somewhere, judged
// by the action resolver with the dead-link policy
// (Libraries/Pdf/Actions/ActionResolver.h). Link deletion, the destination
// search and the dead-link toolbar ask it; it never
// changes the document and never runs anything a document names. It may open
// the PDF files that actions name (read only, closed before it answers
// unless a StKeepReferencedFiles scope keeps them for a walk) and,
// only when the preference "Lnk:GetCheckWebLinks" is on, ask web addresses
// for their headers, each within a time limit.
#pragma once

#include "Libraries/Corvale/Acrobat/KeptDocuments.h"
#include "host/actions.h"
#include "host/cos.h"
#include "host/pd.h"

class UPDFActionUtils {
public:
    // Good when the action works and so does every action on its /Next
    // chain. A null action is dead; kinds the test does not know are good.
    // A /Next chain that comes back to an action already on it is dead.
    static bool ActionIsGood(const host::PDAction& action, const host::PDDoc& doc);
    // Good when every action under the object's /Next is good.
    static bool CheckNextActionKey(const host::CosObj& actionObject, const host::PDDoc& doc);
    // The shape of an article bead; a thread's first bead must also name its
    // thread (/T).
    static bool BeadCosIsValidBead(const host::CosObj& bead, bool firstBead);
    // How long one web request may take (milliseconds).
    static int smWebTimeoutMs;

    // For its lifetime, each file actions name is read once and what the
    // tests ask of it kept, however many files and links there are.
    // Outside such a scope each test opens and closes what it needs.
    using StKeepReferencedFiles = KeptDocuments;
};
