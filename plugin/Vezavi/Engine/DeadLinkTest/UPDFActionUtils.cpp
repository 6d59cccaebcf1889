/*
 * Sends each dead-link test to the action resolver. The dead-link policy is built anew at every
 * call from the web-link preference and the shared timeout, so a change to either applies from the
 * next test on.
 */
#include "Vezavi/Engine/DeadLinkTest/UPDFActionUtils.h"

#include "Services/COrvindalePrefs.h"
#include "Libraries/Corvale/Utilities/WebAddressChecks.h"
#include "Libraries/Pdf/Actions/ActionResolver.h"

int UPDFActionUtils::smWebTimeoutMs = webcheck::kDefaultTimeoutMs;

namespace {

// Web addresses are asked only when the preference says.
actionresolver::ActionPolicy DeadLinkPolicy()
{
    // With no preferences object, web addresses are never asked.
    const bool web = smOrvindalePreferences && smOrvindalePreferences->LnkGetCheckWebLinks();
    return actionresolver::ActionPolicy::DeadLinkTest(web, UPDFActionUtils::smWebTimeoutMs);
}

} // namespace

bool UPDFActionUtils::ActionIsGood(const host::PDAction& action, const host::PDDoc& doc)
{
    return actionresolver::ResolveAction(action, doc, DeadLinkPolicy()).good;
}

bool UPDFActionUtils::CheckNextActionKey(const host::CosObj& actionObject, const host::PDDoc& doc)
{
    return actionresolver::ResolveNextActions(actionObject, doc, DeadLinkPolicy()).good;
}

bool UPDFActionUtils::BeadCosIsValidBead(const host::CosObj& bead, bool firstBead)
{
    return actionresolver::BeadIsWellFormed(bead, firstBead);
}
