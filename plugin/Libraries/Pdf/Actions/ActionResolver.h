// Where an action leads, and why it leads nowhere. One walk over an action
// and every action chained under its /Next, for the three users that judge
// actions: the bookmark clean-up, the dead-link test and the link reports.
// They differ in what they look into (web addresses, named destinations,
// thread titles, form targets, locked files); each difference is one field of
// ActionPolicy, and each user's choices are one of its named policies.
//
// The resolver never changes the document and never runs anything a
// document names. It may read the PDF files that actions name (read only,
// closed as soon as read; a KeptDocuments scope keeps what was read from
// each, so that a walk reads each file once) and, when the policy says, ask
// web addresses for their headers.
#pragma once

#include <string>

#include "Libraries/Corvale/Utilities/WebAddressChecks.h"
#include "host/actions.h"
#include "host/cos.h"
#include "host/pd.h"

namespace actionresolver {

// Why an action leads nowhere. The numbers are the ones the link reports
// print their messages by (CLinkReports' ReasonText).
enum class ActionFault : unsigned long {
    Broken = 0,                    // damaged, or a /Next chain that comes back on itself
    NamedDestinationMissing = 10,  // the named destination is not in the file named
    FileUnopenable = 11,           // no usable file specification, or the file did not open
    FileMissing = 12,
    ThreadFileUnopenable = 13,     // the file a thread action names is missing, locked or no PDF
    FileNotPdf = 14,
    NoDestination = 15,            // a go-to-file action without /D
    PageOutOfRange = 16,           // in this document
    RemotePageOutOfRange = 17,     // in the file named
    LaunchFileMissing = 19,
    BadDestination = 20,
    LaunchBad = 21,                // no usable file specification
    WebAddressBad = 22,
    ActionNull = 23,
    NotADictionary = 24,           // or a web-address action without an address
    ThreadWithoutDestination = 25,
    ThreadDictionaryWithFile = 26, // a thread of this document named with a file
    ThreadInvalid = 27,            // no thread at that index, or not a thread
    ThreadNotFound = 28,           // no thread has that title
    ThreadDestinationType = 29,
    BeadNotDictionary = 31,
    FirstBeadNotIndirect = 32,
    BeadInvalid = 33,
    FormTargetMissing = 34,        // a form sent nowhere
};

// What the walk found. When an action on the /Next chain fails, the verdict
// is that action's.
struct ActionVerdict {
    bool good = true;
    ActionFault fault = ActionFault::Broken;
    // The subtype of the action judged last ("GoTo", "URI" ...).
    std::string kind;
    // Good without being looked into: a kind the policy does not judge, or
    // a missing first action the policy accepts.
    bool unchecked = false;
    // A go-to action that leads somewhere: its 0-based page.
    int page = -1;
    // The file a go-to-file or launch action names, as written and whole
    // (a user that shows it cuts it to its room).
    std::string file;
    // What the action names, shown by the reports after its kind: the
    // file, the web address or the thread's title (as text, from its PDF
    // string), whole (a user that shows it cuts it to its room).
    std::string leadsTo;
    // A web-address action was judged somewhere on the walk.
    bool webAddressMet = false;
};

struct ActionPolicy {
    // How the file an action names is found.
    enum class Paths {
        // Absolute as written, else beside the document; nothing when the
        // document has no folder.
        BesideDocument,
        // Absolute as written, else beside the document (lexically
        // normalised); as written when the document has no folder.
        BesideDocumentOrAsWritten,
    };
    // How web addresses are judged.
    enum class Web {
        Unchecked,       // a web address is good as it is
        AsWritten,       // relative: a file beside the document; else asked as written
        HttpOnly,        // by prefix; http:// (and www.) asked without query and fragment, other schemes good
        RequestAddress,  // relative: a file beside the document; else asked without its fragment
    };

    // The first action may be missing (a link with only additional actions).
    bool nullIsGood = false;
    // An action without a valid /S is dead; otherwise it is unchecked.
    bool needsSubtype = true;
    Paths paths = Paths::BesideDocument;
    // A named file must be readable, not only there.
    bool filesMustBeReadable = true;
    // A go-to-file target must start like a PDF before it is opened.
    bool checkPdfHeader = false;
    // A file that asks for a password counts as there for go-to-file
    // actions; it cannot be looked into.
    bool lockedFilesCount = false;
    // Named destinations are looked up in the file named.
    bool checkNamedDestinations = true;
    // An explicit destination into another file must have the full shape
    // (page and fit); otherwise only its page number is read.
    bool remoteNeedsFullDestination = true;
    // Thread titles are compared on their first this many bytes (every
    // policy looks a thread action's thread up, in the file named if any,
    // and checks its first bead).
    size_t threadTitleLimit = std::string::npos;
    // A form submission must name a web address.
    bool checkFormTargets = false;
    Web web = Web::Unchecked;
    int webTimeoutMs = webcheck::kDefaultTimeoutMs;

    // Deleting dead bookmarks.
    static ActionPolicy Bookmarks(bool allowNullAction, bool checkNamedDestinations, bool checkWebAddresses);
    // The dead-link test (link deletion, the destination search, the
    // dead-link toolbar).
    static ActionPolicy DeadLinkTest(bool checkWebAddresses, int webTimeoutMs);
    // The link reports and the link audit.
    static ActionPolicy Reports(bool acceptNull, bool checkNamedDestinations, bool checkWebAddresses);
};

// Judges the action and every action under its /Next. Never throws.
ActionVerdict ResolveAction(const host::PDAction& action, const host::PDDoc& doc, const ActionPolicy& policy);
// Judges only the actions under the object's /Next (none is good).
ActionVerdict ResolveNextActions(const host::CosObj& object, const host::PDDoc& doc, const ActionPolicy& policy);
// The shape of an article bead; a thread's first bead must also name its
// thread (/T).
bool BeadIsWellFormed(const host::CosObj& bead, bool firstBead);

} // namespace actionresolver
